/*
 * Holds the level's vehicles in two owned lists. Vehicles wait in m_waiting, whose front is the
 * active vehicle. removeVehicle moves them to m_processed, as loadObjectIntoVehicle does when one
 * is full. A matched piece reaches a vehicle through sendObject and later loadObjectIntoVehicle.
 * Money and bonuses go to the shared cModelRecords. save writes the waiting list and then the
 * processed list, and load reads them back in that order.
 */
#include "game/model/VehiclesFeature.h"

#include "engine/core/String.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelRecords.h"
#include "game/model/SaveStream.h"

#include <algorithm>

cVehiclesFeature::cVehiclesFeature(cModelRecords* model) : m_model(model) {}

cVehiclesFeature::~cVehiclesFeature() = default;

void cVehiclesFeature::createLevelVehicles() {
    // Throws a C string when vehicles are still waiting. The processed list is not checked here.
    if (!m_waiting.empty())
        throw "cVehiclesFeature::createLevelVehicles(): current vehicles container is not empty";
    const cLevelInfo* level = m_model->getCurrentLevelInfo();
    // With no current level the waiting list stays empty and nothing is thrown.
    if (!level)
        return;
    for (const auto& vehicle : level->vehicles) {
        // Play works on copies made with the level's types, queued in the order of the level
        // description.
        std::unique_ptr<cVehicleModel> copy = vehicle->copy(m_model->getLevelTypes());
        copy->setState(cVehicleModel::WAITING);
        m_waiting.push_back(std::move(copy));
    }
}

int32_t cVehiclesFeature::getLevelVehiclesCount() const {
    const cLevelInfo* level = m_model->getCurrentLevelInfo();
    // Counts the description's vehicles, not the waiting ones, so the number stays the same as
    // vehicles leave.
    return level ? int32_t(level->vehicles.size()) : 0;
}

cVehicleModel* cVehiclesFeature::getActiveVehicle() const {
    return m_waiting.empty() ? nullptr : m_waiting.front().get();
}

cVehicleModel* cVehiclesFeature::findVehicleFor(int32_t objectType) const {
    cVehicleModel* vehicle = getActiveVehicle();
    // Only the front vehicle is asked. A vehicle behind it takes nothing until it reaches the
    // front.
    if (vehicle && vehicle->getState() == cVehicleModel::TAKING_PIECES && vehicle->hasRoomFor(objectType))
        return vehicle;
    return nullptr;
}

cVehicleModel* cVehiclesFeature::sendObject(cMeadowObjectModel* piece) {
    if (!piece)
        return nullptr;
    cVehicleModel* vehicle = findVehicleFor(piece->getType());
    if (vehicle) {
        // The piece is set at rest only when a vehicle takes it. Otherwise it is left unchanged
        // and null is returned.
        piece->setAtRest();
        vehicle->sendObject(piece);
    }
    return vehicle;
}

void cVehiclesFeature::loadObjectIntoVehicle(cVehicleModel* vehicle, cMeadowObjectModel* piece) {
    vehicle->loadObject(piece);
    // Payment happens only on the load that makes the vehicle FULL.
    if (vehicle->getState() != cVehicleModel::FULL)
        return;
    m_model->addResourcePoints(cGameResource::MONEY_TYPE, vehicle->getMoney());
    if (vehicle->hasBonus())
        m_model->chooseVehicleBonus();
    // Removal comes last. Afterwards the vehicle lives in the processed list, and the next waiting
    // vehicle becomes the active one.
    removeVehicle(vehicle);
}

bool cVehiclesFeature::launchNextVehicle() {
    // Launches the first WAITING vehicle in list order. It becomes LAUNCHED_FRONT only at index 0.
    // With the front vehicle already taking pieces, the one at index 1 becomes LAUNCHED_BEHIND.
    // Returns false when no vehicle is waiting.
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        cVehicleModel& vehicle = *m_waiting[i];
        // A full vehicle must already have moved to the processed list, and finding one here
        // throws.
        if (vehicle.getState() == cVehicleModel::FULL)
            throw "cVehiclesFeature::launchNextVehicle(): completed vehicle in vehicles list";
        if (vehicle.getState() == cVehicleModel::WAITING) {
            vehicle.setState(i == 0 ? int32_t(cVehicleModel::LAUNCHED_FRONT) : int32_t(cVehicleModel::LAUNCHED_BEHIND));
            return true;
        }
    }
    return false;
}

void cVehiclesFeature::removeVehicle(cVehicleModel* vehicle) {
    if (m_waiting.empty())
        throw "cVehiclesFeature::removeVehicle: there are no vehicles at all";
    // Vehicles are matched by pointer. The unique_ptr is moved before erase, so the vehicle object
    // survives in the processed list.
    auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [vehicle](const auto& v) { return v.get() == vehicle; });
    if (it == m_waiting.end())
        throw "cVehiclesFeature::removeVehicle(): vehicle was not found in list";
    m_processed.push_back(std::move(*it));
    m_waiting.erase(it);
}

cVehicleModel* cVehiclesFeature::addVehicle() {
    // A new vehicle gets the model's slot limit, the same limit that loaded vehicles get.
    m_waiting.push_back(std::make_unique<cVehicleModel>(m_model->m_maxVehicleSlots));
    return m_waiting.back().get();
}

int32_t cVehiclesFeature::getProcessedMoney() const {
    int32_t sum = 0;
    for (const auto& vehicle : m_processed)
        sum += vehicle->getMoney();
    return sum;
}

void cVehiclesFeature::collectSlotTypes(std::vector<bool>& usedFlags, int32_t& count) {
    for (const auto& vehicle : m_waiting) {
        for (const cVehicleSlotRecord& slot : vehicle->getSlots()) {
            // Stops as soon as the level type list is full, even in the middle of a vehicle's
            // slots.
            if (m_model->isLevelTypeListFull())
                return;
            // Type 0 and types already in the level are skipped.
            if (slot.objectType == 0 || m_model->isLevelType(slot.objectType))
                continue;
            m_model->takeLevelType(usedFlags, slot.objectType);
            // count grows only for the bonus object types taken here.
            if (m_model->isBonusObjectType(slot.objectType))
                ++count;
        }
    }
}

void cVehiclesFeature::clear() {
    m_waiting.clear();
    m_processed.clear();
}

namespace {

void saveList(Engine::IDataStream& stream, const std::vector<std::unique_ptr<cVehicleModel>>& vehicles) {
    // The count comes first, so loadList knows how many vehicles to read back.
    SaveStream::writeInt32(stream, int32_t(vehicles.size()));
    for (const auto& vehicle : vehicles)
        vehicle->save(stream);
}

std::vector<std::unique_ptr<cVehicleModel>> loadList(Engine::IDataStream& stream, int32_t slotLimit) {
    std::vector<std::unique_ptr<cVehicleModel>> vehicles;
    int32_t count = SaveStream::readCount(stream);
    for (int32_t i = 0; i < count; ++i) {
        // Each vehicle is built with the slot limit before it reads its own data.
        auto vehicle = std::make_unique<cVehicleModel>(slotLimit);
        vehicle->load(stream);
        vehicles.push_back(std::move(vehicle));
    }
    return vehicles;
}

} // namespace

void cVehiclesFeature::save(Engine::IDataStream& stream) const {
    saveList(stream, m_waiting);
    saveList(stream, m_processed);
}

void cVehiclesFeature::load(Engine::IDataStream& stream) {
    // Both lists are read into locals first, so a throw during either read leaves the members
    // empty.
    requireEmpty();
    auto waiting = loadList(stream, m_model->m_maxVehicleSlots);
    auto processed = loadList(stream, m_model->m_maxVehicleSlots);
    replaceVehicles(std::move(waiting), std::move(processed));
}

void cVehiclesFeature::requireEmpty() const {
    if (!m_waiting.empty())
        throw "cVehiclesFeature::load(): list of vehicles is not empty";
    if (!m_processed.empty())
        throw "cVehiclesFeature::load(): list of processed vehicles is not empty";
}

void cVehiclesFeature::replaceVehicles(std::vector<std::unique_ptr<cVehicleModel>> waiting,
                                       std::vector<std::unique_ptr<cVehicleModel>> processed) {
    // Every processed vehicle is set FULL, whatever state was saved for it.
    for (auto& vehicle : processed)
        vehicle->setState(cVehicleModel::FULL);
    m_waiting = std::move(waiting);
    m_processed = std::move(processed);
}
