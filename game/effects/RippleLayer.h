#pragma once
// The rippling grid floor: one picture tiled over a power-of-two area drawn on a grid of
// triangle strips. A touch starts a ripple that swings the texture coordinates around it for
// two seconds and brightens the grid near it in a second, multiplicative pass.
#include <vector>

#include "effects/RippleGrid.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"

class RippleLayer : public eng::ColorLayer {
public:
    static RippleLayer* rippleLayerWithFile(const char* file);
    RippleLayer();
    ~RippleLayer() override;

    bool initWithFile(const char* file);
    // Draws the picture into a render target of the window's power-of-two size; sets the grid.
    bool createDyncmicTexture(const char* file);
    // (Re)builds the grid arrays from the quad counts and the texture.
    void tesselate();
    // Starts a ripple at a point in the layer's own coordinates.
    void addRipple(const eng::Vec2& position, RIPPLE_TYPE type, float strength);

    // Ripples that may live at once on this layer, made now.
    void reserveRipples(size_t count) { grid_.reserveRipples(count); }

    // The ripple simulation, every frame.
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override;

    eng::Texture* getTexture() const { return texture_.get(); }
    void setTexture(eng::Texture* texture) { texture_.reset(texture); }
    int getQuadCountX() const { return grid_.quadCountX; }
    void setQuadCountX(int n) { grid_.quadCountX = n; }
    int getQuadCountY() const { return grid_.quadCountY; }
    void setQuadCountY(int n) { grid_.quadCountY = n; }
    int getVerticesPrStrip() const { return grid_.verticesPrStrip; }
    void setVerticesPrStrip(int n) { grid_.verticesPrStrip = n; }
    int getBuffSize() const { return grid_.buffSize; }
    void setBuffSize(int n) { grid_.buffSize = n; }
    const eng::Vec2* getVertice() const { return grid_.vertice.data(); }
    // The array setters copy buffSize points into the layer's own arrays.
    void setVertice(const eng::Vec2* points) { copyPoints(points, grid_.vertice); }
    const eng::Vec2* getTextureCoordinate() const { return grid_.textureCoordinate.data(); }
    void setTextureCoordinate(const eng::Vec2* points) { copyPoints(points, grid_.textureCoordinate); }
    const eng::Vec2* getRippleCoordinate() const { return grid_.rippleCoordinate.data(); }
    void setRippleCoordinate(const eng::Vec2* points) { copyPoints(points, grid_.rippleCoordinate); }
    const uint8_t* getEdgeVertice() const { return grid_.edgeVertice.data(); }
    RippleList& getRippleList() { return grid_.rippleList; }
    const uint8_t* getVertexColor() const { return grid_.vertexColor.data(); }

    const RippleGrid& getGrid() const { return grid_; }
    eng::ShaderProgram* getTextureProgram() const { return textureProgram_.get(); }
    eng::ShaderProgram* getColorProgram() const { return colorProgram_.get(); }

private:
    void copyPoints(const eng::Vec2* points, std::vector<eng::Vec2>& into);
    void useFloorTexture(eng::Texture* texture);
    // Coordinates and colours of strips [first, end) for this frame's draw; all of them once
    // the floor comes to rest, then none until it moves again.
    void fillDrawVertices(int first, int end);
    // Strips [first, end) that can reach the screen through `nodeToWorld`.
    void visibleStrips(const eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld, int& first,
                       int& end) const;
    void drawStrips(eng::Renderer& renderer, eng::Texture* texture, eng::ShaderProgram* program,
                    const eng::BlendFunc& blend, int first, int end);

    eng::RefPtr<eng::Texture> texture_;
    eng::RefPtr<eng::ShaderProgram> textureProgram_;
    eng::RefPtr<eng::ShaderProgram> colorProgram_;
    RippleGrid grid_;
    std::vector<eng::Vertex> drawVertices_;  // the grid as the renderer takes it, reused every frame
    // Every strip as its triangles, in the strip's own vertex order, for one call per pass.
    std::vector<uint16_t> stripIndices_;
    bool drawnAtRest_ = false;  // drawVertices_ hold the floor at rest, without highlight
};
