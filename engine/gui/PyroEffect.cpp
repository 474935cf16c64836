/*
 * Plays a particle effect as a sprite. Particle files are loaded once per path into a static table
 * and shared; each widget builds its own effect instance from a file's first emitter. loadXML
 * reads the file name and timing, play arms the timers, process feeds frame time to the instance
 * in batches and at the end loops, replaces itself with a fresh copy or deletes itself, and draw
 * hands the draw record to the graphics device. The table is emptied by releaseAllFiles, which the
 * device is given to call.
 */
#include "engine/gui/PyroEffect.h"

#include "engine/core/ExceptionLog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/ParticleLibrary.h"
#include "engine/media/PyroFileStream.h"

#include <algorithm>

namespace Engine {

namespace {

IParticleLibrary* particleLibrary() {
    IGraphicsDevice* graphics = getGraphicsDevice();
    return graphics ? graphics->getParticleLibrary() : nullptr;
}

} // namespace

cPyroEffect::cPyroEffect(cWidget* parent, const std::string& layoutPath) : cSprite(parent) {
    // An empty path loads nothing; makeLayer uses this and calls loadXML itself.
    if (layoutPath.empty())
        return;
    // Without a resource manager the layout is skipped instead of letting loadLayoutFile throw.
    if (getResourceManager())
        loadLayoutFile(*this, layoutPath);
}

cPyroEffect::cPyroEffect(const cPyroEffect& other)
    : cSprite(other), m_fileName(other.m_fileName), m_liveTime(other.m_liveTime), m_timeDelta(other.m_timeDelta),
      m_loop(other.m_loop), m_startDelay(other.m_startDelay), m_recreate(other.m_recreate) {
    // The copy builds its own instance from the cached file; the draw record fields are taken from
    // the original only when that succeeds.
    createEffect();
    if (m_effect) {
        m_drawRecord.x = other.m_drawRecord.x;
        m_drawRecord.y = other.m_drawRecord.y;
        m_emitterZ = other.m_emitterZ;
        m_drawRecord.offsetX = other.m_drawRecord.offsetX;
        m_drawRecord.offsetY = other.m_drawRecord.offsetY;
        m_drawRecord.z = other.m_drawRecord.z;
        m_drawRecord.scale = other.m_drawRecord.scale;
        m_drawRecord.effect = m_effect;
    }
    if (other.isVisible())
        show();
}

cPyroEffect::~cPyroEffect() {
    destroyEffect();
}

// Files stay in the table until releaseAllFiles, shared by every effect that names the same path.
std::map<std::string, IParticleFile*>& cPyroEffect::files() {
    static std::map<std::string, IParticleFile*> table;
    return table;
}

IParticleFile* cPyroEffect::getPyroFile(const std::string& path) {
    auto found = files().find(path);
    if (found != files().end())
        return found->second;
    IParticleLibrary* library = particleLibrary();
    if (!library)
        return nullptr;
    IFileSystem* fileSystem = getFileSystem();
    // No particle library gives null quietly, but no file system throws a string with the path.
    if (!fileSystem)
        throw std::string("File \"" + path + "\" not found.");
    std::unique_ptr<IDataStream> stream;
    IParticleFile* file = nullptr;
    try {
        stream = fileSystem->openRead(path);
    } catch (...) {
        // A missing effect is skipped like a damaged one: the game plays on without it.
        file = library->loadUnreadable(path, describeException(std::current_exception()));
    }
    if (stream) {
        cPyroFileStream libraryStream(stream.get());
        file = library->loadFile(libraryStream, path);
    }
    // The stream is closed before the file is prepared and stored.
    stream.reset();
    if (!file)
        return nullptr;
    file->prepare();
    files()[path] = file;
    // The graphics device asks for the files back before it ends the library.
    setParticleFilesRelease(&cPyroEffect::releaseAllFiles);
    return file;
}

void cPyroEffect::releaseAllFiles() {
    IParticleLibrary* library = particleLibrary();
    for (auto& entry : files()) {
        // Each file is unprepared even when the library is gone; the table is cleared, so the next
        // getPyroFile loads again.
        entry.second->unprepare();
        if (library)
            library->destroyFile(entry.second);
    }
    files().clear();
}

void cPyroEffect::createEffect() {
    IParticleFile* file = getPyroFile(m_fileName);
    // A second load frees the first one's instance; the record never keeps a freed one.
    destroyEffect();
    IParticleLibrary* library = particleLibrary();
    // Only emitter 0 is used; no file or no emitter leaves the widget without an instance.
    IParticleEmitter* emitter = file ? file->getEmitter(0) : nullptr;
    if (library && emitter)
        m_effect = library->createEffect(emitter->getId());
    // Without an instance the effect stops playing.
    if (!m_effect)
        m_playing = false;
}

void cPyroEffect::destroyEffect() {
    if (!m_effect)
        return;
    // Cleared first, so draw never hands the device an instance that has been destroyed.
    if (m_drawRecord.effect == m_effect)
        m_drawRecord.effect = nullptr;
    // Without the device the library is gone too: the instance cannot be freed safely.
    if (IParticleLibrary* library = particleLibrary())
        library->destroyEffect(m_effect);
    m_effect = nullptr;
}

void cPyroEffect::loadXML(const IXmlNode* node) {
    cSprite::loadXML(node);
    // Cleared so that an element without "pyro_file" does not keep the previous name.
    m_fileName.clear();
    parseString(m_fileName, node->getAttribute(L"pyro_file"));
    createEffect();
    // Without an instance the timing attributes are not read and the draw record is not armed.
    if (!m_effect)
        return;
    m_drawRecord.x = m_position.x;
    m_drawRecord.y = m_position.y;
    m_drawRecord.dirty = true;
    cLayoutReader::readFloat(node, L"LiveTime", m_liveTime);
    cLayoutReader::readFloat(node, L"TimeDelta", m_timeDelta);
    parseBool(m_loop, node->getAttribute(L"Loop"));
    cLayoutReader::readFloat(node, L"StartDelay", m_startDelay);
    parseBool(m_recreate, node->getAttribute(L"Recreate"));
    cLayoutReader::readFloat(node, L"PyroScale", m_drawRecord.scale);
    // The record takes the instance only after every attribute has been read.
    m_drawRecord.effect = m_effect;
}

void cPyroEffect::play(bool deleteWhenDone, float lifeTime, tFinishCallback callback, void* data) {
    m_deleteWhenDone = deleteWhenDone;
    m_playTime = lifeTime;
    m_delayLeft = m_startDelay;
    if (m_effect) {
        m_playing = true;
        // Example: play(true, 0) with LiveTime 2 runs for 2 seconds; a 0 here means the effect
        // plays with no end.
        m_remaining = lifeTime > 0 ? lifeTime : (m_liveTime > 0 ? m_liveTime : 0.0f);
        m_playedTime = 0;
        m_drawRecord.dirty = true;
        m_pendingTime = 0;
    }
    // Otherwise the stored callback and data stay as they were.
    if (deleteWhenDone && m_remaining > 0) {
        m_finishCallback = callback;
        m_finishData = data;
    }
}

void cPyroEffect::process() {
    cSprite::process();
    if (!m_playing)
        return;
    const float dt = frameDelta();
    // The start delay counts down before any time reaches the instance; the frame that ends it
    // feeds none.
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        return;
    }
    advance(dt, false);
    // An endless effect stops here, after the time has been fed.
    if (m_remaining <= 0)
        return;
    m_remaining -= dt;
    if (m_remaining > 0)
        return;
    m_remaining = 0;
    // Time still batched is pushed through before the effect stops, so it ends at its full length.
    if (m_pendingTime > 0)
        advance(m_pendingTime, true);
    m_playing = false;
    if (m_finishCallback) {
        m_finishCallback(m_finishData);
        // The callback may have deleted the widget.
        if (!isWidgetAlive(this))
            return;
    }
    if (m_loop) {
        // play with false leaves the stored callback in place, so it is called again at the end of
        // each loop.
        play(false, m_playTime, m_finishCallback, m_finishData);
    } else if (m_recreate) {
        // The copy builds a fresh instance and starts from the beginning; this widget is deleted
        // at the end of the frame.
        auto* copy = new cPyroEffect(*this);
        copy->play(false, m_playTime, m_finishCallback, m_finishData);
        // The copy takes this widget's place, so that it goes with its screen.
        if (m_parent)
            m_parent->replaceChild(this, copy);
        deleteWidgetLater(this);
    } else if (m_deleteWhenDone) {
        deleteWidgetLater(this);
    }
}

void cPyroEffect::advance(float dt, bool force) {
    m_pendingTime += dt;
    // Time builds up until it reaches TimeDelta. Example: with TimeDelta 0.05 and frames of 0.02,
    // the third frame feeds 0.06 at once.
    if (!force && m_pendingTime < m_timeDelta)
        return;
    if (m_effect) {
        float t0 = m_playedTime;
        float left = m_pendingTime;
        while (left > 0) {
            // A long batch is split into steps of at most MAX_STEP: a batch of 2.5 steps' worth
            // becomes two full steps and a half one.
            const float step = std::min(left, MAX_STEP);
            m_effect->advanceTime(t0, step);
            m_effect->update(t0, step, m_drawRecord.x, m_drawRecord.y, m_emitterZ, 1);
            t0 += step;
            left -= step;
        }
    }
    // Played time moves on even without an instance, keeping the next batch's start time in line.
    m_playedTime += m_pendingTime;
    m_pendingTime = 0;
}

void cPyroEffect::setPosition(const cVector2& position) {
    cSprite::setPosition(position);
    m_drawRecord.x = position.x;
    m_drawRecord.y = position.y;
    m_drawRecord.dirty = true;
}

void cPyroEffect::setOffset(const cVector2& offset) {
    cSprite::setOffset(offset);
    m_drawRecord.offsetX = offset.x;
    m_drawRecord.offsetY = offset.y;
    m_drawRecord.dirty = true;
}

void cPyroEffect::draw() {
    // Nothing is drawn once playing stops or while the record has no instance.
    if (!isPlaying() || !m_drawRecord.effect)
        return;
    if (IGraphicsDevice* graphics = getGraphicsDevice())
        graphics->drawPyroEffect(&m_drawRecord);
}

cWidget* cPyroEffect::makeLayer(cWidget* parent, const IXmlNode* element) {
    auto* effect = new cPyroEffect(parent, std::string());
    try {
        effect->loadXML(element);
    } catch (...) {
        // The half-made widget is deleted before the exception goes on.
        delete effect;
        throw;
    }
    effect->play();
    bool useOffset = false;
    parseBool(useOffset, element->getAttribute(L"UseOffset"));
    // With "UseOffset" the read position becomes the offset and the position is reset to the
    // origin.
    if (useOffset) {
        effect->setOffset(effect->getPosition());
        effect->setPosition(cVector2(0, 0));
    }
    return effect;
}

cWidget* cPyroEffect::copyLayer(const cWidget& original, cWidget* parent) {
    // Any other kind gives null, leaving the element to other copiers.
    if (original.getKind() != WIDGET_KIND_PYRO)
        return nullptr;
    auto* copy = new cPyroEffect(static_cast<const cPyroEffect&>(original));
    // The copy is given its parent after construction and starts playing at once.
    copy->setParent(parent);
    copy->play();
    return copy;
}

} // namespace Engine
