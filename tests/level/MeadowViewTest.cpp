// The board screen's piece half: one prototype per type, one view per piece cloned by the copy
// rules, looks by type, the owner's named looks, the crush-effect index, the money text, and the
// layout keys refused as divisors.

#include "tests/level/LevelFixture.h"
#include "tests/level/SameStepWatch.h"

#include "engine/core/WidgetSets.h"
#include "engine/gui/Label.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/results/AchievementsView.h"
#include "game/model/CellModel.h"

#include <cmath>
#include <cstdint>

using namespace Engine;
using TestLevel::BoardTest;

class MeadowViewTest : public BoardTest {};

TEST_F(MeadowViewTest, OnePrototypePerLevelTypeAndSpecialTypeEachWithItsLook) {
    // Two rows of three entries make six pieces, so the view count checked below is six.
    build({"1_1_1", "1_1_1"});
    std::vector<int> types;
    // Prototypes are templates only, so each must stay hidden and disabled and is never drawn and
    // never takes input. The collected keys are compared as an ascending list.
    for (auto& entry : board->getObjectPrototypes()) {
        types.push_back(entry.first);
        EXPECT_FALSE(entry.second->isVisible());
        EXPECT_FALSE(entry.second->isEnabled());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 201}), types);
    // Looks are found by type. A type with no look throws a std::string instead of returning an
    // empty look.
    const cVisual blast = board->getLevelObjectState(201);
    EXPECT_EQ(4u, blast.getFramesCount());
    EXPECT_THROW(board->getLevelObjectState(9), std::string);
}

TEST_F(MeadowViewTest, EachPieceGetsOneViewClonedFromItsTypePrototype) {
    build({"1_1_1", "1_1_1"});
    cMeadowObjectModel* piece = grid()->getObject(1, 2);
    // A second lookup for the same piece returns the same pointer, so a piece's view is made once
    // and not on each call.
    cMeadowObjectView* view = board->getGameObjectView(piece);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, board->getGameObjectView(piece));
    EXPECT_EQ(6u, board->getObjectViews().size());
    EXPECT_EQ(piece, view->getObject());
    EXPECT_EQ(field.get(), view->getFieldView());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(view->getPlayAnimation());
    EXPECT_EQ(board->getObjectPrototypes().at(piece->getType())->getPicture(), view->getPicture());
    // A piece that changed type is shown with its new look.
    piece->setType(piece->getType() == 1 ? 2 : 1);
    // The lookup applies the prototype picture of the piece's current type again. Calling
    // getGameObjectView after setType is what refreshes the look, and the view object stays the
    // same.
    board->getGameObjectView(piece);
    EXPECT_EQ(board->getObjectPrototypes().at(piece->getType())->getPicture(), view->getPicture());
    // A type without prototype makes no view.
    cMeadowObjectModel loose;
    loose.setType(9);
    EXPECT_EQ(nullptr, board->getGameObjectView(&loose));
}

TEST_F(MeadowViewTest, ClonesCopyTheLayoutValuesButNotTheBindingAndOwnTheirPanels) {
    build({"1_1_1", "1_1_1"});
    cMeadowObjectView* proto = board->getObjectProto();
    EXPECT_EQ(cVector2(50, 50), proto->getBaseSize());
    EXPECT_EQ(cVector2(200, 200), proto->getGrowRate());   // 50 / 0.25
    EXPECT_EQ(cVector2(100, 100), proto->getShrinkRate()); // 50 / 0.5
    // 4π is 2π over a 0.5 s period. The shake test below steps a quarter of that period to reach
    // the full amplitude.
    EXPECT_FLOAT_EQ(float(4 * M_PI), proto->getShakeOmega());
    EXPECT_FLOAT_EQ(4, proto->getPulseK());                        // (2 - 1) / 0.25
    EXPECT_FLOAT_EQ(0.5f + std::sqrt(0.5f), proto->getPulseEnd()); // T + sqrt(P / k)
    EXPECT_FLOAT_EQ(0.5f, proto->getNewLevelMaxDelay());
    // The target position and the model are set on the prototype only so the copy can show that
    // copying leaves both behind (null model, zero target) while the layout values carry over.
    proto->setTargetPosition(cVector2(7, 7));
    proto->setModel(grid()->getObject(0, 0));

    cMeadowObjectView copy(*proto);
    EXPECT_EQ(nullptr, copy.getObject());
    EXPECT_EQ(cVector2(0, 0), copy.getTargetPosition());
    EXPECT_EQ(cVector2(50, 50), copy.getBaseSize());
    EXPECT_FLOAT_EQ(300, copy.getFallingSpeed());
    EXPECT_FLOAT_EQ(0.5f, copy.getNewLevelMaxDelay());
    EXPECT_FALSE(copy.isInputAttached());
    // Each copy builds its own decoration and overlay panels, parented to itself, instead of
    // pointing at the prototype's.
    ASSERT_NE(proto->getDecoration(), copy.getDecoration());
    EXPECT_EQ(&copy, copy.getDecoration()->getParent());
    EXPECT_EQ(&copy, copy.getOverlay()->getParent());
    EXPECT_EQ(9u, copy.getOverlay()->getRenderType());
    EXPECT_FLOAT_EQ(5.001f, copy.getOverlay()->getDepth());
    EXPECT_NEAR(0.5f, copy.getOverlay()->getColor().a, 0.01f); // "80FF0000"
    EXPECT_FALSE(copy.getOverlay()->isVisible());
    // The prototype is unbound again so it holds no pointer into the grid when the fixture tears
    // down.
    proto->setModel(nullptr);
}

TEST_F(MeadowViewTest, NamedLooksComeFromTheOwner) {
    build({"1"});
    // The board passes named looks on to its owner, so the owner's picture comes back. An unknown
    // name throws a std::string.
    EXPECT_EQ(states.getVisualState("wood1").getPicture(), board->getVisualState("wood1").getPicture());
    EXPECT_THROW(board->getVisualState("nothing"), std::string);
}

TEST_F(MeadowViewTest, CrushEffectIndexIsCheckedAgainstTheLayoutsEffects) {
    build({"1"});
    // Valid indexes run from 0 to the count minus one. Here 4 equals the count and -1 is below
    // zero, so the loop below brackets the range from both ends.
    EXPECT_EQ(4u, board->getMatchEffectCount());
    // Each call hands out a fresh root copy of the layout's effect, idle until played.
    std::unique_ptr<cPyroEffect> first(board->getCellCrushAnimation(3));
    std::unique_ptr<cPyroEffect> second(board->getCellCrushAnimation(3));
    ASSERT_NE(nullptr, first);
    // Each call returns a distinct object without a parent, and the caller owns it. The
    // unique_ptrs delete both at the end.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ("fx/burst.pfx", first->getFileName());
    EXPECT_FALSE(first->isPlaying());
    for (int index : {4, -1}) {
        try {
            board->getCellCrushAnimation(index);
            FAIL() << index;
        } catch (const std::string& error) {
            // The message carries the index exactly as it was passed, including the minus sign for
            // -1.
            EXPECT_EQ("cMeadowView::getCellCrushAnimation(): effect index is wrong: " + std::to_string(index), error);
        }
    }
}

TEST_F(MeadowViewTest, InvalidPiecesAreHiddenUnlessTheyAreBeingDestroyed) {
    build({"1_1"});
    for (auto& entry : board->getObjectViews())
        entry.second->show();
    cMeadowObjectModel* gone = grid()->getObject(0, 0);
    cMeadowObjectModel* dying = grid()->getObject(0, 1);
    // isValid returns an assignable reference, so the flag is written through the getter.
    gone->isValid() = false;
    dying->isValid() = false;
    // Being marked destroying is what exempts the second piece from hiding, although its model is
    // just as invalid as the first.
    dying->setDestroying();
    board->hideInvalidObjectViews();
    EXPECT_FALSE(board->getGameObjectView(gone)->isVisible());
    EXPECT_TRUE(board->getGameObjectView(dying)->isVisible());
    // Disabling reaches every view, invalid ones included.
    board->setObjectViewsEnabled(false);
    EXPECT_FALSE(board->getObjectViews().at(gone)->isEnabled());
}

TEST_F(MeadowViewTest, ABonusPieceShowsAtItsCellAndTakesInput) {
    build({"1_1"});
    cMeadowObjectModel* piece = grid()->getObject(0, 1);
    // The bonus piece's view is placed at its cell's position, shown and hooked to input. The test
    // detaches it at the end so no input hook outlives the board.
    board->showBonusObject(piece);
    cMeadowObjectView* view = board->getObjectViews().at(piece);
    EXPECT_EQ(field->getCellPosition(0, 1), view->getPosition());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isInputAttached());
    view->detachInput();
}

TEST_F(MeadowViewTest, LayoutKeysUsedAsDivisorsAreRefusedWithTheirName) {
    // Each key is one the view divides by, so 0 is refused. inc_size_param is refused at 1
    // because, by the pulse formula (P - 1) / time, subtracting one leaves a zero.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"match_effect_time", "0"}, {"destroy_effect_time", "0"}, {"shake_period", "0"},
                 {"inc_size_time", "0"},     {"sinus_move_speed", "0"},    {"inc_size_param", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh harness per case keeps the files written for one case from reaching the next.
        TestSupport::UiHarness harness;
        // The attribute given twice would be malformed XML: the case's value replaces the default.
        std::string proto = TestLevel::pieceProto();
        // The search includes the '=' and the opening quote, and only the text between the quotes
        // is swapped. For example, shake_period="X" becomes shake_period="0".
        const std::string key = std::string(c.key) + "=\"";
        const size_t at = proto.find(key);
        if (at != std::string::npos)
            proto.replace(at + key.size(), proto.find('"', at + key.size()) - at - key.size(), c.value);
        else
            proto.insert(proto.find(' '), " " + key + c.value + "\"");
        harness.writeFile("Meadow/View/MeadowView.xml", TestLevel::meadowViewXml(proto));
        harness.writePicture("art/bee.tga", 2, 2, 0xFF808080u);
        harness.writePicture("art/icon.tga", 2, 2, 0xFF808080u);
        TestLevel::writeBoardPanels(harness);
        harness.start();
        TestLevel::TestStates owner;
        try {
            // Construction alone reads the layout and must throw. The message names the key in
            // quotes and the layout path in lower case.
            cMeadowView view(&owner, nullptr, nullptr);
            FAIL() << "accepted";
        } catch (const std::string& error) {
            EXPECT_NE(std::string::npos, error.find(std::string("\"") + c.key + "\"")) << error;
            EXPECT_NE(std::string::npos, error.find("meadow/view/meadowview.xml")) << error;
        }
    }
}

TEST_F(MeadowViewTest, TheNextMoveHintUsesTheRowOrColumnPromptAtTheMidpoint) {
    build({"1_1", "1_1"});
    // Both prompts are started by the layout and wait hidden.
    EXPECT_FALSE(board->getPromptHoriz()->isVisible());
    EXPECT_FALSE(board->getPromptVert()->isVisible());
    const struct {
        cVector2 a, b;
        bool horizontal;
    } cases[] = {{cVector2(0, 0), cVector2(0, 1), true}, {cVector2(1.5f, 1.0f), cVector2(0, 1), false}};
    for (const auto& c : cases) {
        board->showNextMove(c.a, c.b);
        cPyroEffect* shown = c.horizontal ? board->getPromptHoriz() : board->getPromptVert();
        cPyroEffect* other = c.horizontal ? board->getPromptVert() : board->getPromptHoriz();
        const cVector2 pa = field->getCellPosition(int(c.a.x), int(c.a.y));
        const cVector2 pb = field->getCellPosition(int(c.b.x), int(c.b.y));
        // Showing one prompt hides the other, so at most one prompt is both visible and current.
        EXPECT_EQ(shown, board->getCurrentPrompt());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(cVector2((pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f), shown->getOffset());
    }
    // Clearing drops the current pointer and leaves both prompts hidden.
    board->clearPrompts();
    EXPECT_EQ(nullptr, board->getCurrentPrompt());
    EXPECT_FALSE(board->getPromptVert()->isVisible());
}

TEST_F(MeadowViewTest, ABackgroundVariantShowsItsPicturesAndStartsItsEffectsUnlessTheyAreOff) {
    const std::string backs = "<LevelBacks><V><Pictures><P size=\"4,4\" Picture=\"art/icon.tga\"/>"
                              "<P size=\"4,4\" Picture=\"art/bee.tga\"/></Pictures><BackPyro>"
                              "<E Enable=\"1\" Visible=\"1\" pyro_file=\"fx/burst.pfx\"/></BackPyro></V></LevelBacks>"
                              "<EditButton Visible=\"1\" size=\"8,8\" Picture=\"art/icon.tga\"/>";
    std::string layout = TestLevel::meadowViewXml();
    // The background variant and the edit button are spliced into the default layout just ahead of
    // its MatchEffects element. The rest of the layout stays as it was.
    layout.insert(layout.find("<MatchEffects>"), backs);
    writeFiles(layout);
    build({"1"});
    // One variant is always the chosen one.
    EXPECT_EQ(2u, board->getBackPictures().size());
    ASSERT_EQ(1u, board->getBackPyro().size());
    EXPECT_TRUE(board->getBackPyro()[0]->isPlaying());
    EXPECT_EQ(nullptr, board->getClouds());
    // The edit button is hidden whatever its layout says.
    EXPECT_FALSE(board->getEditButton()->isVisible());

    // Built with these two extra flags, the view still loads both pictures but starts no
    // background effect.
    cMeadowView plain(&states, model.get(), nullptr, false, true);
    EXPECT_EQ(2u, plain.getBackPictures().size());
    EXPECT_TRUE(plain.getBackPyro().empty());
}

TEST_F(MeadowViewTest, ALayoutWithoutBackgroundsHasNoBackPictures) {
    build({"1"});
    EXPECT_TRUE(board->getBackPictures().empty());
    EXPECT_TRUE(board->getBackPyro().empty());
}

TEST_F(MeadowViewTest, ABoardDeletedWithoutClosingTakesItsResultsViewAlong) {
    build({"1"});
    cAchievementsView* results = board->getResultsView();
    // The results view is a root widget and not a child of the board, so its lifetime is tied to
    // the board only through the board's own teardown.
    ASSERT_TRUE(isWidgetAlive(results));
    EXPECT_EQ(results->getParent(), nullptr) << "a root widget of its own";
    field.reset();
    board.reset();
    EXPECT_FALSE(isWidgetAlive(results));

    // A sweep of every root widget (the end of a program run) may take the results view first.
    build({"1"});
    // Deleting the results view first and then the board must still end cleanly, so the board has
    // to cope with its results view being already gone.
    delete board->getResultsView();
    field.reset();
    board.reset();
}

TEST_F(MeadowViewTest, TheMoneyTextFollowsTheResourcePointsOnlyWhenTheyChange) {
    build({"1_1"});
    EXPECT_EQ(L"0", board->getMoneyText()->getText());
    // Adding points updates the label at once, without any explicit update call.
    records()->addResourcePoints(1, 40);
    EXPECT_EQ(L"40", board->getMoneyText()->getText());
    // Writing "x" by hand marks the label, so any later rewrite shows up as a changed text.
    board->getMoneyText()->setText(L"x");
    // The same total: the label is not written again.
    records()->addResourcePoints(1, 0);
    board->updateMoneyText();
    EXPECT_EQ(L"x", board->getMoneyText()->getText());
    records()->addResourcePoints(1, 5);
    EXPECT_EQ(L"45", board->getMoneyText()->getText());
    // An amount below 1 shows no number.
    board->showFlyingNumber(cVector2(0, 1), 0);
    EXPECT_EQ(TestLevel::countLive<cFlyingNumber>(), 0);
    board->showFlyingNumber(cVector2(0, 0), 5);
    EXPECT_EQ(TestLevel::countLive<cFlyingNumber>(), 1);
    ui.run(1.0f);
    EXPECT_EQ(TestLevel::countLive<cFlyingNumber>(), 0) << "the numbers fly their half second and go";
}

TEST_F(MeadowViewTest, IdlePiecesAndVisibleCellsShakeWhileAFigureIsMatched) {
    writeFiles(TestLevel::meadowViewXml(TestLevel::pieceProto("shake_amp=\"3\" shake_time=\"0.25\"")),
               TestLevel::fieldViewXml("shake_amp=\"4\" shake_period=\"1\" shake_time=\"0.5\""));
    build({"1_1"});
    // The cell view moves with its shake; the cell's grid place does not.
    const cVector2 home = field->getCellPosition(0, 0), cellHome = field->findCellView(0, 1)->getPosition();
    cMeadowObjectView* views[2];
    for (int column = 0; column < 2; ++column) {
        views[column] = board->getGameObjectView(grid()->getObject(0, column));
        views[column]->setPosition(field->getCellPosition(0, column));
        views[column]->show();
        views[column]->attachInput();
    }
    // Marking the second piece moving exempts it. Only idle pieces are shaken, and each shaken
    // piece is set MOVING and loses input until its shake ends.
    grid()->getObject(0, 1)->setMoving();
    board->shakeIdleObjects();
    EXPECT_FALSE(views[0]->isInputAttached());
    EXPECT_EQ(cMeadowObjectModel::MOVING, grid()->getObject(0, 0)->getState());
    EXPECT_TRUE(views[1]->isInputAttached());
    // With ω = 2π / 0.5, sin(ω · 0.125) = 1, so x is home.x plus the amplitude of 3.
    ui.step(0.125f); // a quarter of the 0.5 s period: the full amplitude
    EXPECT_NEAR(home.x + 3, views[0]->getPosition().x, 1e-3f);
    EXPECT_NE(cellHome, field->findCellView(0, 1)->getPosition());
    EXPECT_EQ(cellHome, field->getCellPosition(0, 1));
    // A highlighted piece skips its step: the shake stands still.
    views[0]->setHighlighted(true);
    ui.step(0.125f);
    EXPECT_NEAR(home.x + 3, views[0]->getPosition().x, 1e-3f);
    EXPECT_TRUE(views[0]->getPlayAnimation());
    views[0]->setHighlighted(false);
    EXPECT_FALSE(views[0]->getPlayAnimation());
    // The shake has now run 0.125 + 0.25 = 0.375 s of its 0.25 s, since the highlighted step did
    // not count. So it is over: the piece is back home, idle, and has input again.
    ui.step(0.25f);
    EXPECT_EQ(home, views[0]->getPosition());
    EXPECT_EQ(cMeadowObjectModel::IDLE, grid()->getObject(0, 0)->getState());
    EXPECT_TRUE(views[0]->isInputAttached());
    for (cMeadowObjectView* view : views)
        view->detachInput();
}

TEST_F(MeadowViewTest, AShakenPieceComesBackToTheRulesOnTheSameStepOfTheBoardClockWhateverTheFrames) {
    // The shake holds the piece from the rules: whatever the frames, it lets go on the same step of
    // the board's clock, so a frame ending between two steps finds it as the steps say.
    writeFiles(TestLevel::meadowViewXml(TestLevel::pieceProto("shake_amp=\"3\" shake_time=\"0.25\"")));
    build({"1_1"});
    // The board's clock advances in fixed steps of this length, independent of frame length.
    const float step = cMeadowFieldView::RULES_STEP;
    // Advancing by 0.001 s starts the clock part-way through a step, so the release step does not
    // line up with a frame boundary.
    ui.step(0.001f); // the board's clock part-way into a step
    cMeadowObjectModel* piece = grid()->getObject(0, 0);
    board->getGameObjectView(piece)->show();
    // Frames of one step find the step it lets go on; 0.2505 s ends just past the shake's time,
    // short of that step.
    const TestLevel::PinnedSeed seed;
    TestLevel::SameStepWatch watch;
    // The frame lengths are exactly one step, 0.2505 s, a 60 Hz frame and 0.1 s. For each, the
    // piece must go back to IDLE on the same clock step, which the watch compares across runs.
    for (float frame : {step, 0.2505f, 1.0f / 60.0f, 0.1f}) {
        board->shakeIdleObjects();
        ASSERT_EQ(cMeadowObjectModel::MOVING, piece->getState());
        ASSERT_TRUE(watch.run(
            ui, *field, frame, [&] { return piece->getState() != cMeadowObjectModel::MOVING; }, 1000))
            << "frames of " << frame << " s";
        ASSERT_EQ(cMeadowObjectModel::IDLE, piece->getState()) << "frames of " << frame << " s";
    }
    // The shake's 0.25 s spans ceil(0.25 / step) steps, plus one for the partial step the clock
    // started in. For example, a 0.1 s step would give 3 + 1 = 4.
    EXPECT_EQ(uint64_t(std::ceil(0.25f / step)) + 1, watch.steps());
}

TEST_F(MeadowViewTest, ADuplicatedLevelTypeAndAPieceWithoutPrototypeAreRefused) {
    build({"1_1"});
    // Type 1 listed twice makes prototype creation throw and name that type.
    records()->getLevelTypes() = {1, 2, 1};
    cMeadowView twice(&states, model.get(), nullptr);
    twice.setFieldView(field.get());
    try {
        twice.createGameObjectsPrototypes();
        FAIL() << "accepted";
    } catch (const std::string& error) {
        EXPECT_EQ("cMeadowView::createGameObjectsPrototypes(): duplicated type in level objects: 1", error);
    }
    records()->getLevelTypes() = {1, 2, 3, 4};
    // A grid piece of type 9 has no prototype. Prototype creation still succeeds, but building the
    // piece views then throws a const char*, not the std::string used by the other errors.
    grid()->getObject(0, 1)->setType(9);
    cMeadowView stranger(&states, model.get(), nullptr);
    stranger.setFieldView(field.get());
    stranger.createGameObjectsPrototypes();
    EXPECT_THROW(stranger.createGameObjects(), const char*);
}
