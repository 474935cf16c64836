/*
 * Checks how a sprite reads its look and numbers from one layout element, and how sprites behave
 * at run time: hit testing of turned and mirrored rectangles, moving descendants with their
 * parent, queued actions, the draw list, copies and texture reference counts. Most tests write a
 * small XML element into the harness and load it through load(). Pictures are written as small
 * images, or mapped into an atlas, before a sprite or visual names them. Load errors arrive either
 * as a thrown std::string or as a line in the error log.
 */
#include "engine/gui/Sprite.h"
#include "engine/core/DrawList.h"
#include "engine/core/String.h"
#include "engine/core/System.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/PyroEffect.h"
#include "engine/media/Texture.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    // A sprite loaded from the attributes (and inner XML) of one element.
    std::unique_ptr<SpriteProbe> load(const std::string& attributes, const std::string& inner = "") {
        // m_files numbers the files s0.xml, s1.xml and so on, so every load within one test reads
        // its own file.
        const std::string name = "s" + std::to_string(m_files++) + ".xml";
        ui.writeFile(name, "<S " + attributes + ">" + inner + "</S>");
        // The sprite has no parent, and the returned unique_ptr is its only owner.
        auto sprite = std::make_unique<SpriteProbe>(nullptr);
        sprite->loadXML(ui.layout(name));
        return sprite;
    }

    UiHarness ui;
    // Count of files written so far; only load() uses it, to name them.
    int m_files = 0;
};

} // namespace

// A colour is hex RRGGBB or AARRGGBB. For example, "40FF8000" gives alpha 0x40 = 64/255, red 1 and
// green 0x80 = 128/255. A separate alpha attribute wins over the colour's own alpha. Values that
// cannot be read leave opaque white.
TEST_F(SpriteTest, ColourAndAlphaKeys) {
    struct Case {
        const char* attributes;
        cColor expected;
    };
    const Case cases[] = {
        {"color=\"FF8000\"", cColor(1, 128 / 255.0f, 0, 1)},
        {"color=\"40FF8000\"", cColor(1, 128 / 255.0f, 0, 64 / 255.0f)},
        {"color=\"40FF8000\" alpha=\"0.5\"", cColor(1, 128 / 255.0f, 0, 0.5f)},
        {"alpha=\"0.25\"", cColor(1, 1, 1, 0.25f)},
        {"color=\"zz\" alpha=\"many\"", cColor(1, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        auto sprite = load(c.attributes);
        SCOPED_TRACE(c.attributes);
        EXPECT_FLOAT_EQ(sprite->getColor().r, c.expected.r);
        EXPECT_FLOAT_EQ(sprite->getColor().g, c.expected.g);
        EXPECT_FLOAT_EQ(sprite->getColor().b, c.expected.b);
        EXPECT_FLOAT_EQ(sprite->getAlpha(), c.expected.a);
    }
}

// The tiled flag 0x200 is set only when both tile counts are above zero, so "2,0" leaves 0. A
// RenderType given in the same element is kept and combined with it: 9 | 0x200 = 0x209.
TEST_F(SpriteTest, TileSetsTheTiledFlagOnlyWhenBothComponentsArePositive) {
    EXPECT_EQ(load("size=\"100,60\" tile=\"2,3\"")->getRenderType(), 0x200u);
    EXPECT_EQ(load("size=\"100,60\" tile=\"2,0\"")->getRenderType(), 0u);
    EXPECT_EQ(load("tile=\"2,3\" RenderType=\"9\"")->getRenderType(), 0x209u);
}

// Yaw and pitch are written in degrees and read back in radians: 180 gives pi and 90 gives pi/2. A
// negative size component is kept as written.
TEST_F(SpriteTest, NumbersAndFlags) {
    auto sprite = load("position=\"10,20\" size=\"30,-40\" angle=\"45\" AlphaRef=\"7\" anim_position=\"0.5\" "
                       "InverceX=\"1\" InverceY=\"1\" DoubleAnimRender=\"1\" MultiSprites=\"0\" yaw=\"180\" "
                       "pitch=\"90\" scale=\"1,2,3\" LightingEnable=\"1\" LightTable=\"2\" Power=\"4\" "
                       "AnimBlendTime=\"0.3\" IsAniblend=\"1\" deep=\"7\"");
    EXPECT_EQ(sprite->getPosition(), cVector2(10.0f, 20.0f));
    EXPECT_EQ(sprite->getSize(), cVector2(30.0f, -40.0f));
    EXPECT_EQ(sprite->getAngle(), 45.0f);
    EXPECT_EQ(sprite->getAlphaRef(), 7);
    EXPECT_EQ(sprite->getAnimPosition(), 0.5f);
    EXPECT_TRUE(sprite->getInverseX() && sprite->getInverseY() && sprite->getDoubleAnimRender());
    EXPECT_FALSE(sprite->getMultiSprites());
    EXPECT_NEAR(sprite->getYaw(), 3.14159265f, 1e-6f);
    EXPECT_NEAR(sprite->getPitch(), 1.5707963f, 1e-6f);
    EXPECT_EQ(sprite->getScale().z, 3.0f);
    EXPECT_TRUE(sprite->getLightingEnable());
    EXPECT_EQ(sprite->getLightTable(), 2);
    EXPECT_EQ(sprite->getPower(), 4.0f);
    EXPECT_EQ(sprite->getAnimBlendTime(), 0.3f);
    EXPECT_TRUE(sprite->getIsAniblend());
    EXPECT_EQ(sprite->getDepth(), 7.0f);
}

// Values that are unreadable or below one leave the defaults: position 0,0, size 1,1, depth 0, and
// one frame, column, row and second of animation.
TEST_F(SpriteTest, BadNumbersKeepTheirValues) {
    auto sprite = load("position=\"left\" size=\"wide\" angle=\"x\" deep=\"deep\" frames_count=\"0\" "
                       "anim_columns=\"0\" anim_rows=\"-\" anim_length=\"-2\"");
    EXPECT_EQ(sprite->getPosition(), cVector2(0.0f, 0.0f));
    EXPECT_EQ(sprite->getSize(), cVector2(1.0f, 1.0f));
    EXPECT_EQ(sprite->getAngle(), 0.0f);
    EXPECT_EQ(sprite->getDepth(), 0.0f);
    EXPECT_EQ(sprite->getFramesCount(), 1u);
    EXPECT_EQ(sprite->getAnimColumns(), 1u);
    EXPECT_EQ(sprite->getAnimRows(), 1u);
    EXPECT_EQ(sprite->getAnimLength(), 1.0f);
}

// The frame count is capped at columns times rows. Ten frames on a 3 x 3 grid become 9, while 5
// stays 5.
TEST_F(SpriteTest, FramesAreLimitedByTheGrid) {
    EXPECT_EQ(load("frames_count=\"10\" anim_columns=\"3\" anim_rows=\"3\"")->getFramesCount(), 9u);
    EXPECT_EQ(load("frames_count=\"5\" anim_columns=\"3\" anim_rows=\"3\"")->getFramesCount(), 5u);
}

// Without deep, loading sets the depth to 0 and shifts each child by the change. The child at 4
// drops by 3 to 1, and it moves from 0,0 to the parent's 5,5.
TEST_F(SpriteTest, MissingDeepResetsTheDepthAndShiftsTheChildren) {
    ui.writeFile("d.xml", "<S position=\"5,5\"/>");
    SpriteProbe parent(nullptr);
    parent.setDepth(3);
    auto* child = new SpriteProbe(&parent);
    child->setDepth(4);
    parent.loadXML(ui.layout("d.xml"));
    EXPECT_EQ(parent.getDepth(), 0.0f);
    EXPECT_EQ(child->getDepth(), 1.0f);
    EXPECT_EQ(child->getPosition(), cVector2(5.0f, 5.0f));
}

// The thrown text names the picture and the atlas list that was also searched.
TEST_F(SpriteTest, MissingPictureNamesTheFile) {
    try {
        load("Picture=\"art/missing.png\"");
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Picture \"art/missing.png\": File \"art/missing.png\" not found, and there is no atlas list "
                        "\"atlases.xml\" in the data folder.");
    }
}

// The sprite holds one reference, and a cVisual copy adds a second that it returns at the end of
// its scope. Setting an empty picture gives null and returns the last reference.
TEST_F(SpriteTest, PictureHoldsOneReference) {
    ui.writePicture("art/a.tga", 4, 4, 0xFFFFFFFFu);
    auto sprite = load("Picture=\"art/a.tga\"");
    cTexture* texture = sprite->getPicture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getRefCount(), 1);
    {
        cVisual look(*sprite);
        EXPECT_EQ(texture->getRefCount(), 2);
        EXPECT_FALSE(look != *sprite);
    }
    EXPECT_EQ(texture->getRefCount(), 1);
    sprite->setPicture("");
    EXPECT_EQ(sprite->getPicture(), nullptr);
    EXPECT_EQ(texture->getRefCount(), 0);
}

// Assignment copies the frame count as well as the picture, so the two compare equal afterwards
// and both hold the texture, which makes 2 references.
TEST_F(SpriteTest, VisualAssignmentAndComparison) {
    ui.writePicture("art/a.tga", 4, 4, 0xFFFFFFFFu);
    ui.writePicture("art/b.tga", 4, 4, 0xFFFFFFFFu);
    ui.start();
    cVisual a, b;
    a.setPicture("art/a.tga");
    b.setPicture("art/b.tga");
    b.setFramesCount(3);
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.getFramesCount(), 3u);
    EXPECT_EQ(b.getPicture()->getRefCount(), 2);
}

// Both atlas pictures share one texture pointer yet compare unequal, while two visuals naming the
// same picture compare equal. Comparison therefore looks at more than the texture.
TEST_F(SpriteTest, TwoPicturesOfOneAtlasCompareApart) {
    ui.writeFile("atlases.xml", "<Atlases><A><Path>atlas/ui.tga</Path><Map>atlas/map.xml</Map></A></Atlases>");
    ui.writeFile("atlas/map.xml", "<M><P><Name>ui/a.png</Name><Pos>0 0</Pos><Size>32 32</Size></P>"
                                  "<P><Name>ui/b.png</Name><Pos>32 0</Pos><Size>32 32</Size></P></M>");
    ui.writePicture("atlas/ui.tga", 64, 32, 0xFFFFFFFFu);
    ui.start();
    cVisual a, b, c;
    a.setPicture("ui/a.png");
    b.setPicture("ui/b.png");
    c.setPicture("ui/a.png");
    ASSERT_EQ(a.getPicture(), b.getPicture());
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == c);
}

// Each point is relative to the centre at 200,300, and edges count as inside: 50,10 lies on the
// corner, 50.5 lies past it. At 90 degrees the long side runs up and down, so 0,49 is inside and
// 49,0 is outside. Negative sizes mirror the rectangle but cover the same area.
TEST_F(SpriteTest, HitTestFollowsTheTurnedAndMirroredRectangle) {
    struct Case {
        cVector2 size;
        float angle;
        cVector2 point; // relative to the centre
        bool inside;
    };
    const Case cases[] = {
        {{100.0f, 20.0f}, 0, {50.0f, 10.0f}, true},   {{100.0f, 20.0f}, 0, {50.5f, 0.0f}, false},
        {{100.0f, 20.0f}, 0, {-50.0f, -10.0f}, true}, {{100.0f, 20.0f}, 90, {0.0f, 49.0f}, true},
        {{100.0f, 20.0f}, 90, {49.0f, 0.0f}, false},  {{-100.0f, 20.0f}, 0, {40.0f, 5.0f}, true},
        {{100.0f, -20.0f}, 0, {-40.0f, -5.0f}, true}, {{-100.0f, -20.0f}, 90, {0.0f, 49.0f}, true},
        {{100.0f, 20.0f}, 45, {30.0f, -30.0f}, true}, {{100.0f, 20.0f}, 45, {30.0f, 30.0f}, false},
    };
    for (const Case& c : cases) {
        cSprite sprite(nullptr);
        sprite.setPosition(cVector2(200, 300));
        sprite.setSize(c.size);
        sprite.setAngle(c.angle);
        EXPECT_EQ(sprite.hitTest(cVector2(200, 300) + c.point), c.inside)
            << c.size.x << "x" << c.size.y << " at " << c.angle << ": " << c.point.x << "," << c.point.y;
    }
}

// Moving the panel by 5,-5 moves each sprite descendant with it: 10,10 becomes 15,5 and 20,30
// becomes 25,25. Depth adds the same way, 2 + 1 = 3. The plain widget child does not stop the
// walk.
TEST_F(SpriteTest, PositionAndDepthMoveEveryDescendant) {
    cSprite panel(nullptr);
    auto* child = new cSprite(&panel);
    auto* grandChild = new cSprite(child);
    auto* plain = new cWidget(&panel);
    child->setPosition(cVector2(10, 10));
    grandChild->setPosition(cVector2(20, 30));
    grandChild->setDepth(2);
    child->prepareDraw();
    grandChild->prepareDraw();

    panel.setPosition(cVector2(5, -5));
    panel.setDepth(1);
    EXPECT_EQ(child->getPosition(), cVector2(15, 5));
    EXPECT_EQ(grandChild->getPosition(), cVector2(25, 25));
    EXPECT_EQ(grandChild->getDepth(), 3.0f);
    EXPECT_TRUE(grandChild->isDirty());
    EXPECT_EQ(plain->getKind(), WIDGET_KIND_PLAIN);
}

// Each runActions call runs every queued action and drops the ones that return true. The first
// returns true on its third call; the second never does, so it runs all 5 times. It is the only
// action left afterwards.
TEST_F(SpriteTest, ActionsRunUntilTheyReturnTrue) {
    cSprite sprite(nullptr);
    int calls = 0, other = 0;
    sprite.queueAction([&](cSprite*) { return ++calls == 3; });
    sprite.queueAction([&](cSprite*) {
        ++other;
        return false;
    });
    sprite.queueAction(nullptr);
    for (int i = 0; i < 5; ++i)
        sprite.runActions();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(other, 5);
    EXPECT_EQ(sprite.getActionCount(), 1u);
}

// Showing twice lists the sprite once, and hide removes it. A sprite destroyed while shown leaves
// the list empty.
TEST_F(SpriteTest, ShowAndHideJoinAndLeaveTheDrawList) {
    SpriteProbe sprite(nullptr);
    EXPECT_FALSE(sprite.isInDrawList());
    sprite.show();
    sprite.show();
    EXPECT_TRUE(sprite.isInDrawList());
    EXPECT_EQ(std::count(cDrawList::getEntries().begin(), cDrawList::getEntries().end(), &sprite), 1);
    sprite.hide();
    EXPECT_FALSE(sprite.isInDrawList());
    {
        cSprite listed(nullptr);
        listed.show();
    }
    EXPECT_TRUE(cDrawList::getEntries().empty());
}

// A copy keeps the position, colour, user data and depth. It does not keep the queued actions or
// the draw-list entry, and its fade stays 0 until it is shown.
TEST_F(SpriteTest, CopyHasNoActionsAndIsNotListedUntilShown) {
    cSprite original(nullptr);
    original.setPosition(cVector2(3, 4));
    original.setColor(cColor(1, 0, 0, 0.5f));
    original.setUserData(9);
    original.setDepth(2);
    original.queueAction([](cSprite*) { return false; });
    original.show();

    std::unique_ptr<cSprite> copy(new cSprite(original));
    EXPECT_EQ(copy->getActionCount(), 0u);
    EXPECT_FALSE(copy->isInDrawList());
    EXPECT_EQ(copy->getFadeValue(), 0.0f);
    EXPECT_EQ(copy->getPosition(), cVector2(3, 4));
    EXPECT_EQ(copy->getAlpha(), 0.5f);
    EXPECT_EQ(copy->getUserData(), 9);
    EXPECT_EQ(copy->getDepth(), 2.0f);
    EXPECT_TRUE(copy->isDirty());
    copy->show();
    EXPECT_TRUE(copy->isInDrawList());
    EXPECT_EQ(copy->getFadeValue(), 1.0f);
    // The alpha is the copy's own colour, not the template's.
    copy->setAlpha(0.25f);
    EXPECT_EQ(copy->getColor().a, 0.25f);
    EXPECT_EQ(original.getAlpha(), 0.5f);
    original.setAlpha(0.75f);
    EXPECT_EQ(copy->getAlpha(), 0.25f);
}

// A missing effect is skipped as a damaged one is: it plays, draws nothing, and the file
// system's error is logged with the file.
TEST_F(SpriteTest, PyroEffectNamingAMissingFileDrawsNothingAndLogsTheFileSystemsError) {
    // The effect object is still made and listed although its file is missing; only the error log
    // shows the failure.
    auto sprite = load("", "<PyroEffects><E pyro_file=\"fx/a.pyro\"/></PyroEffects>");
    ASSERT_EQ(sprite->getPyroEffects().size(), 1u);
    auto* effect = dynamic_cast<cPyroEffect*>(sprite->getPyroEffects()[0]);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getEffect(), nullptr);
    const std::string log = TestSupport::readFileBytes(wideToNarrow(getLogFolder()) + "/error.log");
    EXPECT_NE(log.find("Particle effect \"fx/a.pyro\" cannot be read (File \"fx/a.pyro\" not found.)"),
              std::string::npos)
        << log;
}

// Any offset, even zero, sets the use-offset flag.
TEST_F(SpriteTest, SetOffsetSetsTheUseOffsetFlag) {
    cSprite sprite(nullptr);
    EXPECT_FALSE(sprite.getUseOffset());
    sprite.setOffset(cVector2(0, 0));
    EXPECT_TRUE(sprite.getUseOffset());
}
