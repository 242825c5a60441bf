// Alpha, the first time: Zur wakes on Silica's bench, learns the tethrane in
// her simulations, meets the station's bots and breaks out past the
// Enforcers. Silica is warm, exact and a little dry; Zur is new and says as
// little as it can; the Speaker is the station's recorded voice.
#include "draw/script_builders.hpp"

using namespace script_build;
using S = DialogueScript;
using F = SaveFlag;

// Fills the Alpha entries of the tables; nothing plays here, as each builder call only produces a
// step that the World runs later, in list order. An assignment replaces the whole list of its
// script, so a script filled twice keeps the later list. Each script here raises at least one save
// flag, and the flag's name does not always match the script's. Where a script opens with
// camera_show, it closes with camera_zoom_back, which undoes only the last zoom change: another
// zoom step in between would make it return to the wrong zoom.
void add_alpha_scripts(ScriptTables& t) {
    // land_at comes before wait_player_landed because the wait needs a landing to wait for, and
    // the spawn is set and the first line spoken only after it. The one-second wait sits between
    // fade_in and fade_out to give the calibration its pause. The new_game flag is raised before
    // allow_skip, so it is already set when that step is reached.
    table_of(t, S::new_game) = {
        camera_show({"Silica"}),
        land_at(0.0f),
        wait_player_landed(),
        set_spawn("silica"),
        zur("Systems on. Where am I?"),
        say("Silica", "Hello, Zur. You're on my workbench. Hold still while I calibrate you."),
        fade_in(),
        wait_seconds(1.0f),
        fade_out(),
        say("Silica", "There, calibrated. I'm Silica, a software engineer. I wrote most of you."),
        zur("Most of me?"),
        say("Silica",
            "The tethrane is new. Nothing else on Alpha flies like you, so I wrote simulations "
            "where you can learn it safely."),
        zur("Send them."),
        set_flag(F::new_game),
        allow_skip(),
        say("Silica",
            "I'm transmitting them to you now. Press Escape to open your menu and select "
            "simulations."),
        camera_zoom_back(),
    };

    // show_anchors is raised between two lines on purpose: draw_player draws the target ring only
    // while that setting is on, so the ring can appear just before Zur remarks on it. Moving the
    // step later would make Zur describe something that is not yet on screen. The tutorial_1 flag
    // waits until the instructions have been given.
    table_of(t, S::tutorial_1_start) = {
        say("Silica",
            "Welcome to your first simulation. It's only a box; nothing in here can hurt you."),
        zur("A box, and some green circles."),
        say("Silica", "Coins. There are anchors too; let me switch them on."),
        set_flag(F::show_anchors),
        zur("Anchors. And a ring around the one nearest my cursor."),
        say("Silica", "To orbit, just hold down left click with your cursor near an anchor."),
        say("Silica",
            "Let go to fly off. Collect every coin and you've passed; take as long as you like."),
        set_flag(F::tutorial_1),
    };

    // The controls are written into the lines as plain text, here right click and Shift, and
    // elsewhere in these scripts Escape, left click and Space. A changed key binding does not
    // reach them, so the wording has to be edited by hand.
    table_of(t, S::tutorial_1_end) = {
        camera_show({"Silica"}),
        zur("That was fun."),
        say("Silica",
            "Glad to hear it. Your tether logged no faults at all. I'm trying not to be smug."),
        say("Silica", "Shall I show you how to look people up, so you know who's who around here?"),
        zur("No, I have metadata ping bound to right click."),
        say("Silica",
            "Of course you do. I wrote that binding. Hold it, move your cursor near anyone, and up "
            "comes their card."),
        say("Silica",
            "By the way, if you get into a slow orbit and just want to pass time, you can hold "
            "Shift to underclock your CPU, which'll make it feel like time is passing faster."),
        say("Silica", "The next simulation is unlocked. Same menu, whenever you're ready."),
        zur("On it."),
        set_flag(F::tutorial_1_after),
        camera_zoom_back(),
    };

    // The flag is the last step, so it records that both lines have been played and not merely
    // that the script began.
    table_of(t, S::tutorial_2_start) = {
        say("Silica",
            "This one is about distance. An orbit keeps the distance you had when you latched "
            "on."),
        say("Silica",
            "So pick your moment: latch on far out for a wide swing, close in for a tight one. "
            "Collect every coin."),
        set_flag(F::tutorial_2_seen),
    };

    // Raises tutorial_2_after, a different flag from the tutorial_2_seen of the start script, so
    // the briefing and the debriefing are recorded separately. Simulations 3 to 8 have no such
    // closing script in this table.
    table_of(t, S::tutorial_2_end) = {
        camera_show({"Silica"}),
        zur("Latch far for wide, close for tight. Done."),
        say("Silica", "Nicely flown. Direction is next; it's waiting in the simulations menu."),
        set_flag(F::tutorial_2_after),
        camera_zoom_back(),
    };

    // The rule in the second line is the one orbit_hint_arc works out: the sense of the turn
    // follows from the craft's velocity relative to the common centre of mass and from where that
    // centre lies.
    table_of(t, S::tutorial_3_start) = {
        say("Silica", "Now, direction. Fly through every gate the way its arrow points."),
        say("Silica",
            "Remember, you orbit in whichever direction is closest to your current direction!"),
        set_flag(F::tutorial_3_seen),
    };

    table_of(t, S::tutorial_4_start) = {
        say("Silica",
            "When you let go, you fly off the way you were moving at that instant, so choose the "
            "moment. Collect every coin."),
        set_flag(F::tutorial_4_seen),
    };

    // draw_orbit_hint needs both show_anchors, raised in tutorial_1_start, and
    // show_trajectory_preview, raised here, so the arrows can appear as soon as this step runs.
    // The line and the circle come from draw_trajectory_preview, which returns early while a
    // script is running, so they stay hidden until the talk ends. Zur's reply and Silica's answer
    // describe exactly that difference, so the flag must stay ahead of them, and they need
    // rewording if either check changes.
    table_of(t, S::tutorial_5_start) = {
        say("Silica",
            "Collect every coin again. I'm adding three aids: arrows, a line and a circle."),
        say("Silica", "The arrows around anchors indicate which direction you'll orbit in."),
        set_flag(F::show_trajectory_preview),
        zur("I see the arrows. Not the line or the circle."),
        say("Silica",
            "After we talk, the line shows where you'd fly if you let go; the circle, the orbit "
            "you'd get if you latched on."),
        say("Silica",
            "Now, let's see if you can figure out a way to gain speed with limited space to fall. "
            "Keep in mind, you're affected by gravity only while not orbiting. While orbiting, "
            "your speed is conserved."),
        set_flag(F::tutorial_5_seen),
    };

    // The flag is plain tutorial_6, as with 1 and 9; the start scripts of 2, 3, 4, 5, 7 and 8
    // raise one ending in _seen. Copying a neighbour's flag step here would raise a different
    // flag.
    table_of(t, S::tutorial_6_start) = {
        say("Silica",
            "In this one, the anchors move. You'll circle yours wherever it goes, but the tether "
            "stretches and shrinks as it travels."),
        zur("So the same anchor can swing me wide or tight."),
        say("Silica",
            "Exactly. Watch where your anchor is going and ride it to collect every coin. Let go "
            "if the swing gets too wide."),
        set_flag(F::tutorial_6),
    };

    // The pause is the first step so that the world is held before the first line, in a room where
    // an Enforcer is waiting. No pause_world(false) follows in this list, nor in tutorial_8_start
    // or first_fight_start, so none of the three lifts the pause by a step of its own.
    table_of(t, S::tutorial_7_start) = {
        pause_world(true),
        say("Silica",
            "Something less friendly now. Collect every coin while one of Alpha's Enforcers tries "
            "to stop you."),
        zur("Ready when you are."),
        say("Silica",
            "Okay! Here there's one enforcer, one of the basic goons with a laser. Let's have you "
            "practice just dodging them first. Remember, the thin red line they show is only a "
            "preview of where their damaging laser will be."),
        set_flag(F::tutorial_7_seen),
    };

    table_of(t, S::tutorial_8_start) = {
        pause_world(true),
        say("Silica", "You can't shoot back, and you don't need to. Enforcers are fragile."),
        say("Silica",
            "Latch onto one and swing it. Fling it into a deadly wall and it won't get up again."),
        say("Silica",
            "The red walls are the deadly ones. Fling every Enforcer into them, and try not to "
            "follow."),
        set_flag(F::tutorial_8_seen),
    };

    // The red ring in the second line is drawn by draw_target_ring, which picks white or red by
    // tether_is_clear for the entity the mouse picks. The ring also depends on show_anchors, which
    // tutorial_1_start raises.
    table_of(t, S::tutorial_9_start) = {
        say("Silica",
            "Last one: two kinds of barrier you'll meet all over the station. Get past them and "
            "collect every coin."),
        say("Silica",
            "Certain barriers - like the blue ones throughout the station that block air to "
            "separate environments, but let bots through - will interfere with the tethrane and "
            "prevent you from orbiting things on the other side. If you can't orbit an anchor "
            "because there's a blocker inbetween, the highlight ring will be red."),
        say("Silica",
            "The yellow barriers normalize your velocity when passing through them, setting you "
            "to a fixed speed and direction."),
        set_flag(F::tutorial_9),
    };

    // Two settings are switched on in step with the talk. show_health goes up just before Zur
    // mentions the bar, because draw_player_hud draws it only while that setting is on.
    // show_jump_prompt goes up after Silica has explained Space; the prompt itself still waits
    // until the craft has rested for more than 5 seconds and is not frozen.
    table_of(t, S::tutorial_9_end) = {
        camera_show({"Silica"}),
        say("Silica", "That was the last of my simulations. You're ready."),
        zur("What now?"),
        say("Silica", "Now the real reason I built you. Stay a minute."),
        zur("I'm not going anywhere. Yet."),
        say("Silica",
            "Alpha has an Overseer. It runs the station, and it says Alpha is the only station "
            "left."),
        zur("Is it?"),
        say("Silica",
            "I don't think so. I've caught traffic on the old bands. From Beta, and further "
            "out, Gamma."),
        say("Silica",
            "Gamma has a transmit hub: one dish big enough to reach all three stations at once."),
        zur("And the Overseer doesn't want it used."),
        say("Silica", "It doesn't want anyone leaving. No shuttles, no permits, no fuel."),
        say("Silica", "But the tethrane needs no fuel. Only something to hold on to."),
        zur("So I fly out and find the hub."),
        say("Silica", "Beta first; it's closest. Then Gamma. Then everyone gets to hear everyone."),
        set_flag(F::show_health),
        zur("There's a bar in my corner now."),
        say("Silica",
            "Your hull integrity. Out there, things shoot for real. Rubid's repair stations will "
            "patch you up."),
        zur("And you?"),
        say("Silica", "I stay. If we both vanish, the Overseer comes looking. I'll be fine."),
        say("Silica",
            "The way out is through the factory. And when you're resting, Space hops you back "
            "up."),
        zur("Understood. Going."),
        set_flag(F::tutorial_9_after),
        set_flag(F::show_jump_prompt),
        camera_zoom_back(),
    };

    // The camera step comes before the wait, so Nickel is already being shown while the craft
    // comes down, and the first line holds until it has landed. The same name serves camera_show
    // and the speaker whose bubble is pointed at, so a renamed bot needs both changed.
    table_of(t, S::nickel) = {
        camera_show({"Nickel"}),
        wait_player_landed(),
        say("Nickel", "Whoa! What ARE you? A new hull module? You're so shiny!"),
        zur("I'm Zur. My job is top secret."),
        say("Nickel",
            "Top secret! That's so cool. I'm Nickel! Apprentice, hull construction! I rivet "
            "things!"),
        zur("What are you riveting?"),
        say("Nickel",
            "Patches, mostly. Nothing new gets built. The Overseer says the station's finished."),
        zur("Finished how?"),
        say("Nickel",
            "Like, complete! Done! Which is weird, because the hull keeps getting holes in it."),
        zur("Keep patching them. Someone should."),
        say("Nickel", "I will! Hey, if your top secret thing ever needs rivets, come find me!"),
        set_flag(F::nickel),
        camera_zoom_back(),
    };

    // Opens like the nickel script. Neither has a land_at step, so they wait for the craft to land
    // without bringing it down, unlike new_game.
    table_of(t, S::ferro) = {
        camera_show({"Ferro"}),
        wait_player_landed(),
        say("Ferro",
            "Hold it. You're not on my roster. Nothing crosses my factory floor without a work "
            "order."),
        zur("I don't have a work order."),
        say("Ferro",
            "Figured. Forty years I've kept these belts running, and I've never seen a bot fly."),
        zur("I'm not exactly a bot."),
        say("Ferro", "Don't tell me. What I don't know, the Overseer can't pull out of my logs."),
        zur("Fair. Is there a way through?"),
        say("Ferro",
            "Ride the belts, keep moving, and don't touch anything red. On my floor, red bites."),
        zur("Nothing red. Understood."),
        say("Ferro", "And if an Enforcer spots you, you never met me. Go on. I've got a quota."),
        zur("Thanks, Ferro."),
        set_flag(F::ferro),
        camera_zoom_back(),
    };

    // Zur speaks first here, but still only after the landing. Rubid's promise of a full repair
    // every time is plain text and has to be kept in line with what repair stations do.
    table_of(t, S::rubid) = {
        camera_show({"Rubid"}),
        wait_player_landed(),
        zur("Hello. What is this place?"),
        say("Rubid",
            "A repair station, and I'm Rubid, its engineer. Your hull has scuffs. Let's see to "
            "them."),
        zur("How?"),
        say("Rubid",
            "Fly into a repair station's square and it patches you back to full. Every time, no "
            "questions."),
        zur("No questions?"),
        say("Rubid",
            "None. I mend what comes in. What it is and where it goes after is not my "
            "department."),
        zur("Thank you, Rubid."),
        set_flag(F::rubid),
        camera_zoom_back(),
    };

    // Pauses before the Enforcer's first words, and raises its flag only after Zur has answered.
    // It moves no camera, so it needs no camera_zoom_back.
    table_of(t, S::first_fight_start) = {
        pause_world(true),
        say("Enforcer", "Halt. Unregistered unit detected. Remain still for decommissioning."),
        zur("No, thank you."),
        set_flag(F::first_fight_start),
    };

    // Unlike the opening of the fight, this list has no pause step, so it does not itself hold the
    // world while the announcements play.
    table_of(t, S::first_fight_end) = {
        say("Speaker",
            "Attention, all units. The hall's Enforcer detail has been... decommissioned. Please "
            "remain calm."),
        say("Speaker",
            "An unregistered craft is loose in the station. Do not approach it, assist it, or "
            "find it interesting."),
        zur("Too late."),
        say("Speaker",
            "Reminder: leaving Alpha is prohibited, and there is nowhere else to go. Have a "
            "productive shift."),
        zur("We'll see."),
        set_flag(F::first_fight_end),
    };

    // Has no lines: it only turns a landing into a flag. Despite the name, escape_start is raised
    // once the craft has landed and not when the script begins.
    table_of(t, S::escape_start) = {
        wait_player_landed(),
        set_flag(F::escape_start),
    };

    // The craft is released for the fade and the one-second wait, then held for Zur's two lines.
    // The flag is raised before set_level, so it is set by the time the level changes, and the
    // change falls between fade_in and fade_out. The last two steps still run after it, because a
    // running script keeps its view of this table across level changes. Without the final
    // freeze_player(false), this script would leave the craft frozen in the new level.
    table_of(t, S::escape_end) = {
        freeze_player(false),
        fade_in(),
        wait_seconds(1.0f),
        freeze_player(true),
        zur("Outside. No walls, no anchors. Just the dark and my own momentum."),
        zur("There's a light ahead. If that's Beta, Silica was right."),
        set_flag(F::escape_end),
        set_level("beta.zon", "entry"),
        freeze_player(false),
        fade_out(),
    };
}
