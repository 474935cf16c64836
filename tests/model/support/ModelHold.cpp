/*
 * Keeps one test model behind a single owning pointer: each make call assigns a new one, built
 * from the shipped data, the fixture or the given XML, and reset drops it. grid and records both
 * return that same held object, each through its own interface.
 */
#include "tests/model/ModelHold.h"

#include "game/model/MeadowModel.h"
#include "tests/model/ShippedModel.h"

namespace TestModel {

ModelHold::ModelHold() = default;
ModelHold::~ModelHold() = default;

void ModelHold::makeShipped() {
    m_model = TestShipped::makeModel();
}

void ModelHold::makeShipped(const std::string& levelsXml) {
    m_model = TestShipped::makeModel(levelsXml);
}

void ModelHold::makeFixture() {
    m_model = makeFixtureModel();
}

void ModelHold::make(const std::string& modelXml) {
    m_model = makeModel(modelXml);
}

void ModelHold::make(const std::string& modelXml, const std::string& levelsXml) {
    m_model = makeModel(modelXml, levelsXml);
}

void ModelHold::reset() {
    m_model.reset();
}

cModelGrid* ModelHold::grid() const {
    return m_model.get();
}

cModelRecords* ModelHold::records() const {
    return m_model.get();
}

} // namespace TestModel
