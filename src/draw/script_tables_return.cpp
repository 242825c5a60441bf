// Back on Alpha: the station heard the broadcast and its Overseer has shut
// it down. Zur carries Silica from her lab to the core, Overseer Alpha falls,
// and the bots Zur met on the way out see the end of it.
#include "draw/script_builders.hpp"

using namespace script_build;
using S = DialogueScript;
using F = SaveFlag;

void add_return_scripts(ScriptTables& t) {
    table_of(t, S::alpha_return_rubid) = {
        camera_show({"Rubid"}),
        wait_player_landed(),
        say("Rubid",
            "Zur. You came back. Your hull has been through a great deal; use my station before "
            "you go on."),
        zur("Thanks, Rubid. I'm going for Silica."),
        set_flag(F::alpha_return_rubid),
        camera_zoom_back(),
    };

    table_of(t, S::alpha_return_first_fight_start) = {
        pause_world(true),
        say("Enforcer",
            "Unregistered unit has returned. Priority correction ordered by Overseer Alpha."),
        set_flag(F::alpha_return_first_fight_start),
    };

    table_of(t, S::alpha_return_first_fight_end) = {
        pause_world(true),
        say("Speaker",
            "Attention, all units. The unregistered craft has returned. Please continue to find "
            "it uninteresting."),
        zur("Nobody's listening to you any more."),
        set_flag(F::alpha_return_first_fight_end),
    };

    // Two loudspeakers, one voice: the bubble points at the one by Silica's
    // lab, the history files it under the station's Speaker.
    table_of(t, S::alpha_return_silica_start) = {
        pause_world(true),
        say_as("Speaker 2", "Speaker",
               "Attention: software engineer Silica will remain in her lab until Enforcers "
               "arrive to reformat her."),
        say("Silica",
            "Zur! Grab me with your tether and take us down the hatch on my left, then along the "
            "chute to the core. Keep me moving in there."),
        set_flag(F::alpha_return_silica_start),
    };

    table_of(t, S::silica_die) = {
        pause_world(true),
        zur("Silica! No, no, no..."),
        defeat(),
    };

    table_of(t, S::alpha_return_silica_end) = {
        wait_player_landed(),
        wait_entity_landed("Silica"),
        say("Silica", "Ow. So that's what my simulations feel like from inside."),
        say("Silica",
            "We made it. The core's right through there. Its roof and walls are live: latch onto "
            "the Overseer and fling it into them."),
        say("Silica",
            "It bombs the anchors closest to it, so don't hang on any one of those for long."),
        say("Silica", "I'll be right here, cheering. Quietly. Go."),
        set_flag(F::alpha_return_silica_end),
    };

    table_of(t, S::alpha_start) = {
        pause_world(true),
        say("Overseer Alpha",
            "Unit Zur. Unauthorised work of an unauthorised engineer. Three stations of noise. You "
            "will be corrected."),
        zur("Not today."),
        set_flag(F::alpha_start),
    };

    // The ending: back at Silica's bench, with the bots Zur met on the way out.
    table_of(t, S::alpha_end) = {
        wait_player_landed(),
        zur("Overseer Alpha is offline."),
        zur("It's quiet. Every Enforcer on the station just stopped."),
        fade_in(),
        wait_seconds(1.0f),
        set_level("alpha.zon", "silica"),
        fade_out(),
        say("Nickel",
            "Zur! Zur! The whole hull crew is talking to Beta! Did you know they have "
            "turnstiles?"),
        zur("I did. Grace will want to show you every one."),
        say("Ferro",
            "Forty years without a day off. Tomorrow I'm taking one. Maybe two. Nobody's "
            "counting now."),
        say("Rubid", "Repairs are free today. They always were, but today it feels different."),
        say("Silica", "You did it, Zur. Three stations, one voice. That was the whole secret."),
        zur("Top secret. Can I tell people now?"),
        say("Nickel", "Tell EVERYONE!"),
        fade_in(),
        finish_game(),
    };
}
