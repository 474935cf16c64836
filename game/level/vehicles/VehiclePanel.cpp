/*
 * Keeps one vehicle view per vehicle of the records' vehicles feature, in a list whose front is
 * the current vehicle, and keeps the views in step with the model. The layout is loaded before the
 * views are built, so they can start at start_vehicle_pos. Only the first view is enabled, and
 * none is when the level's vehicle attribute is set. update makes at most one state change per
 * call, and updateVehicles catches up after changes made elsewhere. Once useBoardClock is called,
 * each view gets the board's flag and stepVehicles steps them.
 */
#include "game/level/vehicles/VehiclePanel.h"

#include "engine/core/FrameRegistry.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/level/vehicles/VehicleView.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"
#include "game/model/VehiclesFeature.h"

#include <vector>

using namespace Engine;

namespace {

const char* const LAYOUT = "Meadow/View/VehiclePanel.xml";

} // namespace

cVehiclePanel::cVehiclePanel(IBoardScreen* board, cMeadowModel* model)
    : cPanel(nullptr), m_records(recordsOf(model)), m_owner(board) {
    loadLayoutFile(*this, LAYOUT);
    createVehicleViews();
}

cVehiclePanel::~cVehiclePanel() = default;

void cVehiclePanel::loadXML(const IXmlNode* node) {
    cPanel::loadXML(node);
    cLayoutReader::readVector(node, L"active_vehicle_pos", m_activeVehiclePos);
    cLayoutReader::readVector(node, L"start_vehicle_pos", m_startVehiclePos);
    cLayoutReader::readFloat(node, L"first_deep", m_firstDeep);
    cLayoutReader::readFloat(node, L"deep_delta", m_deepDelta);
}

void cVehiclePanel::createVehicleViews() {
    // The records may be null, and then no views are built.
    cVehiclesFeature* vehicles = m_records ? m_records->getVehiclesFeature() : nullptr;
    if (!vehicles)
        return;
    const bool allDisabled = m_records->getLevelVehicleAttr();
    bool first = true;
    for (const auto& vehicle : vehicles->getVehicles()) {
        cVehicleView* view = new cVehicleView(this, vehicle.get(), m_owner, false);
        view->setEditorFlag(false);
        // A view built after useBoardClock starts with the flag already set.
        view->setOnBoardClock(m_onBoardClock);
        view->setPosition(m_startVehiclePos);
        view->update();
        if (!allDisabled && first)
            view->enable();
        else
            view->disable();
        first = false;
        m_views.push_back(view);
    }
}

void cVehiclePanel::addFlyingObject(cVehicleModel* vehicle, cMeadowObjectView* piece) {
    for (cVehicleView* view : m_views) {
        if (view->getVehicle() == vehicle) {
            view->addArrivingObject(piece);
            return;
        }
    }
    // This is thrown as a string literal, so only a handler for const char* catches it.
    throw "cVehiclePanel::addFlyingObject(): appropriate vehicle was not found";
}

void cVehiclePanel::update(float) {
    cVehiclesFeature* vehicles = m_records ? m_records->getVehiclesFeature() : nullptr;
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        cVehicleView* view = *it;
        cVehicleModel* vehicle = view->getVehicle();
        if (vehicle->isBlocked()) {
            view->stop();
            continue;
        }
        const int state = vehicle->getState();
        if ((state == cVehicleModel::LAUNCHED_FRONT || state == cVehicleModel::TAKING_PIECES) &&
            !(view->getPosition() == m_activeVehiclePos))
            view->move(m_activeVehiclePos.x, m_activeVehiclePos.y, 0, false);
        // Erasing invalidates the iterator, so the call ends here; one full vehicle leaves per
        // call.
        if (state == cVehicleModel::FULL) {
            m_views.erase(it);
            view->leave();
            return;
        }
        // The vehicle is promoted to the front state, and its view moves on a later call because
        // the move check above has already passed.
        if (state == cVehicleModel::LAUNCHED_BEHIND && vehicles && vehicles->getActiveVehicle() == vehicle) {
            vehicle->setState(cVehicleModel::LAUNCHED_FRONT);
            return;
        }
    }
}

void cVehiclePanel::useBoardClock() {
    m_onBoardClock = true;
    for (cVehicleView* view : m_views)
        view->setOnBoardClock(true);
}

void cVehiclePanel::stepVehicles(float dt) {
    // As each view's own frame would: only while it is enabled and shown. An arrival may
    // change the list: walk a copy, skipping whoever left meanwhile.
    const std::vector<cVehicleView*> views(m_views.begin(), m_views.end());
    for (cVehicleView* view : views)
        if (isWidgetAlive(view) && isInProcessList(view))
            view->stepRules(dt);
}

void cVehiclePanel::updateVehicles() {
    // Only the front view is checked, so at most one full vehicle leaves per call.
    if (!m_views.empty() && m_views.front()->getVehicle()->getState() == cVehicleModel::FULL) {
        cVehicleView* view = m_views.front();
        m_views.pop_front();
        view->leave();
    }
    // Only the list's first view moves to the active spot. A blocked first view stops and leaves
    // the others where they are.
    bool first = true;
    for (cVehicleView* view : m_views) {
        view->update();
        if (view->getVehicle()->isBlocked())
            view->stop();
        else if (first && !(view->getPosition() == m_activeVehiclePos))
            view->move(m_activeVehiclePos.x, m_activeVehiclePos.y, 0, false);
        first = false;
    }
}
