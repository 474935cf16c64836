/*
 * Helpers shared by the render devices: a 4 x 4 matrix product in cDeviceMatrix's row-by-row
 * layout, the byte size of a vertex from its FVF bits, and the Direct3D default values that a new
 * or reset device's state arrays start from.
 */
#include "engine/platform/RenderDevice.h"

namespace Platform {

cDeviceMatrix multiply(const cDeviceMatrix& a, const cDeviceMatrix& b) {
    cDeviceMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * row + k] * b.m[4 * k + column];
            r.m[4 * row + column] = sum;
        }
    return r;
}

uint32_t getVertexSize(uint32_t vertexFormat) {
    uint32_t size = 0;
    // The position bits form one field, not flags: XYZB1 to XYZB5 add 4 bytes per blend weight to
    // the 12 of x, y, z. For example XYZB2 | NORMAL | DIFFUSE | TEX1 gives 20 + 12 + 4 + 8 = 44
    // bytes. An unknown position field counts 0.
    switch (vertexFormat & FVF_POSITION_MASK) {
    case FVF_XYZ:
        size = 12;
        break;
    case FVF_XYZB1:
        size = 16;
        break;
    case FVF_XYZB2:
        size = 20;
        break;
    case FVF_XYZB3:
        size = 24;
        break;
    case FVF_XYZB4:
        size = 28;
        break;
    case FVF_XYZB5:
        size = 32;
        break;
    default:
        break;
    }
    if (vertexFormat & FVF_NORMAL)
        size += 12;
    if (vertexFormat & FVF_DIFFUSE)
        size += 4;
    if (vertexFormat & FVF_SPECULAR)
        size += 4;
    if (vertexFormat & FVF_TEX1)
        size += 8;
    return size;
}

void getDefaultRenderStates(uint32_t (&states)[RENDER_STATE_LIMIT]) {
    // Every state not named below starts at 0 (off).
    for (uint32_t& state : states)
        state = 0;
    states[RS_Z_ENABLE] = 1;
    states[RS_FILL_MODE] = FILL_SOLID;
    states[RS_Z_WRITE_ENABLE] = 1;
    states[RS_SRC_BLEND] = BLEND_ONE;
    states[RS_DEST_BLEND] = BLEND_ZERO;
    states[RS_CULL_MODE] = CULL_CCW;
    states[RS_Z_FUNC] = CMP_LESS_EQUAL;
    states[RS_ALPHA_FUNC] = CMP_ALWAYS;
    states[RS_STENCIL_FAIL] = STENCIL_KEEP;
    states[RS_STENCIL_Z_FAIL] = STENCIL_KEEP;
    states[RS_STENCIL_PASS] = STENCIL_KEEP;
    states[RS_STENCIL_FUNC] = CMP_ALWAYS;
    // All stencil bits are compared and written until a state narrows them.
    states[RS_STENCIL_MASK] = 0xFFFFFFFFu;
    states[RS_STENCIL_WRITE_MASK] = 0xFFFFFFFFu;
    states[RS_LIGHTING] = 1;
    states[RS_BLEND_OP] = BLEND_OP_ADD;
}

void getDefaultSamplerStates(uint32_t (&states)[SAMPLER_STATE_LIMIT]) {
    for (uint32_t& state : states)
        state = 0;
    states[SS_ADDRESS_U] = ADDRESS_WRAP;
    states[SS_ADDRESS_V] = ADDRESS_WRAP;
    states[SS_MAG_FILTER] = FILTER_POINT;
    states[SS_MIN_FILTER] = FILTER_POINT;
    states[SS_MIP_FILTER] = FILTER_NONE;
    states[SS_MAX_ANISOTROPY] = 1;
}

} // namespace Platform
