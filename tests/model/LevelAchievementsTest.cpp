/*
 * Checks that cLevelAchievements reads records from the A children of a LevelAchievements element
 * in file order, and that values are set, added and read by id. The record at index 3 holds a
 * summary that updateSummary recomputes from the other records, and the call throws when that
 * record is missing. The local load helper wraps the given children in a Model root, so most tests
 * build their own records without the fixture model.
 */
#include "game/model/LevelAchievements.h"
#include "game/model/ModelRecords.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"

#include <gtest/gtest.h>

using TestModel::thrownText;

namespace {

cLevelAchievements load(const std::string& children) {
    auto root = TestModel::parseXml("<Model><LevelAchievements>" + children + "</LevelAchievements></Model>");
    cLevelAchievements achievements;
    achievements.loadXML(root.get());
    return achievements;
}

TEST(LevelAchievements, ReadsRecordsInFileOrder) {
    TestModel::ModelHold model;
    model.makeFixture();
    const auto& records = model.records()->getLevelAchievements()->getAchievements();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].name, L"Board money");
    EXPECT_EQ(records[3].id, 3);
    EXPECT_TRUE(records[3].show);
    EXPECT_EQ(records[4].id, 5);
    EXPECT_FALSE(records[4].show);
    // An A element with only a name falls back to id 0 and show true.
    cLevelAchievements defaults = load("<A name=\"x\"/>");
    EXPECT_EQ(defaults.getAchievements()[0].id, 0);
    EXPECT_TRUE(defaults.getAchievements()[0].show);
}

TEST(LevelAchievements, ValuesGoToTheFirstRecordOfAnId) {
    // Two records share id 4, so the test shows which one an id reaches: the first ends at 10 + 5
    // = 15 and the second stays 0.
    cLevelAchievements achievements = load("<A id=\"4\"/><A id=\"4\"/><A id=\"0\"/><A id=\"3\"/>");
    achievements.setValue(4, 10);
    achievements.addValue(4, 5);
    achievements.addValue(9, 5); // no such record: nothing
    achievements.setValue(9, 5);
    EXPECT_EQ(achievements.getValue(4), 15);
    EXPECT_EQ(achievements.getAchievements()[1].value, 0);
    // A missing id reads as 0; it does not throw.
    EXPECT_EQ(achievements.getValue(9), 0);
    // reset clears every value, including the 15 built up above.
    achievements.reset();
    EXPECT_EQ(achievements.getValue(4), 0);
}

TEST(LevelAchievements, TheFourthRecordSumsTheOthers) {
    cLevelAchievements achievements = load("<A id=\"0\"/><A id=\"1\"/><A id=\"2\"/><A id=\"3\"/>");
    achievements.setValue(0, 10);
    achievements.setValue(1, 20);
    achievements.setValue(2, 30);
    // The 999 on the summary record is replaced, not added to: 10 + 20 + 30 = 60. The second call
    // gives 60 again because the summary never counts its own record.
    achievements.setValue(3, 999);
    achievements.updateSummary();
    EXPECT_EQ(achievements.getValue(3), 60);
    achievements.updateSummary();
    EXPECT_EQ(achievements.getValue(3), 60);

    // Past the fourth record the last one stays out of the sum.
    cLevelAchievements six = load("<A id=\"0\"/><A id=\"1\"/><A id=\"2\"/><A id=\"3\"/><A id=\"4\"/><A id=\"5\"/>");
    // Each id gets 1 << id, so the values are 1, 2, 4, 8, 16 and 32. The sum leaves out index 3
    // (8) and the last record (32), giving 1 + 2 + 4 + 16 = 23 on both calls.
    for (int id : {0, 1, 2, 3, 4, 5})
        six.setValue(id, 1 << id);
    six.updateSummary();
    EXPECT_EQ(six.getValue(3), 1 + 2 + 4 + 16);
    six.updateSummary();
    EXPECT_EQ(six.getValue(3), 1 + 2 + 4 + 16);
}

TEST(LevelAchievements, ASummaryNeedsItsRecord) {
    // An empty list and a list of three both lack index 3, and each message names its own case.
    cLevelAchievements empty = load("");
    EXPECT_EQ(thrownText([&] { empty.updateSummary(); }),
              "cLevelAchievements::updateSummary(): there are no any achievements");
    cLevelAchievements three = load("<A id=\"0\"/><A id=\"1\"/><A id=\"2\"/>");
    EXPECT_EQ(thrownText([&] { three.updateSummary(); }),
              "cLevelAchievements::updateSummary(): there is no summary achievement, achievements amount = 3");
}

} // namespace
