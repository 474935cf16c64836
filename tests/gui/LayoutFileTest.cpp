// loadLayoutFile: the widget reads the cached layout, and the document is given back on every
// exit, also when the widget refuses it.

#include "engine/gui/LayoutFile.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Panel.h"
#include "tests/support/CountingDocuments.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::CountingDocuments;
using TestSupport::UiHarness;

namespace {

// Reads "size" as a panel does, then refuses a layout with "refuse".
class RefusingPanel : public cPanel {
public:
    RefusingPanel() : cPanel(nullptr) {}
    // The panel reads the node first, so its size is set even for a layout it then refuses. A
    // non-empty "refuse" attribute makes it throw a cStringA.
    void loadXML(const IXmlNode* node) override {
        cPanel::loadXML(node);
        if (!node->getAttribute(L"refuse").empty())
            throw cStringA("refused");
    }
};

// Returns the text of the cStringA thrown while loading into a fresh panel, or "nothing thrown".
// Other exception types pass through to the test.
std::string thrownText(const std::string& path) {
    RefusingPanel panel;
    try {
        loadLayoutFile(panel, path);
    } catch (const cStringA& error) {
        return error;
    }
    return "nothing thrown";
}

} // namespace

TEST(LayoutFile, TheWidgetReadsTheLayoutAndTheDocumentIsGivenBack) {
    UiHarness ui;
    ui.writeFile("UI/Box.xml", "<Box size=\"30,20\"/>");
    ui.start();
    // CountingDocuments counts the references held on each cached document. A count of 0 after
    // loading means loadLayoutFile let go of the one it took.
    CountingDocuments documents;
    RefusingPanel panel;
    loadLayoutFile(panel, "UI/Box.xml");
    // The attribute size="30,20" is read into the panel's size.
    EXPECT_EQ(panel.getSize(), cVector2(30, 20));
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 0);
}

TEST(LayoutFile, ALayoutTheWidgetRefusesIsGivenBackAsWell) {
    UiHarness ui;
    ui.writeFile("UI/Bad.xml", "<Bad refuse=\"1\"/>");
    ui.start();
    CountingDocuments documents;
    EXPECT_EQ(thrownText("UI/Bad.xml"), "refused");
    // The refusal is thrown from inside loadLayoutFile, yet the document's reference is still
    // released.
    EXPECT_EQ(CountingDocuments::count("UI/Bad.xml"), 0);
    // A document someone else holds keeps that reference only.
    cDocumentHold held("UI/Bad.xml");
    EXPECT_EQ(thrownText("UI/Bad.xml"), "refused");
    // With cDocumentHold keeping one reference, the count is 1 after the refused load:
    // loadLayoutFile released only its own reference.
    EXPECT_EQ(CountingDocuments::count("UI/Bad.xml"), 1);
    held.reset();
    EXPECT_EQ(CountingDocuments::count("UI/Bad.xml"), 0);
}

TEST(LayoutFile, WithoutAResourceManagerItCannotReadAndSaysWhich) {
    // This test starts no UiHarness, so no resource manager exists. The message quotes the path it
    // could not read.
    EXPECT_EQ(thrownText("UI/Box.xml"), "cannot read \"UI/Box.xml\": there is no resource manager");
}

TEST(DocumentHold, MovingHandsTheOneReferenceOn) {
    UiHarness ui;
    ui.writeFile("UI/Box.xml", "<Box/>");
    ui.start();
    CountingDocuments documents;
    cDocumentHold first("UI/Box.xml");
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 1);
    cDocumentHold second(std::move(first));
    // The move leaves first empty, and the count stays 1 because only one reference exists.
    EXPECT_FALSE(first);
    // The hold dereferences to the document's root. An attribute the root lacks reads as an empty
    // string.
    EXPECT_EQ(second->getAttribute(L"none"), L"");
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 1);
    cDocumentHold third("UI/Box.xml");
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 2);
    third = std::move(second);
    // Move-assigning into third drops third's own reference before it takes second's: the count
    // goes from 2 to 1.
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 1);
    third.reset();
    EXPECT_EQ(CountingDocuments::count("UI/Box.xml"), 0);
}

TEST(LayoutFile, ItsPicturesAreEveryElementsPictureAndFontTextureOnce) {
    UiHarness ui;
    ui.writeFile("UI/Menu.xml", "<Menu Picture=\"UI/sky.png\">"
                                "<Title Font=\"Fonts/A.fnt\" Texture=\"Fonts/A.png\"/>"
                                "<Row><Button Picture=\"UI/button.png\"/><Button Picture=\"UI/button.png\"/></Row>"
                                "<Empty Picture=\"\"/><Hills Picture=\"UI/hills.png\"/></Menu>");
    ui.start();
    // The value of Font (Fonts/A.fnt) is not collected, but the Texture is. The empty Picture is
    // skipped, and button.png, named twice, is listed once. The list is sorted because the test
    // does not depend on its order.
    std::vector<std::string> pictures = layoutPictures("UI/Menu.xml");
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"Fonts/A.png", "UI/button.png", "UI/hills.png", "UI/sky.png"}));
    // A layout that cannot be read gives an empty list, with no exception.
    EXPECT_TRUE(layoutPictures("UI/Missing.xml").empty());
}
