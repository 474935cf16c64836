/*
 * Checks how cBackground turns its layout groups into layer widgets. A "Background" group makes
 * one panel per child element. A group whose maker has been cleared in cLayerFactories makes
 * loadXML throw a std::string that names the group. A group with a maker builds its layers through
 * that maker. Each test writes a layout into a started UiHarness and loads a parentless
 * cBackground from it. Tests that change the "BackPyro" maker hold a cRestorePyroLayers, so the
 * particle widget's make and copy functions are set again when the test ends.
 */
#include "engine/gui/Background.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayerFactories.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

class BackgroundTest : public ::testing::Test {
protected:
    // The harness is started before each test body, which then writes its layout files and reads
    // them back through ui.layout.
    void SetUp() override { ui.start(); }
    UiHarness ui;
};

// Stands in for the particle-effect widget of "BackPyro".
cWidget* makeEffectLayer(cWidget* parent, const IXmlNode* element) {
    auto* sprite = new cSprite(parent);
    sprite->loadXML(element);
    return sprite;
}

} // namespace

TEST_F(BackgroundTest, BackgroundGroupMakesOnePanelPerElement) {
    ui.writeFile("b.xml", "<B Visible=\"1\"><Background><A position=\"1,1\" Visible=\"1\"/><B/><C/></Background>"
                          "</B>");
    cBackground background(nullptr);
    background.loadXML(ui.layout("b.xml"));
    EXPECT_EQ(background.getKind(), WIDGET_KIND_PLAIN);
    // The three elements A, B and C make three layers. ASSERT stops the test here, so the loop
    // below never runs over a wrong set.
    ASSERT_EQ(background.getLayers().size(), 3u);
    // The layers are exactly the widget's children. Comparing them as sets ignores the order of
    // the children.
    EXPECT_EQ(std::set<cWidget*>(background.getChildren().begin(), background.getChildren().end()),
              background.getLayers());
    int visible = 0;
    for (cWidget* layer : background.getLayers()) {
        EXPECT_EQ(layer->getKind(), WIDGET_KIND_PANEL);
        visible += layer->isVisible();
    }
    // Only A has Visible="1", so one of the three panels adds 1 and the other two add 0.
    EXPECT_EQ(visible, 1);

    // A layer deleted on its own leaves the set.
    delete *background.getLayers().begin();
    // Deleting a layer directly takes it out of getLayers (3 becomes 2), so the background keeps
    // no pointer to it.
    EXPECT_EQ(background.getLayers().size(), 2u);
}

// Puts the particle widget's maker back, whatever a test set meanwhile.
struct cRestorePyroLayers {
    // The destructor also runs when an ASSERT leaves the test early, so later tests still find the
    // particle maker in place.
    ~cRestorePyroLayers() { cLayerFactories::set("BackPyro", &cPyroEffect::makeLayer, &cPyroEffect::copyLayer); }
};

TEST_F(BackgroundTest, GroupsWithoutTheirWidgetClassAreRefusedByName) {
    cRestorePyroLayers restore;
    cLayerFactories::set("BackPyro", nullptr);
    for (const char* group : {"BackPyro"}) {
        const std::string name = std::string(group) + ".xml";
        // For "BackPyro" this builds
        // <B><Background><P/></Background><BackPyro><E/></BackPyro></B>. The Background group has
        // a maker, so any refusal must come from the second group.
        ui.writeFile(name, std::string("<B><Background><P/></Background><") + group + "><E/></" + group + "></B>");
        cBackground background(nullptr);
        try {
            background.loadXML(ui.layout(name));
            ADD_FAILURE() << group << " accepted";
        } catch (const std::string& text) {
            // The message must name the group in double quotes, for example "BackPyro" with its
            // quote marks.
            EXPECT_NE(text.find(std::string("\"") + group + "\""), std::string::npos) << text;
        }
    }
}

TEST_F(BackgroundTest, AGroupWithAMakerBuildsItsLayers) {
    cRestorePyroLayers restore;
    // makeEffectLayer builds a cSprite for each element, so this group loads without a particle
    // library.
    cLayerFactories::set("BackPyro", makeEffectLayer);
    ui.writeFile("t.xml", "<B><BackPyro><T position=\"3,4\"/><U/></BackPyro></B>");
    cBackground background(nullptr);
    background.loadXML(ui.layout("t.xml"));
    // Clearing the maker after loading leaves the two layers already built: U counts as well as T,
    // and has() then reports no maker.
    cLayerFactories::set("BackPyro", nullptr);
    EXPECT_EQ(background.getLayers().size(), 2u);
    EXPECT_FALSE(cLayerFactories::has("BackPyro"));
}
