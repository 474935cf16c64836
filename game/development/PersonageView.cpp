/*
 * Shows the heroine on the development screen and acts out the model's states: idle until a random
 * timer runs out, a funny event with a bubble line, a walk node by node along the graph to a unit,
 * a talk there, then hidden while the unit works. Each frame process counts down the idle,
 * funny-talk and unit-talk timers and steps the walk, while onUpdate counts down the work time.
 * Each timer's end calls the next step, which sets the model state; updateVisualState then picks
 * her look and size from that state. In editor mode it also draws the graph as node buttons and
 * arc bars, and hovering a node enlarges its neighbours.
 */
#include "game/development/PersonageView.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/FrameTextButton.h"
#include "game/development/BubbleView.h"
#include "game/development/Graph.h"
#include "game/development/PersonageModel.h"
#include "game/development/PersonageScreen.h"
#include "game/development/UnitView.h"
#include "game/shell/RandomFloat.h"

#include <cmath>

using Engine::cLayoutReader;
using Engine::cStringA;
using Engine::cVector2;

namespace {

// Walk looks by direction from chooseWalk, from 0 straight up to 4 straight down; left-hand
// directions reuse them mirrored.
const char* const kWalkLooks[5] = {"pers_move_up", "pers_move_up_right", "pers_move_right", "pers_move_down_right",
                                   "pers_move_down"};

// A node button of the editor's overlay: it remembers its node, and its hover callbacks find
// the heroine's view through it.
class cNodeButton : public Engine::cFrameTextButton {
public:
    cNodeButton(const Engine::cFrameTextButton& proto, cPersonageView* view, int32_t index)
        : cFrameTextButton(proto), m_view(view), m_index(index) {
        setHoverCallback(&cNodeButton::hovered);
        setUnhoverCallback(&cNodeButton::unhovered);
    }
    // The view is gone or has made its overlay again: the button only waits for its deletion.
    void forget() {
        setHoverCallback(nullptr);
        setUnhoverCallback(nullptr);
    }

private:
    static void hovered(Engine::cButton* button) {
        auto* node = static_cast<cNodeButton*>(button);
        node->m_view->growNeighbours(node->m_index);
    }
    static void unhovered(Engine::cButton* button) {
        auto* node = static_cast<cNodeButton*>(button);
        node->m_view->shrinkNeighbours(node->m_index);
    }

    cPersonageView* m_view;
    int32_t m_index;
};

} // namespace

cPersonageView::cPersonageView(Engine::cWidget* parent, IPersonageScreen* screen, cPersonageModel* model)
    : cButton(parent), m_model(model), m_screen(screen), m_bubble(new cBubbleView(this, this)) {}

// The prototypes are children of the screen's widget, which may already have removed them, so each
// is deleted only if still alive, and deferred.
cPersonageView::~cPersonageView() {
    // The overlay and its prototypes live under the development screen.
    removeGraph();
    for (Engine::cPanel* proto : {static_cast<Engine::cPanel*>(m_nodeProto), m_arcProto})
        if (proto && Engine::isWidgetAlive(proto))
            Engine::deleteWidgetLater(proto);
}

void cPersonageView::loadCharacterKeys(const Engine::IXmlNode* node) {
    cButton::loadXML(node);
    // Taken right after the layout is read, before any walk size replaces it, and used for every
    // standing look.
    m_standSize = getSize();
    cLayoutReader::readFloat(node, L"HeightOffset", m_heightOffset);
    cLayoutReader::readVector(node, L"size_up", m_sizeUp);
    cLayoutReader::readVector(node, L"size_up_left", m_sizeUpLeft);
    cLayoutReader::readVector(node, L"size_left", m_sizeLeft);
    cLayoutReader::readVector(node, L"size_left_down", m_sizeLeftDown);
    cLayoutReader::readVector(node, L"size_down", m_sizeDown);
    // The model reads "Graph" and "PersonageFunnyEvents" of the same element.
    m_model->loadXML(const_cast<Engine::IXmlNode*>(node), m_fileName);
    // Outside editor mode the prototypes are not loaded, and showGraph draws no kind of marker
    // whose prototype is missing.
    if (m_screen->isEditorMode()) {
        m_nodeProto = loadProto<Engine::cFrameTextButton>(node, "NodeProto");
        m_arcProto = loadProto<Engine::cPanel>(node, "ArcProto");
    }
    cLayoutReader::readVector(node, L"large_node_size", m_largeNodeSize);
    cLayoutReader::readVector(node, L"normal_node_size", m_normalNodeSize);
    cLayoutReader::readFloat(node, L"moving_speed_x", m_speedX);
    cLayoutReader::readFloat(node, L"moving_speed_y", m_speedY);
    cLayoutReader::readFloat(node, L"moving_speed_xy", m_speedXY);
    cLayoutReader::readFloat(node, L"talking_time", m_talkingTime);
    cLayoutReader::readFloat(node, L"max_idle_time", m_maxIdleTime);
    cLayoutReader::readFloat(node, L"min_idle_time", m_minIdleTime);
    cLayoutReader::readFloat(node, L"will_to_work", m_willToWork);
    Engine::IXmlNode* bubble = nullptr;
    if (node->findNode("PersonageBubble", bubble) && bubble) {
        m_bubble->loadXML(bubble);
        m_bubble->hide();
    }
    // Needs min_idle_time and max_idle_time, so it comes after they are read.
    resetIdleTime();
    // The bubble moves with her; the picture is raised, so move it now.
    invalidate();
}

void cPersonageView::loadXML(const Engine::IXmlNode* node) {
    loadCharacterKeys(node);
    enableAbsolute();
}

void cPersonageView::setPosition(const cVector2& position) {
    cSprite::setPosition(position);
    setDepth(position.y);
    m_bubble->keepLayoutDepth();
}

// Raises the picture by the height offset only while drawing. Restoring y keeps the logical
// position, used for depth and node distances, unchanged: y 400 with offset 60 draws at 340 and
// stays 400.
void cPersonageView::prepareDraw() {
    if (!isDirty())
        return;
    const float y = m_position.y;
    m_position.y -= m_heightOffset;
    cSprite::prepareDraw();
    m_position.y = y;
}

// Shifts the test point by the same offset so clicks land on the raised picture.
bool cPersonageView::isPointInside(const cVector2& point) const {
    return cButton::isPointInside(point + cVector2(0.0f, m_heightOffset));
}

void cPersonageView::resetIdleTime() {
    m_idleTimeLeft = randomFloat(m_minIdleTime, m_maxIdleTime);
}

// Compares only the picture, so walking on in the same direction does not restart the walk
// animation.
void cPersonageView::takeWalkingLook(const Engine::cVisual& look) {
    if (look.getPicture() != getPicture()) {
        Engine::cVisual::operator=(look);
        invalidate();
    }
}

void cPersonageView::takeLook(const Engine::cVisual& look) {
    if (look != *this) {
        Engine::cVisual::operator=(look);
        invalidate();
    }
}

// Takes the angle between the move and screen up (negative y, hence -n.y) and splits it into five
// 45-degree sectors; clamping keeps acos in range against rounding. Example: d (-4, 0) gives theta
// pi/2, between 3pi/8 and 5pi/8, so direction 2, mirrored because x < 0. A zero or NaN length
// returns false.
bool cPersonageView::chooseWalk(const cVector2& d, tWalk& walk) const {
    const float length = d.length();
    if (!(length > 0))
        return false;
    const cVector2 n = d / length;
    const float c = -n.y;
    const float theta = c <= -1 ? float(M_PI) : c >= 1 ? 0.0f : std::acos(c);
    const float a = float(M_PI) / 8;
    if (theta < a)
        walk = {0, m_sizeUp, m_speedY, false};
    else if (theta < 3 * a)
        walk = {1, m_sizeUpLeft, m_speedXY, n.x < 0};
    else if (theta < 5 * a)
        walk = {2, m_sizeLeft, m_speedX, n.x < 0};
    else if (theta < 7 * a)
        walk = {3, m_sizeLeftDown, m_speedXY, n.x < 0};
    else
        walk = {4, m_sizeDown, m_speedY, false};
    return true;
}

// A zero move leaves the look, size and speed as they were.
void cPersonageView::setMoveAnimation(const cVector2& d) {
    tWalk walk;
    if (!chooseWalk(d, walk))
        return;
    // Straight up or down keeps the mirror of the walk before.
    if (walk.direction != 0 && walk.direction != 4)
        setInverseX(walk.mirrored);
    m_speed = walk.speed;
    setSize(walk.size);
    takeWalkingLook(m_screen->getVisualState(kWalkLooks[walk.direction]));
}

// Moves speed times dt toward the node and reports arrival once the remaining vector no longer
// points along the step. Example: from (0,0) to (10,0) at speed 100 with dt 0.2 she moves to
// (20,0); the remaining (-10,0) has a negative dot with (20,0), so true.
bool cPersonageView::stepToNode(float dt) {
    const cVector2 d = m_destination->getPosition() - getPosition();
    if (d.x == 0 && d.y == 0)
        return true;
    const cVector2 step = d / d.length() * (m_speed * dt);
    setPosition(getPosition() + step);
    return (m_destination->getPosition() - getPosition()).dot(step) <= 0;
}

void cPersonageView::keepMoving() {
    if (!m_destination)
        throw cStringA("cPersonageView::keepMoving(): destination node is not defined");
    setMoveAnimation(m_destination->getPosition() - getPosition());
    m_moving = true;
}

// She may be hidden at work or mid-talk, so the talk flags clear, the bubble fades and she is
// shown before heading for the graph node nearest her.
void cPersonageView::startMoving() {
    m_bubble->startHiding();
    m_funnyTalking = m_talking = false;
    show();
    m_working = false;
    m_destination = m_model->getGraph()->getClosestNode(getPosition().x, getPosition().y);
    keepMoving();
}

// In editor mode the overlay shows only while no level is running.
void cPersonageView::placeAtCurrentPoint() {
    setPosition(m_model->getGraph()->getNode(m_model->getCurrentPoint())->getPosition());
    updateVisualState();
    if (!m_screen->isEditorMode())
        return;
    if (m_screen->isLevelRunning())
        removeGraph();
    else
        showGraph();
}

// Null when the element is missing; the prototype stays hidden and serves only as a copy source.
template <class tProto> tProto* cPersonageView::loadProto(const Engine::IXmlNode* node, const char* name) {
    Engine::IXmlNode* element = nullptr;
    if (!node->findNode(name, element) || !element)
        return nullptr;
    auto* proto = new tProto(m_screen->getWidget());
    proto->loadXML(element);
    proto->hide();
    return proto;
}

// Callbacks are cleared before the deferred deletion so a marker hovered meanwhile cannot resize
// through this view.
void cPersonageView::removeGraph() {
    for (const auto& [index, widget] : m_nodeWidgets)
        if (Engine::isWidgetAlive(widget)) {
            static_cast<cNodeButton*>(widget)->forget();
            Engine::deleteWidgetLater(widget);
        }
    for (Engine::cPanel* widget : m_arcWidgets)
        if (Engine::isWidgetAlive(widget))
            Engine::deleteWidgetLater(widget);
    m_nodeWidgets.clear();
    m_arcWidgets.clear();
}

// Rebuilt from scratch each time. An arc bar sits at the arc's midpoint, is as long as the arc and
// is turned by its angle in degrees: from (0,0) to (100,100) it centres at (50,50), is 141.4 long
// and gets -45. Arcs missing an end are skipped.
void cPersonageView::showGraph() {
    removeGraph();
    cGraph* graph = m_model->getGraph();
    if (m_nodeProto)
        for (int32_t index : graph->getNodeIndices()) {
            auto* marker = new cNodeButton(*m_nodeProto, this, index);
            marker->setParent(m_screen->getWidget());
            marker->setPosition(graph->getNode(index)->getPosition());
            marker->setText(std::to_wstring(index));
            marker->show();
            m_nodeWidgets[index] = marker;
        }
    if (m_arcProto)
        for (const cGraphArc* arc : graph->copyArcs()) {
            if (!arc->m_node1 || !arc->m_node2)
                continue;
            const cVector2 a = arc->m_node1->getPosition(), b = arc->m_node2->getPosition();
            auto* bar = new Engine::cPanel(*m_arcProto);
            bar->setParent(m_screen->getWidget());
            bar->show();
            bar->setPosition((a + b) * 0.5f);
            bar->setSize(cVector2((b - a).length(), m_arcProto->getSize().y));
            bar->setAngle(-std::atan2(b.y - a.y, b.x - a.x) * 180.0f / float(M_PI));
            m_arcWidgets.push_back(bar);
        }
}

void cPersonageView::resizeNeighbours(int32_t node, const cVector2& size) {
    for (cGraphNode* neighbour : m_model->getGraph()->getNeighbours(node)) {
        auto it = m_nodeWidgets.find(neighbour->getIndex());
        if (it != m_nodeWidgets.end())
            it->second->setSize(size);
    }
}

void cPersonageView::growNeighbours(int32_t node) {
    resizeNeighbours(node, m_largeNodeSize);
}

void cPersonageView::shrinkNeighbours(int32_t node) {
    resizeNeighbours(node, m_normalNodeSize);
}

void cPersonageView::hideBubble() {
    m_bubble->hide();
}

// Move hands over to keepMoving, which needs a destination; work changes nothing because she is
// hidden. A funny event uses its id as the look and its own size. Animation position 0 restarts
// each new look.
void cPersonageView::updateVisualState() {
    const int32_t state = m_model->getState();
    std::string id;
    cVector2 size = m_standSize;
    switch (state) {
    case cPersonageModel::PERSONAGE_IDLE:
        id = "pers_idle";
        break;
    case cPersonageModel::PERSONAGE_MOVE:
        keepMoving();
        return;
    case cPersonageModel::PERSONAGE_TALK:
        id = "pers_talk";
        break;
    case cPersonageModel::PERSONAGE_FUNNY_EVENT:
        id = m_model->getCurrentFunnyEvent().m_id;
        size = m_model->getCurrentFunnyEvent().m_size;
        break;
    case cPersonageModel::PERSONAGE_WORK:
        return;
    default:
        throw cStringA("cPersonageView::updateVisualState(): unknown model state: " + std::to_string(state));
    }
    setSize(size);
    takeLook(m_screen->getVisualState(id));
    setAnimPosition(0);
}

// Counts one timer down and reports its end exactly once, clearing the flag. Example: 0.05 left
// with dt 0.1 leaves -0.05, clears running and returns true; the next frame returns false.
bool cPersonageView::runsOut(bool& running, float& timeLeft, float dt) {
    if (!running)
        return false;
    timeLeft -= dt;
    if (timeLeft > 0)
        return false;
    running = false;
    return true;
}

// Counts only while idle and visible, and does not rearm itself: the caller either starts an
// event, which leaves idle, or resets the time.
bool cPersonageView::idleRunsOut(float dt) {
    if (m_model->getState() != cPersonageModel::PERSONAGE_IDLE || !isVisible())
        return false;
    m_idleTimeLeft -= dt;
    return m_idleTimeLeft <= 0;
}

void cPersonageView::stepFunnyTalkAndWalk(float dt) {
    if (runsOut(m_funnyTalking, m_funnyTimeLeft, dt))
        endTalk();
    // m_moving is cleared before onEndMoving so the keepMoving there can set it again for the next
    // leg.
    if (m_moving && stepToNode(dt)) {
        m_moving = false;
        onEndMoving(m_destination->getIndex());
    }
}

// Idle is checked first, so an event started here is counted down in the same frame.
void cPersonageView::process() {
    cButton::process();
    const float dt = Engine::frameDelta();
    if (idleRunsOut(dt)) {
        if (m_model->startFunnyEvent())
            startFunnyEventTalk();
        else
            resetIdleTime();
    }
    stepFunnyTalkAndWalk(dt);
    if (runsOut(m_talking, m_talkTimeLeft, dt))
        endUnitTalk();
}

void cPersonageView::onUpdate() {
    cButton::onUpdate();
    if (!m_screen->isLevelScreenOpen() && runsOut(m_working, m_workTimeLeft, Engine::frameDelta()))
        stopWorking();
}

// At her goal she talks. Elsewhere the path to the goal is searched from this node and its second
// entry becomes the next leg; an empty path throws.
void cPersonageView::onEndMoving(int32_t node) {
    const int32_t goal = m_model->getCurrentPoint();
    if (node == goal) {
        m_model->talkAbout(goal);
        startTalking();
        return;
    }
    const cGraph::tNodeList path = m_model->getGraph()->findPath(node, goal);
    if (path.empty())
        throw cStringA("cPersonageView::onEndMoving(): path was not found for points: " + std::to_string(node) +
                       " -> " + std::to_string(goal));
    m_destination = path[1];
    keepMoving();
}

void cPersonageView::startTalking() {
    if (!m_screen->isLevelScreenOpen()) {
        m_bubble->setText(getPosition(), m_model->getPrimaryPhrase(), m_model->getRegularPhrase(),
                          m_model->getRandomPhrase());
        m_bubble->startShowing();
    }
    updateVisualState();
    m_talkTimeLeft = m_talkingTime;
    m_talking = true;
}

// The model enters work here, but the walk to work starts at once only while a level runs or no
// bubble is on show.
void cPersonageView::endUnitTalk() {
    m_bubble->startHiding();
    m_talking = false;
    m_model->setState(cPersonageModel::PERSONAGE_WORK);
    // A bubble that is not on show never ends a fade-out, so it would never send her to work.
    if (m_screen->isLevelRunning() || !m_bubble->isVisible())
        goToWork();
}

// Does nothing once the state has moved on from work, for instance to a new walk.
void cPersonageView::goToWork() {
    if (m_model->getState() != cPersonageModel::PERSONAGE_WORK)
        return;
    const int32_t point = m_model->getCurrentPoint();
    m_destination = m_model->getGraph()->getNode(point);
    m_model->work(point);
    startWorking();
}

// Hides her for the unit's work time; onUpdate counts it down and calls stopWorking.
void cPersonageView::startWorking() {
    IUnitView* unit = m_model->getWorkUnit();
    if (!unit)
        throw cStringA("cPersonageView::startWorking(): working unit is undefined in the model.");
    m_workTimeLeft = unit->getWorkTime();
    m_working = true;
    hide();
}

void cPersonageView::stopWorking() {
    if (IUnitView* unit = m_model->getWorkUnit())
        unit->setWorking(false);
    show();
    m_model->setState(cPersonageModel::PERSONAGE_IDLE);
    updateVisualState();
}

// Without a group no line is shown, but the event still plays its look and time. The line fills
// the bubble's middle slot between two empty ones. An event time of 0, the default, ends in the
// same frame's countdown.
void cPersonageView::startFunnyEventTalk() {
    int32_t group = 0;
    if (cPersonageModel::getCurrentGroup(group)) {
        const std::wstring line = m_model->getCurrentFunnyEvent().getRandomPhrase(group);
        if (!m_screen->isLevelScreenOpen()) {
            m_bubble->setText(getPosition(), m_emptyLine, line, m_emptyLine);
            m_bubble->startShowing();
        }
    }
    updateVisualState();
    m_funnyTimeLeft = m_model->getCurrentFunnyEvent().m_time;
    m_funnyTalking = true;
}

// Ends a funny event: she returns to idle with a fresh idle time. Then will_to_work is compared
// with a random draw from 0 to 1, so higher values more often send her walking to a random unit.
void cPersonageView::endTalk() {
    m_bubble->startHiding();
    m_model->setState(cPersonageModel::PERSONAGE_IDLE);
    updateVisualState();
    resetIdleTime();
    if (m_willToWork > randomFloat(0, 1) && m_model->chooseUnitGoal())
        startMoving();
}
