/*
 * Sets up a small board and runs it frame by frame for move tests. `play` first rewrites the view
 * and model descriptions the harness writes and loads, then builds the model, board and piece
 * views, and hands the controller a `BoardLink`. `settle` then repeats the fixture's `frame` until
 * the field, model and controller are all idle.
 */
#include "tests/level/MoveFixture.h"

#include "game/model/MeadowModel.h"

namespace TestLevel {

void MoveTest::play(const std::vector<std::string>& types, unsigned seed) {
    if (!ui.started()) {
        // Each crush effect lies at a depth of its own (20 + index): tests tell them apart by it.
        std::string meadowView = meadowViewXml(motionProto());
        // Only effects between the two tags are renumbered; a two-digit depth keeps the text's
        // length, so this end position stays valid across replacements.
        const size_t end = meadowView.find("</MatchEffects>");
        size_t at = meadowView.find("<MatchEffects>");
        for (int index = 0; (at = meadowView.find("deep=\"11\"", at)) < end; ++index)
            meadowView.replace(at, 9, "deep=\"" + std::to_string(20 + index) + "\"");
        writeFiles(meadowView);
    }
    GameServices::setGameSounds(&sounds);
    sounds.log.clear();
    std::vector<std::string> rows;
    for (const std::string& line : types) {
        std::string row;
        for (char c : line)
            row += std::string(row.empty() ? "" : "_") + (c == '.' ? "0" : "1");
        rows.push_back(row);
    }
    Engine::randomSeed(seed);
    std::string description = modelXml();
    // Runs of four to nine pay as well.
    std::string rules;
    // Amount 5 pays 50 money, amount 9 pays 90.
    for (int amount = 3; amount <= 9; ++amount)
        rules += "<Rule amount=\"" + std::to_string(amount) + "\" money=\"" + std::to_string(amount * 10) +
                 "\" bonus_points=\"1\"/>";
    for (size_t at = description.find("<Rule amount=\"3\""); at != std::string::npos;
         at = description.find("<Rule amount=\"3\"", at + rules.size())) {
        const size_t end = description.find("/>", at) + 2;
        description.replace(at, end - at, rules);
    }
    description.insert(description.find("</GameObjects>"),
                       "<O type=\"202\" category=\"11\"/><O type=\"203\" category=\"11\"/>"
                       "<O type=\"204\" category=\"11\"/><O type=\"101\" category=\"10\" color_group=\"-1\">"
                       "<Rule amount=\"1\" money=\"40\" bonus_points=\"0\"/></O><O type=\"102\" "
                       "category=\"10\" color_group=\"-1\"><Rule amount=\"1\" money=\"50\" bonus_points=\"0\"/></O>");
    // A bought bonus to aim.
    description.insert(description.find("</GameResources>"), "<R id=\"chicken\" type=\"11\" price=\"40\"/>");
    loadModel(description, rows);
    for (int row = 0; row < model->getRows(); ++row)
        for (int column = 0; column < model->getColumns(); ++column) {
            // Model row 0 reads the first string given.
            const char c = types[size_t(row)][size_t(column)];
            if (c >= '1' && c <= '9')
                model->createObjectAt(row, column)->setType(c - '0');
        }
    model->resetObjectStates();
    // A level with nothing left to clear would end at the controller's first check.
    model->getGoldPrizesLeft() = 1;
    buildBoard(true);
    placePieces(true);
    link = std::make_unique<BoardLink>(*board);
    controller->setLevelView(link.get());
    controller->setInputLocked(false);
    // Reseeding after the board is built makes the moves draw from the same start whatever setup
    // consumed.
    Engine::randomSeed(seed);
}

int MoveTest::settle(int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
        frame();
        // The count returned is the first frame at rest, so 3 means idle after the third frame; -1
        // means the limit ran out.
        if (!field->isBusy() && !model->hasBusyObject() && !model->hasMatches() && isFull())
            return frames;
    }
    return -1;
}

} // namespace TestLevel
