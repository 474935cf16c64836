/*
 * Drifts clouds across a 1024-wide sky in several layers. loadXML reads each layer's start count,
 * spawn period and height range, plus the prototype clouds, each sorted into its layer by type and
 * hidden, disabled and signed in speed by the drift direction. createStartClouds fills the sky
 * once, and process adds one copy at the layer's start edge each time its random delay runs out.
 * Copies are enabled children and prototypes disabled, which is how getCloudCount tells them
 * apart.
 */
#include "game/shell/Clouds.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "game/shell/Cloud.h"
#include "game/shell/RandomFloat.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Engine;

namespace {

float randomIn(const cVector2& range) {
    return randomFloat(range.x, range.y);
}

} // namespace

cClouds::cClouds(cWidget* parent) : cWidget(parent) {}

float cClouds::startX(const cCloud& cloud) const {
    const float halfWidth = std::fabs(cloud.getSize().x) / 2;
    // The centre starts so the cloud overlaps the screen by one pixel: a 200-wide cloud drifting
    // left starts at 1123 with its left edge at 1023; drifting right it starts at -99 with its
    // right edge at 1.
    return m_leftDirection ? 1024 + halfWidth - 1 : 1 - halfWidth;
}

void cClouds::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);
    parseBool(m_leftDirection, node->getAttribute(L"left_direction"));
    for (int i = 0; i < LAYERS; ++i) {
        const std::wstring digit = std::to_wstring(i);
        tLayer& layer = m_layers[i];
        // The keys carry the layer number: layer 0 reads MaxStartClouds0, Period0 and YInterval0.
        parseFloat(layer.startCount, node->getAttribute(L"MaxStartClouds" + digit));
        parseVector2(layer.period, node->getAttribute(L"Period" + digit));
        parseVector2(layer.height, node->getAttribute(L"YInterval" + digit));
    }
    for (int i = 0; i < node->getChildCount(); ++i) {
        IXmlNode* child = nullptr;
        if (!node->getNodeAt(i, child))
            continue;
        auto* cloud = new cCloud(this);
        cloud->loadXML(child);
        const uint32_t type = cloud->getType();
        if (type >= LAYERS)
            throw std::string("cClouds::loadXML(): cloud type out of range: ") + std::to_string(type);
        // A zero speed is refused, since createStartClouds divides by it.
        if (cloud->getSpeed() == 0)
            throw std::string("cClouds::loadXML(): a cloud of layer ") + std::to_string(type) + " has no speed";
        cloud->setPosition(cVector2(startX(*cloud), randomIn(m_layers[type].height)));
        const float speed = std::fabs(cloud->getSpeed());
        // The sign comes from the drift direction, whatever sign the file gives.
        cloud->setSpeed(m_leftDirection ? -speed : speed);
        cloud->hide();
        cloud->disable();
        m_layers[type].prototypes.push_back(cloud);
    }
    for (const tLayer& layer : m_layers)
        if (layer.prototypes.empty())
            throw "All cloud types not found.";
    for (int i = 0; i < LAYERS; ++i) {
        tLayer& layer = m_layers[i];
        // period.x may be 0 but period.y must be above 0; the negated test also refuses a NaN.
        if (!(layer.period.x >= 0 && layer.period.y > 0))
            throw std::string("cClouds::loadXML(): the period of cloud layer ") + std::to_string(i) + " is not above 0";
        // The first spawn comes after a random delay, not at once.
        layer.nextDelay = randomIn(layer.period);
        layer.spawnTimer = 0;
    }
}

const cCloud& cClouds::pickPrototype(const tLayer& layer) const {
    // Scales randomNext() by 1/32768 and takes that share of the list: with 3 prototypes, 20000
    // gives 0.61 and index 1.
    const float f = float(randomNext()) / 32768.0f;
    return *layer.prototypes[size_t(f * float(layer.prototypes.size()))];
}

cCloud* cClouds::copy(const cCloud& prototype) {
    auto* cloud = new cCloud(prototype);
    cloud->setParent(this);
    cloud->show();
    cloud->enable();
    return cloud;
}

// The start clouds stand where the layer's own drift would have left them: the newest came part of
// the pending delay ago, each older one a period before the next. Spread at random they would
// crowd where the drift never does, and the sky would thin until the first delay ran out.
void cClouds::createStartClouds() {
    for (tLayer& layer : m_layers) {
        // startCount is a float, so 2.5 allows counts 0, 1 and 2.
        if (!(layer.startCount > 0) || layer.prototypes.empty())
            continue;
        float age = 0;
        for (int count = 0; float(count) < layer.startCount; ++count) {
            const cCloud& prototype = pickPrototype(layer);
            // The time the cloud takes from its start x until it has left the screen: width 200 at
            // speed 50 gives 1223/50, about 24.5.
            const float crossing = (1023 + std::fabs(prototype.getSize().x)) / std::fabs(prototype.getSpeed());
            if (count == 0) {
                age = randomFloat(0, std::min(layer.nextDelay, crossing));
                // The timer takes the newest cloud's age, so process spawns the next one after the
                // rest of the pending delay.
                layer.spawnTimer = age;
            } else {
                age += randomIn(layer.period);
                // Any older cloud would already have left the sky.
                if (age > crossing)
                    break;
            }
            cCloud* cloud = copy(prototype);
            cloud->setPosition(cVector2(startX(*cloud) + cloud->getSpeed() * age, randomIn(layer.height)));
        }
    }
}

void cClouds::process() {
    for (tLayer& layer : m_layers) {
        if (layer.prototypes.empty())
            continue;
        if (layer.nextDelay <= layer.spawnTimer) {
            layer.spawnTimer = 0;
            // A new delay is drawn from the period range for each spawn.
            layer.nextDelay = randomIn(layer.period);
            cCloud* cloud = copy(pickPrototype(layer));
            const float y = randomIn(layer.height);
            cloud->setPosition(cVector2(startX(*cloud), y));
        }
        // Added after the check, so a timer reset by a spawn starts with this frame's delta.
        layer.spawnTimer += frameDelta();
    }
}

int cClouds::getCloudCount() const {
    int count = 0;
    // Prototypes are disabled, so only the drifting copies count.
    for (cWidget* child : m_children)
        if (child->isEnabled())
            ++count;
    return count;
}
