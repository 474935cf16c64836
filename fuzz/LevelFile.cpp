// libFuzzer target: a levels file read by the board model, every level set up in the editor
// and in play, folded back and written as text again. The board rules are the shipped ones.

#include "engine/core/XmlDocument.h"
#include "game/model/MeadowModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The levels are read against the game's own board rules, as the game reads them.
const std::string& shippedModel() {
    static const std::string text = [] {
        std::ifstream file(MEADOW_DATA_DIR "/Meadow/Model/GameModel.xml", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            std::abort();
        return bytes;
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::cXmlDocument modelDocument;
    const std::string& rules = shippedModel();
    if (!modelDocument.parseBytes(reinterpret_cast<const uint8_t*>(rules.data()), rules.size()))
        return 0;
    Engine::cXmlDocument levelsDocument;
    if (!levelsDocument.parseBytes(data, size))
        return 0;
    std::unique_ptr<cMeadowModel> model;
    try {
        model = std::make_unique<cMeadowModel>(&modelDocument, &levelsDocument);
    } catch (const std::string&) {
        return 0;
    }
    const int32_t levels = std::min<int32_t>(model->getLevelCount(), 4);
    for (int32_t level = 0; level < levels; ++level) {
        for (bool editor : {true, false}) {
            try {
                model->clearLevel();
                model->setEditorMode(editor);
                model->loadLevel(level);
                if (editor)
                    model->buildLevelsXml();
            } catch (const std::string&) {
            } catch (const char*) {
            }
        }
    }
    return 0;
}
