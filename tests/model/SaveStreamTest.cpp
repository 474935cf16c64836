// The level-save records of cells, pieces and vehicles.

#include "game/model/SaveStream.h"
#include "game/model/ModelRecords.h"

#include "game/model/CellModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/VehicleModel.h"
#include "game/model/VehiclesFeature.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"
#include "tests/model/fakes/MemoryStream.h"

#include <gtest/gtest.h>

using TestFakes::MemoryStream;
using TestModel::thrownPlainText;
using TestModel::thrownText;

namespace {

// Fields are written back to back: the int32 and the float take four bytes each and the flag one,
// nine bytes in all. Reading them back in the same order gives the same values. A read past the
// end throws a std::string, and readCount() refuses a negative count and puts the value in the
// text.
TEST(SaveStream, WritesLittleEndianFieldsAndFailsAtTheEnd) {
    MemoryStream stream;
    SaveStream::writeInt32(stream, -2);
    SaveStream::writeFloat(stream, 1.5f);
    SaveStream::writeFlag(stream, true);
    EXPECT_EQ(stream.bytes(), std::string("\xFE\xFF\xFF\xFF\x00\x00\xC0\x3F\x01", 9));
    // Writing leaves the position at the end, so it must go back to the start before reading.
    stream.rewind();
    EXPECT_EQ(SaveStream::readInt32(stream), -2);
    EXPECT_EQ(SaveStream::readFloat(stream), 1.5f);
    EXPECT_TRUE(SaveStream::readFlag(stream));
    EXPECT_EQ(thrownText([&] { SaveStream::readFlag(stream); }), "SaveStream: unexpected end of the level save");
    // A stream built from bytes starts at position 0, ready to be read.
    MemoryStream negative(std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(thrownText([&] { SaveStream::readCount(negative); }), "SaveStream: negative count in the level save: -1");
}

// A cell record is 19 bytes and carries the packed code and the frozen flag. A cell with a null
// first argument at 0, 0 is enough to save and load one.
TEST(SaveStream, CellRecordsHoldNineteenBytes) {
    cCellModel cell(nullptr, 0, 0);
    cell.setPackedCode(0x07050312u);
    cell.setFrozen(true);
    MemoryStream stream;
    cell.save(stream);
    EXPECT_EQ(stream.bytes(), std::string("\x02\0\0\0\x01\0\0\0\x01\x05\0\0\0\x07\0\0\0\x01\x01", 19));
    stream.rewind();
    // A fresh cell is loaded, so the packed code and the frozen flag can only come from the
    // stream.
    cCellModel copy(nullptr, 0, 0);
    copy.load(stream);
    EXPECT_EQ(copy.getPackedCode(), 0x07050312u);
    EXPECT_TRUE(copy.isFrozen());
}

// Only the size of the piece record is checked. The type, the position and the prize flag must
// come back on load, while the bonus tag is not checked.
TEST(SaveStream, PieceRecordsHoldSeventeenBytes) {
    cMeadowObjectModel piece;
    piece.setType(102);
    piece.setPosition(Engine::cVector2(2.0f, 3.0f));
    piece.setBonusTag(0);
    piece.setPrizeFlag(true);
    MemoryStream stream;
    piece.save(stream);
    EXPECT_EQ(stream.getSize(), 17);
    stream.rewind();
    cMeadowObjectModel copy;
    copy.load(stream);
    EXPECT_EQ(copy.getType(), 102);
    EXPECT_EQ(copy.getPosition(), Engine::cVector2(2.0f, 3.0f));
    EXPECT_TRUE(copy.getPrizeFlag());
}

// A vehicle record is 13 bytes plus 16 for each slot, 45 for these two slots. The copy reads the
// in-flight count as 0, while the loaded count is kept.
TEST(SaveStream, VehicleRecordsKeepStateMoneyAndLoadedSlots) {
    cVehicleModel vehicle(3);
    vehicle.addSlot(1, 3, 11);
    vehicle.addSlot(2, 5, 12);
    vehicle.setState(cVehicleModel::TAKING_PIECES);
    vehicle.setMoney(28);
    vehicle.setHasBonus(true);
    vehicle.getSlotByIndex(1).loaded = 4;
    vehicle.getSlotByIndex(1).inFlight = 1; // not saved
    MemoryStream stream;
    vehicle.save(stream);
    EXPECT_EQ(stream.getSize(), 13 + 2 * 16);
    stream.rewind();
    cVehicleModel copy(3);
    copy.load(stream);
    EXPECT_EQ(copy.getState(), cVehicleModel::TAKING_PIECES);
    EXPECT_EQ(copy.getMoney(), 28);
    EXPECT_TRUE(copy.hasBonus());
    ASSERT_EQ(copy.getSlotCount(), 2);
    EXPECT_EQ(copy.getSlotByIndex(1).objectType, 12);
    EXPECT_EQ(copy.getSlotByIndex(1).needed, 5);
    EXPECT_EQ(copy.getSlotByIndex(1).loaded, 4);
    EXPECT_EQ(copy.getSlotByIndex(1).inFlight, 0);

    // Twenty bytes are fewer than the 45 written, so loading runs out partway and throws.
    MemoryStream cut(stream.bytes().substr(0, 20));
    cVehicleModel broken(3);
    EXPECT_EQ(thrownText([&] { broken.load(cut); }), "SaveStream: unexpected end of the level save");
}

TEST(SaveStream, TheVehiclesFeatureKeepsBothLists) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    records.setCurrentLevel(0);
    records.getLevelTypes() = {1, 2, 3, 4, 7};
    cVehiclesFeature& vehicles = *records.getVehiclesFeature();
    vehicles.createLevelVehicles();
    // removeVehicle() moves the first of the level's two vehicles to the processed list, so each
    // list holds one vehicle when they are saved.
    vehicles.removeVehicle(vehicles.getVehicles()[0].get());
    MemoryStream stream;
    vehicles.save(stream);
    stream.rewind();

    TestModel::ModelHold other;

    // This model never creates its level vehicles, so both of its lists are empty and load()
    // accepts the stream.
    other.makeFixture();

    cModelRecords& otherRecords = *other.records();
    otherRecords.getVehiclesFeature()->load(stream);
    ASSERT_EQ(otherRecords.getVehiclesFeature()->getVehicles().size(), 1u);
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getVehicles()[0]->getMoney(), 6);
    // The processed money, 28, is the money of the first vehicle, which was moved to the processed
    // list before saving.
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getProcessedMoney(), 28);
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getActiveVehicle()->getSlotLimit(), 3);
    // A vehicle that left always comes back full, whatever state it was saved in.
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getProcessedVehicles()[0]->getState(), int32_t(cVehicleModel::FULL));
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getVehicles()[0]->getState(), int32_t(cVehicleModel::WAITING));

    // Loading over vehicles that are still there is refused, the lists as they were.
    stream.rewind();
    // load() checks the waiting list first. With one vehicle still waiting, it throws a plain C
    // string that names that list.
    EXPECT_EQ(thrownPlainText([&] { otherRecords.getVehiclesFeature()->load(stream); }),
              "cVehiclesFeature::load(): list of vehicles is not empty");
    // Removing the waiting vehicle moves it to the processed list, which then holds two vehicles.
    // load() therefore throws on that list instead and adds nothing, as the count of two shows.
    otherRecords.getVehiclesFeature()->removeVehicle(otherRecords.getVehiclesFeature()->getVehicles()[0].get());
    stream.rewind();
    EXPECT_EQ(thrownPlainText([&] { otherRecords.getVehiclesFeature()->load(stream); }),
              "cVehiclesFeature::load(): list of processed vehicles is not empty");
    EXPECT_EQ(otherRecords.getVehiclesFeature()->getProcessedVehicles().size(), 2u);
}

} // namespace
