/*
 * Batches 2D sprite quads for the frame into one dynamic vertex buffer and one 16-bit index
 * buffer, grouped into records that share a texture, render type, alpha reference, vertex shader
 * and shader constants, with mesh and particle records in between that draw from their own data.
 * reserve creates the buffers; begin locks them and clears the frame; drawSprite, drawMesh and
 * drawParticles append; end closes the open record, merges records and unlocks; render then sets
 * the device state record by record and draws. m_vertices and m_indices point into the locked
 * buffers only while m_open is set, between begin and end, and makeRoom may swap in larger buffers
 * mid-frame by copying what was written.
 */
#include "engine/media/SpriteBatch.h"

#include "engine/media/DeviceValues.h"
#include "engine/media/MeshDrawRecord.h"
#include "engine/media/ParticleDrawRecord.h"
#include "engine/media/ParticleLibrary.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureFactory.h"
#include "engine/media/VertexShader.h"

#include <algorithm>
#include <cstring>

namespace Engine {

using namespace Platform;

namespace {

// The fixed-reference flag wins over RENDER_ALPHA_REF when both are set; with neither, the
// reference is 0. render applies this to every record, so a record never inherits the previous
// one's reference.
uint32_t alphaReference(const cBatchRecord& record) {
    if (record.renderType & RENDER_ALPHA_REF_160)
        return 0xA0;
    if (record.renderType & RENDER_ALPHA_REF)
        return record.alphaRef;
    return 0;
}

// Linear wins over anisotropic when both flags are set; with neither, point filtering.
// Magnification and minification always get the same filter here.
void setFilter(IRenderDevice& device, uint32_t renderType) {
    uint32_t filter = FILTER_POINT;
    if (renderType & RENDER_LINEAR)
        filter = FILTER_LINEAR;
    else if (renderType & RENDER_ANISOTROPIC)
        filter = FILTER_ANISOTROPIC;
    setSamplerStateIfChanged(device, SS_MAG_FILTER, filter);
    setSamplerStateIfChanged(device, SS_MIN_FILTER, filter);
}

// Packs a bilinear mix of the four corner colours.
uint32_t mixColors(const cColor corners[4], float s, float c) {
    // The four weights sum to 1, so s and c pick a point of the quad: corner 0 at s=0,c=0, corner
    // 1 at c=1, corner 2 at s=1, corner 3 at both. At s=0.5, c=0.5 each weight is 0.25 and the
    // result is the mean of the corners.
    float w0 = (1 - s) * (1 - c), w1 = (1 - s) * c, w2 = s * (1 - c), w3 = s * c;
    cColor mixed(corners[0].r * w0 + corners[1].r * w1 + corners[2].r * w2 + corners[3].r * w3,
                 corners[0].g * w0 + corners[1].g * w1 + corners[2].g * w2 + corners[3].g * w3,
                 corners[0].b * w0 + corners[1].b * w1 + corners[2].b * w2 + corners[3].b * w3,
                 corners[0].a * w0 + corners[1].a * w1 + corners[2].a * w2 + corners[3].a * w3);
    return mixed.toARGB();
}

// A quad that covers no pixel (its corners on one row or column), or whose colour is wholly
// transparent under a blend that then keeps the destination (alpha or additive), changes
// nothing on screen; left out, it does not split the batch around it. Wireframe shows every
// quad, and a vertex shader may move the corners.
bool drawsNothing(const cSpriteQuad& quad, uint32_t renderType, const cBatchFrame& frame) {
    // Only a fixed-function, non-wireframe quad may be dropped; these two cases keep it whatever
    // its shape or colour.
    if (frame.wireframe || quad.getVertexShader())
        return false;
    // flatX stays true only if all four corners share one x (zero width), flatY the same for y;
    // e.g. corners all at x=10 make the quad a vertical line.
    bool flatX = true, flatY = true;
    for (int i = 1; i < 4; ++i) {
        flatX = flatX && quad.vertices[i].position.x == quad.vertices[0].position.x;
        flatY = flatY && quad.vertices[i].position.y == quad.vertices[0].position.y;
    }
    if (flatX || flatY)
        return true;
    // Under these modes a zero alpha does not leave the destination as it was (modulate and
    // multiply still change colour, opaque disables blending, a stencil mask writes the stencil),
    // so such quads are always drawn.
    if (renderType & (RENDER_MODULATE | RENDER_MODULATE_2 | RENDER_OPAQUE | RENDER_STENCIL_MASK | RENDER_MULTIPLY))
        return false;
    // The top byte of the packed 0xAARRGGBB colour is alpha; one corner with non-zero alpha is
    // enough to draw the quad.
    for (const auto& vertex : quad.vertices)
        if (vertex.color >> 24)
            return false;
    return true;
}

} // namespace

cSpriteBatch::~cSpriteBatch() {
    releaseBuffers();
}

// Unlocks first if a frame is open, since a buffer is destroyed here while locked otherwise;
// without a device the handles are only forgotten. Every pointer, handle and capacity is zeroed,
// so a second call has nothing left to unlock or destroy.
void cSpriteBatch::releaseBuffers() {
    IRenderDevice* device = m_factory.getRenderDevice();
    if (device) {
        if (m_open) {
            device->unlockBuffer(m_vertexBuffer);
            device->unlockBuffer(m_indexBuffer);
        }
        if (m_vertexBuffer)
            device->destroyBuffer(m_vertexBuffer);
        if (m_indexBuffer)
            device->destroyBuffer(m_indexBuffer);
    }
    m_open = false;
    m_vertices = nullptr;
    m_indices = nullptr;
    m_vertexBuffer = m_indexBuffer = 0;
    m_vertexCapacity = m_indexCapacity = 0;
}

// Also ends any open frame (releaseBuffers clears m_open), so drawSprite ignores quads until the
// next begin. The count is clamped to 1..MAX_RESERVED_SPRITES: reserve(0) gives room for 1 sprite,
// 4 vertices and 6 indices. m_reserved is stored even when creation fails, while the capacities
// then stay 0.
bool cSpriteBatch::reserve(unsigned sprites) {
    releaseBuffers();
    // What the frame queued lay in the old buffers; drawing it from the new ones would read
    // vertices never written.
    m_records.clear();
    m_current = cBatchRecord();
    m_vertexCursor = m_indexCursor = 0;
    sprites = std::min(std::max(sprites, 1u), MAX_RESERVED_SPRITES);
    m_reserved = sprites;
    if (!createBuffers(sprites, m_vertexBuffer, m_indexBuffer))
        return false;
    m_vertexCapacity = 4 * sprites;
    m_indexCapacity = 6 * sprites;
    return true;
}

// Both handles come back set or neither: a vertex buffer that cannot be made takes the index
// buffer down with it. Sizes are 6 16-bit indices and 4 vertices per sprite, e.g. 100 sprites give
// a 1200-byte index buffer.
bool cSpriteBatch::createBuffers(unsigned sprites, tBufferHandle& vertexBuffer, tBufferHandle& indexBuffer) {
    IRenderDevice* device = m_factory.getRenderDevice();
    if (!device)
        return false;
    // Rewritten every frame, so dynamic; the managed pool when the default one refuses.
    auto create = [&](bool index, uint32_t bytes, tBufferHandle& out) {
        // POOL_DEFAULT is tried first, then POOL_MANAGED; the first RESULT_OK wins.
        for (ePool pool : {POOL_DEFAULT, POOL_MANAGED}) {
            tResult result = index ? device->createIndexBuffer(bytes, true, pool, out)
                                   : device->createVertexBuffer(bytes, BATCH_VERTEX_FORMAT, true, pool, out);
            if (result == RESULT_OK)
                return true;
        }
        return false;
    };
    if (!create(true, 6 * sprites * sizeof(uint16_t), indexBuffer))
        return false;
    if (!create(false, 4 * sprites * sizeof(cBatchVertex), vertexBuffer)) {
        device->destroyBuffer(indexBuffer);
        indexBuffer = 0;
        return false;
    }
    return true;
}

// Clears the queued records, the shared constant list and both cursors before anything can fail,
// so a failed begin leaves an empty frame with m_open false and every draw ignored. The capacity
// check sees last frame's count: 10 records in a capacity of 64 frees the storage, 40 of 64 keeps
// it.
bool cSpriteBatch::begin() {
    m_current = cBatchRecord();
    // Keep the storage unless less than half of it was used.
    if (m_records.size() * 2 < m_records.capacity())
        std::vector<cBatchRecord>().swap(m_records);
    m_records.clear();
    m_constants.clear();
    m_vertexCursor = m_indexCursor = 0;
    IRenderDevice* device = m_factory.getRenderDevice();
    if (!device || !m_vertexBuffer || !m_indexBuffer)
        return false;
    m_vertices = static_cast<cBatchVertex*>(device->lockBuffer(m_vertexBuffer, true));
    m_indices = static_cast<uint16_t*>(device->lockBuffer(m_indexBuffer, true));
    // When only one of the two locks succeeds it is undone, so neither buffer stays locked while
    // m_open is false.
    if (!m_vertices || !m_indices) {
        if (m_vertices)
            device->unlockBuffer(m_vertexBuffer);
        if (m_indices)
            device->unlockBuffer(m_indexBuffer);
        m_vertices = nullptr;
        m_indices = nullptr;
        return false;
    }
    m_open = true;
    return true;
}

// mergeRecords reads vertex positions and rewrites indices through the locked pointers, so it has
// to run before the unlocks. Each unlock passes the bytes written, e.g. 10 vertices give 10 *
// sizeof(cBatchVertex). A frame that was never opened does nothing.
void cSpriteBatch::end() {
    if (!m_open)
        return;
    if (m_current.holdsAnything())
        m_records.push_back(m_current);
    m_current = cBatchRecord();
    mergeRecords();
    IRenderDevice* device = m_factory.getRenderDevice();
    device->unlockBuffer(m_vertexBuffer, uint32_t(m_vertexCursor * sizeof(cBatchVertex)));
    device->unlockBuffer(m_indexBuffer, uint32_t(m_indexCursor * sizeof(uint16_t)));
    m_vertices = nullptr;
    m_indices = nullptr;
    m_open = false;
}

namespace {

// Records a merge looks back over for one of the same state.
constexpr size_t MERGE_LOOK_BACK = 32;

// The screen box of a record's vertices. The default covers everything, so a record that cannot be
// moved stops any merge reaching past it.
struct cRecordBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    // Meshes, particle effects, vertex shaders and stencil passes may touch any pixel.
    bool everywhere = true;

    // Boxes that only touch count as overlapping, since the comparisons are strict: right 10
    // against other.left 10 overlaps.
    bool overlaps(const cRecordBounds& other) const {
        return everywhere || other.everywhere ||
               !(right < other.left || other.right < left || bottom < other.top || other.bottom < top);
    }
    // The union of both boxes; once any member covers everything, the group does too.
    void add(const cRecordBounds& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        everywhere = everywhere || other.everywhere;
    }
};

// Only quad records with triangles and no vertex shader or stencil flag may be drawn earlier than
// their place in the frame.
bool movable(const cBatchRecord& record) {
    return !record.mesh && !record.particle && !record.vertexShader && record.triangleCount > 0 &&
           !(record.renderType & (RENDER_STENCIL_MASK | RENDER_STENCIL_TEST));
}

} // namespace

// Two records match when every field that selects device state is equal, and their constant ranges
// in m_constants match entry by entry in register start, data and register count.
bool cSpriteBatch::sameState(const cBatchRecord& a, const cBatchRecord& b) const {
    if (a.texture != b.texture || a.renderType != b.renderType || a.alphaRef != b.alphaRef ||
        a.vertexShader != b.vertexShader || a.constantCount != b.constantCount)
        return false;
    for (uint32_t i = 0; i < a.constantCount; ++i) {
        const cShaderConstant& x = m_constants[a.firstConstant + i];
        const cShaderConstant& y = m_constants[b.firstConstant + i];
        if (x.firstRegister != y.firstRegister || x.data != y.data || x.registerCount != y.registerCount)
            return false;
    }
    return true;
}

// Reorders draws to cut state changes: each movable record joins the newest earlier group of the
// same state, provided no group between them overlaps it on screen, so overlapping pixels still
// see the same draw order. Fewer than three records, or no locked index buffer, leaves the records
// as they are.
void cSpriteBatch::mergeRecords() {
    if (m_records.size() < 3 || !m_indices)
        return;
    struct cGroup {
        std::vector<size_t> members;
        cRecordBounds bounds;
    };
    std::vector<cGroup> groups;
    bool merged = false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const cBatchRecord& record = m_records[i];
        cRecordBounds bounds;
        bool joined = false;
        if (movable(record)) {
            bounds.everywhere = false;
            bounds.left = bounds.right = m_vertices[record.baseVertex].x;
            bounds.top = bounds.bottom = m_vertices[record.baseVertex].y;
            for (uint32_t v = record.baseVertex; v < record.baseVertex + record.vertexCount; ++v) {
                bounds.left = std::min(bounds.left, m_vertices[v].x);
                bounds.right = std::max(bounds.right, m_vertices[v].x);
                bounds.top = std::min(bounds.top, m_vertices[v].y);
                bounds.bottom = std::max(bounds.bottom, m_vertices[v].y);
            }
            // Back past every record that does not overlap it, to the last one of its state.
            for (size_t g = groups.size(); g-- > 0 && groups.size() - g <= MERGE_LOOK_BACK;) {
                cGroup& group = groups[g];
                const cBatchRecord& lead = m_records[group.members.front()];
                // The span check keeps the merged record's 16-bit indices, which count from the
                // lead's base vertex, within MAX_RECORD_VERTICES: a lead at base 0 and a 4-vertex
                // record at base 100 span 104 vertices.
                if (movable(lead) && sameState(lead, record) &&
                    record.baseVertex + record.vertexCount - lead.baseVertex <= MAX_RECORD_VERTICES) {
                    group.members.push_back(i);
                    group.bounds.add(bounds);
                    joined = true;
                    break;
                }
                if (group.bounds.overlaps(bounds))
                    break;
            }
        }
        if (!joined)
            groups.push_back({{i}, bounds});
        merged = merged || joined;
    }
    // Without a merge the queued records and indices already match what was written.
    if (!merged)
        return;
    // The indices in the groups' order, each counted from its group's first vertex.
    const std::vector<uint16_t> written(m_indices, m_indices + m_indexCursor);
    std::vector<cBatchRecord> records;
    records.reserve(groups.size());
    uint32_t cursor = 0;
    for (const cGroup& group : groups) {
        // The merged record takes the lead's state and base vertex; its indices are rewritten
        // contiguously from cursor. The total index count is unchanged, so cursor ends at
        // m_indexCursor.
        cBatchRecord out = m_records[group.members.front()];
        out.startIndex = cursor;
        out.triangleCount = 0;
        uint32_t end = out.baseVertex + out.vertexCount;
        for (size_t member : group.members) {
            const cBatchRecord& record = m_records[member];
            // Each member's indices were relative to its own base; adding the distance to the
            // lead's base keeps them pointing at the same vertices, e.g. index 2 of a record at
            // base 100 becomes 102 under a lead at base 0.
            const uint32_t shift = record.baseVertex - out.baseVertex;
            for (uint32_t k = 0; k < record.triangleCount * 3; ++k)
                m_indices[cursor++] = uint16_t(written[record.startIndex + k] + shift);
            out.triangleCount += record.triangleCount;
            end = std::max(end, record.baseVertex + record.vertexCount);
        }
        // Mesh and particle records have no triangles and keep their own start index.
        if (out.triangleCount == 0)
            out.startIndex = m_records[group.members.front()].startIndex;
        // The span may include vertices of records in between that belong to other groups; the
        // merged indices never name them.
        out.vertexCount = end - out.baseVertex;
        records.push_back(out);
    }
    m_records.swap(records);
}

// Queues the current record if it holds anything and opens the next one right after its vertices
// and at the index cursor; only the alpha reference carries over. A mesh or particle record has no
// vertices, so the next record starts at the same base vertex.
void cSpriteBatch::closeRecord() {
    if (m_current.holdsAnything())
        m_records.push_back(m_current);
    cBatchRecord next;
    next.baseVertex = m_current.baseVertex + m_current.vertexCount;
    next.startIndex = m_indexCursor;
    next.alphaRef = m_current.alphaRef;
    m_current = next;
}

// The sums are 64-bit so a large count cannot wrap past the capacity test. Growth takes the larger
// of twice the reservation and what the request needs: with 100 sprites reserved (400 vertices),
// 398 used and 9 more asked for, the new size is 200 sprites. Beyond MAX_RESERVED_SPRITES, or on
// any device failure, it returns false and the old buffers stay locked and untouched, so the quad
// is dropped.
bool cSpriteBatch::makeRoom(uint32_t vertices, uint32_t indices) {
    uint64_t neededVertices = uint64_t(m_vertexCursor) + vertices;
    uint64_t neededIndices = uint64_t(m_indexCursor) + indices;
    if (neededVertices <= m_vertexCapacity && neededIndices <= m_indexCapacity)
        return true;
    // Grow: new buffers of twice the room (or what the quad needs), holding what the frame
    // wrote so far, instead of writing past the end.
    uint64_t sprites =
        std::max<uint64_t>(uint64_t(m_reserved) * 2, std::max((neededVertices + 3) / 4, (neededIndices + 5) / 6));
    if (sprites > MAX_RESERVED_SPRITES)
        return false;
    IRenderDevice* device = m_factory.getRenderDevice();
    tBufferHandle vertexBuffer = 0, indexBuffer = 0;
    if (!createBuffers(unsigned(sprites), vertexBuffer, indexBuffer))
        return false;
    auto* newVertices = static_cast<cBatchVertex*>(device->lockBuffer(vertexBuffer, true));
    auto* newIndices = static_cast<uint16_t*>(device->lockBuffer(indexBuffer, true));
    if (!newVertices || !newIndices) {
        device->destroyBuffer(vertexBuffer);
        device->destroyBuffer(indexBuffer);
        return false;
    }
    // The written vertices and indices keep their positions, so every queued record's base vertex
    // and start index stays valid in the new buffers.
    std::memcpy(newVertices, m_vertices, size_t(m_vertexCursor) * sizeof(cBatchVertex));
    std::memcpy(newIndices, m_indices, size_t(m_indexCursor) * sizeof(uint16_t));
    device->unlockBuffer(m_vertexBuffer);
    device->unlockBuffer(m_indexBuffer);
    device->destroyBuffer(m_vertexBuffer);
    device->destroyBuffer(m_indexBuffer);
    m_vertexBuffer = vertexBuffer;
    m_indexBuffer = indexBuffer;
    m_vertices = newVertices;
    m_indices = newIndices;
    m_reserved = unsigned(sprites);
    m_vertexCapacity = uint32_t(4 * sprites);
    m_indexCapacity = uint32_t(6 * sprites);
    return true;
}

// The quad's constants against the open record's range in m_constants; no constants on either side
// compares equal.
bool cSpriteBatch::sameConstants(const cSpriteQuad& quad) const {
    if (quad.shaderConstants.size() != m_current.constantCount)
        return false;
    for (uint32_t i = 0; i < m_current.constantCount; ++i) {
        const cShaderConstant& a = m_constants[m_current.firstConstant + i];
        const cShaderConstant& b = quad.shaderConstants[i];
        if (a.firstRegister != b.firstRegister || a.data != b.data || a.registerCount != b.registerCount)
            return false;
    }
    return true;
}

// Writes the quad as an (l+1) by (l+1) grid of vertices with two triangles per cell: l=1 gives 4
// vertices, 6 indices and 2 triangles, l=3 gives 16 vertices, 54 indices and 18 triangles. Quads
// before begin, after end, or dropped by drawsNothing or makeRoom leave no trace.
void cSpriteBatch::drawSprite(const cSpriteQuad& quad, const cTexture* texture, uint32_t renderType, uint8_t alphaRef,
                              const cBatchFrame& frame) {
    if (!m_open || drawsNothing(quad, renderType, frame))
        return;
    // A subdivision of 0 would divide by zero; a huge one would not fit the 16-bit indices.
    const uint32_t l = std::min(std::max(quad.subdivision, 1u), MAX_SUBDIVISION);
    const uint32_t m = l + 1;
    const uint32_t vertexCount = m * m;
    const uint32_t indexCount = 6 * l * l;
    if (!makeRoom(vertexCount, indexCount))
        return;

    tTextureHandle deviceTexture = texture ? texture->getDeviceTexture() : 0;
    tShaderHandle shader = quad.getVertexShader() ? quad.getVertexShader()->getHandle() : 0;
    bool quadsHere = m_current.vertexCount > 0;
    bool differs = m_current.texture != deviceTexture || m_current.renderType != renderType ||
                   m_current.alphaRef != alphaRef || m_current.vertexShader != shader || !sameConstants(quad);
    // A mesh or particle record is always closed; a quad record is closed only when this quad
    // changes its state or would push it past MAX_RECORD_VERTICES. An empty current record is
    // reused without closing.
    if (m_current.mesh || m_current.particle ||
        (quadsHere && (differs || m_current.vertexCount + vertexCount > MAX_RECORD_VERTICES)))
        closeRecord();
    // A record that is still empty takes this quad's state; its constants are appended to the
    // frame's shared list and referenced by start and count.
    if (m_current.vertexCount == 0) {
        m_current.texture = deviceTexture;
        m_current.renderType = renderType;
        m_current.alphaRef = alphaRef;
        m_current.vertexShader = shader;
        m_current.firstConstant = uint32_t(m_constants.size());
        m_current.constantCount = uint32_t(quad.shaderConstants.size());
        m_constants.insert(m_constants.end(), quad.shaderConstants.begin(), quad.shaderConstants.end());
    }

    const cVector2& p0 = quad.vertices[0].position;
    const cVector2& p1 = quad.vertices[1].position;
    const cVector2& p2 = quad.vertices[2].position;
    const cVector2& p3 = quad.vertices[3].position;
    // A bilinear patch: position(s, c) = p0 + down*s + across*c + twist*s*c, so s=0,c=1 gives p1,
    // s=1,c=0 gives p2 and s=1,c=1 gives p3; twist is zero for a parallelogram.
    cVector2 across = p1 - p0, down = p2 - p0, twist = p3 - (p0 + across + down);
    cVector2 uvScale = texture ? texture->getUvScale() : cVector2(1, 1);
    // u runs from rect[0] to rect[2] along c, v from rect[1] to rect[3] along s, both then
    // multiplied by the texture's uv scale (1,1 without a texture).
    const float* rect = quad.textureRect;
    cColor corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i].fromARGB(quad.vertices[i].color);

    cBatchVertex* out = m_vertices + m_vertexCursor;
    for (uint32_t i = 0; i <= l; ++i) {
        float s = float(i) / float(l);
        for (uint32_t j = 0; j <= l; ++j) {
            float c = float(j) / float(l);
            float x = p0.x + down.x * s + across.x * c + twist.x * s * c;
            float y = p0.y + down.y * s + across.y * c + twist.y * s * c;
            // Fullscreen maps through the frame's fit scale and offset; otherwise positions only
            // move half a pixel up and left.
            if (frame.fullscreen) {
                x = x * frame.fitScale.x + frame.fitOffset.x;
                y = y * frame.fitScale.y + frame.fitOffset.y;
            } else {
                x -= 0.5f;
                y -= 0.5f;
            }
            out->x = x;
            out->y = y;
            out->z = 0;
            out->u = (rect[0] + (rect[2] - rect[0]) * c) * uvScale.x;
            out->v = (rect[1] + (rect[3] - rect[1]) * s) * uvScale.y;
            // Corners keep their packed colour exactly; inner points mix them.
            if ((i == 0 || i == l) && (j == 0 || j == l))
                out->color = quad.vertices[(i ? 2 : 0) + (j ? 1 : 0)].color;
            else
                out->color = mixColors(corners, s, c);
            ++out;
        }
    }
    // Indices count from the record's base vertex, which the draw passes to the device.
    uint16_t* index = m_indices + m_indexCursor;
    // Offset of this quad's first vertex within the record: a record at base 40 with the cursor at
    // 48 gives 8.
    const uint32_t first = m_vertexCursor - m_current.baseVertex;
    for (uint32_t i = 0; i < l; ++i)
        for (uint32_t j = 0; j < l; ++j) {
            // k is the cell's top-left vertex, m the row length; for l=1, m=2, first=0 the indices
            // are 0,2,1 and 1,2,3.
            uint32_t k = first + i * m + j;
            *index++ = uint16_t(k);
            *index++ = uint16_t(k + m);
            *index++ = uint16_t(k + 1);
            *index++ = uint16_t(k + 1);
            *index++ = uint16_t(k + m);
            *index++ = uint16_t(k + m + 1);
        }
    m_current.triangleCount += 2 * l * l;
    m_current.vertexCount += vertexCount;
    m_current.particle = nullptr;
    m_indexCursor += indexCount;
    m_vertexCursor += vertexCount;
}

// Mesh records carry no batch vertices or indices; the record pointer is stored as given and
// dereferenced during render, so it has to stay valid until then. The next draw of any kind closes
// this record.
void cSpriteBatch::drawMesh(cMeshDrawRecord* record, uint32_t renderType, uint8_t alphaRef) {
    closeRecord();
    m_current.texture = 0;
    m_current.renderType = renderType;
    m_current.alphaRef = alphaRef;
    m_current.mesh = record;
}

// Like drawMesh, a record of its own holding only the pointer, which render dereferences later.
void cSpriteBatch::drawParticles(cParticleDrawRecord* record) {
    closeRecord();
    m_current.particle = record;
}

// Records draw in queue order from the batch buffers bound here; mesh and particle records bind
// their own data and rebind these afterwards. A stencil-mask record draws twice: first into the
// stencil only, then normally with stencil off. The cursors are reset at the end, while the
// records stay until the next begin.
uint32_t cSpriteBatch::render(IRenderDevice& device, const cBatchFrame& frame) {
    uint32_t triangles = 0;
    device.setIndices(m_indexBuffer);
    device.setStreamSource(m_vertexBuffer, sizeof(cBatchVertex));
    for (size_t i = 0; i < m_records.size(); ++i) {
        const cBatchRecord& record = m_records[i];
        // Particle records in a row share one saved device state and one particle batch; for
        // records P, P, Q the run ends after the second P.
        m_particleRunEnds = i + 1 == m_records.size() || !m_records[i + 1].particle;
        device.setTexture(frame.wireframe ? 0 : record.texture);
        if (record.renderType & RENDER_STENCIL_MASK) {
            // The mask pass writes 1 into the stencil wherever the alpha test passes, while
            // blending with ZERO and ONE leaves the colour unchanged.
            setRenderStateIfChanged(device, RS_STENCIL_ENABLE, 1);
            setRenderStateIfChanged(device, RS_STENCIL_FUNC, CMP_ALWAYS);
            setRenderStateIfChanged(device, RS_STENCIL_REF, 1);
            setRenderStateIfChanged(device, RS_STENCIL_MASK, 0xFFFFFFFFu);
            setRenderStateIfChanged(device, RS_STENCIL_WRITE_MASK, 0xFFFFFFFFu);
            setRenderStateIfChanged(device, RS_STENCIL_FAIL, STENCIL_KEEP);
            setRenderStateIfChanged(device, RS_STENCIL_Z_FAIL, STENCIL_KEEP);
            setRenderStateIfChanged(device, RS_STENCIL_PASS, STENCIL_REPLACE);
            setRenderStateIfChanged(device, RS_ALPHA_REF, 0x88);
            setRenderStateIfChanged(device, RS_SRC_BLEND, BLEND_ZERO);
            setRenderStateIfChanged(device, RS_DEST_BLEND, BLEND_ONE);
            setRenderStateIfChanged(device, RS_ALPHA_BLEND_ENABLE, 1);
            setRenderStateIfChanged(device, RS_ALPHA_TEST_ENABLE, 1);
            drawRecord(device, frame, record, true, triangles);
            setRenderStateIfChanged(device, RS_ALPHA_REF, 0);
            setRenderStateIfChanged(device, RS_STENCIL_ENABLE, 0);
        }
        // A stencil-test record draws only where the stencil holds 1; any other record, mask
        // records apart (already off after their pass), draws with the stencil off.
        if (record.renderType & RENDER_STENCIL_TEST) {
            setRenderStateIfChanged(device, RS_STENCIL_ENABLE, 1);
            setRenderStateIfChanged(device, RS_STENCIL_REF, 1);
            setRenderStateIfChanged(device, RS_STENCIL_FUNC, CMP_EQUAL);
            setRenderStateIfChanged(device, RS_STENCIL_PASS, STENCIL_KEEP);
        } else if (!(record.renderType & RENDER_STENCIL_MASK)) {
            setRenderStateIfChanged(device, RS_STENCIL_ENABLE, 0);
        }
        // Every record, the stencil ones too, draws with its own alpha reference.
        setRenderStateIfChanged(device, RS_ALPHA_REF, alphaReference(record));
        // Blends: default source alpha over inverse source alpha; modulate multiplies by the
        // destination colour; additive adds with source alpha; multiply scales the destination by
        // the source colour. The first matching flag in this order wins.
        uint32_t source = BLEND_SRC_ALPHA, destination = BLEND_INV_SRC_ALPHA;
        if (record.renderType & (RENDER_MODULATE | RENDER_MODULATE_2)) {
            source = BLEND_DEST_COLOR;
            destination = BLEND_SRC_ALPHA;
        } else if (record.renderType & RENDER_ADDITIVE) {
            destination = BLEND_ONE;
        } else if (record.renderType & RENDER_MULTIPLY) {
            source = BLEND_ZERO;
            destination = BLEND_SRC_COLOR;
        }
        setRenderStateIfChanged(device, RS_SRC_BLEND, source);
        setRenderStateIfChanged(device, RS_DEST_BLEND, destination);
        // Opaque records switch off alpha blending and alpha testing together.
        uint32_t blending = (record.renderType & RENDER_OPAQUE) ? 0 : 1;
        setRenderStateIfChanged(device, RS_ALPHA_BLEND_ENABLE, blending);
        setRenderStateIfChanged(device, RS_ALPHA_TEST_ENABLE, blending);
        drawRecord(device, frame, record, false, triangles);
    }
    m_vertexCursor = m_indexCursor = 0;
    return triangles;
}

// maskPass draws only geometry into the stencil: mesh geometry with its world transform, then the
// batch buffers, format and view transform rebound; particle records draw nothing in it. The
// normal pass sets filtering, addressing, shader and format first.
void cSpriteBatch::drawRecord(IRenderDevice& device, const cBatchFrame& frame, const cBatchRecord& record,
                              bool maskPass, uint32_t& triangles) {
    if (record.mesh) {
        if (!maskPass)
            drawMeshRecord(device, frame, record, triangles);
        else if (record.mesh->mesh) {
            const IMeshGeometry& mesh = *record.mesh->mesh;
            device.setIndices(mesh.getIndexBuffer());
            device.setStreamSource(mesh.getVertexBuffer(), mesh.getVertexStride());
            device.setVertexFormat(mesh.getVertexFormat());
            device.setTransform(TRANSFORM_WORLD, toDevice(record.mesh->world * frame.screenTransform));
            device.drawIndexedTriangles(0, 0, mesh.getVertexCount(), 0, mesh.getTriangleCount());
            device.setIndices(m_indexBuffer);
            device.setStreamSource(m_vertexBuffer, sizeof(cBatchVertex));
            device.setVertexFormat(BATCH_VERTEX_FORMAT);
            device.setTransform(TRANSFORM_WORLD, toDevice(frame.view));
        }
        return;
    }
    if (record.particle) {
        if (!maskPass)
            drawParticleRecord(device, frame, record);
        return;
    }
    if (!maskPass) {
        setFilter(device, record.renderType);
        // Tiled records mirror texture coordinates past the edge; the rest clamp.
        uint32_t address = (record.renderType & RENDER_TILED) ? ADDRESS_MIRROR : ADDRESS_CLAMP;
        setSamplerStateIfChanged(device, SS_ADDRESS_U, address);
        setSamplerStateIfChanged(device, SS_ADDRESS_V, address);
    }
    if (record.vertexShader && !maskPass) {
        device.setVertexShader(record.vertexShader);
        // Registers 0 to 3 take the frame's shader matrix; the record's constants are loaded after
        // it and may overwrite those registers if they start there.
        device.setVertexShaderConstants(0, frame.shaderMatrix.m, 4);
        for (uint32_t i = 0; i < record.constantCount; ++i) {
            const cShaderConstant& constant = m_constants[record.firstConstant + i];
            device.setVertexShaderConstants(constant.firstRegister, constant.data, constant.registerCount);
        }
    } else {
        device.setVertexFormat(BATCH_VERTEX_FORMAT);
    }
    // Scaled fullscreen output overrides setFilter: modulate records magnify with point filtering,
    // the rest magnify and minify anisotropically.
    if (frame.fullscreen && !maskPass && (frame.fitScale.x != 1 || frame.fitScale.y != 1)) {
        if (record.renderType & RENDER_MODULATE) {
            setSamplerStateIfChanged(device, SS_MAG_FILTER, FILTER_POINT);
        } else {
            setSamplerStateIfChanged(device, SS_MAG_FILTER, FILTER_ANISOTROPIC);
            setSamplerStateIfChanged(device, SS_MIN_FILTER, FILTER_ANISOTROPIC);
        }
    }
    // Indices are relative, so the record's base vertex is passed to the device; startIndex and
    // triangleCount select its index range.
    device.drawIndexedTriangles(record.baseVertex, 0, record.vertexCount, record.startIndex, record.triangleCount);
    triangles += record.triangleCount;
}

// An unlit mesh, no light sets, or a table index outside them turns lighting off; otherwise the
// set's ambient and at most MAX_LIGHTS lights are applied.
void cSpriteBatch::setLights(IRenderDevice& device, const cBatchFrame& frame, const cMeshDrawRecord& mesh) {
    const std::vector<cLightSet>* sets = frame.lightSets;
    // A light table outside the sets draws the mesh unlit instead of reading past them.
    if (!mesh.lighting || !sets || mesh.lightTable < 0 || size_t(mesh.lightTable) >= sets->size()) {
        setRenderStateIfChanged(device, RS_LIGHTING, 0);
        return;
    }
    const cLightSet& set = (*sets)[size_t(mesh.lightTable)];
    // The channels in the device's own order: 0xAARRGGBB.
    setRenderStateIfChanged(device, RS_AMBIENT, set.ambient.toARGB());
    setRenderStateIfChanged(device, RS_LIGHTING, 1);
    int count = int(std::min<size_t>(set.lights.size(), MAX_LIGHTS));
    for (int i = 0; i < count; ++i) {
        device.setLight(i, set.lights[size_t(i)]);
        device.enableLight(i, true);
    }
    // Lights a larger set turned on would otherwise shine on this mesh too.
    for (int i = count; i < m_enabledLights; ++i)
        device.enableLight(i, false);
    m_enabledLights = count;
}

// Draws one mesh with depth test and write, counter-clockwise culling, lights, filter, texture and
// material, then puts back the state the batch draws with. A record without geometry draws nothing
// and changes no state.
void cSpriteBatch::drawMeshRecord(IRenderDevice& device, const cBatchFrame& frame, const cBatchRecord& record,
                                  uint32_t& triangles) {
    const cMeshDrawRecord& draw = *record.mesh;
    if (!draw.mesh)
        return;
    const IMeshGeometry& mesh = *draw.mesh;
    setRenderStateIfChanged(device, RS_CULL_MODE, CULL_CCW);
    setRenderStateIfChanged(device, RS_Z_ENABLE, 1);
    setRenderStateIfChanged(device, RS_Z_FUNC, CMP_GREATER);
    setRenderStateIfChanged(device, RS_Z_WRITE_ENABLE, 1);
    setLights(device, frame, draw);
    setFilter(device, record.renderType);
    device.setTexture(frame.wireframe || !draw.texture ? 0 : draw.texture->getDeviceTexture());
    device.setIndices(mesh.getIndexBuffer());
    device.setStreamSource(mesh.getVertexBuffer(), mesh.getVertexStride());
    device.setVertexFormat(mesh.getVertexFormat());
    cMaterial material;
    material.diffuse = toDevice(draw.diffuse);
    material.ambient = toDevice(draw.ambient);
    material.specular = toDevice(draw.specular);
    material.emissive = toDevice(draw.emissive);
    material.power = draw.power;
    device.setMaterial(material);
    const IMeshGeometry* skinned = nullptr;
    if (draw.animation) {
        // The pose lands in m_pose, reused from call to call; with a blend factor f each matrix
        // becomes source*f + pose*(1-f) (f=0.25 takes a quarter of the source), over the shorter
        // of the two lists only.
        draw.animation->getPose(draw.time, mesh, m_pose);
        if (draw.blendFactor > 0)
            for (size_t i = 0; i < m_pose.size() && i < draw.blendSource.size(); ++i)
                m_pose[i] = draw.blendSource[i].scaled(draw.blendFactor) + m_pose[i].scaled(1 - draw.blendFactor);
        skinned = mesh.getSkinned(m_pose);
    }
    if (skinned) {
        // Skinned on the CPU: a plain mesh under the sprite's world matrix.
        device.setIndices(skinned->getIndexBuffer());
        device.setStreamSource(skinned->getVertexBuffer(), skinned->getVertexStride());
        device.setVertexFormat(skinned->getVertexFormat());
        device.setTransform(TRANSFORM_WORLD, toDevice(draw.world * frame.screenTransform));
        device.drawIndexedTriangles(0, 0, skinned->getVertexCount(), 0, skinned->getTriangleCount());
    } else if (draw.animation) {
        // Without a CPU-skinned mesh the device blends vertices from indexed world matrices, up to
        // MAX_WORLD_MATRICES pose matrices, each combined with the mesh's world and the screen
        // transform, and the blend states are switched off again after the draw.
        setRenderStateIfChanged(device, RS_INDEXED_VERTEX_BLEND_ENABLE, 1);
        setRenderStateIfChanged(device, RS_VERTEX_BLEND, VERTEX_BLEND_3_WEIGHTS);
        setRenderStateIfChanged(device, RS_DITHER_ENABLE, 1);
        for (size_t i = 0; i < m_pose.size() && i < size_t(MAX_WORLD_MATRICES); ++i)
            device.setTransform(TRANSFORM_WORLD + int(i), toDevice(m_pose[i] * draw.world * frame.screenTransform));
        device.drawIndexedTriangles(0, 0, mesh.getVertexCount(), 0, mesh.getTriangleCount());
        setRenderStateIfChanged(device, RS_INDEXED_VERTEX_BLEND_ENABLE, 0);
        setRenderStateIfChanged(device, RS_VERTEX_BLEND, VERTEX_BLEND_DISABLE);
        setRenderStateIfChanged(device, RS_DITHER_ENABLE, 0);
    } else {
        device.setTransform(TRANSFORM_WORLD, toDevice(draw.world * frame.screenTransform));
        device.drawIndexedTriangles(0, 0, mesh.getVertexCount(), 0, mesh.getTriangleCount());
    }
    triangles += mesh.getTriangleCount();

    // Back to what the sprite records expect: batch buffers, point magnification, default
    // material, view transform, no lighting, culling or depth.
    device.setIndices(m_indexBuffer);
    device.setStreamSource(m_vertexBuffer, sizeof(cBatchVertex));
    setSamplerStateIfChanged(device, SS_MAG_FILTER, FILTER_POINT);
    device.setMaterial(frame.defaultMaterial);
    device.setTransform(TRANSFORM_WORLD, toDevice(frame.view));
    setRenderStateIfChanged(device, RS_LIGHTING, 0);
    setRenderStateIfChanged(device, RS_CULL_MODE, CULL_NONE);
    setRenderStateIfChanged(device, RS_Z_ENABLE, 0);
    setRenderStateIfChanged(device, RS_Z_WRITE_ENABLE, 0);
    device.setVertexFormat(BATCH_VERTEX_FORMAT);
}

// The first record of a particle run saves the device state and opens the particle batch; the
// last, flagged by m_particleRunEnds in render, closes the batch, restores the state and rebinds
// the batch buffers for the records after it.
void cSpriteBatch::drawParticleRecord(IRenderDevice& device, const cBatchFrame& frame, const cBatchRecord& record) {
    cParticleDrawRecord& effect = *record.particle;
    if (!m_particleRun) {
        device.saveState();
        if (frame.particles)
            frame.particles->beginBatch();
        m_particleRun = true;
    }
    // Scale and position are recomputed only on a fresh device or a dirty effect. Not fullscreen,
    // x=100, scale 2, offsetX 5 gives 100-200+5 = -95. Fullscreen with fit scale 1.5, fit offset
    // 10, scale 1 gives scale 1.5 and x = -50 + (150+10-100+7.5) = 17.5.
    if (effect.effect && (frame.particleDeviceFresh || effect.dirty)) {
        effect.dirty = false;
        float k = std::min(frame.fitScale.x, frame.fitScale.y);
        float scale = frame.fullscreen ? effect.scale * k : effect.scale;
        effect.effect->setScale(scale);
        float x = effect.x - effect.x * scale;
        float y = effect.y - effect.y * scale;
        if (frame.fullscreen) {
            x += effect.x * frame.fitScale.x + frame.fitOffset.x - effect.x + effect.offsetX * k;
            y += effect.y * frame.fitScale.y + frame.fitOffset.y - effect.y + effect.offsetY * k;
        } else {
            x += effect.offsetX;
            y += effect.offsetY;
        }
        effect.effect->setPosition(x, y, effect.z);
    }
    if (effect.effect)
        effect.effect->render();
    if (!m_particleRunEnds)
        return;
    if (frame.particles)
        frame.particles->endBatch();
    m_particleRun = false;
    device.restoreState();
    device.setIndices(m_indexBuffer);
    device.setStreamSource(m_vertexBuffer, sizeof(cBatchVertex));
}

} // namespace Engine
