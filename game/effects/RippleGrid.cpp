/*
 * Makes a textured floor ripple by shifting texture coordinates while the vertices stay where they
 * are. tesselate lays out the grid at rest, addRipple starts a ripple, and simulate rebuilds the
 * shifted coordinates and highlight colours from rest and then ages the ripples. Ripple records
 * move between a live and a spare list. setTextureGeometry has to come before tesselate, which
 * turns the sizes into vertices.
 */
#include "effects/RippleGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Gives the smallest power of two not below n: 100 gives 128, 64 stays 64 and 0 gives 1. Above
// 2^31 the result is 2^31, less than n.
unsigned getPowerOfTwoSize(unsigned n) {
    unsigned p = 1;
    // Stop before overflowing: anything above 2^31 has no power of two in range.
    while (p < n && p < 0x80000000u) p <<= 1;
    return p;
}

// Stores the sizes without touching the grid; existing vertices keep the old geometry until
// tesselate runs again, while addRipple uses the new values at once.
void RippleGrid::setTextureGeometry(const eng::Size& contentSize, float maxS, float maxT) {
    contentSize_ = contentSize;
    maxS_ = maxS;
    maxT_ = maxT;
}

// Neighbouring strips don't share vertices: the line between them is stored twice, as e = 1 of one
// and e = 0 of the next. A grid of 4 by 3 quads has (4 + 1) * 2 = 10 vertices a strip and 30 in
// all.
void RippleGrid::tesselate() {
    if (quadCountX < 0) quadCountX = 0;
    if (quadCountY < 0) quadCountY = 0;
    verticesPrStrip = (quadCountX + 1) * 2;
    buffSize = verticesPrStrip * quadCountY;
    const size_t n = static_cast<size_t>(buffSize);
    vertice.assign(n, eng::Vec2());
    textureCoordinate.assign(n, eng::Vec2());
    rippleCoordinate.assign(n, eng::Vec2());
    edgeVertice.assign(n, 0);
    vertexColor.assign(n * 4, 0);
    // Live records count too, so building the grid again while ripples run doesn't pile up spares.
    while (spareRipples_.size() + rippleList.size() < kSpareRipples)
        spareRipples_.push_back(std::make_unique<RippleRecord>());

    const float wc = contentSize_.width, hc = contentSize_.height;
    const float qx = static_cast<float>(quadCountX), qy = static_cast<float>(quadCountY);
    for (int r = 0; r < quadCountY; ++r) {
        for (int c = 0; c <= quadCountX; ++c) {
            for (int e = 0; e <= 1; ++e) {
                const int i = vertexIndex(c, r, e);
                const float fx = static_cast<float>(c) / qx;
                const float fy = static_cast<float>(r + e) / qy;
                vertice[i] = eng::Vec2(fx * wc, fy * hc);
                // The vertical texture coordinate runs against y: maxT_ at y = 0, down to 0 at the
                // full height. addRipple turns its centre round the same way.
                textureCoordinate[i] = eng::Vec2(fx * maxS_, maxT_ - fy * maxT_);
                // Border vertices are marked so that ripples skip them, which keeps the texture
                // still along the floor's outline.
                const bool border = c == 0 || c == quadCountX || (r == 0 && e == 0) || (r == quadCountY - 1 && e == 1);
                edgeVertice[i] = border ? 1 : 0;
            }
        }
    }
    rippleCoordinate = textureCoordinate;
    refreshStripBounds();
}

// applyRipple skips strips by these bounds and applyRippleToStrip searches by the sorted flag, so
// they must be refreshed whenever the vertices change; stale ones would leave out vertices in
// reach.
void RippleGrid::refreshStripBounds() {
    const int strips = verticesPrStrip > 0 ? buffSize / verticesPrStrip : 0;
    stripMinY_.assign(static_cast<size_t>(strips), 0);
    stripMaxY_.assign(static_cast<size_t>(strips), 0);
    stripSortedX_.assign(static_cast<size_t>(strips), 0);
    for (int r = 0; r < strips; ++r) {
        float lo = vertice[static_cast<size_t>(r) * verticesPrStrip].y, hi = lo;
        for (int k = 0; k < verticesPrStrip; ++k) {
            const float y = vertice[static_cast<size_t>(r) * verticesPrStrip + k].y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        stripMinY_[static_cast<size_t>(r)] = lo;
        stripMaxY_[static_cast<size_t>(r)] = hi;
        const eng::Vec2* row = vertice.data() + static_cast<size_t>(r) * verticesPrStrip;
        bool sorted = true;
        // Equal neighbours pass, because the two vertices of a column share their x.
        for (int k = 1; k < verticesPrStrip && sorted; ++k) sorted = row[k - 1].x <= row[k].x;
        stripSortedX_[static_cast<size_t>(r)] = sorted ? 1 : 0;
    }
}

// Counts live and spare records together: with 2 live and 3 spare, a count of 8 adds 3.
void RippleGrid::reserveRipples(size_t count) {
    for (size_t n = spareRipples_.size() + rippleList.size(); n < count; ++n)
        spareRipples_.push_back(std::make_unique<RippleRecord>());
}

void RippleGrid::addRipple(const eng::Vec2& position, RIPPLE_TYPE type, float strength) {
    // A ripple started after this frame's simulation (an explosion during the battle's tick) is
    // drawn before it is simulated: the displaced coordinates must then show the floor at rest.
    if (rippleList.empty()) std::copy(textureCoordinate.begin(), textureCoordinate.end(), rippleCoordinate.begin());
    if (spareRipples_.empty()) spareRipples_.push_back(std::make_unique<RippleRecord>());
    // Splicing moves the list node itself, so starting a ripple allocates nothing while spares
    // remain. The record may have served before and is therefore reset below.
    rippleList.splice(rippleList.end(), spareRipples_, spareRipples_.begin());
    RippleRecord* ripple = rippleList.back().get();
    *ripple = RippleRecord();
    ripple->rippleType = type;
    ripple->center = position;
    const float wp = contentSize_.width, hp = contentSize_.height;
    // The same centre in texture coordinates: with width 200 and maxS_ 0.5, x = 50 gives 0.125;
    // with height 100 and maxT_ 1, y = 25 gives 0.75. A size of 0 avoids the division.
    ripple->centerCoordinate =
        eng::Vec2(wp > 0 ? position.x / wp * maxS_ : 0, hp > 0 ? maxT_ - position.y / hp * maxT_ : maxT_);
    ripple->radius = kStartRadius * contentScale_;
    ripple->currentRadius = ripple->radius;
    ripple->strength = strength;
    ripple->runtime = 0;
    ripple->frequency = kFrequency;
    ripple->lifespan = kLifespan;
}

// Ripples on a hidden floor are dropped rather than paused. The order matters: colours lit last
// frame are cleared before the early return, so the highlight of the last ripple goes out too.
void RippleGrid::simulate(float dt, bool visible) {
    if (!visible) retireAllRipples();
    // lit_ tells whether the previous call had ripples, which spares clearing colours that are
    // already zero.
    if (!vertexColor.empty() && lit_) std::memset(vertexColor.data(), 0, vertexColor.size());
    lit_ = false;
    if (rippleList.empty()) return;
    lit_ = true;

    // Starting from rest keeps shifts from adding up from frame to frame; within a frame, ripples
    // that overlap do build on each other.
    std::copy(textureCoordinate.begin(), textureCoordinate.end(), rippleCoordinate.begin());
    for (auto it = rippleList.begin(); it != rippleList.end();) {
        RippleRecord& ripple = **it;
        applyRipple(ripple);
        // The reach uses the clock before this frame, so it trails the wave by one frame.
        ripple.currentRadius = ripple.radius * (1.0f - ripple.runtime / ripple.lifespan);
        ripple.runtime += dt;
        // The iterator steps on before its node moves to the spare list; stepping afterwards would
        // walk the wrong list. The negated test also retires a ripple whose clock is NaN.
        if (!(ripple.runtime < ripple.lifespan)) spareRipples_.splice(spareRipples_.end(), rippleList, it++);
        else ++it;
    }
}

// Works out what is the same for the whole ripple in this frame, then visits the strips it can
// touch. The swing is a sine of the clock between -1 and 1, and fade weakens it: at a runtime of 1
// s and strength 2 it is 0.5 * 0.1 * 2 = 0.1.
void RippleGrid::applyRipple(RippleRecord& ripple) {
    const float swing = std::sin(static_cast<float>(-2.0 * M_PI * ripple.runtime * ripple.frequency));
    const float fade = (1.0f - 0.5f * ripple.runtime) * 0.1f * ripple.strength;
    float highlight = 1.0f - ripple.runtime / ripple.lifespan;
    // The highlight holds full brightness for about the first 30% of the lifespan, then drops to
    // the falling line: halfway through, 0.5 * 255 is cut to a shade of 127.
    if (highlight >= 0.7f) highlight = 1.0f;
    const uint8_t shade = static_cast<uint8_t>(std::clamp(highlight, 0.0f, 1.0f) * 255.0f);
    // A centre at y = 100 with a reach of 40 touches strips between 60 and 140; one that just
    // meets a limit is still visited.
    const float top = ripple.center.y + ripple.currentRadius, bottom = ripple.center.y - ripple.currentRadius;
    const int strips = static_cast<int>(stripMinY_.size());
    for (int r = 0; r < strips; ++r) {
        // Vertices of a strip out of the ripple's vertical reach are all out of its reach.
        if (stripMinY_[static_cast<size_t>(r)] > top || stripMaxY_[static_cast<size_t>(r)] < bottom) continue;
        applyRippleToStrip(ripple, r, swing, fade, shade);
    }
}

// Shifts and lights one strip's vertices within reach. The run of candidates is narrowed first
// when x is sorted; then blocks of four are done where SSE2 is present, and the plain loop takes
// the rest.
void RippleGrid::applyRippleToStrip(RippleRecord& ripple, int strip, float swing, float fade, uint8_t shade) {
    const float reach = ripple.currentRadius;
    const float reachSquared = reach * reach;
    const float highlightReach = kHighlightRadius * contentScale_;
    const eng::Vec2 centre = ripple.center;
    const eng::Vec2 centreTex = ripple.centerCoordinate;
    const eng::Vec2* pos = vertice.data();
    eng::Vec2* coord = rippleCoordinate.data();
    const uint8_t* edge = edgeVertice.data();
    uint8_t* colour = vertexColor.data();
    int first = strip * verticesPrStrip, last = first + verticesPrStrip;
    if (stripSortedX_[static_cast<size_t>(strip)]) {
        // Left to right along the strip: only the run of columns near the centre can be in
        // reach (well wide of the cheap test below, so exactly the same vertices move).
        const float margin = reach * 1.001f + 1.0f;
        const eng::Vec2* row = pos + first;
        const int n = verticesPrStrip;
        const float left = centre.x - margin, right = centre.x + margin;
        // Two binary searches: lo is the first vertex with x not below left, end the first beyond
        // right. For x of 0, 0, 10, 10, 20, 20, 30, 30, a centre of 15 and a reach of 5, the
        // margin is 6.005, so lo = 2 and end = 6.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (row[mid].x < left) lo = mid + 1;
            else hi = mid;
        }
        int end = lo;
        hi = n;
        while (end < hi) {
            const int mid = (end + hi) / 2;
            if (row[mid].x <= right) end = mid + 1;
            else hi = mid;
        }
        // last is worked out from the strip's start, so it must be set before first moves.
        last = first + end;
        first += lo;
    }
    int j = first;
#if defined(__SSE2__)
    // Returns the first vertex it didn't handle, and the loop below carries on from there.
    j = applyRippleFourAtATime(ripple, first, last, swing, fade, shade);
#endif
    for (; j < last; ++j) {
        if (edge[j]) continue;
        const float dx = pos[j].x - centre.x, dy = pos[j].y - centre.y;
        const float dd = dx * dx + dy * dy;
        // Cheap rejection well outside the reach; the exact test below decides at the edge.
        if (dd > reachSquared * 1.001f + 1.0f) continue;
        const float d = std::sqrt(dd);
        if (d > reach) continue;

        eng::Vec2 p = coord[j];
        const eng::Vec2 away = p - centreTex;
        const float len = away.length();
        // A vertex sitting exactly on the centre has no direction to swing in this frame.
        if (len > 0 && reach > 0) {
            // The push is strongest at the centre and falls to nothing at the reach. Dividing by
            // len turns away into a pure direction: with swing 1, fade 0.1 and d at half the
            // reach, the coordinate moves by 0.05.
            const float gain = swing * (1.0f - d / reach) * fade / len;
            p += away * gain;
            // Clamping keeps the lookup within the part of the texture the floor uses.
            p.x = std::clamp(p.x, 0.0f, maxS_);
            p.y = std::clamp(p.y, 0.0f, maxT_);
            coord[j] = p;
        }
        // This stands outside the movement test, so a vertex exactly on the centre is lit though
        // it doesn't move. Where ripples overlap, the later one in the list sets the shade.
        if (d < highlightReach) {
            uint8_t* c = colour + 4 * static_cast<size_t>(j);
            c[0] = c[1] = c[2] = shade;
            c[3] = 255;
        }
    }
}

#if defined(__SSE2__)
// The loop above for four vertices at a time, every lane computed and the results kept where
// the loop would have written them. Each operation is the scalar one (square roots and
// divisions are exact in both), so the floor moves by the same bits. Returns where it stopped.
int RippleGrid::applyRippleFourAtATime(const RippleRecord& ripple, int first, int last, float swing, float fade,
                                       uint8_t shade) {
    const __m128 reach = _mm_set1_ps(ripple.currentRadius);
    const float reachSquared = ripple.currentRadius * ripple.currentRadius;
    const __m128 wellOutside = _mm_set1_ps(reachSquared * 1.001f + 1.0f);
    const __m128 highlightReach = _mm_set1_ps(kHighlightRadius * contentScale_);
    const __m128 centreX = _mm_set1_ps(ripple.center.x), centreY = _mm_set1_ps(ripple.center.y);
    const __m128 texX = _mm_set1_ps(ripple.centerCoordinate.x), texY = _mm_set1_ps(ripple.centerCoordinate.y);
    const __m128 swingV = _mm_set1_ps(swing), fadeV = _mm_set1_ps(fade), one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps(), maxS = _mm_set1_ps(maxS_), maxT = _mm_set1_ps(maxT_);
    // Without reach nothing swings, as `reach > 0` in the loop above.
    const __m128 swings = ripple.currentRadius > 0 ? _mm_castsi128_ps(_mm_set1_epi32(-1)) : zero;
    // One pixel as a 32-bit word: a shade of 127 gives 0xFF7F7F7F, which in little-endian memory
    // is three shade bytes and then 255, the order the plain loop writes.
    const __m128i lit = _mm_set1_epi32(static_cast<int>(0xFF000000u | shade * 0x010101u));
    // Reads the vectors as a flat run of floats, so it relies on eng::Vec2 being exactly x
    // followed by y.
    const float* pos = &vertice.data()->x;
    float* coord = &rippleCoordinate.data()->x;
    const uint8_t* edge = edgeVertice.data();
    uint8_t* colour = vertexColor.data();
    int j = first;
    for (; j + 4 <= last; j += 4) {
        int edges;
        // Four edge bytes are read as one integer; as each is 0 or 1, 0x01010101 means the whole
        // block is border.
        std::memcpy(&edges, edge + j, sizeof edges);
        if (edges == 0x01010101) continue;
        const __m128i edgeBytes = _mm_cvtsi32_si128(edges);
        // Widens the four edge bytes to 32-bit lanes, so that the comparison below gives a
        // full-lane mask for vertices that may move.
        const __m128i edgeWords =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(edgeBytes, _mm_setzero_si128()), _mm_setzero_si128());
        const __m128 inside = _mm_castsi128_ps(_mm_cmpeq_epi32(edgeWords, _mm_setzero_si128()));

        const size_t at = 2 * static_cast<size_t>(j);  // x of vertex j
        const __m128 p01 = _mm_loadu_ps(pos + at), p23 = _mm_loadu_ps(pos + at + 4);
        // The loads hold x0 y0 x1 y1 and x2 y2 x3 y3; the shuffles sort them into four x and four
        // y.
        const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)), centreX);
        const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)), centreY);
        const __m128 dd = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        // The loop's cheap rejection: four vertices well outside the reach need no root.
        if (_mm_movemask_ps(_mm_andnot_ps(_mm_cmpgt_ps(dd, wellOutside), inside)) == 0) continue;
        const __m128 d = _mm_sqrt_ps(dd);
        // Not beyond the reach (a NaN distance is not beyond it either).
        const __m128 reached = _mm_and_ps(inside, _mm_cmpngt_ps(d, reach));
        if (_mm_movemask_ps(reached) == 0) continue;

        const __m128 c01 = _mm_loadu_ps(coord + at), c23 = _mm_loadu_ps(coord + at + 4);
        const __m128 px = _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 py = _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 awayX = _mm_sub_ps(px, texX), awayY = _mm_sub_ps(py, texY);
        const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(awayX, awayX), _mm_mul_ps(awayY, awayY)));
        // Lanes with a len or reach of 0 divide by zero in the gain below; this mask makes the
        // blend drop their results.
        const __m128 moves = _mm_and_ps(_mm_and_ps(reached, swings), _mm_cmpgt_ps(len, zero));
        const __m128 gain =
            _mm_div_ps(_mm_mul_ps(_mm_mul_ps(swingV, _mm_sub_ps(one, _mm_div_ps(d, reach))), fadeV), len);
        // std::clamp(v, 0, top): v below 0 gives 0, above top gives top, else (NaN too) v.
        const __m128 nx = _mm_min_ps(maxS, _mm_max_ps(zero, _mm_add_ps(px, _mm_mul_ps(awayX, gain))));
        const __m128 ny = _mm_min_ps(maxT, _mm_max_ps(zero, _mm_add_ps(py, _mm_mul_ps(awayY, gain))));
        // Takes the new value where the lane moves and the old one elsewhere, so storing the whole
        // block leaves the other vertices unchanged.
        const __m128 outX = _mm_or_ps(_mm_and_ps(moves, nx), _mm_andnot_ps(moves, px));
        const __m128 outY = _mm_or_ps(_mm_and_ps(moves, ny), _mm_andnot_ps(moves, py));
        // Interleaves back to x0 y0 x1 y1 and x2 y2 x3 y3, the layout the coordinates were loaded
        // in.
        _mm_storeu_ps(coord + at, _mm_unpacklo_ps(outX, outY));
        _mm_storeu_ps(coord + at + 4, _mm_unpackhi_ps(outX, outY));

        // Built from reached, not moves, so that a vertex on the centre is lit here as well.
        const __m128i lights = _mm_castps_si128(_mm_and_ps(reached, _mm_cmplt_ps(d, highlightReach)));
        if (_mm_movemask_epi8(lights) == 0) continue;
        uint8_t* c = colour + 4 * static_cast<size_t>(j);
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        // Unlit vertices get back the colour they had, which may come from an earlier ripple in
        // this frame.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c),
                         _mm_or_si128(_mm_and_si128(lights, lit), _mm_andnot_si128(lights, was)));
    }
    // At most three vertices are left over: from 2 to 13 the blocks start at 2 and 6, and 10 is
    // returned for the loop to do 10, 11 and 12.
    return j;
}
#endif
