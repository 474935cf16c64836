#pragma once

// A board model held for tests that see only its parts: the tests of the screens and the map read
// and change its board (grid) and its records, so a change of the model's header leaves them be.
// It is made here, from the shipped files or from XML text; a test that calls the model's rules
// includes "game/model/MeadowModel.h" and reaches the whole through -> or get().

#include "game/model/GameResource.h"

#include <memory>
#include <string>
#include <vector>

class cMeadowModel;
class cModelGrid;
class cModelRecords;

namespace TestModel {

class ModelHold {
public:
    ModelHold();
    ~ModelHold();
    ModelHold(const ModelHold&) = delete;
    ModelHold& operator=(const ModelHold&) = delete;

    // The game's model: the shipped description with the shipped levels, or with the levels
    // given. It seeds the generator with the time, as the game does.
    void makeShipped();
    void makeShipped(const std::string& levelsXml);
    // The model of the two fixture files under tests/data/model.
    void makeFixture();
    // The model of the description and levels given (the smallest levels file when none).
    void make(const std::string& modelXml);
    void make(const std::string& modelXml, const std::string& levelsXml);
    void reset();

    cMeadowModel* get() const { return m_model.get(); }
    cMeadowModel* operator->() const { return m_model.get(); }
    cMeadowModel& operator*() const { return *m_model; }
    explicit operator bool() const { return m_model != nullptr; }
    cModelGrid* grid() const;
    cModelRecords* records() const;

private:
    std::unique_ptr<cMeadowModel> m_model;
};

// The ids of resource or bonus records, in list order.
inline std::vector<std::string> ids(const std::vector<cGameResource*>& records) {
    std::vector<std::string> result;
    for (const cGameResource* r : records)
        result.push_back(r->id);
    return result;
}

} // namespace TestModel
