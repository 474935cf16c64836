// The OpenGL render device's draws: vertex layouts, the uniforms of the fixed and the
// programmable vertex stage, and the draw calls.

#include "engine/platform/gl/GlRenderDevice.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// The alphas (0-255) an alpha test of the function and reference lets through: from pass[0] to
// pass[1], or with pass[2] set all but those. Unknown functions let every alpha through.
void alphaPass(uint32_t function, uint32_t reference, float pass[3]) {
    // The caller masks the reference to its low byte, so r lies in 0..255 and every bound below
    // stays within -1..256.
    const float r = float(reference);
    // The defaults span -1 to 256, a range holding every alpha 0..255, so CMP_ALWAYS and any
    // unlisted function let all pixels through.
    float low = -1, high = 256, invert = 0;
    switch (function) {
    case CMP_NEVER:
        // Low above high makes the range empty, so no alpha passes.
        low = 1, high = 0;
        break;
    case CMP_LESS:
        // With reference 128 the pass range is 0..127; with reference 0 it is 0..-1, which is
        // empty.
        low = 0, high = r - 1;
        break;
    case CMP_EQUAL:
        low = high = r;
        break;
    case CMP_LESS_EQUAL:
        low = 0, high = r;
        break;
    case CMP_GREATER:
        low = r + 1, high = 255;
        break;
    case CMP_NOT_EQUAL:
        // The one value equal to the reference forms the range, and invert = 1 turns it into every
        // alpha except that one.
        low = high = r, invert = 1;
        break;
    case CMP_GREATER_EQUAL:
        low = r, high = 255;
        break;
    default:
        break;
    }
    pass[0] = low;
    pass[1] = high;
    pass[2] = invert;
}

} // namespace

// The last layout given to GL is cached; a vertex buffer handle that is not found binds buffer 0.
void cGlRenderDevice::setupVertexLayout(uint32_t baseVertex) {
    auto it = m_buffers.find(m_state.vertexBuffer);
    GLuint id = it == m_buffers.end() ? 0 : it->second.id;
    // The fixed format of a vertex program's stream.
    uint32_t format = m_state.shader ? uint32_t(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1) : m_state.vertexFormat;
    // A stride of 0 in the state means tightly packed vertices, sized from the format.
    uint32_t stride = m_state.stride ? m_state.stride : getVertexSize(format);
    // createVertexBuffer and destroyBuffer clear m_layoutValid, so a cached layout never outlives
    // the buffer it points into.
    if (m_layoutValid && m_layoutBuffer == id && m_layoutFormat == format && m_layoutStride == stride &&
        m_layoutBase == baseVertex)
        return;
    m_layoutValid = true;
    m_layoutBuffer = id;
    m_layoutFormat = format;
    m_layoutStride = stride;
    m_layoutBase = baseVertex;
    glBindBuffer(GL_ARRAY_BUFFER, id);
    // Attributes begin at the base vertex's first byte; for example, base 10 with stride 24 starts
    // at byte 240.
    size_t offset = size_t(baseVertex) * stride;
    // Each present attribute is enabled at the running offset, and the offset then moves past its
    // bytes; every attribute shares the vertex stride.
    auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalized, size_t bytes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized, GLsizei(stride), reinterpret_cast<void*>(offset));
        offset += bytes;
    };
    // A missing attribute is disabled and given a constant value, which the shader reads for every
    // vertex.
    auto absent = [](GLuint location, float x, float y, float z, float w) {
        glDisableVertexAttribArray(location);
        glVertexAttrib4f(location, x, y, z, w);
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, 12);
    // The number of betas after the position comes from the position part of the format.
    int betas = 0;
    switch (format & FVF_POSITION_MASK) {
    case FVF_XYZB1:
        betas = 1;
        break;
    case FVF_XYZB2:
        betas = 2;
        break;
    case FVF_XYZB3:
        betas = 3;
        break;
    case FVF_XYZB4:
        betas = 4;
        break;
    case FVF_XYZB5:
        betas = 5;
        break;
    default:
        break;
    }
    // With the last-beta flag, the last beta holds four byte indices instead of a weight. For
    // example, XYZB4 then has 3 float weights followed by 4 index bytes.
    bool indexed = betas > 0 && (format & FVF_LASTBETA_UBYTE4);
    int weights = indexed ? betas - 1 : betas;
    if (weights > 0) {
        size_t start = offset;
        // GL reads at most 4 weights, but the offset skips all of them. XYZB5 without indices
        // reads 4 floats and still skips 20 bytes.
        attribute(1, std::min(weights, 4), GL_FLOAT, GL_FALSE, 0);
        offset = start + size_t(weights) * 4;
    } else {
        // Without weights, the weight attribute is a zero vector.
        absent(1, 0, 0, 0, 0);
    }
    // Indices are read as plain byte values, not normalized; when absent they are the constant 0,
    // 1, 2, 3.
    if (indexed)
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4);
    else
        absent(2, 0, 1, 2, 3);
    if (format & FVF_NORMAL)
        attribute(3, 3, GL_FLOAT, GL_FALSE, 12);
    else
        absent(3, 0, 0, 0, 0);
    // Giving GL_BGRA as the size reorders the packed colour's bytes into r, g, b, a, normalized to
    // 0..1; when absent, the colour is white.
    if (format & FVF_DIFFUSE)
        attribute(4, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    else
        absent(4, 1, 1, 1, 1);
    // Specular takes 4 bytes in the vertex but gets no attribute, so only the offset moves past
    // it.
    if (format & FVF_SPECULAR)
        offset += 4;
    // Texture coordinates go to location 6, matching the location that linkProgram binds for
    // a_texcoord.
    if (format & FVF_TEX1)
        attribute(6, 2, GL_FLOAT, GL_FALSE, 8);
    else
        absent(6, 0, 0, 0, 0);
}

// A lost device draws nothing; callers return without counting the draw.
bool cGlRenderDevice::prepareDraw(uint32_t baseVertex) {
    if (m_lost)
        return false;
    // A shader handle that is not found falls back to the fixed program, the same as handle 0.
    const cProgram* program = &m_fixed;
    if (m_state.shader) {
        auto it = m_shaders.find(m_state.shader);
        if (it != m_shaders.end())
            program = &it->second;
    }
    // Uniform values belong to each program, so a program switch makes all of them, lights
    // included, be sent again.
    if (program != m_boundProgram) {
        glUseProgram(program->id);
        m_boundProgram = program;
        m_uniformsDirty = true;
        m_lightsDirty = true;
    }
    const uint32_t* s = m_state.renderStates;
    if (m_uniformsDirty) {
        m_uniformsDirty = false;
        // All MAX_WORLD_MATRICES world matrices are sent in one call, read in a row from the first
        // one.
        glUniformMatrix4fv(program->world, MAX_WORLD_MATRICES, GL_FALSE, m_state.worlds[0].m);
        cDeviceMatrix viewProj = multiply(m_state.view, m_state.projection);
        glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, viewProj.m);
        // Only blend states from one to three weights pass through; any other value sends 0.
        bool blending = s[RS_VERTEX_BLEND] >= VERTEX_BLEND_1_WEIGHT && s[RS_VERTEX_BLEND] <= VERTEX_BLEND_3_WEIGHTS;
        glUniform1i(program->blendWeights, blending ? GLint(s[RS_VERTEX_BLEND]) : 0);
        glUniform1i(program->indexedBlend, s[RS_INDEXED_VERTEX_BLEND_ENABLE] ? 1 : 0);
        glUniform1i(program->lighting, s[RS_LIGHTING] ? 1 : 0);
        float ambient[4];
        unpackColor(s[RS_AMBIENT], ambient);
        glUniform4fv(program->ambient, 1, ambient);
        // Half a pixel onto GL's pixel centres, less 1/256 pixel: an edge lying on a pixel centre
        // then keeps the pixel on its top or left side only, as in the engine's convention
        // (GL's y-up rule alone would keep the bottom one).
        const float shift = 1.0f - 2.0f / 256.0f;
        // For an 800-pixel width the x shift is 0.99219 / 800 ≈ 0.00124 clip units. One pixel
        // spans 2/800, so this is half a pixel less 1/256 of one. The y term is negative because
        // GL's y points up.
        glUniform2f(program->pixelOffset, shift / float(m_parameters.width), -shift / float(m_parameters.height));
        float pass[3];
        // With alpha testing off, the function becomes CMP_ALWAYS, which alphaPass lets through at
        // every alpha.
        alphaPass(s[RS_ALPHA_TEST_ENABLE] ? s[RS_ALPHA_FUNC] : uint32_t(CMP_ALWAYS), s[RS_ALPHA_REF] & 0xFF, pass);
        glUniform3fv(program->alphaPass, 1, pass);
        // Only a program that declares u_constants gets the 96 registers.
        if (program->constants >= 0)
            glUniform4fv(program->constants, CONSTANT_REGISTERS, m_constants);
    }
    // While lighting is off, the flag stays set, so lights are sent on the first lit draw.
    if (m_lightsDirty && s[RS_LIGHTING]) {
        m_lightsDirty = false;
        const cMaterial& material = m_state.material;
        glUniform4fv(program->matDiffuse, 1, &material.diffuse.r);
        glUniform4fv(program->matAmbient, 1, &material.ambient.r);
        glUniform4fv(program->matEmissive, 1, &material.emissive.r);
        float diffuse[MAX_LIGHTS * 4], lightAmbient[MAX_LIGHTS * 4], position[MAX_LIGHTS * 4],
            direction[MAX_LIGHTS * 4], factors[MAX_LIGHTS * 4], cone[MAX_LIGHTS * 2];
        int count = 0;
        // Enabled lights are packed into the first slots: with lights 0 and 3 on, they fill slots
        // 0 and 1 and count becomes 2.
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (!m_state.lightEnabled[i])
                continue;
            const cLight& light = m_state.lights[i];
            float* d = &diffuse[count * 4];
            d[0] = light.diffuse.r, d[1] = light.diffuse.g, d[2] = light.diffuse.b, d[3] = light.diffuse.a;
            float* a = &lightAmbient[count * 4];
            a[0] = light.ambient.r, a[1] = light.ambient.g, a[2] = light.ambient.b, a[3] = light.ambient.a;
            float* p = &position[count * 4];
            // The w component carries the light type beside the position.
            p[0] = light.position[0], p[1] = light.position[1], p[2] = light.position[2], p[3] = float(light.type);
            float* r = &direction[count * 4];
            r[0] = light.direction[0], r[1] = light.direction[1], r[2] = light.direction[2];
            // A range of 0 or less stands for no range limit and becomes a very large distance.
            r[3] = light.range > 0 ? light.range : 3.0e38f;
            float* f = &factors[count * 4];
            f[0] = light.attenuation0, f[1] = light.attenuation1, f[2] = light.attenuation2, f[3] = light.falloff;
            // The cone holds the cosines of half the inner and half the outer cone angle.
            cone[count * 2] = std::cos(light.theta * 0.5f);
            cone[count * 2 + 1] = std::cos(light.phi * 0.5f);
            ++count;
        }
        glUniform1i(program->lightCount, count);
        if (count > 0) {
            glUniform4fv(program->lightDiffuse, count, diffuse);
            glUniform4fv(program->lightAmbient, count, lightAmbient);
            glUniform4fv(program->lightPosition, count, position);
            glUniform4fv(program->lightDirection, count, direction);
            glUniform4fv(program->lightFactors, count, factors);
            glUniform2fv(program->lightCone, count, cone);
        }
    }
    // This uniform is set on every draw, from the state's vertex format, outside the dirty flags.
    glUniform1i(program->vertexColor, (m_state.vertexFormat & FVF_DIFFUSE) ? 1 : 0);

    // A handle that is not found, 0 included, samples the one-texel white texture.
    auto texture = m_textures.find(m_state.texture);
    GLuint textureId = texture == m_textures.end() ? m_white : texture->second.id;
    // A texture whose storage is not yet complete gets its unfilled rows zeroed before it is
    // sampled.
    if (textureId != m_white && !texture->second.cleared)
        clearTexture(texture->second);
    // m_boundTexture mirrors GL's binding; functions that bind another texture restore it, so this
    // check stays true.
    if (textureId != m_boundTexture) {
        glBindTexture(GL_TEXTURE_2D, textureId);
        m_boundTexture = textureId;
    }
    setupVertexLayout(baseVertex);
    return true;
}

// The minimum vertex and the vertex count are ignored. The base vertex goes to GL's draw call, so
// the layout is set up from vertex 0.
void cGlRenderDevice::drawIndexedTriangles(uint32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                           uint32_t triangleCount) {
    auto indices = m_buffers.find(m_state.indexBuffer);
    // Indices are 16-bit. For example, start 6 with 4 triangles needs (6 + 12) × 2 = 36 bytes
    // within the shadow's size.
    if (triangleCount == 0 || indices == m_buffers.end() ||
        (size_t(startIndex) + size_t(triangleCount) * 3) * 2 > indices->second.shadow.size() || !prepareDraw(0))
        return;
    // The element binding belongs to the vertex array, so it is set again on each draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->second.id);
    // The byte offset of the first index is startIndex × 2.
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(triangleCount * 3), GL_UNSIGNED_SHORT,
                             reinterpret_cast<void*>(size_t(startIndex) * 2), GLint(baseVertex));
    ++m_drawCalls;
}

void cGlRenderDevice::drawTriangles(uint32_t startVertex, uint32_t triangleCount) {
    if (triangleCount == 0 || !prepareDraw(0))
        return;
    // triangleCount × 3 vertices are drawn, starting at startVertex of the current stream.
    glDrawArrays(GL_TRIANGLES, GLint(startVertex), GLsizei(triangleCount * 3));
    ++m_drawCalls;
}

} // namespace Platform
