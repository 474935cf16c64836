// The player dialog loaded from the shipped layout with the players Ann and Bob: typing names,
// choosing rows, OK, Exit and Cancel, and deleting players through the yes/no question.

#include "engine/gui/SelectUserDialog.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/Strings.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/TextButton.h"
#include "engine/gui/YesNoDialog.h"
#include "engine/platform/KeyCodes.h"
#include "tests/gui/DialogFixture.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <list>
#include <string>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

// Each test builds one dialog through open(), drives it with the harness's keys and clicks, and
// reads the outcome through the profile manager, the rows, the field and the button summary. A
// dialog that has faded out and deleted itself makes getSelectUserDialog() give null, as the tests
// check, so the destructor deletes only a dialog that is still open.
class SelectUserDialogTest : public ::testing::Test {
protected:
    SelectUserDialogTest() { TestSupport::installDialogs(ui); }
    ~SelectUserDialogTest() override {
        if (getSelectUserDialog())
            delete getSelectUserDialog();
    }
    // Order of steps: start the harness, make the two players (Bob is then current, as the tests
    // expect), construct, hook the callbacks, show, enable, then step one frame before the test
    // reads anything. The callbacks append "ok " or "exit " to log, so one string records every
    // close in order.
    cSelectUserDialog* open(bool hideExit = false) {
        ui.start();
        TestSupport::makePlayers({L"Ann", L"Bob"});
        auto* dialog = new cSelectUserDialog(hideExit, true);
        dialog->setOkCallback([this](cSelectUserDialog*) { log += "ok "; });
        dialog->setExitCallback([this](cSelectUserDialog*) { log += "exit "; });
        dialog->show();
        dialog->enable();
        ui.step();
        return dialog;
    }
    // Gives "(none)" when no profile manager exists, which is the state after the last player is
    // deleted.
    static std::wstring current() { return getProfileManager() ? getProfileManager()->getCurrentName() : L"(none)"; }
    // Joins the rows with commas, so Ann and Bob give "Ann,Bob"; an empty list gives an empty
    // string.
    static std::wstring rows(const cSelectUserDialog* dialog) {
        std::wstring text;
        for (int i = 0; i < dialog->getUserList()->getCount(); ++i)
            text += (i ? L"," : L"") + dialog->getUserList()->getString(i);
        return text;
    }
    // Which of OK (with its caption while enabled), Delete, Cancel and Exit show, and which are
    // disabled.
    static std::string buttons(const cSelectUserDialog* dialog) {
        std::string text;
        const auto add = [&](const char* name, const cTextButton* button) {
            if (!button->isVisible())
                return;
            // A space goes only between names, giving e.g. "ok delete exit".
            text += text.empty() ? "" : " ";
            text += name;
            if (!button->isEnabled())
                text += "(off)";
        };
        // OK reads "create" only while it is enabled and carries the new-player caption. A
        // disabled OK always reads "ok", as in "ok(off)".
        std::string ok = "ok";
        if (dialog->getOkButton()->isEnabled() &&
            dialog->getOkButton()->getCaption()->getText() == dialog->getStringNew())
            ok = "create";
        add(ok.c_str(), dialog->getOkButton());
        add("delete", dialog->getDeleteButton());
        add("cancel", dialog->getCancelButton());
        add("exit", dialog->getExitButton());
        return text;
    }
    // Hovers and clicks at the widget's sprite position; the tests pass only buttons and list
    // rows.
    void click(const cWidget* widget) {
        const cVector2 at = static_cast<const cSprite*>(widget)->getPosition();
        ui.hoverClick(at.x, at.y);
    }

    UiHarness ui;
    TestSupport::ProfileCleanup profiles;
    // Callback record, e.g. "ok " after one OK.
    std::string log;
};

} // namespace

// The field starts with the current player. Cancel is hidden while that name is known, and the OK
// and Create captions read here are the ones buttons() matches against.
TEST_F(SelectUserDialogTest, ShowsThePlayersWithTheCurrentOneInTheField) {
    cSelectUserDialog* dialog = open();
    EXPECT_EQ(rows(dialog), L"Ann,Bob");
    EXPECT_EQ(dialog->getNameEdit()->getText(), L"Bob");
    EXPECT_EQ(dialog->getStringOk(), L"OK");
    EXPECT_EQ(dialog->getStringNew(), L"Create");
    EXPECT_FALSE(dialog->getStringConfirm().empty());
    EXPECT_EQ(buttons(dialog), "ok delete exit");
    EXPECT_NE(dialog->getBigLogo()->getPicture(), nullptr);
    EXPECT_NE(dialog->getBacking()->getPicture(), nullptr);
    EXPECT_NE(dialog->getBackground()->getPicture(), nullptr);
    EXPECT_TRUE(dialog->getEnterNameText()->isVisible());
}

// Typing edits the field in place: each \b erases a letter and letters append. A known name gives
// OK with Delete, an unknown one Create with Cancel, and an empty field a disabled OK. For
// example, "Ann" plus "a" gives "Anna", which is matched whole and is unknown, so Create returns.
TEST_F(SelectUserDialogTest, TypingANameChoosesBetweenOkWithDeleteAndCreateWithCancel) {
    cSelectUserDialog* dialog = open();
    const struct {
        const wchar_t* typed;
        const wchar_t* field;
        const char* buttons;
    } steps[] = {
        {L"\b\b\b", L"", "ok(off) cancel exit"}, {L"Cy", L"Cy", "create cancel exit"},
        {L"\b\bAnn", L"Ann", "ok delete exit"},  {L"a", L"Anna", "create cancel exit"},
        {L"\b", L"Ann", "ok delete exit"},       {L"\b\b\b", L"", "ok(off) cancel exit"},
    };
    for (const auto& s : steps) {
        ui.type(s.typed);
        ui.step();
        EXPECT_EQ(dialog->getNameEdit()->getText(), s.field);
        // The message copies each wchar_t into a char, which is enough for these ASCII names.
        EXPECT_EQ(buttons(dialog), s.buttons)
            << "after typing into " << std::string(s.field, s.field + wcslen(s.field));
    }
    // Enter with no name does nothing.
    ui.tapKey(Platform::KEY_ENTER);
    ui.step();
    // Enter on an empty field neither calls back nor changes the player.
    EXPECT_EQ(log, "");
    EXPECT_EQ(current(), L"Bob");
}

// Picking a row switches the current player before OK and replaces the typed "Cy", so the buttons
// go back to OK and Delete.
TEST_F(SelectUserDialogTest, ChoosingARowMakesThatPlayerCurrentAtOnce) {
    cSelectUserDialog* dialog = open();
    ui.type(L"\b\b\bCy");
    ui.step();
    click(dialog->getUserList()->getRow(0));
    EXPECT_EQ(dialog->getSelectedRow(), 0);
    EXPECT_EQ(current(), L"Ann") << "before OK";
    EXPECT_EQ(dialog->getNameEdit()->getText(), L"Ann");
    EXPECT_EQ(buttons(dialog), "ok delete exit");
    EXPECT_EQ(log, "");

    click(dialog->getOkButton());
    EXPECT_EQ(log, "ok ");
    EXPECT_EQ(current(), L"Ann");
    // A second of frames lets the closing fade finish, after which the dialog deletes itself.
    ui.run(1.0f);
    EXPECT_EQ(getSelectUserDialog(), nullptr) << "faded out and deleted";
}

TEST_F(SelectUserDialogTest, EnterWithANewNameMakesThatPlayerOnce) {
    cSelectUserDialog* dialog = open();
    ui.type(L"\b\b\bCy");
    ui.step();
    ui.tapKey(Platform::KEY_ENTER);
    ui.step();
    // A second OK after Enter must not call back again or make another Cy, so the log holds one
    // "ok " and the names number 3.
    dialog->onSelectOk();
    EXPECT_EQ(log, "ok ");
    EXPECT_EQ(current(), L"Cy");
    std::list<std::wstring> names;
    getProfileManager()->getProfileNames(names);
    EXPECT_EQ(names.size(), 3u);
    ui.run(1.0f);
    EXPECT_EQ(getSelectUserDialog(), nullptr);
}

TEST_F(SelectUserDialogTest, ExitCancelAndEscapeCloseWithoutChangingThePlayer) {
    // Every pass opens a new dialog. The previous one has already faded out and deleted itself, so
    // the one-dialog rule does not throw.
    for (const char* way : {"exit", "cancel", "escape"}) {
        log.clear();
        cSelectUserDialog* dialog = open();
        if (std::string(way) == "exit") {
            click(dialog->getExitButton());
        } else if (std::string(way) == "cancel") {
            // Typing appends to "Bob", giving "BobCy", an unknown name that brings Cancel.
            ui.type(L"Cy");
            ui.step();
            click(dialog->getCancelButton());
        } else {
            ui.tapKey(Platform::KEY_ESCAPE);
            ui.step();
        }
        EXPECT_EQ(log, "exit ") << way;
        EXPECT_EQ(current(), L"Bob") << way;
        ui.run(1.0f);
        EXPECT_EQ(getSelectUserDialog(), nullptr) << way;
    }
}

// While the delete question is up the dialog is hidden and disabled. Escape answers that question
// with no, and the dialog returns as it was.
TEST_F(SelectUserDialogTest, RefusingTheDeleteQuestionShowsTheDialogAgainUnchanged) {
    cSelectUserDialog* dialog = open();
    click(dialog->getDeleteButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isEnabled());
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.step();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(rows(dialog), L"Ann,Bob");
    EXPECT_EQ(current(), L"Bob");
    EXPECT_EQ(buttons(dialog), "ok delete exit");
    EXPECT_EQ(log, "") << "the Escape answered the question only";
}

// Enter answers yes, removing Bob, the current player. A later Escape reaches the dialog again and
// closes it through the exit callback.
TEST_F(SelectUserDialogTest, DeletingAPlayerLeavesTheOthersAndExitStillCloses) {
    cSelectUserDialog* dialog = open();
    click(dialog->getDeleteButton());
    ui.tapKey(Platform::KEY_ENTER);
    ui.step();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rows(dialog), L"Ann");
    EXPECT_EQ(current(), L"Ann") << "the first one left becomes current";
    EXPECT_EQ(dialog->getNameEdit()->getText(), L"Ann");
    EXPECT_EQ(buttons(dialog), "ok delete exit");
    EXPECT_EQ(log, "") << "the Enter answered the question only";

    ui.tapKey(Platform::KEY_ESCAPE);
    ui.step();
    EXPECT_EQ(log, "exit ");
    EXPECT_EQ(current(), L"Ann");
}

// The first pass deletes Bob, which leaves Ann current, and the second deletes Ann. With nobody
// left, Delete and Exit are hidden and OK and Cancel are disabled.
TEST_F(SelectUserDialogTest, DeletingTheLastPlayerLeavesOnlyANewName) {
    cSelectUserDialog* dialog = open();
    for (int i = 0; i < 2; ++i) {
        click(dialog->getDeleteButton());
        ui.tapKey(Platform::KEY_ENTER);
        ui.step();
    }
    EXPECT_EQ(rows(dialog), L"");
    EXPECT_EQ(getProfileManager(), nullptr);
    EXPECT_EQ(dialog->getNameEdit()->getText(), L"");
    EXPECT_EQ(buttons(dialog), "ok(off) cancel(off)");

    // Neither Escape nor Cancel leaves without a player.
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.step();
    // Calling the handlers directly is refused too, not only the keys.
    dialog->onSelectCancel();
    dialog->onSelectExit();
    EXPECT_EQ(log, "");
    EXPECT_TRUE(dialog->isVisible());

    // A typed name enables OK as Create while Cancel stays off, and Enter makes that player.
    ui.type(L"Dee");
    ui.step();
    EXPECT_EQ(buttons(dialog), "create cancel(off)");
    ui.tapKey(Platform::KEY_ENTER);
    ui.step();
    EXPECT_EQ(log, "ok ");
    EXPECT_EQ(current(), L"Dee");
}

TEST_F(SelectUserDialogTest, WithExitHiddenEscapeDoesNothing) {
    cSelectUserDialog* dialog = open(true);
    EXPECT_EQ(buttons(dialog), "ok delete");
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.step();
    EXPECT_EQ(log, "");
    EXPECT_TRUE(dialog->isVisible());
}

// The strings file maps "Ann" to another text. The row stays unlocalized: it is as wide as a plain
// label showing "Ann" in the same font, and the list still gives back "Ann".
TEST_F(SelectUserDialogTest, PlayerNamesAreNeverTranslated) {
    ui.writeFile("sys/strings.xml",
                 "<Strings><s><text>Ann</text><translation>Translated text</translation></s></Strings>");
    ui.start();
    cStrings strings;
    cSelectUserDialog* dialog = open();
    cButtonCaption* row = dialog->getUserList()->getRow(0)->getCaption();
    EXPECT_FALSE(row->getLocalized());
    cLabel plain(nullptr);
    plain.setFont("Fonts/Text22.fnt");
    plain.setTexture("Fonts/Text22.png");
    plain.setLocalized(false);
    plain.setText(L"Ann");
    EXPECT_FLOAT_EQ(row->getTextWidth(), plain.getTextWidth());
    EXPECT_EQ(dialog->getUserList()->getString(0), L"Ann");
}

// Only one dialog may exist at a time: a second constructor throws a const char*, and the first
// dialog stays registered.
TEST_F(SelectUserDialogTest, ASecondDialogWhileOneExistsThrows) {
    open();
    EXPECT_THROW(cSelectUserDialog(false, true), const char*);
    EXPECT_NE(getSelectUserDialog(), nullptr);
}
