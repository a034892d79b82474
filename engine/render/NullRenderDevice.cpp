/*
 * Stands in for a GPU by handing out numeric handles and storing a record of each draw. Textures,
 * programs and framebuffers take their handles from one counter that starts at 1, which leaves 0
 * to mean failure. Scissor and framebuffer calls only set members, and draw() copies them into the
 * record. With hashing on, draw() also folds the command into a hash that carries on across
 * frames.
 */
#include "engine/render/NullRenderDevice.h"

#include <cstring>

namespace eng {

NullRenderDevice::NullRenderDevice(int width, int height) : width_(width), height_(height) { records_.reserve(256); }

unsigned NullRenderDevice::createTexture(int, int, const uint8_t*) {
    ++liveTextures_;
    return nextHandle_++;
}

void NullRenderDevice::setTextureParams(unsigned, const TextureParams& params) { lastParams_ = params; }

// Nothing is compiled: two non-empty sources are enough. Their joined text is kept because
// uniformLocation() searches it.
unsigned NullRenderDevice::createProgram(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !fragmentSource || !*vertexSource || !*fragmentSource) return 0;
    unsigned handle = nextHandle_++;
    programSources_[handle] = std::string(vertexSource) + "\n" + fragmentSource;
    return handle;
}

int NullRenderDevice::uniformLocation(unsigned program, const char* name) {
    // Stable fake locations for the uniforms the sources mention.
    auto it = programSources_.find(program);
    // A plain text search over both sources; -1 is also what GL returns for a uniform it does not
    // know.
    if (!name || it == programSources_.end() || it->second.find(name) == std::string::npos) return -1;
    if (std::strcmp(name, "u_MVPMatrix") == 0) return 0;
    if (std::strcmp(name, "u_texture") == 0) return 1;
    if (std::strcmp(name, "u_color") == 0) return 2;
    if (std::strcmp(name, "u_pointSize") == 0) return 3;
    // Other names found in the sources all share location 4.
    return 4;
}

namespace {

// FNV-1a: xor a byte in, then multiply, so the order of bytes matters. Passing one call's result
// to the next gives the same hash as one run over the joined bytes.
uint64_t foldBytes(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t foldDraw(uint64_t hash, const DrawCommand& c) {
    // Copied into an array of one type, so no padding bytes reach the hash.
    const unsigned state[] = {static_cast<unsigned>(c.primitive), c.program, c.texture, c.blend.src, c.blend.dst};
    hash = foldBytes(hash, state, sizeof state);
    if (c.mvp) hash = foldBytes(hash, c.mvp, 16 * sizeof(float));
    if (c.hasUniformColor) hash = foldBytes(hash, &c.uniformColor, sizeof c.uniformColor);
    // Field by field: the vertex's padding, if any, holds nothing drawn.
    for (size_t i = 0; i < c.vertexCount; ++i) {
        const Vertex& v = c.vertices[i];
        hash = foldBytes(hash, &v.x, sizeof v.x);
        hash = foldBytes(hash, &v.y, sizeof v.y);
        hash = foldBytes(hash, &v.color, sizeof v.color);
        hash = foldBytes(hash, &v.u, sizeof v.u);
        hash = foldBytes(hash, &v.v, sizeof v.v);
    }
    // Quad draws have no index list to fold; their index count follows from the vertex count.
    if (!c.quadIndices && c.indices) hash = foldBytes(hash, c.indices, c.indexCount * sizeof(uint16_t));
    return hash;
}

}  // namespace

unsigned NullRenderDevice::createFramebuffer(unsigned texture) { return texture ? nextHandle_++ : 0; }

void NullRenderDevice::draw(const DrawCommand& c) {
    DrawRecord r;
    r.primitive = c.primitive;
    r.vertexCount = c.vertexCount;
    // Each quad has 4 vertices and 6 indices. Dividing first drops an incomplete quad: 10 vertices
    // give 10 / 4 * 6 = 12.
    r.indexCount = c.quadIndices ? c.vertexCount / 4 * 6 : c.indexCount;
    r.texture = c.texture;
    r.program = c.program;
    // Copies at most 39 characters; the record's array starts zeroed, so a longer key is cut but
    // still terminated.
    std::strncpy(r.programKey, c.programKey ? c.programKey : "", sizeof(r.programKey) - 1);
    r.blend = c.blend;
    r.scissor = scissorOn_;
    r.scissorBox = scissorBox_;
    r.framebuffer = framebuffer_;
    r.hasUniformColor = c.hasUniformColor;
    r.uniformColor = c.uniformColor;
    r.pointSize = c.pointSize;
    records_.push_back(r);
    if (hashing_) hash_ = foldDraw(hash_, c);
}

}  // namespace eng
