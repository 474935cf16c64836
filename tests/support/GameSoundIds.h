/*
 * Builds the list of every sound id the game plays as plain strings. The fixed names come first,
 * then numbered ids made by appending digits to a few stems.
 */
#pragma once

// The sound ids the game plays: by name, the variants of the cat's and the dog's voices, the
// numbered match sounds of a series and the takes the board picks crash sounds from. The results
// view's "line" + number, one per level achievement of the model, come on top.

#include <string>
#include <vector>

namespace TestSupport {

// Each call builds and returns a new vector, so callers may append to it freely. The vector holds
// 50 fixed names plus 36 numbered ones, 86 in all. No two entries are the same: the only fixed
// names ending in digits are bear_fall1, bear_fall2 and match_67, and none of the numbered ids
// equals one of them.
inline std::vector<std::string> soundIdsTheGamePlays() {
    // The bare stems (cat_voice, dog_voice, match, match_add, wood_cell_crash, chain_crash,
    // iron_cell_crash) are listed here too, so each stem's unnumbered id exists alongside its
    // numbered ones.
    std::vector<std::string> ids{"preloader_ambient",
                                 "main_menu_music",
                                 "game_music",
                                 "btn_hovered",
                                 "btn_clicked",
                                 "object_crash",
                                 "bomb_explosion",
                                 "lightning_bonus",
                                 "iron_cell_crash",
                                 "wood_cell_crash",
                                 "chain_crash",
                                 "vehicle",
                                 "vehicle_move",
                                 "vehicle_arrived",
                                 "chicken_effect",
                                 "cow_effect",
                                 "cow_butted",
                                 "bear_fall1",
                                 "bear_fall2",
                                 "cat_effect",
                                 "mix_effect",
                                 "on_achievements",
                                 "match",
                                 "match_add",
                                 "line",
                                 "buy_unit",
                                 "object_fall",
                                 "part_fall",
                                 "fanfare_bonus",
                                 "award_given",
                                 "simple_match",
                                 "match_67",
                                 "best_match",
                                 "show_frame",
                                 "hide_frame",
                                 "field_appear",
                                 "cat_voice",
                                 "chicken_voice",
                                 "cow_voice",
                                 "goat_voice",
                                 "sheep_voice",
                                 "dog_voice",
                                 "bird_voice",
                                 "gold_down",
                                 "truck_down",
                                 "loading_finished",
                                 "trigger_effect",
                                 "object_fall_new_level",
                                 "object_fall_end_level",
                                 "no_moves"};
    // The voice variants start at 0, giving cat_voice0 to cat_voice2 and dog_voice0 to dog_voice2,
    // where the other series start at 1.
    for (int variant = 0; variant < 3; ++variant) {
        ids.push_back("cat_voice" + std::to_string(variant));
        ids.push_back("dog_voice" + std::to_string(variant));
    }
    // Adds match1 to match17.
    for (int n = 1; n <= 17; ++n)
        ids.push_back("match" + std::to_string(n));
    // Adds match_add1 to match_add5.
    for (int n = 1; n <= 5; ++n)
        ids.push_back("match_add" + std::to_string(n));
    // Adds wood_cell_crash1 to 3 and chain_crash1 to 3. With the bare names, each of these stems
    // has four ids.
    for (int n = 1; n <= 3; ++n) {
        ids.push_back("wood_cell_crash" + std::to_string(n));
        ids.push_back("chain_crash" + std::to_string(n));
    }
    // Only two numbered iron takes exist, so with the bare name iron_cell_crash has three ids.
    for (int n = 1; n <= 2; ++n)
        ids.push_back("iron_cell_crash" + std::to_string(n));
    return ids;
}

} // namespace TestSupport
