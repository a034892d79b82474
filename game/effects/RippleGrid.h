#pragma once
// The floor's grid of triangle strips and the ripples running over it. Pure arithmetic, no
// drawing: RippleLayer owns one and draws what it computes.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

enum RIPPLE_TYPE {
    RIPPLE_TYPE_DEFAULT = 0,
};

// One live ripple, owned by the grid's ripple list.
struct RippleRecord {
    RIPPLE_TYPE rippleType = RIPPLE_TYPE_DEFAULT;
    eng::Vec2 center;            // in the layer's own coordinates
    eng::Vec2 centerCoordinate;  // the centre as a texture coordinate
    float radius = 0;            // reach at the start, in points
    float strength = 0;
    float runtime = 0;
    float currentRadius = 0;  // reach this frame; shrinks to 0 over the life
    float frequency = 0;
    float lifespan = 0;
};

using RippleList = std::list<std::unique_ptr<RippleRecord>>;

// Smallest power of two not below n (0 and 1 give 1).
unsigned getPowerOfTwoSize(unsigned n);

class RippleGrid {
public:
    static constexpr float kStartRadius = 500.0f;
    static constexpr float kHighlightRadius = 200.0f;
    static constexpr float kFrequency = 1.4285715f;  // one swing every 0.7 s
    static constexpr float kLifespan = 2.0f;
    // Spent ripples kept for reuse, so explosions during play allocate nothing.
    static constexpr size_t kSpareRipples = 8;

    // Texture content size and largest texture coordinates the grid spans.
    void setTextureGeometry(const eng::Size& contentSize, float maxS, float maxT);
    const eng::Size& getContentSize() const { return contentSize_; }
    float getMaxS() const { return maxS_; }
    float getMaxT() const { return maxT_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }

    // Allocates and fills every per-vertex array from quadCountX/Y and the texture geometry.
    void tesselate();

    void addRipple(const eng::Vec2& position, RIPPLE_TYPE type, float strength);
    // One frame of the simulation; an invisible floor drops all its ripples.
    void simulate(float dt, bool visible);
    void clearRipples() { retireAllRipples(); }
    // Recomputes each strip's vertical extent (after vertex positions were replaced).
    void refreshStripBounds();
    // Vertical extent of strip r in the layer's coordinates.
    float stripMinY(int r) const { return stripMinY_[static_cast<size_t>(r)]; }
    float stripMaxY(int r) const { return stripMaxY_[static_cast<size_t>(r)]; }
    int stripCount() const { return static_cast<int>(stripMinY_.size()); }

    // Vertex index of column c on grid line r + e.
    int vertexIndex(int c, int r, int e) const { return r * verticesPrStrip + 2 * c + e; }
    // True while the highlight colours hold anything: a ripple lives, or one ended this frame
    // after lighting the grid. Otherwise the highlight pass would change no pixel.
    bool highlightLit() const { return !rippleList.empty() || lit_; }
    // Coordinates to draw with: displaced while ripples live, at rest otherwise.
    const eng::Vec2* drawCoordinates() const {
        return rippleList.empty() ? textureCoordinate.data() : rippleCoordinate.data();
    }

    // Ripples kept ready for reuse, so a burst of explosions on the floor makes no new ones.
    void reserveRipples(size_t count);

    int quadCountX = 0;
    int quadCountY = 0;
    int verticesPrStrip = 0;
    int buffSize = 0;
    std::vector<eng::Vec2> vertice;
    std::vector<eng::Vec2> textureCoordinate;
    std::vector<eng::Vec2> rippleCoordinate;
    std::vector<uint8_t> edgeVertice;
    std::vector<uint8_t> vertexColor;  // RGBA per vertex for the highlight pass
    RippleList rippleList;

private:
    void retireAllRipples() { spareRipples_.splice(spareRipples_.end(), rippleList); }
    void applyRipple(RippleRecord& ripple);
    void applyRippleToStrip(RippleRecord& ripple, int strip, float swing, float fade, uint8_t shade);
    // Vertices first .. last - 1 of one strip, four at a time; returns the first not done.
    int applyRippleFourAtATime(const RippleRecord& ripple, int first, int last, float swing, float fade, uint8_t shade);

    eng::Size contentSize_;
    float maxS_ = 1, maxT_ = 1;
    float contentScale_ = 1;
    bool lit_ = false;  // a ripple coloured the grid during the last simulation
    // Vertical extent of each strip: a ripple skips the strips it cannot reach.
    std::vector<float> stripMinY_, stripMaxY_;
    // 1 where a strip's vertices run left to right: a ripple then visits only its columns.
    std::vector<uint8_t> stripSortedX_;
    RippleList spareRipples_;
};
