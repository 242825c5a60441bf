/*
 * Checks the dialogue script tables against an outline written by hand, and the spoken lines
 * against the levels they talk about. The outline text is expanded into one string per step, the
 * real steps are described in the same wording, and the two lists are compared. Lines marked with
 * a letter are also compared word for word. Further tests go over the tables for totals, stable
 * storage, stated goals, printable text and bubble length. The last one reads level files and
 * counts the coins that an errand's line promises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "draw/script_tables.hpp"
#include "draw/text.hpp"
#include "levelfile/entity.hpp"
#include "levelfile/level_file.hpp"

namespace {

using S = DialogueScript;

// What each script must play, written the way the story outline lists it and
// kept apart from the tables: steps separated by ';', "lines A, B x2" for
// consecutive lines (x2: the same speaker twice), a bracketed letter for a
// line whose words are fixed (below), "if F true" for a save-flag test, and
// effects as the action's name with its payload.
struct Outline {
    DialogueScript script;
    // The number of steps after expansion, written down separately so that a slip in the sequence
    // text is noticed. For new_game, the four effects and waits, two lines, three fade steps, four
    // lines, two effects, line A and the zoom make 17.
    std::size_t steps;
    const char* sequence;
};

// Entries must stand in the order of the DialogueScript values, one for each, because the test
// finds them by index. An added script needs its entry at the matching place, and a changed one
// needs both its count and its sequence changed.
const Outline outlines[] = {
    {S::new_game, 17,
     "camera_show \"Silica\"; land 0; wait_player_landed; set_spawn \"silica\"; lines Zur, "
     "Silica; fade_in; wait 1; fade_out; lines Silica, Zur, Silica, Zur; "
     "set_save_flag new_game; allow_skip; line Silica [A]; camera_zoom null"},
    {S::tutorial_1_start, 8,
     "lines Silica, Zur, Silica; set_save_flag show_anchors; lines Zur, Silica [B], Silica; "
     "set_save_flag tutorial_1"},
    {S::tutorial_1_end, 11,
     "camera_show \"Silica\"; lines Zur, Silica x2, Zur [C], Silica, Silica [D], Silica, Zur; "
     "set_save_flag tutorial_1_after; camera_zoom null"},
    {S::tutorial_2_start, 3,
     "lines Silica x2; set_save_flag tutorial_2_seen"},
    {S::tutorial_2_end, 5,
     "camera_show \"Silica\"; lines Zur, Silica; set_save_flag tutorial_2_after; "
     "camera_zoom null"},
    {S::tutorial_3_start, 3,
     "lines Silica, Silica [E]; set_save_flag tutorial_3_seen"},
    {S::tutorial_4_start, 2,
     "line Silica; set_save_flag tutorial_4_seen"},
    {S::tutorial_5_start, 7,
     "lines Silica, Silica [F]; set_save_flag show_trajectory_preview; lines Zur, Silica, "
     "Silica [G]; set_save_flag tutorial_5_seen"},
    {S::tutorial_6_start, 4,
     "lines Silica, Zur, Silica; set_save_flag tutorial_6"},
    {S::tutorial_7_start, 5,
     "pause_world true; lines Silica, Zur, Silica [H]; set_save_flag tutorial_7_seen"},
    {S::tutorial_8_start, 5,
     "pause_world true; lines Silica x3; set_save_flag tutorial_8_seen"},
    {S::tutorial_9_start, 4,
     "lines Silica, Silica [I], Silica [J]; set_save_flag tutorial_9"},
    {S::tutorial_9_end, 24,
     "camera_show \"Silica\"; lines Silica, Zur, Silica, Zur, Silica, Zur, Silica x2, Zur, "
     "Silica x2, Zur, Silica; set_save_flag show_health; lines Zur, Silica, Zur, Silica x2, "
     "Zur; set_save_flag tutorial_9_after; set_save_flag show_jump_prompt; camera_zoom null"},
    {S::nickel, 13,
     "camera_show \"Nickel\"; wait_player_landed; lines Nickel, Zur, Nickel, Zur, Nickel, "
     "Zur, Nickel, Zur, Nickel; set_save_flag nickel; camera_zoom null"},
    {S::ferro, 14,
     "camera_show \"Ferro\"; wait_player_landed; lines Ferro, Zur, Ferro, Zur, Ferro, Zur, "
     "Ferro, Zur, Ferro, Zur; set_save_flag ferro; camera_zoom null"},
    {S::rubid, 11,
     "camera_show \"Rubid\"; wait_player_landed; lines Zur, Rubid, Zur, Rubid, Zur, Rubid, "
     "Zur; set_save_flag rubid; camera_zoom null"},
    {S::first_fight_start, 4,
     "pause_world true; lines Enforcer, Zur; set_save_flag first_fight_start"},
    {S::first_fight_end, 6,
     "lines Speaker x2, Zur, Speaker, Zur; set_save_flag first_fight_end"},
    {S::escape_start, 2,
     "wait_player_landed; set_save_flag escape_start"},
    {S::escape_end, 10,
     "freeze_player false; fade_in; wait 1; freeze_player true; lines Zur x2; "
     "set_save_flag escape_end; set_level \"beta.zon\" \"entry\"; freeze_player false; "
     "fade_out"},
    {S::grace, 27,
     "camera_show \"Grace\"; wait_player_landed; lines Grace, Zur, Grace, Zur, Grace, Zur, "
     "Grace, Zur, Grace, Zur, Grace, Zur, Grace, Zur, Grace, Zur, Grace, Zur, Grace x3, Zur, "
     "Grace; set_save_flag grace; camera_zoom null"},
    {S::grace_end, 10,
     "camera_show \"Grace\"; wait_player_landed; lines Zur, Grace, Zur, Grace x2, Zur; "
     "set_save_flag grace_end; camera_zoom null"},
    {S::grace_human, 18,
     "camera_show \"Grace\"; wait_player_landed; lines Zur, Grace, Zur, Grace, Zur, Grace, "
     "Zur, Grace, Zur, Grace, Zur, Grace, Zur, Grace; set_save_flag grace_human; "
     "camera_zoom null"},
    {S::neon, 10,
     "camera_show \"Neon\"; wait_player_landed; lines Neon, Zur, Neon, Zur, Neon, Zur; "
     "set_save_flag neon; camera_zoom null"},
    {S::neon_end, 14,
     "camera_show \"Neon\"; wait_player_landed; lines Neon, Zur, Neon, Zur, Neon x2, Zur, "
     "Neon x2, Zur; set_save_flag neon_end; camera_zoom null"},
    {S::gen, 18,
     "camera_show \"Gen\"; wait_player_landed; lines Gen x2, Zur, Gen, Zur, Gen, Zur, Gen x2, "
     "Zur, Gen, Zur, Gen x2; set_save_flag gen; camera_zoom null"},
    {S::gen_end, 18,
     "camera_show \"Gen\"; wait_player_landed; lines Gen x3; "
     "if distance_control_pieces false; line Zur; end_if; if distance_control_pieces true; "
     "lines Zur x2; end_if; line Gen; set_save_flag gen_end; if distance_control_pieces true; "
     "set_save_flag gen_followup; end_if; camera_zoom null"},
    {S::gen_followup, 8,
     "camera_show \"Gen\"; wait_player_landed; lines Zur, Gen, Zur, Gen; "
     "set_save_flag gen_followup; camera_zoom null"},
    {S::gen_after_sleep, 9,
     "camera_show \"Gen\"; wait_player_landed; lines Zur, Gen, Zur, Gen, Zur; "
     "set_save_flag gen_after_sleep; camera_zoom null"},
    {S::lith, 10,
     "camera_show \"Lith\", \"assassination path first anchor\"; wait_player_landed; "
     "lines Lith x3, Zur, Lith x2; set_save_flag lith; camera_zoom null"},
    {S::cobalt, 12,
     "camera_show \"Cobalt\"; wait_player_landed; lines Cobalt, Zur, Cobalt x3, Zur x2, "
     "Cobalt; set_save_flag cobalt; camera_zoom null"},
    {S::distance_control_pieces, 14,
     "lines Zur x2; if gen false; line Zur; end_if; if gen true; if gen_end false; line Zur; "
     "end_if; end_if; if gen_end true; line Zur; end_if; set_save_flag distance_control_pieces"},
    {S::beta_sleep, 7,
     "lines Zur x2; fade_in; wait 1; charge_battery; fade_out; set_save_flag beta_sleep"},
    {S::beta_silica, 11,
     "camera_show \"Silica\"; lines Silica x2, Silica [K], Silica x3; "
     "set_save_flag beta_silica; line Zur; set_save_flag enable_distance_control; "
     "camera_zoom null"},
    {S::beta_after_sims, 2,
     "line Zur; set_save_flag beta_after_sims"},
    {S::beta_bomber, 4,
     "pause_world true; lines Enforcer, Zur; set_save_flag beta_bomber"},
    {S::beta_bomber_end, 1,
     "line Zur"},
    {S::electro_orb, 3,
     "pause_world true; line Zur; set_save_flag electro_orb"},
    {S::beta, 3,
     "pause_world true; line Overseer Beta; set_save_flag beta"},
    {S::beta_end, 39,
     "pause_world true; lines Zur x2; fade_in; wait 1; pause_world false; "
     "set_level \"beta.zon\" \"bottom\"; camera_show \"Lith\", \"Cobalt\", \"Grace\", "
     "\"Gen\", \"Neon\"; fade_out; line Lith; face_entity \"Lith\"; lines Zur, Cobalt; "
     "face_entity \"Cobalt\"; if cobalt true; lines Zur, Cobalt; end_if; lines Zur, Lith; "
     "face_entity \"Lith\"; lines Zur x3, Lith, Grace; face_entity \"Grace\"; lines Zur, "
     "Grace, Zur, Grace; face_entity \"Cobalt\"; line Cobalt; fade_in; wait 1; "
     "camera_zoom null; set_level \"gamma.zon\" \"main\"; fade_out; line Zur"},
    {S::mercury, 17,
     "camera_show \"Mercury\"; wait_player_landed; lines Zur, Mercury, Zur, Mercury, Zur, "
     "Mercury x2, Zur, Mercury x2, Zur, Mercury, Zur; set_save_flag mercury; camera_zoom null"},
    {S::zinc, 24,
     "camera_show \"Zinc\"; wait_player_landed; lines Zur, Zinc, Zur, Zinc, Zur, Zinc x13, "
     "Zur x2; set_save_flag zinc; camera_zoom null"},
    {S::titan, 12,
     "camera_show \"Titan\"; wait_player_landed; lines Titan, Zur, Titan x4, Zur, Titan [M]; "
     "set_save_flag titan; camera_zoom null"},
    {S::titan_after_win, 13,
     "camera_show \"Titan\"; wait_player_landed; line Titan; if gamma_end false; lines Titan, "
     "Zur; end_if; if gamma_end true; lines Titan, Zur; end_if; "
     "set_save_flag titan_after_win; camera_zoom null"},
    {S::titan_name, 11,
     "camera_show \"Titan\"; wait_player_landed; lines Zur, Titan, Zur, Titan, Zur x2, Titan; "
     "set_save_flag titan_name; camera_zoom null"},
    {S::thori, 11,
     "camera_show \"Thori\"; wait_player_landed; lines Thori x4, Zur, Thori, Zur; "
     "set_save_flag thori; camera_zoom null"},
    {S::thori_after_comms, 10,
     "camera_show \"Thori\"; wait_player_landed; lines Thori x3, Zur, Thori, Zur; "
     "set_save_flag thori_after_comms; camera_zoom null"},
    {S::vel_storage, 10,
     "camera_show \"velocity battery\"; wait_player_landed; lines Zur x2; fade_in; wait 1; "
     "set_save_flag enable_velocity_storage; fade_out; line Zur [L]; camera_zoom null"},
    {S::gamma_enforcers, 6,
     "pause_world true; lines Enforcer, Zur, Enforcer, Zur; set_save_flag gamma_enforcers"},
    {S::gamma, 9,
     "pause_world true; lines Overseer Gamma x3, Zur, Overseer Gamma, Zur x2; "
     "set_save_flag gamma"},
    {S::gamma_end, 27,
     "wait_player_landed; lines Zur x2; set_save_flag gamma_end; fade_in; wait 1; "
     "set_level \"gamma.zon\" \"main\"; camera_show \"Mercury\", \"Thori\", \"Titan\", "
     "\"Zinc\"; fade_out; lines Mercury, Thori, Zur, Titan; face_entity \"Titan\"; lines Zur, "
     "Zinc, Thori x2; face_entity \"Thori\"; line Zur; fade_in; wait 1; charge_battery; "
     "set_save_flag gamma_end_talk; set_level \"gamma.zon\" \"main\"; fade_out; line Zur"},
    {S::gamma_transmit_hub, 22,
     "wait_player_landed; line Zur; set_save_flag gamma_transmit_hub_grace; wait 0.1; "
     "face_entity \"Grace\"; line Grace; remove_name \"Grace\"; wait 1; "
     "set_save_flag gamma_transmit_hub_silica; wait 0.1; face_entity \"Silica\"; "
     "lines Silica x6; remove_name \"Silica\"; line Zur; fade_in; wait 1; "
     "set_level \"alpha.zon\" \"spaceport\""},
    {S::alpha_return_rubid, 6,
     "camera_show \"Rubid\"; wait_player_landed; lines Rubid, Zur; "
     "set_save_flag alpha_return_rubid; camera_zoom null"},
    {S::alpha_return_first_fight_start, 3,
     "pause_world true; line Enforcer; set_save_flag alpha_return_first_fight_start"},
    {S::alpha_return_first_fight_end, 4,
     "pause_world true; lines Speaker, Zur; set_save_flag alpha_return_first_fight_end"},
    {S::alpha_return_silica_start, 4,
     "pause_world true; lines Speaker 2 (history: Speaker), Silica; "
     "set_save_flag alpha_return_silica_start"},
    {S::silica_die, 3,
     "pause_world true; line Zur; defeat"},
    {S::alpha_return_silica_end, 7,
     "wait_player_landed; wait_entity_landed \"Silica\"; lines Silica x4; "
     "set_save_flag alpha_return_silica_end"},
    {S::alpha_start, 4,
     "pause_world true; lines Overseer Alpha, Zur; set_save_flag alpha_start"},
    {S::alpha_end, 16,
     "wait_player_landed; lines Zur x2; fade_in; wait 1; set_level \"alpha.zon\" \"silica\"; "
     "fade_out; lines Nickel, Zur, Ferro, Rubid, Silica, Zur, Nickel; fade_in; finish_game"},
};

// The lines that teach a key or a rule: their words are fixed, spelling and all.
struct FixedLine {
    // The key that ties this text to a bracketed letter in the outlines. It has to be unique,
    // because the test puts these entries in a map by letter and a second one would replace the
    // first.
    char letter;
    const char* speaker;
    const char* text;
};

// Each letter is used once in the outlines, and the test compares the number of letters it met
// with the size of this array. A line added here without its mark in an outline therefore fails.
const FixedLine fixed_lines[] = {
    {'A', "Silica",
     "I'm transmitting them to you now. Press Escape to open your menu and select "
     "simulations."},
    {'B', "Silica",
     "To orbit, just hold down left click with your cursor near an anchor."},
    {'C', "Zur",
     "No, I have metadata ping bound to right click."},
    {'D', "Silica",
     "By the way, if you get into a slow orbit and just want to pass time, you can hold "
     "Shift to underclock your CPU, which'll make it feel like time is passing faster."},
    {'E', "Silica",
     "Remember, you orbit in whichever direction is closest to your current direction!"},
    {'F', "Silica",
     "The arrows around anchors indicate which direction you'll orbit in."},
    {'G', "Silica",
     "Now, let's see if you can figure out a way to gain speed with limited space to "
     "fall. Keep in mind, you're affected by gravity only while not orbiting. While "
     "orbiting, your speed is conserved."},
    {'H', "Silica",
     "Okay! Here there's one enforcer, one of the basic goons with a laser. Let's have "
     "you practice just dodging them first. Remember, the thin red line they show is only "
     "a preview of where their damaging laser will be."},
    {'I', "Silica",
     "Certain barriers - like the blue ones throughout the station that block air to "
     "separate environments, but let bots through - will interfere with the tethrane and "
     "prevent you from orbiting things on the other side. If you can't orbit an anchor "
     "because there's a blocker inbetween, the highlight ring will be red."},
    {'J', "Silica",
     "The yellow barriers normalize your velocity when passing through them, setting you "
     "to a fixed speed and direction."},
    {'K', "Silica",
     "Press down arrow or S to get closer to your anchor, and up arrow or W to get "
     "farther."},
    {'L', "Zur",
     "Done! Supposedly I can press Q to store my velocity, and E to recall it."},
    {'M', "Titan",
     "I'm excited to watch! You can try as many times as you want, too. Just leave and "
     "re-enter the room to reset it."},
};

// One step of an expanded outline. The text is compared with what describe() returns, and the
// letter leads to the fixed wording where there is one.
struct ExpectedStep {
    std::string text;  // the step as the outline writes it
    char letter = 0;   // a fixed line's letter, or 0
};

// Strips plain spaces and nothing else, so a tab would stay in the step and make the comparison
// fail. Text made up of spaces gives an empty string.
std::string trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Returns at least one part: empty input gives one empty string, and a separator at the very end
// leaves an empty last part. A sequence must therefore not end in ';', or it would gain an empty
// step.
std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = s.find(separator);
        // When no separator is left, at is npos and substr takes the whole rest, so the last part
        // is stored before the return below.
        parts.push_back(trim(s.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        // Moves past the separator as well; otherwise the next search would find the same one
        // again and the loop would not end.
        s.remove_prefix(at + separator.size());
    }
}

// One outline speaker, such as "Silica x2", "Zur [C]" or
// "Speaker 2 (history: Speaker)", expanded into its line steps.
void expand_speaker(std::string speaker, std::vector<ExpectedStep>& out) {
    // The endings are cut off from the back: first the history note, then the letter, then the
    // count. An outline has to write them in the opposite order, with the history note last.
    std::string history;
    if (const std::size_t at = speaker.find(" (history: "); at != std::string::npos) {
        // The search text begins with a space, so at + 1 starts at the bracket and one space is
        // put back. "Speaker 2 (history: Speaker)" leaves "Speaker 2" as the speaker and "
        // (history: Speaker)" as the history.
        history = " " + speaker.substr(at + 1);
        speaker.resize(at);
    }
    char letter = 0;
    // A mark is four characters, a space and the bracketed letter. In "Zur [C]", of size 7, index
    // 3 is the space and index 5 the letter. The size test comes first, so that the subtraction
    // cannot wrap around on a short name.
    if (speaker.size() > 4 && speaker.back() == ']' && speaker[speaker.size() - 4] == ' ') {
        letter = speaker[speaker.size() - 2];
        speaker.resize(speaker.size() - 4);
    }
    int count = 1;
    const std::size_t times = speaker.rfind(" x");
    // The " x" counts as a repeat only if digits alone follow it up to the end, and at least one
    // of them. This keeps a name with " x" inside it whole and gives stoi something it can read.
    if (times != std::string::npos && times + 2 < speaker.size() &&
        speaker.find_first_not_of("0123456789", times + 2) == std::string::npos) {
        // "Silica x2" has " x" at 6, so the digits start at 8 and the name is cut to six
        // characters. "Speaker 2" has no " x" and stays a single line by that name.
        count = std::stoi(speaker.substr(times + 2));
        speaker.resize(times);
    }
    // The same wording that describe() gives a line step. A letter on a repeated speaker would be
    // carried by each of the copies.
    for (int i = 0; i < count; ++i) out.push_back({"line " + speaker + history, letter});
}

// Turns an outline sequence into single steps in playing order. Items are split at ';' first, and
// only items that start with "line " or "lines " are split again at commas, so the names in a
// camera_show stay together as one step.
std::vector<ExpectedStep> expand(const char* sequence) {
    std::vector<ExpectedStep> out;
    for (std::string item : split(sequence, ";")) {
        std::string speakers;
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // space is part of the prefix, which keeps "line " from matching an item that begins with
        // "lines ".
        if (item.rfind("lines ", 0) == 0) {
            speakers = item.substr(6);
        } else if (item.rfind("line ", 0) == 0) {
            speakers = item.substr(5);
        } else {
            // Everything that is not a line is kept word for word, with the letter left at 0. Its
            // spacing and quotes must therefore match describe() exactly.
            out.push_back({item});
            continue;
        }
        for (const std::string& speaker : split(speakers, ",")) expand_speaker(speaker, out);
    }
    return out;
}

// %g drops trailing zeros and keeps six significant digits, so 1.0f becomes "1" and 0.1f becomes
// "0.1" although the float is not exactly a tenth. The outlines must write numbers in this form.
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Adds the quotes without escaping anything inside, which matches the plain names that the
// outlines use.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Puts an effect into the outline's wording. Payload that differs from the usual case is spelled
// out, so a table step with an unexpected value gives a different string and fails the comparison.
std::string describe_action(const Action& action) {
    switch (action.tag()) {
        case Action::Tag::set_save_flag: {
            const auto& a = std::get<SetSaveFlagAction>(action);
            const std::string flag(save_flag_name(a.name));
            // Setting a flag to true goes without saying in the outlines. Clearing one would read
            // "set_save_flag gen false", so the two cannot be mistaken for each other.
            return "set_save_flag " + flag + (a.value ? "" : " false");
        }
        case Action::Tag::camera_show: {
            const auto& a = std::get<CameraShowAction>(action);
            std::string s = "camera_show ";
            for (std::size_t i = 0; i < a.names.size(); ++i)
                s += (i ? ", " : "") + quoted(a.names[i]);
            // An instant camera move gets an extra word. None of the outlines has it, so a step
            // that turned instant would show as a difference.
            return s + (a.instant ? " instant" : "");
        }
        case Action::Tag::camera_zoom: {
            const auto& a = std::get<CameraZoomAction>(action);
            // An empty optional is written as null, which is different from a zoom of 0.
            return "camera_zoom " + (a.zoom ? number(*a.zoom) : "null");
        }
        case Action::Tag::land: {
            const auto& a = std::get<LandAction>(action);
            // Here too a missing value and zero are kept apart: "land 0" names a place and "land
            // null" names none.
            return "land " + (a.x ? number(*a.x) : "null");
        }
        case Action::Tag::set_spawn:
            return "set_spawn " + quoted(std::get<SetSpawnAction>(action).name);
        case Action::Tag::set_level: {
            const auto& a = std::get<SetLevelAction>(action);
            return "set_level " + quoted(a.level) + " " + quoted(a.spawn);
        }
        case Action::Tag::face_entity:
            return "face_entity " + quoted(std::get<FaceEntityAction>(action).name);
        case Action::Tag::remove_name:
            return "remove_name " + quoted(std::get<RemoveNameAction>(action).name);
        case Action::Tag::defeat: return "defeat";
        // An action without a case above is described by its tag name alone, without its payload.
        // As no outline item starts with "effect ", such a step fails the comparison until it is
        // given a case and an outline wording.
        default: return "effect " + std::string(Action::tag_names[action.index()]);
    }
}

// Puts a script step into the outline's wording. The visitor is compiled once for each step type,
// and if constexpr keeps just the branch for that type, so each branch may use members that the
// other types lack.
std::string describe(const ScriptStep& step) {
    namespace ss = script_step;
    return std::visit(
        [](const auto& s) -> std::string {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, ss::Effect>) return describe_action(s.action);
            if constexpr (std::is_same_v<T, ss::Line>) {
                const DialogueLine& l = s.line;
                // The spoken text is left out, so rewording an ordinary line does not break the
                // outline test. The speaker's name and the other name for the history are both
                // compared.
                return "line " + l.name + (l.alt_name ? " (history: " + *l.alt_name + ")" : "");
            }
            if constexpr (std::is_same_v<T, ss::FadeIn>) return "fade_in";
            if constexpr (std::is_same_v<T, ss::Wait>) return "wait " + number(s.seconds);
            if constexpr (std::is_same_v<T, ss::ChargeBattery>) return "charge_battery";
            if constexpr (std::is_same_v<T, ss::FadeOut>) return "fade_out";
            if constexpr (std::is_same_v<T, ss::IfCondition>) {
                // For a save-flag test both the flag and the wanted value are written, so "if gen
                // true" and "if gen false" differ.
                if (const auto* f = std::get_if<SaveFlagCondition>(&s.condition)) {
                    const std::string flag(save_flag_name(f->name));
                    return "if " + flag + (f->value ? " true" : " false");
                }
                // Another kind of condition gives its tag name without true or false, and so
                // cannot equal an outline item, which ends in one of the two.
                return "if " + std::string(Condition::tag_names[s.condition.index()]);
            }
            if constexpr (std::is_same_v<T, ss::EndIf>) return "end_if";
            if constexpr (std::is_same_v<T, ss::FreezePlayer>)
                return std::string("freeze_player ") + (s.value ? "true" : "false");
            if constexpr (std::is_same_v<T, ss::PauseWorld>)
                return std::string("pause_world ") + (s.value ? "true" : "false");
            if constexpr (std::is_same_v<T, ss::WaitPlayerLanded>) return "wait_player_landed";
            if constexpr (std::is_same_v<T, ss::WaitEntityLanded>)
                return "wait_entity_landed " + quoted(s.name);
            if constexpr (std::is_same_v<T, ss::AllowSkip>) return "allow_skip";
            if constexpr (std::is_same_v<T, ss::FinishGame>) return "finish_game";
        },
        step);
}

// Collects the lines of all scripts in script order. The pointers lead into the tables themselves,
// so they hold only as long as the tables stay where they are, which a test below checks in part.
// The cast needs the script values to run from 0 without gaps.
std::vector<const DialogueLine*> all_lines() {
    std::vector<const DialogueLine*> lines;
    for (std::size_t i = 0; i < dialogue_script_count; ++i)
        for (const ScriptStep& step : script_steps(static_cast<DialogueScript>(i)))
            if (const auto* line = std::get_if<script_step::Line>(&step))
                lines.push_back(&line->line);
    return lines;
}

TEST(ScriptTables, EveryScriptPlaysItsOutlineStepForStep) {
    // Has to stop the test on failure, because the loop uses the script count to index outlines.
    ASSERT_EQ(std::size(outlines), dialogue_script_count);
    std::map<char, const FixedLine*> fixed;
    for (const FixedLine& f : fixed_lines) fixed[f.letter] = &f;
    std::size_t fixed_seen = 0;

    for (std::size_t i = 0; i < dialogue_script_count; ++i) {
        const Outline& outline = outlines[i];
        // Catches an entry that was added or moved out of place before its steps are compared with
        // another script's table.
        ASSERT_EQ(static_cast<std::size_t>(outline.script), i) << "outlines out of order";
        SCOPED_TRACE(std::string(dialogue_script_name(outline.script)));

        const std::vector<ExpectedStep> expected = expand(outline.sequence);
        // Checks the outline against itself before it is used against the table, so that a typing
        // slip is reported as one and not as a wrong script.
        ASSERT_EQ(expected.size(), outline.steps) << "the outline's own count disagrees with it";

        const std::span<const ScriptStep> steps = script_steps(outline.script);
        std::vector<std::string> want, got;
        // Both sides are reduced to lists of strings, so a failure prints the two sequences in
        // full and the differing step can be read off.
        for (const ExpectedStep& e : expected) want.push_back(e.text);
        for (const ScriptStep& s : steps) got.push_back(describe(s));
        EXPECT_EQ(got, want);
        // EXPECT reports the difference and carries on, so the script is left here by hand. With
        // unequal lists, the index k might lie past the end of steps or meet a step that is not a
        // line, and std::get would throw.
        if (got != want) continue;

        for (std::size_t k = 0; k < expected.size(); ++k) {
            if (!expected[k].letter) continue;
            // at() throws for a letter that has no fixed line, where operator[] would quietly
            // insert a null pointer and the dereference would follow it.
            const FixedLine& f = *fixed.at(expected[k].letter);
            const DialogueLine& line = std::get<script_step::Line>(steps[k]).line;
            EXPECT_EQ(line.name, f.speaker) << "[" << f.letter << "]";
            EXPECT_EQ(line.text, f.text) << "[" << f.letter << "]";
            ++fixed_seen;
        }
    }
    // With 13 fixed lines, 13 marks must have been met. A letter dropped from an outline, or a
    // script skipped above because its steps differ, makes the number fall short.
    EXPECT_EQ(fixed_seen, std::size(fixed_lines));
}

// Holds the overall size of the tables. The 615 steps equal the sum of the counts in outlines, so
// adding or removing a step means changing this number along with that entry, and a line changes
// the second total too.
TEST(ScriptTables, HoldSixHundredFifteenStepsOfWhichThreeHundredSixtySixAreLines) {
    std::size_t steps = 0;
    for (std::size_t i = 0; i < dialogue_script_count; ++i)
        steps += script_steps(static_cast<DialogueScript>(i)).size();
    EXPECT_EQ(steps, 615u);
    EXPECT_EQ(all_lines().size(), 366u);
}

TEST(ScriptTables, AreBuiltOnceAndOutliveEveryCall) {
    // A running script keeps a view into its table across frames, level
    // changes and other scripts' lookups.
    const std::span<const ScriptStep> first = script_steps(S::beta_end);
    // Looks up all scripts, beta_end included, and drops the results. If a lookup rebuilt a table
    // or reused one shared buffer, the second view would be likely to differ from the first.
    for (std::size_t i = 0; i < dialogue_script_count; ++i)
        script_steps(static_cast<DialogueScript>(i));
    const std::span<const ScriptStep> again = script_steps(S::beta_end);
    // Equal addresses show that both views refer to the same storage; equal content alone would
    // also be true of a rebuilt table.
    EXPECT_EQ(first.data(), again.data());
    EXPECT_EQ(first.size(), again.size());
}

// The cast to unsigned char is needed because tolower has undefined behaviour for negative values
// other than EOF, and a plain char above 0x7f can be negative.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(ScriptTables, EverySimulationOpeningSaysWhatWinsIt) {
    // A player learns the goal from the opening or not at all: "victory!" is
    // the next thing that says it. The words follow each simulation's win
    // trigger in levels/tutorial (no coins left, no gates left, no enemies
    // left). Gen's two courses have no opening.
    struct Goal {
        DialogueScript opening;
        // Phrases that must all occur in the same line. They are written in lower case because the
        // lines are lowered before the search, and the list must not be empty, since the failure
        // message prints its first entry.
        std::vector<const char*> words;
    };
    const Goal goals[] = {
        {S::tutorial_1_start, {"collect every coin"}},
        {S::tutorial_2_start, {"every coin"}},
        {S::tutorial_3_start, {"every gate", "the way its arrow points"}},
        {S::tutorial_4_start, {"every coin"}},
        {S::tutorial_5_start, {"every coin"}},
        {S::tutorial_6_start, {"every coin"}},
        {S::tutorial_7_start, {"every coin"}},
        {S::tutorial_8_start, {"every enforcer", "red walls"}},
        {S::tutorial_9_start, {"every coin"}},
    };
    for (const Goal& goal : goals) {
        SCOPED_TRACE(std::string(dialogue_script_name(goal.opening)));
        std::vector<std::string> lines;
        for (const ScriptStep& step : script_steps(goal.opening))
            if (const auto* line = std::get_if<script_step::Line>(&step))
                lines.push_back(lower(line->line.text));

        // One line carries the whole goal, not words scattered over the scene.
        const auto one_line_says = [&](const std::vector<const char*>& words) {
            // True if at least one line contains all the given words. For tutorial_3_start, "every
            // gate" in one line and "the way its arrow points" in another would not do. A script
            // without lines gives false.
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& text) {
                return std::all_of(words.begin(), words.end(), [&](const char* w) {
                    return text.find(w) != std::string::npos;
                });
            });
        };
        EXPECT_TRUE(one_line_says(goal.words)) << "no line says: " << goal.words.front();
        // A won simulation ends by itself: no opening sends the player to the
        // Escape menu to end it.
        EXPECT_FALSE(one_line_says({"escape"}));
    }
}

TEST(ScriptTables, EveryLineFitsTheFontAndTheBubble) {
    // Used as a set of the fixed texts. A line is looked up by its words and not by its speaker.
    std::map<std::string, bool> fixed_texts;
    for (const FixedLine& f : fixed_lines) fixed_texts[f.text] = true;

    for (const DialogueLine* line : all_lines()) {
        SCOPED_TRACE(line->name + ": " + line->text);
        // An empty line ends the whole test here, while the checks that follow only report and go
        // on to the next line.
        ASSERT_FALSE(line->text.empty());
        // The bubble copies the text into a 1024-byte buffer with its terminator.
        EXPECT_LE(line->text.size(), 1023u);
        // The font holds the 95 printable ASCII characters and nothing else;
        // the bubble does its own line breaking.
        for (const char c : line->text) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << int(c);

        // A bubble wraps at 600 pixels at size 24, where a character takes
        // about 10 pixels plus 2 of spacing; at 12 a character this errs on
        // the long side. Our own lines stay within three bubble lines so the
        // speaker stays in view; the fixed lines are as long as they are.
        if (fixed_texts.count(line->text)) continue;
        // Wrapping works on a copy, because the table's line is const and wrap_text_by puts its
        // line breaks into the string it is given.
        std::string wrapped = line->text;
        // At 12 pixels a character, 600 pixels hold 50 characters, so three bubble lines leave
        // room for roughly 150, less what is lost where words break.
        wrap_text_by(wrapped, 600.0f,
                     [](std::string_view s) { return 12.0f * static_cast<float>(s.size()); });
        // A text with n breaks has n + 1 lines, hence the 1. A break already in the table would
        // count too, but the character check above reports it first.
        const auto bubble_lines = 1 + std::count(wrapped.begin(), wrapped.end(), '\n');
        EXPECT_LE(bubble_lines, 3);
    }
}

// Coins a level holds inside `area`, counting those its triggers spawn later
// (inside groups too), at the place they will stand.
int coins_in(const std::vector<Entity>& entities, Vector2 offset, const Rectangle& area) {
    // Goes through the list and calls itself for groups and spawned entities. The offset is the
    // sum of the positions of the groups passed on the way down, so a coin is tested at its place
    // in the level.
    int count = 0;
    for (const Entity& e : entities) {
        switch (e.kind.tag()) {
            case EntityKind::Tag::coin: {
                const Vector2 p = std::get<Coin>(e.kind).pos;
                const float x = p.x + offset.x, y = p.y + offset.y;
                // The comparison is added as 0 or 1. All four edges belong to the area, so two
                // areas that touch would both count a coin on their common edge.
                count += x >= area.x && x <= area.x + area.width && y >= area.y &&
                         y <= area.y + area.height;
                break;
            }
            case EntityKind::Tag::group: {
                const Group& g = std::get<Group>(e.kind);
                // With an offset of (0, 0), a group at (100, 0) holding a coin at (5, 0) has that
                // coin tested at (105, 0). A group inside that group adds its own position in the
                // same way.
                count += coins_in(g.contents, {offset.x + g.pos.x, offset.y + g.pos.y}, area);
                break;
            }
            // The trigger's own position is not added: what it spawns is counted at the spawned
            // entity's own coordinates. That entity is wrapped in a one-element list, so a spawned
            // group is searched like any other.
            case EntityKind::Tag::trigger:
                for (const Action& a : std::get<Trigger>(e.kind).effects)
                    if (const auto* spawn = std::get_if<SpawnAction>(&a))
                        count += coins_in({*spawn->entity}, offset, area);
                break;
            default: break;
        }
    }
    return count;
}

TEST(ScriptTables, TheCountsTheLinesGiveAreTheLevelsOwn) {
    // An errand's line says how many pieces it asks for; the levels are laid
    // out apart from the lines, so a piece added or taken away there must
    // show here.
    const char* source = std::getenv("TETHRANE_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TETHRANE_SOURCE_DIR is set by ctest";
    struct Errand {
        const char* level;
        // Picks out the pieces of one errand, as a level may hold other coins. The two areas in
        // beta.zon lie apart: one spans x from -1200 to 1800, the other from 3600 to 5400.
        Rectangle area;
        DialogueScript script;
        // The same number that the words spell out. The two are checked separately, one against
        // the level and one against the script, so a change to an errand has to be made in both
        // fields.
        int count;
        const char* words;
    };
    const Errand errands[] = {
        {"beta.zon", {-1200, -1500, 3000, 1500}, S::gen, 6, "six green pieces"},
        {"beta.zon", {3600, -3300, 1800, 1800}, S::neon, 5, "all five markers"},
        {"gamma.zon", {1000, -3500, 3000, 1500}, S::thori, 4, "four power links"},
    };
    for (const Errand& errand : errands) {
        SCOPED_TRACE(std::string(errand.level) + ": " + errand.words);
        // Binary mode hands the file's bytes to the level reader unchanged, with no translation of
        // line ends.
        std::ifstream in(std::filesystem::path(source) / "levels" / errand.level, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<Level> level = read_level_direct(text.str());
        // Must stop the test on failure, because the next check dereferences the optional.
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(coins_in(level->entities, {0, 0}, errand.area), errand.count);

        // One line of the script with the phrase is enough. The words are matched in lower case,
        // so a phrase at the start of a sentence is found too.
        bool said = false;
        for (const ScriptStep& step : script_steps(errand.script))
            if (const auto* line = std::get_if<script_step::Line>(&step))
                said = said || lower(line->line.text).find(errand.words) != std::string::npos;
        EXPECT_TRUE(said);
    }
}

}  // namespace
