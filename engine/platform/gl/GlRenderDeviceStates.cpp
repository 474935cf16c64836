// The OpenGL render device's states: render and sampler states (their values' GL names are in
// GlStateNames.h), transforms, material, lights and the vertex streams.

#include "engine/platform/gl/GlRenderDevice.h"

#include "engine/platform/gl/GlStateNames.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// This is the anisotropy sampler parameter; applySamplerState passes it to GL only when
// m_maxAnisotropy is positive.
constexpr GLenum MAX_ANISOTROPY = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY

} // namespace

// Serves both RS_SRC_BLEND and RS_DEST_BLEND. For example, BLEND_INV_SRC_ALPHA gives
// GL_ONE_MINUS_SRC_ALPHA, the usual destination factor for alpha blending, and any value not
// listed gives GL_ONE.
GLenum blendFactor(uint32_t blend) {
    switch (blend) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_ONE:
        return GL_ONE;
    case BLEND_SRC_COLOR:
        return GL_SRC_COLOR;
    case BLEND_INV_SRC_COLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DEST_ALPHA:
        return GL_DST_ALPHA;
    case BLEND_INV_DEST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DEST_COLOR:
        return GL_DST_COLOR;
    case BLEND_INV_DEST_COLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRC_ALPHA_SAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Any operation not listed here is reached through the default and blends as GL_FUNC_ADD.
GLenum blendEquation(uint32_t op) {
    switch (op) {
    case BLEND_OP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case BLEND_OP_REV_SUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BLEND_OP_MIN:
        return GL_MIN;
    case BLEND_OP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Serves both the depth test and the stencil function; any value not listed compares as GL_ALWAYS.
GLenum compareFunction(uint32_t function) {
    switch (function) {
    case CMP_NEVER:
        return GL_NEVER;
    case CMP_LESS:
        return GL_LESS;
    case CMP_EQUAL:
        return GL_EQUAL;
    case CMP_LESS_EQUAL:
        return GL_LEQUAL;
    case CMP_GREATER:
        return GL_GREATER;
    case CMP_NOT_EQUAL:
        return GL_NOTEQUAL;
    case CMP_GREATER_EQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The device's saturating operations clamp in GL and its plain ones wrap. In an 8-bit stencil,
// STENCIL_INCR_SAT leaves 255 at 255, while STENCIL_INCR turns it into 0.
GLenum stencilOperation(uint32_t op) {
    switch (op) {
    case STENCIL_ZERO:
        return GL_ZERO;
    case STENCIL_REPLACE:
        return GL_REPLACE;
    case STENCIL_INCR_SAT:
        return GL_INCR;
    case STENCIL_DECR_SAT:
        return GL_DECR;
    case STENCIL_INVERT:
        return GL_INVERT;
    case STENCIL_INCR:
        return GL_INCR_WRAP;
    case STENCIL_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Only mirror and clamp have GL modes of their own; every other value repeats.
GLint addressMode(uint32_t mode) {
    switch (mode) {
    case ADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case ADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// The unsigned cast turns a negative state into a large number, so a single comparison rejects
// both ends, and an out-of-range state reads as 0.
uint32_t cGlRenderDevice::getRenderState(eRenderState state) const {
    return unsigned(state) < RENDER_STATE_LIMIT ? m_state.renderStates[state] : 0;
}

// The cached value is written before applyRenderState runs, because paired states rebuild their GL
// call from the cache. A value equal to the cached one makes no GL call, which is correct only
// while GL holds what m_state says.
void cGlRenderDevice::setRenderState(eRenderState state, uint32_t value) {
    if (unsigned(state) >= RENDER_STATE_LIMIT || m_state.renderStates[state] == value)
        return;
    m_state.renderStates[state] = value;
    applyRenderState(state, value);
}

// Paired states (blend factors, stencil operations, stencil func/ref/mask) rebuild the whole GL
// call from the cache, so the order in which they are set does not matter. For example, setting
// only RS_DEST_BLEND still sends the current RS_SRC_BLEND.
void cGlRenderDevice::applyRenderState(eRenderState state, uint32_t value) {
    const uint32_t* s = m_state.renderStates;
    switch (state) {
    case RS_Z_ENABLE:
        value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        break;
    case RS_FILL_MODE:
        // FILL_POINT draws points and FILL_WIREFRAME draws lines; any other value fills.
        glPolygonMode(GL_FRONT_AND_BACK, value == FILL_POINT ? GL_POINT : value == FILL_WIREFRAME ? GL_LINE : GL_FILL);
        break;
    case RS_Z_WRITE_ENABLE:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case RS_SRC_BLEND:
    case RS_DEST_BLEND:
        glBlendFunc(blendFactor(s[RS_SRC_BLEND]), blendFactor(s[RS_DEST_BLEND]));
        break;
    case RS_CULL_MODE:
        if (value == CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            // The picture is not mirrored, so clockwise on screen is clockwise for GL too.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // With back faces culled, the dropped winding is the opposite of the front face.
            // CULL_CCW declares clockwise faces as front, so counter-clockwise ones are dropped,
            // and any other non-none value drops clockwise ones.
            glFrontFace(value == CULL_CCW ? GL_CW : GL_CCW);
        }
        break;
    case RS_Z_FUNC:
        glDepthFunc(compareFunction(value));
        break;
    case RS_DITHER_ENABLE:
        value ? glEnable(GL_DITHER) : glDisable(GL_DITHER);
        break;
    case RS_ALPHA_BLEND_ENABLE:
        value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        break;
    case RS_STENCIL_ENABLE:
        value ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
        break;
    case RS_STENCIL_FAIL:
    case RS_STENCIL_Z_FAIL:
    case RS_STENCIL_PASS:
        // The arguments go in glStencilOp's order: stencil fail, depth fail, then pass.
        glStencilOp(stencilOperation(s[RS_STENCIL_FAIL]), stencilOperation(s[RS_STENCIL_Z_FAIL]),
                    stencilOperation(s[RS_STENCIL_PASS]));
        break;
    case RS_STENCIL_FUNC:
    case RS_STENCIL_REF:
    case RS_STENCIL_MASK:
        // GL clamps the reference to the stencil buffer's range; the mask is ANDed with both the
        // reference and the stored value before they are compared.
        glStencilFunc(compareFunction(s[RS_STENCIL_FUNC]), GLint(s[RS_STENCIL_REF]), s[RS_STENCIL_MASK]);
        break;
    case RS_STENCIL_WRITE_MASK:
        glStencilMask(value);
        break;
    case RS_BLEND_OP:
        glBlendEquation(blendEquation(value));
        break;
    default:
        // The states with no GL call here only raise m_uniformsDirty, so the change reaches the
        // shaders through their uniforms.
        m_uniformsDirty = true;
        break; // alpha test, lighting, ambient and blending are uniforms
    }
}

uint32_t cGlRenderDevice::getSamplerState(eSamplerState state) const {
    return unsigned(state) < SAMPLER_STATE_LIMIT ? m_state.samplerStates[state] : 0;
}

// Follows the same rules as setRenderState: out-of-range or unchanged values do nothing, and the
// cache is written before the apply step.
void cGlRenderDevice::setSamplerState(eSamplerState state, uint32_t value) {
    if (unsigned(state) >= SAMPLER_STATE_LIMIT || m_state.samplerStates[state] == value)
        return;
    m_state.samplerStates[state] = value;
    applySamplerState(state, value);
}

// The value argument is unused because every case reads the cache, which setSamplerState has
// already updated.
void cGlRenderDevice::applySamplerState(eSamplerState state, uint32_t) {
    const uint32_t* s = m_state.samplerStates;
    switch (state) {
    case SS_ADDRESS_U:
        glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, addressMode(s[SS_ADDRESS_U]));
        break;
    case SS_ADDRESS_V:
        glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, addressMode(s[SS_ADDRESS_V]));
        break;
    case SS_MAG_FILTER:
    case SS_MIN_FILTER:
    case SS_MAX_ANISOTROPY:
    case SS_MIP_FILTER: {
        // Textures have one level, so the mip filter does not matter; anisotropic filtering is
        // linear filtering with the anisotropy limit raised.
        bool anisotropic = s[SS_MAG_FILTER] == FILTER_ANISOTROPIC || s[SS_MIN_FILTER] == FILTER_ANISOTROPIC;
        // A filter value at or above FILTER_LINEAR filters linearly; anything below it uses
        // nearest.
        glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER,
                            s[SS_MAG_FILTER] >= FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER,
                            s[SS_MIN_FILTER] >= FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        // The requested anisotropy is clamped to between 1 and the device limit. With a limit of
        // 16, a requested 0 gives 1 and 32 gives 16. When neither filter is anisotropic, the level
        // is set back to 1.
        if (m_maxAnisotropy > 0)
            glSamplerParameterf(m_sampler, MAX_ANISOTROPY,
                                anisotropic ? std::min(m_maxAnisotropy, std::max(1.0f, float(s[SS_MAX_ANISOTROPY])))
                                            : 1.0f);
        break;
    }
    default:
        break;
    }
}

// Only records the handle; no GL binding happens here.
void cGlRenderDevice::setTexture(tTextureHandle texture) {
    m_state.texture = texture;
}

void cGlRenderDevice::setTransform(int slot, const cDeviceMatrix& matrix) {
    // A world slot is stored at its offset from TRANSFORM_WORLD, so TRANSFORM_WORLD + 2 lands in
    // worlds[2]. Any other slot returns before the uniforms are marked dirty.
    if (slot == TRANSFORM_VIEW)
        m_state.view = matrix;
    else if (slot == TRANSFORM_PROJECTION)
        m_state.projection = matrix;
    else if (slot >= TRANSFORM_WORLD && slot < TRANSFORM_WORLD + MAX_WORLD_MATRICES)
        m_state.worlds[slot - TRANSFORM_WORLD] = matrix;
    else
        return;
    m_uniformsDirty = true;
}

void cGlRenderDevice::setMaterial(const cMaterial& material) {
    // Material and lights mark m_lightsDirty, a flag separate from m_uniformsDirty.
    m_state.material = material;
    m_lightsDirty = true;
}

void cGlRenderDevice::setLight(int index, const cLight& light) {
    // An out-of-range index is ignored without any notice to the caller.
    if (index < 0 || index >= MAX_LIGHTS)
        return;
    m_state.lights[index] = light;
    m_lightsDirty = true;
}

void cGlRenderDevice::enableLight(int index, bool enable) {
    if (index < 0 || index >= MAX_LIGHTS)
        return;
    // Disabling a light keeps its data, so enabling it again restores the light as it was last
    // set.
    m_state.lightEnabled[index] = enable;
    m_lightsDirty = true;
}

void cGlRenderDevice::setStreamSource(tBufferHandle buffer, uint32_t stride) {
    // The stride is stored together with the buffer it describes, and no GL call is made.
    m_state.vertexBuffer = buffer;
    m_state.stride = stride;
}

void cGlRenderDevice::setIndices(tBufferHandle buffer) {
    m_state.indexBuffer = buffer;
}

void cGlRenderDevice::setVertexFormat(uint32_t vertexFormat) {
    m_state.vertexFormat = vertexFormat;
    // Setting a vertex format clears the shader. A shader must therefore be set after the format,
    // or it is dropped.
    m_state.shader = 0;
}

void cGlRenderDevice::setVertexShader(tShaderHandle shader) {
    m_state.shader = shader;
    m_uniformsDirty = true;
}

void cGlRenderDevice::setVertexShaderConstants(int firstRegister, const float* data, int registerCount) {
    // Each register holds four floats. For example, firstRegister 3 with registerCount 2 copies 8
    // floats into m_constants[12..19]. A null pointer, a negative start, an empty count or a range
    // past CONSTANT_REGISTERS is ignored.
    if (!data || firstRegister < 0 || registerCount <= 0 || firstRegister + registerCount > CONSTANT_REGISTERS)
        return;
    std::memcpy(&m_constants[firstRegister * 4], data, size_t(registerCount) * 4 * sizeof(float));
    m_uniformsDirty = true;
}

} // namespace Platform
