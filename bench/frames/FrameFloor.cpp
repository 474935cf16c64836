/*
 * Records a program's frames as they pass through an OpenGL render device, then replays them with
 * a minimal renderer. cFrameCapture forwards every call to the wrapped device while mirroring the
 * stream state, buffer sizes and locked buffer memory. Between capture(true) and capture(false),
 * it copies the vertex and index bytes of each supported draw and each clear into a
 * cCapturedFrame. cFrameFloor converts captured frames once into a compact vertex format with
 * 32-bit indices, merging neighbouring draws that share texture, state and matrix. It then replays
 * a frame with draw(), issuing GL calls only where the state differs from what it last set.
 */
#include "bench/frames/FrameFloor.h"

#include "engine/platform/gl/GlStateNames.h"

#include <GL/glext.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace FrameFloor {

using namespace Platform;

namespace {

// Bytewise comparison, so two matrices match only if every float has the same bit pattern; 0.0 and
// -0.0 differ.
bool sameMatrix(const cDeviceMatrix& a, const cDeviceMatrix& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// Where a vertex of the format keeps its colour and texture coordinates (-1: none), as the
// OpenGL device reads them.
struct cLayout {
    int color = -1, texture = -1;
};

// Walks the fixed order position, blend weights, normal, diffuse, specular, texture. Example:
// XYZ|NORMAL|DIFFUSE|TEX1 gives 12, +12 normal, colour at 24, +4, texture at 28.
cLayout layoutOf(uint32_t format) {
    int offset = 12;
    // Each blend-weight variant adds one 4-byte float per weight after the 12-byte position.
    switch (format & FVF_POSITION_MASK) {
    case FVF_XYZB1:
        offset += 4;
        break;
    case FVF_XYZB2:
        offset += 8;
        break;
    case FVF_XYZB3:
        offset += 12;
        break;
    case FVF_XYZB4:
        offset += 16;
        break;
    case FVF_XYZB5:
        offset += 20;
        break;
    default:
        break;
    }
    if (format & FVF_NORMAL)
        offset += 12;
    cLayout layout;
    if (format & FVF_DIFFUSE) {
        layout.color = offset;
        offset += 4;
    }
    // Specular is skipped, but its 4 bytes still push the texture coordinates further along.
    if (format & FVF_SPECULAR)
        offset += 4;
    // Only the first coordinate set's offset is recorded; replay reads two floats from it.
    if (format & FVF_TEX1)
        layout.texture = offset;
    return layout;
}

// Builds the replay vertex stage. u_pixelOffset is multiplied by w, so after the perspective
// divide it becomes a constant shift in normalized device coordinates.
const char* const VERTEX_PROGRAM = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texcoord;
uniform mat4 u_matrix;
uniform vec2 u_pixelOffset;
out vec4 v_color;
out vec2 v_texcoord;
void main() {
    gl_Position = u_matrix * vec4(a_position, 1.0);
    // The engine's clip space and pixel centres, as the program's device has them.
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
    gl_Position.xy += u_pixelOffset * gl_Position.w;
    v_color = a_color;
    v_texcoord = a_texcoord;
}
)";

// The alpha test discards when the rounded 0..255 alpha is at most the reference, so only a
// "greater" comparison passes. Example: ref 128 with alpha 0.5 gives floor(128.0) = 128, so the
// fragment is discarded.
const char* const FRAGMENT_PROGRAM = R"(
in vec4 v_color;
in vec2 v_texcoord;
uniform sampler2D u_texture;
uniform float u_alphaRef;
out vec4 o_color;
void main() {
    vec4 color = v_color;
#ifdef TEXTURED
    color *= texture(u_texture, v_texcoord);
#endif
#ifdef ALPHA_TEST
    if (floor(color.a * 255.0 + 0.5) <= u_alphaRef)
        discard;
#endif
    o_color = color;
}
)";

// Compiles one stage and returns its handle. On failure it deletes the shader and throws a
// std::string holding up to 1023 bytes of the info log.
GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        glDeleteShader(shader);
        throw std::string("frame floor shader: ") + log;
    }
    return shader;
}

} // namespace

// Bytewise over the whole values array, so fields a step never set must hold equal values in both
// states for draws to merge.
bool cDrawState::operator==(const cDrawState& other) const {
    return std::memcmp(values, other.values, sizeof(values)) == 0;
}

// ---- The capture ----

cFrameCapture::cFrameCapture(std::unique_ptr<cGlRenderDevice> device) : m_device(std::move(device)) {}

// Leaving capture with at least one step stores the frame, and any change of mode starts a fresh
// one. Calling capture(true) again while already capturing keeps the frame in progress. Turning
// off with no steps drops it.
void cFrameCapture::capture(bool on) {
    if (m_capturing && !on && !m_frame.steps.empty())
        m_frames.push_back(std::move(m_frame));
    if (on != m_capturing)
        m_frame = cCapturedFrame();
    m_capturing = on;
}

std::vector<cCapturedFrame> cFrameCapture::takeFrames() {
    std::vector<cCapturedFrame> frames;
    // Swapping hands the frames to the caller and leaves the capture's list empty for the next
    // run.
    frames.swap(m_frames);
    return frames;
}

tResult cFrameCapture::createVertexBuffer(uint32_t bytes, uint32_t vertexFormat, bool dynamic, ePool pool,
                                          tBufferHandle& out) {
    const tResult result = m_device->createVertexBuffer(bytes, vertexFormat, dynamic, pool, out);
    // Only successful creations are tracked; memory stays unset until the first successful lock,
    // and a draw from an untracked or never-locked buffer is skipped.
    if (result == RESULT_OK)
        m_buffers[out].bytes = bytes;
    return result;
}

tResult cFrameCapture::createIndexBuffer(uint32_t bytes, bool dynamic, ePool pool, tBufferHandle& out) {
    const tResult result = m_device->createIndexBuffer(bytes, dynamic, pool, out);
    if (result == RESULT_OK)
        m_buffers[out].bytes = bytes;
    return result;
}

void* cFrameCapture::lockBuffer(tBufferHandle buffer, bool discard) {
    void* memory = m_device->lockBuffer(buffer, discard);
    // The OpenGL device hands out its own copy of the buffer, which stays where it is while the
    // buffer lives: the draws read it there.
    auto it = m_buffers.find(buffer);
    // A null lock result leaves any earlier pointer in place.
    if (memory && it != m_buffers.end())
        it->second.memory = static_cast<const uint8_t*>(memory);
    return memory;
}

void cFrameCapture::destroyBuffer(tBufferHandle buffer) {
    // Forgetting the handle before the device frees it means no later draw can read the freed
    // memory through m_buffers.
    m_buffers.erase(buffer);
    m_device->destroyBuffer(buffer);
}

void cFrameCapture::setTexture(tTextureHandle texture) {
    m_streams.texture = texture;
    m_device->setTexture(texture);
}

void cFrameCapture::setTransform(int slot, const cDeviceMatrix& matrix) {
    if (slot == TRANSFORM_VIEW)
        m_streams.view = matrix;
    else if (slot == TRANSFORM_PROJECTION)
        m_streams.projection = matrix;
    else if (slot == TRANSFORM_WORLD)
        m_streams.world = matrix;
    m_device->setTransform(slot, matrix);
}

void cFrameCapture::setStreamSource(tBufferHandle buffer, uint32_t stride) {
    m_streams.vertexBuffer = buffer;
    m_streams.stride = stride;
    m_device->setStreamSource(buffer, stride);
}

void cFrameCapture::setIndices(tBufferHandle buffer) {
    m_streams.indexBuffer = buffer;
    m_device->setIndices(buffer);
}

void cFrameCapture::setVertexFormat(uint32_t vertexFormat) {
    m_streams.format = vertexFormat;
    // A fixed-function format replaces any vertex shader, so draws become capturable again.
    m_streams.shader = false;
    m_device->setVertexFormat(vertexFormat);
}

void cFrameCapture::setVertexShader(tShaderHandle shader) {
    m_streams.shader = shader != 0;
    m_device->setVertexShader(shader);
}

void cFrameCapture::saveState() {
    m_saved.push_back(m_streams);
    m_device->saveState();
}

void cFrameCapture::restoreState() {
    // A restore without a matching save keeps the current mirror but still forwards, so the
    // device's own stack decides.
    if (!m_saved.empty()) {
        m_streams = m_saved.back();
        m_saved.pop_back();
    }
    m_device->restoreState();
}

tResult cFrameCapture::reset(const cPresentParameters& parameters) {
    const tResult result = m_device->reset(parameters);
    if (result == RESULT_OK) {
        // Only the mirrored stream state is dropped; tracked buffers and their memory survive a
        // reset.
        m_streams = cStreams();
        m_saved.clear();
    }
    return result;
}

bool cFrameCapture::describeDraw(cCapturedStep& step, const cBuffer*& vertices) {
    const cGlRenderDevice& d = *m_device;
    const auto rs = [&](eRenderState state) { return d.getRenderState(state); };
    const auto ss = [&](eSamplerState state) { return d.getSamplerState(state); };
    auto it = m_buffers.find(m_streams.vertexBuffer);
    const bool alphaTest = rs(RS_ALPHA_TEST_ENABLE) != 0;
    // Only draws replay can reproduce are captured: no vertex shader, lighting or vertex blending,
    // solid fill, and alpha test only with a greater-than comparison, matching the fragment
    // program. The vertex buffer must be tracked and locked.
    if (m_streams.shader || rs(RS_LIGHTING) || (rs(RS_VERTEX_BLEND) != VERTEX_BLEND_DISABLE) ||
        rs(RS_FILL_MODE) != FILL_SOLID || (alphaTest && rs(RS_ALPHA_FUNC) != CMP_GREATER) || it == m_buffers.end() ||
        !it->second.memory)
        return false;
    vertices = &it->second;
    step.texture = d.getGlTexture(m_streams.texture);
    // Composes world, then view, then projection into the single u_matrix the replay program uses.
    step.matrix = multiply(m_streams.world, multiply(m_streams.view, m_streams.projection));
    step.format = m_streams.format;
    // A stride of zero means none was given, so the format's vertex size is used instead.
    step.stride = m_streams.stride ? m_streams.stride : getVertexSize(m_streams.format);
    uint32_t* v = step.state.values;
    v[cDrawState::BLEND] = rs(RS_ALPHA_BLEND_ENABLE) != 0;
    // Blend factors and operation are written only when blending is on. This keeps the device's
    // unused factors out of the comparison in operator==, and likewise for stencil, depth function
    // and sampler fields.
    if (v[cDrawState::BLEND]) {
        v[cDrawState::SRC_BLEND] = rs(RS_SRC_BLEND);
        v[cDrawState::DEST_BLEND] = rs(RS_DEST_BLEND);
        v[cDrawState::BLEND_OP] = rs(RS_BLEND_OP);
    }
    v[cDrawState::ALPHA_TEST] = alphaTest;
    // Only the low byte of the reference is kept, matching the fragment program's 0..255 alpha
    // scale; it is 0 when the test is off.
    v[cDrawState::ALPHA_REF] = alphaTest ? rs(RS_ALPHA_REF) & 0xFF : 0;
    v[cDrawState::STENCIL] = rs(RS_STENCIL_ENABLE) != 0;
    if (v[cDrawState::STENCIL]) {
        v[cDrawState::STENCIL_FUNC] = rs(RS_STENCIL_FUNC);
        v[cDrawState::STENCIL_REF] = rs(RS_STENCIL_REF);
        v[cDrawState::STENCIL_MASK] = rs(RS_STENCIL_MASK);
        v[cDrawState::STENCIL_WRITE_MASK] = rs(RS_STENCIL_WRITE_MASK);
        v[cDrawState::STENCIL_FAIL] = rs(RS_STENCIL_FAIL);
        v[cDrawState::STENCIL_Z_FAIL] = rs(RS_STENCIL_Z_FAIL);
        v[cDrawState::STENCIL_PASS] = rs(RS_STENCIL_PASS);
    }
    v[cDrawState::CULL] = rs(RS_CULL_MODE);
    v[cDrawState::DEPTH] = rs(RS_Z_ENABLE) != 0;
    v[cDrawState::DEPTH_WRITE] = rs(RS_Z_WRITE_ENABLE) != 0;
    v[cDrawState::DEPTH_FUNC] = v[cDrawState::DEPTH] ? rs(RS_Z_FUNC) : 0;
    if (step.texture) {
        // Filters are reduced to linear or nearest, the only two modes replay sets on its sampler.
        v[cDrawState::MAG_FILTER] = ss(SS_MAG_FILTER) >= FILTER_LINEAR;
        v[cDrawState::MIN_FILTER] = ss(SS_MIN_FILTER) >= FILTER_LINEAR;
        v[cDrawState::ADDRESS_U] = ss(SS_ADDRESS_U);
        v[cDrawState::ADDRESS_V] = ss(SS_ADDRESS_V);
    }
    return true;
}

void cFrameCapture::drawIndexedTriangles(uint32_t baseVertex, uint32_t minVertex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t triangleCount) {
    // The real device draws first, so the program's output is the same whether or not a draw is
    // captured or skipped.
    m_device->drawIndexedTriangles(baseVertex, minVertex, vertexCount, startIndex, triangleCount);
    if (!m_capturing || triangleCount == 0)
        return;
    cCapturedStep step;
    const cBuffer* vertices = nullptr;
    auto indices = m_buffers.find(m_streams.indexBuffer);
    // Captured vertices start at baseVertex + minVertex. Example: base 100, min 4, count 10 copies
    // vertices 104..113.
    const size_t first = size_t(baseVertex) + minVertex;
    // Indices are read as 16-bit values, 2 bytes each. Example: startIndex 6 and 10 triangles need
    // (6 + 30) * 2 = 72 bytes in the index buffer.
    if (!describeDraw(step, vertices) || indices == m_buffers.end() || !indices->second.memory ||
        (size_t(startIndex) + size_t(triangleCount) * 3) * 2 > indices->second.bytes ||
        (first + vertexCount) * step.stride > vertices->bytes) {
        ++m_skipped;
        return;
    }
    step.vertexOffset = m_frame.vertices.size();
    step.vertexCount = vertexCount;
    m_frame.vertices.insert(m_frame.vertices.end(), vertices->memory + first * step.stride,
                            vertices->memory + (first + vertexCount) * step.stride);
    step.indexOffset = m_frame.indices.size();
    step.indexCount = triangleCount * 3;
    // Indices are relative to baseVertex, so subtracting minVertex in prepare maps them onto the
    // copied range. In the example above, index 7 becomes 3, which is vertex 107.
    step.indexBase = minVertex;
    const auto* from = reinterpret_cast<const uint16_t*>(indices->second.memory) + startIndex;
    m_frame.indices.insert(m_frame.indices.end(), from, from + step.indexCount);
    m_frame.steps.push_back(step);
}

void cFrameCapture::drawTriangles(uint32_t startVertex, uint32_t triangleCount) {
    m_device->drawTriangles(startVertex, triangleCount);
    if (!m_capturing || triangleCount == 0)
        return;
    cCapturedStep step;
    const cBuffer* vertices = nullptr;
    // Non-indexed draws read three consecutive vertices per triangle from startVertex, and the
    // whole range must lie inside the locked buffer.
    if (!describeDraw(step, vertices) || (size_t(startVertex) + triangleCount * 3) * step.stride > vertices->bytes) {
        ++m_skipped;
        return;
    }
    step.vertexOffset = m_frame.vertices.size();
    // No indices are stored; prepare generates sequential ones for steps whose indexCount is zero.
    step.vertexCount = triangleCount * 3;
    m_frame.vertices.insert(m_frame.vertices.end(), vertices->memory + size_t(startVertex) * step.stride,
                            vertices->memory + (size_t(startVertex) + step.vertexCount) * step.stride);
    m_frame.steps.push_back(step);
}

void cFrameCapture::clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    m_device->clear(flags, color, z, stencil);
    if (!m_capturing)
        return;
    cCapturedStep step;
    // Clears are recorded with no buffer or state checks, so they are never counted as skipped.
    step.clear = true;
    step.clearFlags = flags;
    step.clearColor = color;
    step.clearZ = z;
    step.clearStencil = stencil;
    m_frame.steps.push_back(step);
}

// ---- The floor ----

cFrameFloor::cFrameFloor(const std::vector<cCapturedFrame>& frames) {
    // Conversion happens once here, so draw() only uploads and replays.
    m_frames.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        prepare(frames[i], m_frames[i]);
    // Bit 1 of kind selects texturing and bit 2 the alpha test, giving four programs indexed as
    // useProgram computes them.
    for (int kind = 0; kind < 4; ++kind) {
        // The version line must come before the defines, since GLSL requires #version first.
        std::string defines = "#version 330 core\n";
        if (kind & 1)
            defines += "#define TEXTURED\n";
        if (kind & 2)
            defines += "#define ALPHA_TEST\n";
        const GLuint vertex = compile(GL_VERTEX_SHADER, defines + VERTEX_PROGRAM);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, defines + FRAGMENT_PROGRAM);
        cProgram& program = m_programs[kind];
        program.id = glCreateProgram();
        glAttachShader(program.id, vertex);
        glAttachShader(program.id, fragment);
        glLinkProgram(program.id);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        program.matrix = glGetUniformLocation(program.id, "u_matrix");
        program.pixelOffset = glGetUniformLocation(program.id, "u_pixelOffset");
        program.alphaRef = glGetUniformLocation(program.id, "u_alphaRef");
        glUseProgram(program.id);
        // Samplers read texture unit 0, the only unit draw() binds textures to.
        glUniform1i(glGetUniformLocation(program.id, "u_texture"), 0);
    }
    // The same half pixel, less 1/256, as the program's device for its back buffer.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // One pixel spans 2/width in normalized coordinates, so shift/width is half a pixel less 1/256
    // pixel. Example: width 800 gives about 0.00124.
    const float shift = 1.0f - 2.0f / 256.0f;
    // The viewport is read once here; a zero size gives no shift, and y is negated to move down
    // the screen.
    m_pixelOffset[0] = viewport[2] > 0 ? shift / float(viewport[2]) : 0;
    m_pixelOffset[1] = viewport[3] > 0 ? -shift / float(viewport[3]) : 0;
    for (cProgram& program : m_programs) {
        glUseProgram(program.id);
        glUniform2f(program.pixelOffset, m_pixelOffset[0], m_pixelOffset[1]);
    }
    // The element buffer binding is kept in the vertex array, so binding the array in draw()
    // restores it.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(cVertex), nullptr);
    // GL_BGRA as the size reads the four packed colour bytes in blue, green, red, alpha order and
    // normalizes them to 0..1.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(cVertex),
                          reinterpret_cast<void*>(offsetof(cVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(cVertex), reinterpret_cast<void*>(offsetof(cVertex, u)));
    glGenSamplers(1, &m_sampler);
    // A sampler object on unit 0 overrides each texture's own filtering and wrapping, so
    // applyState controls them all in one place.
    glBindSampler(0, m_sampler);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

cFrameFloor::~cFrameFloor() {
    for (cProgram& program : m_programs)
        glDeleteProgram(program.id);
    glDeleteSamplers(1, &m_sampler);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void cFrameFloor::prepare(const cCapturedFrame& captured, cFrame& frame) {
    for (const cCapturedStep& from : captured.steps) {
        if (from.clear) {
            cStep step;
            step.clear = true;
            step.clearFlags = from.clearFlags;
            step.clearColor = from.clearColor;
            step.clearZ = from.clearZ;
            step.clearStencil = from.clearStencil;
            frame.steps.push_back(step);
            continue;
        }
        // Indices are rebased onto this frame's single vertex array, which is what lets draws from
        // different buffers merge.
        const uint32_t base = uint32_t(frame.vertices.size());
        const cLayout layout = layoutOf(from.format);
        const uint8_t* bytes = captured.vertices.data() + from.vertexOffset;
        for (uint32_t i = 0; i < from.vertexCount; ++i, bytes += from.stride) {
            cVertex vertex{};
            // The position is always the first 12 bytes of a captured vertex.
            std::memcpy(&vertex.x, bytes, 12);
            // Opaque white is the default when the format has no diffuse colour, so untextured
            // output keeps its colour unchanged.
            vertex.color = 0xFFFFFFFFu;
            if (layout.color >= 0)
                std::memcpy(&vertex.color, bytes + layout.color, 4);
            if (layout.texture >= 0)
                std::memcpy(&vertex.u, bytes + layout.texture, 8);
            frame.vertices.push_back(vertex);
        }
        const size_t firstIndex = frame.indices.size();
        if (from.indexCount > 0) {
            // Each 16-bit index becomes a 32-bit index into frame.vertices.
            for (uint32_t i = 0; i < from.indexCount; ++i)
                frame.indices.push_back(base + captured.indices[from.indexOffset + i] - from.indexBase);
        } else {
            for (uint32_t i = 0; i < from.vertexCount; ++i)
                frame.indices.push_back(base + i);
        }
        const uint32_t count = uint32_t(frame.indices.size() - firstIndex);
        // A draw that follows one of the same texture, states and transform joins it.
        if (!frame.steps.empty()) {
            cStep& last = frame.steps.back();
            // The index ranges must also be adjacent, so one glDrawElements covers both draws; a
            // clear between them always splits them.
            if (!last.clear && last.texture == from.texture && last.state == from.state &&
                sameMatrix(last.matrix, from.matrix) && last.firstIndex + last.indexCount == firstIndex) {
                last.indexCount += count;
                continue;
            }
        }
        cStep step;
        step.texture = from.texture;
        step.state = from.state;
        step.matrix = from.matrix;
        step.firstIndex = firstIndex;
        step.indexCount = count;
        frame.steps.push_back(step);
    }
}

// With force set, every field is sent to GL; otherwise only fields that differ from the last
// applied state are sent. Blend, stencil and depth-function details are applied only while their
// feature is on.
void cFrameFloor::applyState(const cDrawState& state, bool force) {
    const uint32_t* to = state.values;
    const uint32_t* was = m_state.values;
    const auto changed = [&](std::initializer_list<int> fields) {
        if (force)
            return true;
        for (int field : fields)
            if (to[field] != was[field])
                return true;
        return false;
    };
    using S = cDrawState;
    if (changed({S::BLEND}))
        to[S::BLEND] ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (to[S::BLEND] && changed({S::SRC_BLEND, S::DEST_BLEND}))
        glBlendFunc(blendFactor(to[S::SRC_BLEND]), blendFactor(to[S::DEST_BLEND]));
    if (to[S::BLEND] && changed({S::BLEND_OP}))
        glBlendEquation(blendEquation(to[S::BLEND_OP]));
    if (changed({S::STENCIL}))
        to[S::STENCIL] ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    if (to[S::STENCIL]) {
        if (changed({S::STENCIL_FUNC, S::STENCIL_REF, S::STENCIL_MASK}))
            glStencilFunc(compareFunction(to[S::STENCIL_FUNC]), GLint(to[S::STENCIL_REF]), to[S::STENCIL_MASK]);
        if (changed({S::STENCIL_WRITE_MASK}))
            glStencilMask(to[S::STENCIL_WRITE_MASK]);
        if (changed({S::STENCIL_FAIL, S::STENCIL_Z_FAIL, S::STENCIL_PASS}))
            glStencilOp(stencilOperation(to[S::STENCIL_FAIL]), stencilOperation(to[S::STENCIL_Z_FAIL]),
                        stencilOperation(to[S::STENCIL_PASS]));
    }
    if (changed({S::CULL})) {
        if (to[S::CULL] == CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Back faces are always culled, so the winding is flipped instead. With CULL_CCW,
            // clockwise triangles count as front and counter-clockwise ones are removed.
            glFrontFace(to[S::CULL] == CULL_CCW ? GL_CW : GL_CCW);
        }
    }
    if (changed({S::DEPTH}))
        to[S::DEPTH] ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (changed({S::DEPTH_WRITE}))
        glDepthMask(to[S::DEPTH_WRITE] ? GL_TRUE : GL_FALSE);
    if (to[S::DEPTH] && changed({S::DEPTH_FUNC}))
        glDepthFunc(compareFunction(to[S::DEPTH_FUNC]));
    if (changed({S::MAG_FILTER}))
        glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, to[S::MAG_FILTER] ? GL_LINEAR : GL_NEAREST);
    if (changed({S::MIN_FILTER}))
        glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, to[S::MIN_FILTER] ? GL_LINEAR : GL_NEAREST);
    if (changed({S::ADDRESS_U}))
        glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, addressMode(to[S::ADDRESS_U]));
    if (changed({S::ADDRESS_V}))
        glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, addressMode(to[S::ADDRESS_V]));
    // Later calls compare against this, so it must match what GL now holds.
    m_state = state;
}

void cFrameFloor::useProgram(const cStep& step) {
    // Uniforms belong to each program, so the matrix and alpha-reference caches below are kept
    // separately for each of the four kinds.
    const int kind = (step.texture ? 1 : 0) | (step.state.values[cDrawState::ALPHA_TEST] ? 2 : 0);
    const cProgram* program = &m_programs[kind];
    if (program != m_bound) {
        glUseProgram(program->id);
        m_bound = program;
    }
    if (!m_matrixKnown[kind] || !sameMatrix(m_matrix[kind], step.matrix)) {
        glUniformMatrix4fv(program->matrix, 1, GL_FALSE, step.matrix.m);
        m_matrix[kind] = step.matrix;
        m_matrixKnown[kind] = true;
    }
    const uint32_t alphaRef = step.state.values[cDrawState::ALPHA_REF];
    // Only alpha-test programs have u_alphaRef; the other two never receive it.
    if ((kind & 2) && (!m_alphaRefKnown[kind] || m_alphaRef[kind] != alphaRef)) {
        glUniform1f(program->alphaRef, float(alphaRef));
        m_alphaRef[kind] = alphaRef;
        m_alphaRefKnown[kind] = true;
    }
}

void cFrameFloor::draw(size_t i) {
    const cFrame& frame = m_frames[i];
    glBindVertexArray(m_vertexArray);
    // Vertex and index data for the whole frame are uploaded on every call, before any step runs.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(cVertex)), frame.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frame.indices.size() * sizeof(uint32_t)), frame.indices.data(),
                 GL_STREAM_DRAW);
    for (const cStep& step : frame.steps) {
        if (step.clear) {
            GLbitfield mask = 0;
            if (step.clearFlags & CLEAR_TARGET) {
                // The colour is packed as alpha, red, green, blue from the high byte down.
                // Example: 0xFF102030 gives red 16/255, green 32/255, blue 48/255 and alpha 1.
                glClearColor(float((step.clearColor >> 16) & 0xFF) / 255.0f,
                             float((step.clearColor >> 8) & 0xFF) / 255.0f, float(step.clearColor & 0xFF) / 255.0f,
                             float(step.clearColor >> 24) / 255.0f);
                mask |= GL_COLOR_BUFFER_BIT;
            }
            if (step.clearFlags & CLEAR_Z_BUFFER) {
                glClearDepth(step.clearZ);
                // glClear respects the write masks, so depth and stencil writing are switched
                // fully on first.
                glDepthMask(GL_TRUE);
                mask |= GL_DEPTH_BUFFER_BIT;
            }
            if (step.clearFlags & CLEAR_STENCIL) {
                glClearStencil(GLint(step.clearStencil));
                glStencilMask(0xFFFFFFFFu);
                mask |= GL_STENCIL_BUFFER_BIT;
            }
            glClear(mask);
            // The clear's write masks are not the draws'.
            if (m_stateKnown) {
                glDepthMask(m_state.values[cDrawState::DEPTH_WRITE] ? GL_TRUE : GL_FALSE);
                if (m_state.values[cDrawState::STENCIL])
                    glStencilMask(m_state.values[cDrawState::STENCIL_WRITE_MASK]);
            }
            continue;
        }
        // The first draw forces every field, because the GL state left by other code is not known.
        applyState(step.state, !m_stateKnown);
        m_stateKnown = true;
        // The texture is cached across calls, since it is tracked apart from m_state.
        if (!m_textureKnown || step.texture != m_texture) {
            glBindTexture(GL_TEXTURE_2D, step.texture);
            m_texture = step.texture;
            m_textureKnown = true;
        }
        useProgram(step);
        // Offsets are in bytes into the element buffer, four bytes per index.
        glDrawElements(GL_TRIANGLES, GLsizei(step.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(step.firstIndex * sizeof(uint32_t)));
        ++m_drawCalls;
    }
    // Waits until the GPU has finished the frame, so draw() returns only after all of its work is
    // done.
    glFinish();
}

} // namespace FrameFloor
