/*
 * Carries out the engine's rendering calls on OpenGL ES 2.0. Bindings, the program and the blend
 * are remembered so that repeated requests cost no GL call, which holds only while changes to them
 * go through this class or are followed by invalidateStateCache. draw sets program, uniforms,
 * texture and blend, uploads the vertices, then picks the shared quad indices, the caller's
 * indices or none. The GL context must be current for the calls that reach GL, construction and
 * destruction included.
 */
#include "engine/render/GLES2RenderDevice.h"

#include <cstddef>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/RenderTypes.h"

namespace eng {

namespace {

GLenum toGL(Primitive p) {
    switch (p) {
    case Primitive::Triangles: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::Lines: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::Points: return GL_POINTS;
    }
    return GL_TRIANGLES;
}

// Returns 0 on failure, with the shader object already deleted, so the caller has only nonzero
// results to clean up.
GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLES2RenderDevice::GLES2RenderDevice(unsigned defaultFramebuffer, int width, int height)
    : defaultFramebuffer_(defaultFramebuffer), width_(width), height_(height) {
    createOwnBuffers();
    applyFixedState();
}

// Fills one index buffer for the largest quad batch, so quad draws upload no indices. The binds
// here bypass boundIndexBuffer_, which is why remaking is followed by invalidateStateCache.
void GLES2RenderDevice::createOwnBuffers() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &quadIndexBuffer_);
    std::vector<uint16_t> indices(kMaxQuadsPerCall * 6);
    for (size_t q = 0; q < kMaxQuadsPerCall; ++q) {
        // Quad corners are stored bl, br, tl, tr.
        uint16_t base = uint16_t(q * 4);
        uint16_t* i = &indices[q * 6];
        // Two triangles, bl br tl and tr tl br, wound the same way. Quad 2 has base 8 and gives 8,
        // 9, 10, 11, 10, 9. Indices are 16-bit, so at most 16384 quads can be addressed.
        i[0] = base;
        i[1] = uint16_t(base + 1);
        i[2] = uint16_t(base + 2);
        i[3] = uint16_t(base + 3);
        i[4] = uint16_t(base + 2);
        i[5] = uint16_t(base + 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2RenderDevice::applyFixedState() {
    // Rows are tightly packed in both directions; the default alignment of 4 would expect padding
    // for row sizes that aren't multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

bool GLES2RenderDevice::ownBuffersAlive() const {
    // A name is a buffer only in the context that made and bound it.
    return quadIndexBuffer_ && glIsBuffer(quadIndexBuffer_) == GL_TRUE;
}

void GLES2RenderDevice::remakeDeviceObjects() {
    // The old buffer names died with their context; deleting them now could hit new objects.
    vertexBuffer_ = indexBuffer_ = quadIndexBuffer_ = 0;
    createOwnBuffers();
    applyFixedState();
    invalidateStateCache();
}

GLES2RenderDevice::~GLES2RenderDevice() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &quadIndexBuffer_);
}

unsigned GLES2RenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    if (!tex) return 0;
    // Binding through the cache keeps boundTexture_ true to GL. A null rgba allocates the storage
    // with undefined contents.
    bindTexture(tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter needs mipmaps, and without them the texture would sample as
    // black. Clamping is also what ES 2.0 requires for sizes that aren't powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

void GLES2RenderDevice::updateTexture(unsigned texture, int width, int height, const uint8_t* rgba) {
    if (!texture || width <= 0 || height <= 0) return;
    bindTexture(texture);
    // Specifies the whole image again, so the size may change while the name and sampling
    // parameters stay.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLES2RenderDevice::setTextureParams(unsigned texture, const TextureParams& p) {
    if (!texture) return;
    bindTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(p.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(p.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(p.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(p.wrapT));
}

void GLES2RenderDevice::deleteTexture(unsigned texture) {
    if (!texture) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
    // GL may hand the same number out again. A stale match would make bindTexture skip the bind
    // for the new texture.
    if (boundTexture_ == texture) boundTexture_ = 0xFFFFFFFFu;
}

unsigned GLES2RenderDevice::createProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    // One of the two may have compiled, so each is released on its own.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at linking, so they must be set before it. Sharing them across
    // programs lets draw set up the vertex layout once for all.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

int GLES2RenderDevice::uniformLocation(unsigned program, const char* name) {
    if (!program || !name) return -1;
    return glGetUniformLocation(program, name);
}

void GLES2RenderDevice::deleteProgram(unsigned program) {
    if (!program) return;
    // GL delays deleting a program in use, so it is released first. Resetting the cache also stops
    // a reused number from looking current.
    if (usedProgram_ == program) {
        glUseProgram(0);
        usedProgram_ = 0;
    }
    glDeleteProgram(program);
}

unsigned GLES2RenderDevice::createFramebuffer(unsigned texture) {
    if (!texture) return 0;
    GLint previous = 0;
    // Asks GL for the binding, as this class doesn't cache it, so that making a framebuffer
    // mid-frame doesn't redirect later draws.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        glDeleteFramebuffers(1, &fb);
        return 0;
    }
    return fb;
}

void GLES2RenderDevice::deleteFramebuffer(unsigned framebuffer) {
    if (!framebuffer) return;
    GLuint fb = framebuffer;
    glDeleteFramebuffers(1, &fb);
}

void GLES2RenderDevice::bindFramebuffer(unsigned framebuffer) {
    // 0 means the framebuffer given at construction, which some hosts number other than 0.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer ? framebuffer : defaultFramebuffer_);
}

void GLES2RenderDevice::setViewport(const IntRect& v) { glViewport(v.x, v.y, v.width, v.height); }

void GLES2RenderDevice::clear(const Color4F& c) {
    // glClear obeys the scissor box, so the test is lifted for the clear to cover the whole
    // target.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GLES2RenderDevice::setScissor(bool enabled, const IntRect& box) {
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative size and would keep the old box; 0 clips everything instead.
        glScissor(box.x, box.y, box.width < 0 ? 0 : box.width, box.height < 0 ? 0 : box.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GLES2RenderDevice::bindTexture(unsigned texture) {
    if (boundTexture_ == texture) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

void GLES2RenderDevice::useProgram(unsigned program) {
    if (usedProgram_ == program) return;
    glUseProgram(program);
    usedProgram_ = program;
}

void GLES2RenderDevice::applyBlend(const BlendFunc& blend) {
    if (blendKnown_ && blend == blend_) return;
    glEnable(GL_BLEND);
    glBlendFunc(blend.src, blend.dst);
    blend_ = blend;
    blendKnown_ = true;
}

void GLES2RenderDevice::draw(const DrawCommand& c) {
    if (!c.program || !c.vertices || c.vertexCount == 0) return;
    useProgram(c.program);
    // A negative location means the program has no such uniform.
    if (c.uniforms.mvp >= 0 && c.mvp) glUniformMatrix4fv(c.uniforms.mvp, 1, GL_FALSE, c.mvp);
    // Unit 0 is the one bindTexture uses.
    if (c.uniforms.texture >= 0) glUniform1i(c.uniforms.texture, 0);
    if (c.uniforms.color >= 0) {
        // Uniforms keep their value in the program between draws, so white is set explicitly or an
        // earlier colour would linger.
        Color4F col = c.hasUniformColor ? c.uniformColor : Color4F(1, 1, 1, 1);
        glUniform4f(c.uniforms.color, col.r, col.g, col.b, col.a);
    }
    if (c.uniforms.pointSize >= 0) glUniform1f(c.uniforms.pointSize, c.pointSize);
    if (c.texture) bindTexture(c.texture);
    applyBlend(c.blend);
    if (c.primitive == Primitive::Lines || c.primitive == Primitive::LineStrip) glLineWidth(c.lineWidth);

    // Must precede the attribute setup, because glVertexAttribPointer captures the array buffer
    // bound at that moment.
    uploadVertices(c.vertices, c.vertexCount);
    if (!attribsReady_) {
        // The layout never changes and the pointers name the buffer, not its storage: set once.
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, x));
        glEnableVertexAttribArray(kAttribColor);
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (const void*)offsetof(Vertex, color));
        glEnableVertexAttribArray(kAttribTexCoord);
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, u));
        attribsReady_ = true;
    }

    if (c.quadIndices) {
        // Ten vertices give 2 quads and 12 indices, with the last two vertices ignored. Quads past
        // the limit aren't drawn, so callers must split larger batches.
        size_t quads = c.vertexCount / 4;
        if (quads > kMaxQuadsPerCall) quads = kMaxQuadsPerCall;
        bindIndexBuffer(quadIndexBuffer_);
        glDrawElements(toGL(c.primitive), GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    } else if (c.indices && c.indexCount) {
        bindIndexBuffer(indexBuffer_);
        // Fills whichever index buffer is bound, so binding indexBuffer_ first also protects the
        // shared quad indices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(c.indexCount * sizeof(uint16_t)), c.indices, GL_STREAM_DRAW);
        glDrawElements(toGL(c.primitive), GLsizei(c.indexCount), GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(toGL(c.primitive), 0, GLsizei(c.vertexCount));
    }
}

void GLES2RenderDevice::uploadVertices(const Vertex* vertices, size_t count) {
    if (boundArrayBuffer_ != vertexBuffer_) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        boundArrayBuffer_ = vertexBuffer_;
    }
    // New storage for every batch: the driver may still be reading the last one, and asking
    // for fresh storage never waits for it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
}

void GLES2RenderDevice::bindIndexBuffer(unsigned buffer) {
    if (boundIndexBuffer_ == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    boundIndexBuffer_ = buffer;
}

// Reads the framebuffer bound now, bottom row first. rgbaOut needs width * height * 4 bytes: 10 by
// 4 pixels take 160.
bool GLES2RenderDevice::readPixels(const IntRect& r, uint8_t* rgbaOut) {
    if (!rgbaOut || r.width <= 0 || r.height <= 0) return false;
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
    return glGetError() == GL_NO_ERROR;
}

void GLES2RenderDevice::invalidateStateCache() {
    // Zero is a valid binding, so the unknown state is a number no real object is expected to
    // have; the next request then always reaches GL.
    boundArrayBuffer_ = boundIndexBuffer_ = 0xFFFFFFFFu;
    attribsReady_ = false;
    boundTexture_ = 0xFFFFFFFFu;
    usedProgram_ = 0xFFFFFFFFu;
    blendKnown_ = false;
}

}  // namespace eng
