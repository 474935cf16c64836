/*
 * Drives the cat on the meadow: a button-like panel that walks the model's graph, works briefly at
 * buildings, plays funny scenes and meows when clicked. Each frame process() counts down the voice
 * cooldown, lets idle time expire into either a walk, a funny scene or more idling, then steps the
 * scene, the walk and the work timer. Model state decides the picture: updateVisualState maps each
 * state to a look from the States list of the cat's layout file, and is called after every state
 * change. The cat can never talk, so the talking state and startTalking throw.
 */
#include "game/development/CatPersonView.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/development/CatPersonModel.h"
#include "game/development/PersonageScreen.h"
#include "game/development/UnitView.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowUnit.h"
#include "game/model/ModelXml.h"
#include "game/shell/RandomFloat.h"

using Engine::cStringA;
using Engine::cVector2;

namespace {

// Indexed by the walk direction chosen by chooseWalk, from up round the left side to down;
// right-facing walks reuse these pictures mirrored.
const char* const kCatWalkLooks[5] = {"cat_pers_move_up", "cat_pers_move_up_left", "cat_pers_move_left",
                                      "cat_pers_move_down_left", "cat_pers_move_down"};
// An ordinary building keeps the cat only a moment; the bird house sets the scene's time.
constexpr float kShortWork = 0.01f;

void play(const std::string& id) {
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play(id);
}

} // namespace

cCatPersonView::cCatPersonView(Engine::cWidget* parent, IPersonageScreen* screen, cCatPersonModel* model,
                               int32_t variant)
    : cPersonageView(parent, screen, model), m_voiceId("cat_voice" + std::to_string(variant)) {
    m_fileName = cCatPersonModel::fileName(variant);
    loadLayoutFile(*this, m_fileName);
}

cCatPersonView::~cCatPersonView() = default;

void cCatPersonView::loadXML(const Engine::IXmlNode* node) {
    loadCharacterKeys(node);
    // The x and y of this pair are the lower and upper bounds of the random pause between two
    // meows.
    Engine::parseVector2(m_catSilenceTime, node->getAttribute(L"cat_silence_time"));
    Engine::IXmlNode* states = nullptr;
    if (node->findNode("States", states) && states)
        for (Engine::IXmlNode* child : ModelXml::children(states)) {
            Engine::cVisual look;
            look.loadXML(child);
            // A later state with the same id replaces the earlier one.
            m_states[ModelXml::readWord(child, L"id")] = look;
        }
}

const Engine::cVisual& cCatPersonView::getVisualState(const std::string& id) const {
    auto it = m_states.find(id);
    if (it == m_states.end())
        throw cStringA("cCatPersonView::getVisualState(): visual state for a given id was not found: id = " + id);
    return it->second;
}

void cCatPersonView::process() {
    // The panel's step: the button's own deferred-click step is not the cat's.
    cPanel::process();
    const float dt = Engine::frameDelta();
    // The cooldown keeps falling below zero; any value at or below zero lets the next click meow.
    m_voiceCooldown -= dt;
    if (idleRunsOut(dt)) {
        // Two separate draws: with a will to work of 0.3, a walk starts 70% of the time, a funny
        // scene 0.3 × 0.3 = 9% and idling goes on otherwise.
        if (m_willToWork < randomFloat(0, 1)) {
            if (m_model->chooseUnitGoal()) {
                m_model->setState(cPersonageModel::PERSONAGE_MOVE);
                startMoving();
            } else {
                // No goal node to be found: the cat keeps standing and its idle time starts over.
                resetIdleTime();
                setSize(m_standSize);
            }
        } else if (m_willToWork > randomFloat(0, 1)) {
            if (m_model->startFunnyEvent())
                startFunnyEventTalk();
            else
                resetIdleTime();
        } else {
            resetIdleTime();
            setSize(m_standSize);
        }
    }
    stepFunnyTalkAndWalk(dt);
    // The work timer ends the stay at a building, whatever the building was.
    if (runsOut(m_working, m_workTimeLeft, dt))
        stopWorking();
}

void cCatPersonView::clicked() {
    cPersonageView::clicked();
    // A click always reaches the base handler; only the sound and the care count are held back
    // while a level is open or the cat has meowed recently.
    if (m_screen->isLevelScreenOpen() || m_voiceCooldown > 0)
        return;
    play(m_voiceId);
    m_voiceCooldown = randomFloat(m_catSilenceTime.x, m_catSilenceTime.y);
    if (cMeadowController* controller = cMeadowController::getInstance())
        controller->addAnimalsCareClick();
}

void cCatPersonView::startTalking() {
    throw cStringA("cCatPersonView::startTalking(): cat cannot talk");
}

void cCatPersonView::startWorking() {
    if (!m_model->getWorkUnit())
        throw cStringA("cCatPersonView::startWorking(): working unit is undefined in the model.");
    m_working = true;
    // A brief stay at an ordinary building; for the bird house updateVisualState, called right
    // after this, replaces it with the scene's own time.
    m_workTimeLeft = kShortWork;
}

void cCatPersonView::updateVisualState() {
    const int32_t state = m_model->getState();
    switch (state) {
    case cPersonageModel::PERSONAGE_IDLE:
        setSize(m_standSize);
        takeLook(getVisualState("cat_pers_idle"));
        return;
    case cPersonageModel::PERSONAGE_MOVE:
        keepMoving();
        return;
    case cPersonageModel::PERSONAGE_TALK:
        throw cStringA("cCatPersonView::updateVisualState(): cat cannot talk");
    case cPersonageModel::PERSONAGE_WORK: {
        IUnitView* unit = m_model->getWorkUnit();
        if (!unit)
            throw cStringA("cCatPersonView::updateVisualState(): working unit is undefined in the model.");
        if (unit->getUnit()->getId() != cCatPersonModel::BIRD_HOUSE) {
            setSize(m_standSize);
            takeLook(getVisualState("cat_pers_idle"));
            return;
        }
        // The bird house plays the scene work() set as current, from its first frame and
        // unmirrored, for the scene's time.
        const cFunnyEvent& event = m_model->getCurrentFunnyEvent();
        takeLook(getVisualState(event.m_id));
        setSize(event.m_size);
        setAnimPosition(0);
        setInverseX(false);
        m_workTimeLeft = event.m_time;
        // Sounds only play while the map is on screen, not under an open level.
        if (!m_screen->isLevelScreenOpen()) {
            play(m_voiceId);
            unit->playVoices();
        }
        return;
    }
    case cPersonageModel::PERSONAGE_FUNNY_EVENT: {
        const cFunnyEvent& event = m_model->getCurrentFunnyEvent();
        takeLook(getVisualState(event.m_id));
        setSize(event.m_size);
        setAnimPosition(0);
        return;
    }
    default:
        throw cStringA("cCatPersonView::updateVisualState(): unknown model state: " + std::to_string(state));
    }
}

void cCatPersonView::onEndMoving(int32_t node) {
    const int32_t goal = m_model->getCurrentPoint();
    // Arriving at the goal: the model decides whether there is work; without it the cat goes idle
    // at once.
    if (node == goal) {
        m_moving = false;
        if (m_model->work(node)) {
            startWorking();
        } else {
            resetIdleTime();
            m_model->setState(cPersonageModel::PERSONAGE_IDLE);
        }
        updateVisualState();
        return;
    }
    // Not at the goal yet: the path is searched again from each node reached and the walk goes on
    // one node at a time.
    const cGraph::tNodeList path = m_model->getGraph()->findPath(node, goal);
    if (path.empty())
        throw cStringA("cCatPersonView::onEndMoving(): path was not found");
    m_destination = path[1];
    keepMoving();
}

void cCatPersonView::setMoveAnimation(const cVector2& d) {
    tWalk walk;
    if (!chooseWalk(d, walk))
        return;
    // Its walking pictures face left.
    setInverseX(d.x > 0);
    m_speed = walk.speed;
    setSize(walk.size);
    takeWalkingLook(getVisualState(kCatWalkLooks[walk.direction]));
}

void cCatPersonView::stopWorking() {
    // The building is released before the state changes, so it stops showing work even when the
    // cat returns to idle.
    if (IUnitView* unit = m_model->getWorkUnit())
        unit->setWorking(false);
    m_model->setState(cPersonageModel::PERSONAGE_IDLE);
    resetIdleTime();
    updateVisualState();
}

void cCatPersonView::startFunnyEventTalk() {
    // The look is taken first; the scene then lasts the event's own time while
    // stepFunnyTalkAndWalk counts it down.
    updateVisualState();
    m_funnyTimeLeft = m_model->getCurrentFunnyEvent().m_time;
    m_funnyTalking = true;
}

void cCatPersonView::endTalk() {
    // Ends a funny scene the same way work ends: idle, with a fresh idle time and the idle look.
    m_model->setState(cPersonageModel::PERSONAGE_IDLE);
    resetIdleTime();
    updateVisualState();
}
