// The piece table's look-up: every piece type of the shipped model has its look with a picture,
// and a type the table lacks is refused with its id named.

#include "game/shell/PieceLooks.h"
#include "game/model/ModelRecords.h"
#include "tests/model/ModelHold.h"
#include "tests/support/ShippedAtlases.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

// Copies the shipped atlases and GameObjects.xml into the harness, builds the shipped model, and
// asks the piece table for the look of each type in every category from 0 to 31. Each look must
// have a picture, and more than ten types must be found, so an empty model cannot pass.
TEST(PieceLooksTest, EveryPieceTypeOfTheShippedModelHasALookWithAPicture) {
    TestSupport::UiHarness ui;
    std::vector<std::string> names = TestSupport::shippedAtlasFiles(MEADOW_DATA_DIR);
    names.push_back("Meadow/View/GameObjects.xml");
    for (const std::string& name : names)
        ui.writeFile(name, TestSupport::readFileBytes(std::string(MEADOW_DATA_DIR) + "/" + name));
    ui.start();
    TestModel::ModelHold model;
    model.makeShipped();
    IXmlNode* root = ui.layout("Meadow/View/GameObjects.xml");
    int types = 0;
    for (int category = 0; category < 32; ++category)
        for (int type : model.records()->getTypesOfCategory(category)) {
            SCOPED_TRACE(type);
            ++types;
            EXPECT_NE(nullptr, getPieceVisualState(type, root).getPicture());
        }
    EXPECT_GT(types, 10);
}

TEST(PieceLooksTest, ATypeTheTableLacksNamesTheId) {
    TestSupport::UiHarness ui;
    // Only obj1 and obj71 exist, so asking for 7 must fail: obj71 does not answer for obj7 just
    // because it begins with it.
    ui.writeFile("objects.xml", R"(<GameObjects><Object id="obj1"/><Object id="obj71"/></GameObjects>)");
    ui.start();
    try {
        getPieceVisualState(7, ui.layout("objects.xml"));
        FAIL() << "found";
    } catch (const std::string& error) {
        EXPECT_EQ("getPieceVisualState(): visual state for object id = obj7 was not found.", error);
    }
    // A null table is refused with the same std::string error type.
    EXPECT_THROW(getPieceVisualState(1, nullptr), std::string);
}
