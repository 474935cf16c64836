#include "engine/gui/InputFront.h"

#include "engine/core/WidgetSets.h"
#include "engine/gui/InputHooks.h"
#include "engine/gui/Widget.h"
#include "engine/platform/KeyCodes.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

// A screen or dialog that counts the Escapes it takes and may do something on one.
class Layer : public cWidget {
public:
    explicit Layer(int kind) : cWidget(nullptr) {
        setInputLayer(kind);
        m_keys.addKey(Platform::KEY_ESCAPE, escape, this);
    }
    int escapes = 0;
    std::function<void()> onEscape;

private:
    static void escape(void* user) {
        auto* layer = static_cast<Layer*>(user);
        ++layer->escapes;
        if (layer->onEscape)
            layer->onEscape();
    }
    cInputHooks m_keys{this};
};

class InputFrontTest : public ::testing::Test {
protected:
    void SetUp() override { ui.start(); }
    static Layer* open(int kind = INPUT_LAYER_DIALOG) {
        auto* layer = new Layer(kind);
        layer->show();
        layer->enable();
        return layer;
    }
    // Escape, tapped within one frame.
    void escape() {
        ui.tapKey(Platform::KEY_ESCAPE);
        ui.step();
    }
    std::string counts(std::initializer_list<const Layer*> layers) {
        std::string text;
        for (const Layer* layer : layers)
            text += std::to_string(layer->escapes);
        return text;
    }

    UiHarness ui;
};

} // namespace

TEST_F(InputFrontTest, OnlyTheScreenInFrontTakesKeysAndNothingWhileItGoesOrACoverIsUp) {
    Layer* screen = open(INPUT_LAYER_SCREEN);
    Layer* dialog = open();
    auto* tip = new Layer(INPUT_LAYER_NONE);
    tip->show();
    tip->enable();
    escape();
    EXPECT_EQ(counts({screen, dialog, tip}), "011") << "the dialog over the screen; a widget of no layer";
    EXPECT_EQ(InputFront::front(), dialog);

    dialog->fadeOut();
    escape();
    EXPECT_EQ(counts({screen, dialog, tip}), "012") << "nothing while the dialog goes";
    // The screen comes back under the dialog that still fades out: it takes input once that has gone.
    screen->hide();
    screen->fadeIn();
    escape();
    EXPECT_EQ(counts({screen, dialog, tip}), "013");
    ui.run(1.0f);
    escape();
    EXPECT_EQ(counts({screen, dialog, tip}), "114");

    Layer* cover = open(INPUT_LAYER_COVER);
    escape();
    EXPECT_EQ(counts({screen, tip}), "14") << "nothing under a cover, not even a widget of no layer";
    cover->hide();
    Layer* overlay = open(INPUT_LAYER_OVERLAY);
    escape();
    EXPECT_EQ(counts({screen, overlay, tip}), "215") << "an overlay leaves the screen under it its keys";
    screen->disable();
    escape();
    EXPECT_EQ(counts({screen, overlay, tip}), "226");
    delete overlay;
    delete cover;
    delete tip;
    delete dialog;
    delete screen;
    EXPECT_TRUE(InputFront::layers().empty());
}

TEST_F(InputFrontTest, TheKeyThatClosedADialogReachesNothingItUncoversWhateverTheOrder) {
    // Listeners run in the order of their owners' addresses: both orders are tried.
    for (bool dialogFirst : {true, false}) {
        auto* one = new Layer(INPUT_LAYER_DIALOG);
        auto* other = new Layer(INPUT_LAYER_DIALOG);
        Layer* lower = one < other ? one : other;
        Layer* higher = one < other ? other : one;
        Layer* dialog = dialogFirst ? lower : higher;
        Layer* screen = dialogFirst ? higher : lower;
        for (Layer* layer : {screen, dialog}) {
            layer->show();
            layer->enable();
        }
        dialog->onEscape = [dialog] { dialog->hide(); };
        escape();
        EXPECT_EQ(counts({screen, dialog}), "01") << dialogFirst;
        escape();
        EXPECT_EQ(counts({screen, dialog}), "11") << dialogFirst;
        delete one;
        delete other;
    }
}

TEST_F(InputFrontTest, AScreenThatCameBackKeepsItsPlaceUntilAnotherComesOverIt) {
    Layer* menu = open(INPUT_LAYER_SCREEN);
    // The menu opens a dialog and fades out behind it; later the dialog closes and the menu comes
    // back: under the dialog while it goes.
    Layer* dialog = open();
    menu->fadeOut();
    ui.run(1.0f);
    EXPECT_FALSE(menu->isVisible());
    dialog->fadeOut();
    menu->fadeIn();
    escape();
    EXPECT_EQ(counts({menu, dialog}), "00");
    ui.run(1.0f);
    escape();
    EXPECT_EQ(counts({menu, dialog}), "10");
    // A screen that comes into view after another has come over its place lies over it.
    menu->hide();
    Layer* board = open(INPUT_LAYER_SCREEN);
    menu->show();
    escape();
    EXPECT_EQ(counts({menu, board}), "20");
    // A screen that comes while a dialog is in view lies under the dialog, even a new one.
    Layer* question = open();
    question->fadeOut();
    Layer* map = open(INPUT_LAYER_SCREEN);
    escape();
    EXPECT_EQ(counts({menu, board, question, map}), "2000");
    ui.run(1.0f);
    escape();
    EXPECT_EQ(counts({menu, board, question, map}), "2001");
    EXPECT_EQ(InputFront::front(), map);
    delete map;
    delete question;
    delete board;
    delete dialog;
    delete menu;
}
