#pragma once
// Writes square quads that do not turn (a particle's): corners (-h,-h), (h,-h), (-h,h), (h,h)
// about a centre, through the linear part of a transform, with the whole texture. The vector
// path builds each quad's 80 bytes in five stores instead of twenty; its arithmetic is the
// scalar path's, operation for operation, so both write the same bits.
#include <cstdint>
#include <cstring>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

class UprightQuadWriter {
public:
    explicit UprightQuadWriter(const AffineTransform& t) : a_(t.a), b_(t.b), c_(t.c), d_(t.d) {
#if defined(__SSE2__)
        // Negating a factor negates the product exactly: x + (-a) * h is x - a * h.
        alongX_ = _mm_setr_ps(-a_, a_, -a_, a_);
        alongXy_ = _mm_setr_ps(-b_, b_, -b_, b_);
        acrossX_ = _mm_setr_ps(-c_, -c_, c_, c_);
        acrossY_ = _mm_setr_ps(-d_, -d_, d_, d_);
#endif
    }

    // One quad about (cx, cy), half its side `half`.
    void write(Quad& q, float cx, float cy, float half, Color4B colour) const {
#if defined(__SSE2__)
        const __m128 h = _mm_set1_ps(half);
        // Corners bl, br, tl, tr: (cx -+ a h) -+ c h and (cy -+ b h) -+ d h.
        const __m128 x = _mm_add_ps(_mm_add_ps(_mm_set1_ps(cx), _mm_mul_ps(alongX_, h)), _mm_mul_ps(acrossX_, h));
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_set1_ps(cy), _mm_mul_ps(alongXy_, h)), _mm_mul_ps(acrossY_, h));
        uint32_t bits;
        std::memcpy(&bits, &colour, sizeof bits);
        storeCorners(q, _mm_unpacklo_ps(x, y), _mm_unpackhi_ps(x, y), bits);
#else
        writeScalar(q, cx, cy, half, colour);
#endif
    }

    // Four quads at once, the i-th about (cx[i], cy[i]) with half side half[i] and colour
    // colour[i] (four bytes in memory order).
    void writeFour(Quad* q, const float* cx, const float* cy, const float* half, const uint32_t* colour) const {
#if defined(__SSE2__)
        writeFour(q, _mm_loadu_ps(cx), _mm_loadu_ps(cy), _mm_loadu_ps(half), colour);
#else
        for (int i = 0; i < 4; ++i) {
            Color4B c;
            std::memcpy(&c, &colour[i], sizeof c);
            writeScalar(q[i], cx[i], cy[i], half[i], c);
        }
#endif
    }

#if defined(__SSE2__)
    // The same with the centres and half sides in registers.
    void writeFour(Quad* q, __m128 x, __m128 y, __m128 h, const uint32_t* colour) const {
        const __m128 ah = _mm_mul_ps(_mm_set1_ps(a_), h), bh = _mm_mul_ps(_mm_set1_ps(b_), h);
        const __m128 ch = _mm_mul_ps(_mm_set1_ps(c_), h), dh = _mm_mul_ps(_mm_set1_ps(d_), h);
        const __m128 left = _mm_sub_ps(x, ah), right = _mm_add_ps(x, ah);
        const __m128 low = _mm_sub_ps(y, bh), high = _mm_add_ps(y, bh);
        // Each corner of the four quads, as the scalar path computes it.
        const __m128 blX = _mm_sub_ps(left, ch), brX = _mm_sub_ps(right, ch);
        const __m128 tlX = _mm_add_ps(left, ch), trX = _mm_add_ps(right, ch);
        const __m128 blY = _mm_sub_ps(low, dh), brY = _mm_sub_ps(high, dh);
        const __m128 tlY = _mm_add_ps(low, dh), trY = _mm_add_ps(high, dh);
        // Regrouped per quad: (bl.x bl.y br.x br.y) and (tl.x tl.y tr.x tr.y).
        const __m128 bl01 = _mm_unpacklo_ps(blX, blY), br01 = _mm_unpacklo_ps(brX, brY);
        const __m128 bl23 = _mm_unpackhi_ps(blX, blY), br23 = _mm_unpackhi_ps(brX, brY);
        const __m128 tl01 = _mm_unpacklo_ps(tlX, tlY), tr01 = _mm_unpacklo_ps(trX, trY);
        const __m128 tl23 = _mm_unpackhi_ps(tlX, tlY), tr23 = _mm_unpackhi_ps(trX, trY);
        storeCorners(q[0], _mm_movelh_ps(bl01, br01), _mm_movelh_ps(tl01, tr01), colour[0]);
        storeCorners(q[1], _mm_movehl_ps(br01, bl01), _mm_movehl_ps(tr01, tl01), colour[1]);
        storeCorners(q[2], _mm_movelh_ps(bl23, br23), _mm_movelh_ps(tl23, tr23), colour[2]);
        storeCorners(q[3], _mm_movehl_ps(br23, bl23), _mm_movehl_ps(tr23, tl23), colour[3]);
    }
#endif

private:
    void writeScalar(Quad& q, float cx, float cy, float half, Color4B colour) const {
        const float ah = a_ * half, bh = b_ * half, ch = c_ * half, dh = d_ * half;
        q.bl = {cx - ah - ch, cy - bh - dh, colour, 0, 1};
        q.br = {cx + ah - ch, cy + bh - dh, colour, 1, 1};
        q.tl = {cx - ah + ch, cy - bh + dh, colour, 0, 0};
        q.tr = {cx + ah + ch, cy + bh + dh, colour, 1, 0};
    }
#if defined(__SSE2__)
    // The quad's twenty words from its corners (bl.x bl.y br.x br.y), (tl.x tl.y tr.x tr.y).
    static void storeCorners(Quad& q, __m128 lo, __m128 hi, uint32_t colour) {
        // (colour, u 0, 1, 0): the words that follow the positions.
        const __m128 k =
            _mm_or_ps(_mm_castsi128_ps(_mm_cvtsi32_si128(static_cast<int>(colour))), _mm_setr_ps(0, 0, 1, 0));
        const __m128 brWords = _mm_shuffle_ps(lo, k, _MM_SHUFFLE(2, 0, 3, 2));  // x1 y1 c 1
        const __m128 trWords = _mm_shuffle_ps(hi, k, _MM_SHUFFLE(1, 0, 3, 2));  // x3 y3 c 0
        float* out = &q.bl.x;
        _mm_storeu_ps(out, _mm_movelh_ps(lo, k));                                           // x0 y0 c 0
        _mm_storeu_ps(out + 4, _mm_shuffle_ps(brWords, brWords, _MM_SHUFFLE(2, 1, 0, 3)));  // 1 x1 y1 c
        _mm_storeu_ps(out + 8, _mm_movelh_ps(_mm_set1_ps(1), hi));                          // 1 1 x2 y2
        _mm_storeu_ps(out + 12, _mm_shuffle_ps(k, trWords, _MM_SHUFFLE(0, 3, 1, 0)));       // c 0 0 x3
        _mm_storeu_ps(out + 16, _mm_shuffle_ps(trWords, k, _MM_SHUFFLE(3, 2, 2, 1)));       // y3 c 1 0
    }
#endif
    static_assert(sizeof(Vertex) == 5 * sizeof(float) && sizeof(Quad) == 4 * sizeof(Vertex),
                  "a quad is twenty words, x y colour u v per corner");
    float a_, b_, c_, d_;
#if defined(__SSE2__)
    __m128 alongX_, alongXy_, acrossX_, acrossY_;
#endif
};

}  // namespace eng
