/*
 * Implements a sprite widget that holds transform, colour, frame-animation and mesh-lighting
 * settings and turns them into draw records only on demand. Setters store a changed value and call
 * invalidate, which only sets m_dirty. getQuad, getQuads and getMeshDrawData run prepareDraw,
 * which wraps the animation position and rebuilds either the mesh record or one or two textured
 * quads. Showing a sprite adds it to cDrawList, and hiding or destroying it removes it;
 * drawsBefore gives its order among drawables. Position and depth changes pass to sprite children
 * as deltas, and pyro-effect children are tracked in a side vector kept in step by removeChild and
 * replaceChild.
 */
#include "engine/gui/Sprite.h"

#include "engine/core/DrawList.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayerFactories.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/MeshAnimation.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// m_angle is kept in degrees and converted here when used, while pitch and yaw are converted once
// in loadXML and stored in radians.
const float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
// Each sprite, copies included, takes the next value, which gives drawsBefore a final tie-breaker.
uint64_t g_nextSerial = 0;

// Children of a sprite are sprites; a plain widget among them has no position or depth.
cSprite* asSprite(cWidget* widget) {
    return widget->getKind() == WIDGET_KIND_PLAIN ? nullptr : static_cast<cSprite*>(widget);
}

// Callers put the current value in out, so whatever parseBool leaves there is what gets applied.
void readBool(const IXmlNode* node, const wchar_t* key, bool& out) {
    parseBool(out, node->getAttribute(key));
}

} // namespace

cSprite::cSprite(cWidget* parent) : cWidget(parent), m_serial(g_nextSerial++) {
    m_alpha = 1.0f;
}

// Settings are copied, but draw-list membership, cached quads, queued actions and the blend
// countdown are not. The copy also gets its own serial.
cSprite::cSprite(const cSprite& other)
    : cWidget(other), cVisual(other), IDrawable(), m_angle(other.m_angle), m_position(other.m_position),
      m_size(other.m_size), m_tile(other.m_tile), m_renderType(other.m_renderType), m_alphaRef(other.m_alphaRef),
      m_animPosition(other.m_animPosition), m_userData(other.m_userData), m_inverseX(other.m_inverseX),
      m_inverseY(other.m_inverseY), m_doubleAnimRender(other.m_doubleAnimRender), m_multiSprites(other.m_multiSprites),
      m_lightingEnable(other.m_lightingEnable), m_scale(other.m_scale), m_yaw(other.m_yaw), m_pitch(other.m_pitch),
      m_lightTable(other.m_lightTable), m_ambientColor(other.m_ambientColor), m_specularColor(other.m_specularColor),
      m_emissiveColor(other.m_emissiveColor), m_power(other.m_power), m_color(other.m_color),
      m_animBlendTime(other.m_animBlendTime), m_isAniblend(other.m_isAniblend), m_depth(other.m_depth),
      m_offset(other.m_offset), m_useOffset(other.m_useOffset), m_serial(g_nextSerial++) {
    for (cWidget* effect : other.m_pyroEffects) {
        // Only effects that other still has as children are copied, each with this sprite as
        // parent, and a null copy is skipped.
        if (!other.m_children.count(effect))
            continue;
        if (cWidget* copy = cLayerFactories::copy("PyroEffects", *effect, this))
            m_pyroEffects.push_back(copy);
    }
}

cSprite::~cSprite() {
    // Only the draw list: the children are deleted next and need no hide hooks.
    if (m_inDrawList)
        cDrawList::remove(this);
    m_inDrawList = false;
}

// Counts the blend down so blendFactor falls from 1 to 0 over AnimBlendTime. For example, with a
// blend time of 0.5 s and a 0.1 s frame, the remaining time is 0.4 and the factor is 0.8.
void cSprite::process() {
    if (!m_isAniblend)
        return;
    if (m_animBlendRemaining > 0) {
        m_animBlendRemaining -= frameDelta();
        if (m_animBlendRemaining < 0)
            m_animBlendRemaining = 0;
    }
    m_meshDrawData.blendFactor = m_animBlendTime > 0 ? m_animBlendRemaining / m_animBlendTime : 0.0f;
}

void cSprite::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);

    // Unlike most attributes, a missing "deep" or "anim_position" resets the value to 0 instead of
    // keeping the current one.
    float depth = 0;
    cLayoutReader::readFloat(node, L"deep", depth);
    setDepth(depth);
    cVector2 vector = m_position;
    setPosition(parseVector2(vector, node->getAttribute(L"position")));
    vector = m_size;
    setSize(parseVector2(vector, node->getAttribute(L"size")));
    float angle = m_angle;
    cLayoutReader::readFloat(node, L"angle", angle);
    setAngle(angle);
    vector = m_tile;
    setTile(parseVector2(vector, node->getAttribute(L"tile")));
    unsigned alphaRef = m_alphaRef;
    parseUInt(alphaRef, node->getAttribute(L"AlphaRef"));
    setAlphaRef(uint8_t(alphaRef));
    float animPosition = 0;
    cLayoutReader::readFloat(node, L"anim_position", animPosition);
    setAnimPosition(animPosition);
    cColor color = m_color;
    parseColor(color, node->getAttribute(L"color"));
    cLayoutReader::readFloat(node, L"alpha", color.a);
    setColor(color);
    parseUInt(m_renderType, node->getAttribute(L"RenderType"));
    // The tiled flag is added after RenderType is parsed, so a positive tile on both axes always
    // sets it.
    if (m_tile.x > 0 && m_tile.y > 0)
        m_renderType |= RENDER_TILED_FLAG;
    bool flag = m_inverseX;
    readBool(node, L"InverceX", flag);
    setInverseX(flag);
    flag = m_inverseY;
    readBool(node, L"InverceY", flag);
    setInverseY(flag);
    flag = m_doubleAnimRender;
    readBool(node, L"DoubleAnimRender", flag);
    setDoubleAnimRender(flag);
    flag = m_multiSprites;
    readBool(node, L"MultiSprites", flag);
    setMultiSprites(flag);
    // Pitch and yaw are given in degrees in the layout and are applied only when present.
    float degrees = 0;
    if (cLayoutReader::readFloat(node, L"pitch", degrees))
        setPitch(degrees * DEGREES_TO_RADIANS);
    if (cLayoutReader::readFloat(node, L"yaw", degrees))
        setYaw(degrees * DEGREES_TO_RADIANS);
    cVector3 scale = m_scale;
    setScale(parseVector3(scale, node->getAttribute(L"scale")));
    flag = m_lightingEnable;
    readBool(node, L"LightingEnable", flag);
    setLightingEnable(flag);
    int lightTable = m_lightTable;
    setLightTable(parseInt(lightTable, node->getAttribute(L"LightTable")));
    color = m_ambientColor;
    setAmbientColor(parseColor(color, node->getAttribute(L"AmbientColor")));
    color = m_specularColor;
    setSpecularColor(parseColor(color, node->getAttribute(L"SpecularColor")));
    color = m_emissiveColor;
    setEmissiveColor(parseColor(color, node->getAttribute(L"EmissiveColor")));
    float value = m_power;
    cLayoutReader::readFloat(node, L"Power", value);
    setPower(value);
    // These two are written straight into the members, with no invalidate.
    cLayoutReader::readFloat(node, L"AnimBlendTime", m_animBlendTime);
    readBool(node, L"IsAniblend", m_isAniblend);

    IXmlNode* effects = nullptr;
    if (node->findNode("PyroEffects", effects)) {
        IXmlNode* element = nullptr;
        for (int i = 0; effects->getNodeAt(i, element); ++i)
            m_pyroEffects.push_back(cLayerFactories::make("PyroEffects", this, element));
    }

    // The visual part loads last, after IsAniblend and AnimBlendTime are known, because
    // setAnimation reads them.
    cVisual::loadXML(node);
    invalidate();
}

void cSprite::onShow() {
    // The flag check keeps a repeated show from adding the sprite twice.
    if (!m_inDrawList)
        cDrawList::add(this);
    cWidget::onShow();
}

void cSprite::onHide() {
    if (m_inDrawList)
        cDrawList::remove(this);
    cWidget::onHide();
}

void cSprite::onAlphaChanged() {
    // Alpha is baked into the vertex colours, so the cached records must be rebuilt.
    invalidate();
    cWidget::onAlphaChanged();
}

void cSprite::removeChild(cWidget* child) {
    // The pyro list drops the child as well, so it never points at a removed widget.
    m_pyroEffects.erase(std::remove(m_pyroEffects.begin(), m_pyroEffects.end(), child), m_pyroEffects.end());
    cWidget::removeChild(child);
}

void cSprite::replaceChild(cWidget* child, cWidget* replacement) {
    std::replace(m_pyroEffects.begin(), m_pyroEffects.end(), child, replacement);
    cWidget::replaceChild(child, replacement);
}

bool cSprite::drawsBefore(const IDrawable& other) const {
    // The draw list holds sprites only.
    const cSprite& b = static_cast<const cSprite&>(other);
    // Lower depth draws first. At equal depth, sprites are grouped by texture creation order, with
    // no texture counting as 0, and then ordered by serial. For example, textures created 3rd and
    // 5th draw in that order.
    if (m_depth != b.m_depth)
        return m_depth < b.m_depth;
    const cTexture* texture = getPicture();
    const cTexture* otherTexture = b.getPicture();
    if (texture != otherTexture)
        return (texture ? texture->getCreationOrder() : 0) < (otherTexture ? otherTexture->getCreationOrder() : 0);
    return m_serial < b.m_serial;
}

void cSprite::draw() {
    IGraphicsDevice* graphics = getGraphicsDevice();
    const cTexture* texture = getPicture();
    // Exactly one path is drawn: the mesh record, every multi quad, or the single quad plus the
    // next-frame quad when double rendering is on.
    if (m_mesh) {
        const cMeshDrawRecord& record = getMeshDrawData();
        if (graphics && record.mesh)
            graphics->drawMesh(&m_meshDrawData, m_renderType, 0);
        return;
    }
    if (m_multiSprites) {
        const std::vector<cSpriteQuad>& quads = getQuads();
        if (graphics)
            for (const cSpriteQuad& quad : quads)
                graphics->drawSprite(quad, texture, m_renderType, 0);
        return;
    }
    const cSpriteQuad& quad = getQuad();
    if (!graphics)
        return;
    graphics->drawSprite(quad, texture, m_renderType, 0);
    if (m_doubleAnimRender)
        graphics->drawSprite(m_nextFrameQuad, texture, m_renderType, 0);
}

void cSprite::setMesh(cResource* mesh) {
    // A different mesh cancels any running blend, since the old blend source belongs to the
    // previous mesh.
    if (mesh != m_mesh) {
        m_animBlendRemaining = 0;
        m_meshDrawData.blendFactor = 0;
    }
    cVisual::setMesh(mesh);
    invalidate();
}

void cSprite::setAnimation(cResource* animation) {
    auto* previous = dynamic_cast<cMeshAnimation*>(m_animation);
    // Blending needs aniblend on, a mesh animation before the change and a mesh. A hidden sprite,
    // or a mesh whose bone count differs from the previous animation, switches with no blend.
    if (!m_isAniblend || !previous || !m_meshDrawData.mesh) {
        m_meshDrawData.blendFactor = 0;
    } else if (!isVisible()) {
        m_animBlendRemaining = 0;
        m_meshDrawData.blendFactor = 0;
    } else {
        const std::vector<cMatrix4>* bones = m_meshDrawData.mesh->getBones();
        if (bones && bones->size() == previous->getBoneCount()) {
            m_animBlendRemaining = m_animBlendTime;
            m_meshDrawData.blendFactor = 1;
        } else {
            m_animBlendRemaining = 0;
            m_meshDrawData.blendFactor = 0;
        }
        // The blend starts from the pose the previous animation was about to show.
        static const std::vector<cMatrix4> noBones;
        previous->setTime(previous->getTime() + 0.01f, bones ? bones : &noBones);
        m_meshDrawData.blendSource = previous->getBoneMatrices();
    }
    cVisual::setAnimation(animation);
    invalidate();
}

// A setter marks the sprite dirty only when the value really changes, so setting an equal value
// costs nothing.
#define MEADOW_SPRITE_SETTER(name, member, type)                                                                       \
    void cSprite::name(type value) {                                                                                   \
        if (member != value) {                                                                                         \
            member = value;                                                                                            \
            invalidate();                                                                                              \
        }                                                                                                              \
    }

MEADOW_SPRITE_SETTER(setAngle, m_angle, float)
MEADOW_SPRITE_SETTER(setAlpha, m_color.a, float)
MEADOW_SPRITE_SETTER(setSize, m_size, const cVector2&)
MEADOW_SPRITE_SETTER(setAlphaRef, m_alphaRef, uint8_t)
MEADOW_SPRITE_SETTER(setAnimPosition, m_animPosition, float)
MEADOW_SPRITE_SETTER(setTile, m_tile, const cVector2&)
MEADOW_SPRITE_SETTER(setInverseX, m_inverseX, bool)
MEADOW_SPRITE_SETTER(setInverseY, m_inverseY, bool)
MEADOW_SPRITE_SETTER(setDoubleAnimRender, m_doubleAnimRender, bool)
MEADOW_SPRITE_SETTER(setMultiSprites, m_multiSprites, bool)
MEADOW_SPRITE_SETTER(setColor, m_color, const cColor&)
MEADOW_SPRITE_SETTER(setYaw, m_yaw, float)
MEADOW_SPRITE_SETTER(setPitch, m_pitch, float)
MEADOW_SPRITE_SETTER(setLightingEnable, m_lightingEnable, bool)
MEADOW_SPRITE_SETTER(setLightTable, m_lightTable, int)
MEADOW_SPRITE_SETTER(setAmbientColor, m_ambientColor, const cColor&)
MEADOW_SPRITE_SETTER(setSpecularColor, m_specularColor, const cColor&)
MEADOW_SPRITE_SETTER(setEmissiveColor, m_emissiveColor, const cColor&)
MEADOW_SPRITE_SETTER(setPower, m_power, float)

#undef MEADOW_SPRITE_SETTER

void cSprite::setScale(const cVector3& scale) {
    // Compared per component, then replaced and marked dirty.
    if (m_scale.x != scale.x || m_scale.y != scale.y || m_scale.z != scale.z) {
        m_scale = scale;
        invalidate();
    }
}

void cSprite::setPosition(const cVector2& position) {
    if (position == m_position)
        return;
    // Children move by the same delta through their own setPosition, so grandchildren follow. For
    // example, a parent going from (10,10) to (15,10) moves a child at (12,4) to (17,4).
    const cVector2 delta = position - m_position;
    // Moving does not change the children set, so no snapshot is needed here.
    for (cWidget* widget : m_children)
        if (cSprite* child = asSprite(widget)) {
            child->setPosition(child->m_position + delta);
            child->m_dirty = true;
        }
    m_position = position;
    invalidate();
}

void cSprite::setDepth(float depth) {
    if (depth == m_depth)
        return;
    // Depth passes to sprite children as a delta in the same way, so their order relative to the
    // parent is kept.
    const float delta = depth - m_depth;
    for (cWidget* widget : m_children)
        if (cSprite* child = asSprite(widget)) {
            child->setDepth(child->m_depth + delta);
            child->m_dirty = true;
        }
    m_depth = depth;
    invalidate();
}

void cSprite::setOffset(const cVector2& offset) {
    // Once set, m_useOffset stays true. The offset moves only the drawn centre, not hitTest or the
    // children.
    m_useOffset = true;
    if (offset != m_offset) {
        m_offset = offset;
        invalidate();
    }
}

// Rotates the point by the sprite's angle into the sprite's own frame (buildQuad rotates corners
// the opposite way) and tests the rectangle centred on m_position. Edges count as inside.
bool cSprite::hitTest(const cVector2& point) const {
    cVector2 offset = point - m_position;
    if (m_angle != 0) {
        const float a = m_angle * DEGREES_TO_RADIANS;
        const float c = std::cos(a), s = std::sin(a);
        offset = cVector2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    }
    // A mirrored (negative) size covers the same rectangle.
    const float halfWidth = std::fabs(m_size.x) * 0.5f;
    const float halfHeight = std::fabs(m_size.y) * 0.5f;
    return offset.x >= -halfWidth && offset.x <= halfWidth && offset.y >= -halfHeight && offset.y <= halfHeight;
}

void cSprite::queueAction(tSpriteAction action) {
    // Empty functions are not queued.
    if (action)
        m_actions.push_back(std::move(action));
}

void cSprite::runActions() {
    // Each action is moved out while it runs: it may queue further actions (which run in the
    // same walk) and so grow the vector under it.
    size_t kept = 0;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        tSpriteAction action = std::move(m_actions[i]);
        if (!action(this))
            m_actions[kept++] = std::move(action);
    }
    m_actions.resize(kept);
}

void cSprite::advanceAnimation(float seconds) {
    // Wrapping past the length waits for prepareDraw.
    m_animPosition += seconds;
    invalidate();
}

// Frame animation ------------------------------------------------------------------------------

float cSprite::wrapAnimTime(float t, float length, bool loop) {
    // A non-positive length gives 0. With length 2: looping, t=5 gives 1 and t=-0.5 gives 1.5; not
    // looping, 5 clamps to 2 and -0.5 to 0. t equal to the length is kept.
    if (!(length > 0))
        return 0;
    float result = t;
    if (result > length)
        result = loop ? result - length * std::trunc(result / length) : length;
    if (result < 0)
        result = loop ? result - length * (std::trunc(result / length) - 1) : 0;
    return result;
}

unsigned cSprite::wrapFrame(unsigned frame, unsigned count, bool loop) {
    if (count == 0)
        return 0;
    if (frame < count)
        return frame;
    // For example, frame 5 of 4 gives 1 when looping and 3 otherwise.
    return loop ? frame % count : count - 1;
}

int cSprite::getAnimFrame() const {
    const unsigned count = framesCount();
    const float length = m_animLength;
    // At or past the length the last frame is shown. Otherwise the frame is the truncated share of
    // the length, so with 4 frames over 2 s, position 1.2 gives frame 2.
    if (length <= m_animPosition)
        return int(count - 1);
    if (m_animPosition <= 0)
        return 0;
    return int(std::trunc(float(count) * m_animPosition / length));
}

void cSprite::setAnimFrame(int frame) {
    if (frame == getAnimFrame())
        return;
    const unsigned count = framesCount();
    const float length = m_animLength > 0 ? m_animLength : 0.0f;
    // The start time of the frame, clamped to the animation. With 3 frames over 1 s, frame 1
    // starts at 0.333…, where float rounding can still read as frame 0, and the loop below steps
    // up at most 64 times.
    float t = float(frame) * length / float(count);
    t = std::min(std::max(t, 0.0f), length);
    m_animPosition = t;
    // n × L ÷ N can land a hair below the frame's start; step up to the first time inside it.
    for (int guard = 0; guard < 64 && getAnimFrame() < frame && m_animPosition < length; ++guard)
        m_animPosition = std::nextafter(m_animPosition, length);
    invalidate();
}

// Draw records ---------------------------------------------------------------------------------

void cSprite::invalidate(bool now) {
    // Rebuilding is deferred unless now is true, so many setter calls in one frame rebuild once.
    m_dirty = true;
    if (now)
        prepareDraw();
}

void cSprite::prepareDraw() {
    if (!m_dirty)
        return;
    // The end callback runs before wrapping, because wrapping hides the overrun; without looping
    // the position is then clamped to the length.
    if (m_animPosition > m_animLength && !m_animLoop)
        onAnimationEnd();
    m_animPosition = wrapAnimTime(m_animPosition, m_animLength, m_animLoop);
    if (m_mesh) {
        buildMeshDrawData(m_meshDrawData);
    } else {
        const unsigned frame = unsigned(getAnimFrame());
        if (m_doubleAnimRender) {
            const float frameTime = m_animLength / float(framesCount());
            // u is the fraction already spent in the current frame. The current quad fades out
            // over the second half and the next fades in over the first: at u=0.25 the factors are
            // 1 and 0.5, and at u=0.75 they are 0.5 and 1.
            const float u = frameTime > 0 ? (m_animPosition - float(frame) * frameTime) / frameTime : 0.0f;
            buildQuad(m_quad, frame, std::min(1.0f, 2.0f * (1.0f - u)));
            buildQuad(m_nextFrameQuad, wrapFrame(frame + 1, framesCount(), m_animLoop), std::min(1.0f, 2.0f * u));
        } else if (m_multiSprites) {
            buildMultiQuads(m_quads, frame, 1.0f);
        } else {
            buildQuad(m_quad, frame, 1.0f);
        }
    }
    m_dirty = false;
}

const cSpriteQuad& cSprite::getQuad() {
    prepareDraw();
    // In multi mode the first of m_quads stands for the sprite, and m_quad is used only while that
    // vector is empty.
    if (m_multiSprites && !m_quads.empty())
        return m_quads.front();
    return m_quad;
}

const std::vector<cSpriteQuad>& cSprite::getQuads() {
    prepareDraw();
    return m_quads;
}

const cMeshDrawRecord& cSprite::getMeshDrawData() {
    prepareDraw();
    return m_meshDrawData;
}

void cSprite::buildQuad(cSpriteQuad& quad, unsigned frame, float alphaFactor) {
    const unsigned columns = m_animColumns > 0 ? m_animColumns : 1;
    const unsigned rows = m_animRows > 0 ? m_animRows : 1;
    // Frames run across the grid row by row, so with 4 columns, frame 6 is column 2 of row 1.
    const unsigned column = frame % columns;
    const unsigned row = frame / columns;

    cVector2 origin, step;
    // With an atlas frame and a texture of known size, the frame's pixel rectangle becomes 0–1
    // coordinates split into the grid. Otherwise the whole texture is used, or size÷tile repeats
    // when tiling. For example, size 64×32 with tile 16 gives u 0–4 and v 0–2.
    if (m_frame.index >= 0 && m_texture && m_texture->getImageSize().x > 0 && m_texture->getImageSize().y > 0) {
        const float width = float(m_texture->getImageSize().x);
        const float height = float(m_texture->getImageSize().y);
        origin = cVector2(m_frame.position.x / width, m_frame.position.y / height);
        step = cVector2(m_frame.size.x / width / float(columns), m_frame.size.y / height / float(rows));
    } else {
        cVector2 extent(1.0f, 1.0f);
        if (m_tile.x > 0 && m_tile.y > 0)
            extent = cVector2(m_size.x / m_tile.x, m_size.y / m_tile.y);
        step = cVector2(extent.x / float(columns), extent.y / float(rows));
    }
    float left = float(column) * step.x + origin.x, right = left + step.x;
    float top = float(row) * step.y + origin.y, bottom = top + step.y;
    // Mirroring swaps the texture edges, not the vertex positions.
    if (m_inverseX)
        std::swap(left, right);
    if (m_inverseY)
        std::swap(top, bottom);
    quad.textureRect[0] = left;
    quad.textureRect[1] = top;
    quad.textureRect[2] = right;
    quad.textureRect[3] = bottom;

    const cVector2 half = m_size * 0.5f;
    const cVector2 centre = m_useOffset ? m_position + m_offset : m_position;
    // Corners in the order left-top, right-top, left-bottom, right-bottom around the centre,
    // rotated by the angle.
    const cVector2 corners[4] = {cVector2(-half.x, -half.y), cVector2(half.x, -half.y), cVector2(-half.x, half.y),
                                 cVector2(half.x, half.y)};
    float c = 1.0f, s = 0.0f;
    if (m_angle != 0) {
        const float a = m_angle * DEGREES_TO_RADIANS;
        c = std::cos(a);
        s = std::sin(a);
    }
    // Final alpha is the root alpha times the colour's alpha times the fade factor. For example,
    // 0.5 × 1 × 0.5 gives 0.25 in the packed colour.
    const float alpha = getRootAlpha() * m_color.a * alphaFactor;
    const uint32_t packed = cColor(m_color.r, m_color.g, m_color.b, alpha).toARGB();
    for (int i = 0; i < 4; ++i) {
        const cVector2& p = corners[i];
        quad.vertices[i].position = centre + cVector2(p.x * c + p.y * s, -p.x * s + p.y * c);
        quad.vertices[i].color = packed;
    }
}

void cSprite::buildMultiQuads(std::vector<cSpriteQuad>& quads, unsigned frame, float alphaFactor) {
    quads.resize(1);
    buildQuad(quads[0], frame, alphaFactor);
}

void cSprite::buildMeshDrawData(cMeshDrawRecord& record) {
    // The mesh resources implement the batch's geometry and animation interfaces.
    record.mesh = dynamic_cast<const IMeshGeometry*>(m_mesh);
    record.animation = dynamic_cast<const IMeshAnimation*>(m_animation);
    record.texture = m_texture;
    // The frame animation's position, mapped onto the skeletal animation's own length.
    if (const auto* animation = dynamic_cast<const cMeshAnimation*>(m_animation))
        record.time = m_animLength > 0 ? animation->getLength() * m_animPosition / m_animLength : 0.0f;

    cMatrix4 base, scale, yaw, pitch, translation;
    // The base matrix flips the y and z axes. Yaw and pitch are negated, and depth becomes z; the
    // five matrices are multiplied in the order written.
    base.setRows(cVector3(1, 0, 0), cVector3(0, -1, 0), cVector3(0, 0, -1), cVector3(0, 0, 0));
    scale.setScale(m_scale);
    yaw.setAxisRotation(cVector3(0, 1, 0), -m_yaw);
    pitch.setAxisRotation(cVector3(1, 0, 0), -m_pitch);
    translation.setTranslation(cVector3(m_position.x, m_position.y, m_depth));
    record.world = base * scale * yaw * pitch * translation;

    // The root alpha fades every lighting colour's alpha, not only the diffuse.
    const float fade = getRootAlpha();
    record.diffuse = m_color;
    record.diffuse.a *= fade;
    record.ambient = m_ambientColor;
    record.ambient.a *= fade;
    record.specular = m_specularColor;
    record.specular.a *= fade;
    record.emissive = m_emissiveColor;
    record.emissive.a *= fade;
    record.power = m_power;
    record.lighting = m_lightingEnable;
    record.lightTable = m_lightTable;
}

} // namespace Engine
