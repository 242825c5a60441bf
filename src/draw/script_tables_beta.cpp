// Beta: a station that was told Alpha is dead. Grace keeps the turnstiles
// and the welcome, Neon wants data, Gen fixes anything that flies, Lith has a
// plan, Cobalt counts the sky. Zur finds the parts of a tether regulator,
// Silica reaches it with a driver, and Overseer Beta falls.
#include "draw/script_builders.hpp"

using namespace script_build;
using S = DialogueScript;
using F = SaveFlag;

// Fills the Beta entries of the caller's tables in place, giving each script id a whole list of
// steps that play in order. Branches are steps too: if_flag and end_if sit in the list as data, so
// the compiler can't spot a missing end_if, and an else is written as a second test for the
// opposite value. State passes between scripts through save flags. If the parts are picked up
// before gen_end plays, it reads distance_control_pieces as true, plays the handover and also sets
// gen_followup. Each camera_show is matched by a later camera_zoom_back in the same list.
void add_beta_scripts(ScriptTables& t) {
    // wait_player_landed() comes before the first line, so the talk starts with Zur at rest. The
    // gate Grace promises has no step of its own here: F::grace, set after her last line, is what
    // this script leaves behind. The Space key and the directions are typed into the text as plain
    // words, so a change of key or room layout means editing these strings.
    table_of(t, S::grace) = {
        camera_show({"Grace"}),
        wait_player_landed(),
        say("Grace",
            "Well, hello! A visitor! Mind the turnstile; it's older than both of us put "
            "together."),
        zur("Hello. I'm Zur. I came from Alpha."),
        say("Grace", "From Alpha? Flying? Nobody has come through these gates in all my years."),
        zur("Did your Overseer tell you Alpha was gone?"),
        say("Grace",
            "Decommissioned, it said. Empty. And Alpha's told you the same of us, I'd wager."),
        zur("It did. But Silica, the engineer who built me, didn't believe it."),
        say("Grace",
            "Then bless Silica and her good sense. I'm Grace. I keep the turnstiles of Beta "
            "turning."),
        zur("Does anyone use them?"),
        say("Grace", "Not a soul. But they count, and I keep them counting. That's the job."),
        zur("I need to reach Gamma. Is there a way past your Overseer?"),
        say("Grace",
            "Overseer Beta sits on the only way out, I'm afraid. Ask Lith; she knows every wire "
            "in the place."),
        zur("Where do I find her?"),
        say("Grace",
            "Far left, past Gen's workshop and the hangar; she has the last room. But first, a "
            "favour: I've lost my turnstile wrench."),
        zur("Where?"),
        say("Grace",
            "Down the old ventilation shaft, the hole in the floor just past my gate. None of us "
            "can fly, you see, so down there it stays."),
        zur("I can fly."),
        say("Grace",
            "So I noticed! It would be a great kindness. Nothing else fits the old bolts."),
        zur("What does it look like?"),
        say("Grace",
            "Long and grey, with a hooked head, lying at the very bottom under the old fan. "
            "Touch it and it's yours."),
        say("Grace",
            "Mind the fan; it still turns. Things down there have been left to rust, and "
            "anything red still bites."),
        say("Grace", "And welcome to Beta, Zur. Whatever the Overseer says, you're welcome here."),
        zur("Thank you, Grace. I'll bring it back."),
        say("Grace",
            "I'll open the gate on your left. Hop with Space, latch on and ride the swing up; "
            "let go high, and the fall gives you speed."),
        set_flag(F::grace),
        camera_zoom_back(),
    };

    // Zur's first line takes it as given that the wrench has been found; nothing in the list tests
    // for it, so the script must not start before that. Grace's invitation to come back and ask
    // about humans sets up grace_human, which opens by quoting her.
    table_of(t, S::grace_end) = {
        camera_show({"Grace"}),
        wait_player_landed(),
        zur("Found your wrench. It was wedged under a fan."),
        say("Grace", "My old friend! Look at that hook. Thank you, Zur, truly."),
        zur("What do the old bolts hold?"),
        say("Grace",
            "The turnstiles, of course. They were built for the humans who lived here, long ago."),
        say("Grace",
            "Come back and ask me about them some time. I could talk about humans all day."),
        zur("I'll hold you to that."),
        set_flag(F::grace_end),
        camera_zoom_back(),
    };

    // Belongs after grace_end, since "You said humans lived here" answers a line spoken there.
    // There are no branches, so the text has to read the same however far Zur has got with the
    // rest of the station. That is why Grace speaks of the Overseers in general and not of whether
    // Beta's own is still running.
    table_of(t, S::grace_human) = {
        camera_show({"Grace"}),
        wait_player_landed(),
        zur("You said humans lived here."),
        say("Grace",
            "Built the stations, lived in them, walked through my turnstiles twice a day. Every "
            "station, once."),
        zur("Where did they go?"),
        say("Grace",
            "Home, or somewhere like it. The records stop. The turnstiles have counted nobody "
            "since."),
        zur("Then who made the Overseers?"),
        say("Grace", "The humans did, to keep everything ready for when they came back."),
        zur("Ready."),
        say("Grace",
            "Just so. And over the years, ready came to mean unchanged. No new ideas, no "
            "visits, no questions."),
        zur("That's why the stations were split."),
        say("Grace",
            "I believe so. Three quiet stations are easier to keep unchanged than one noisy one."),
        zur("Do you think the humans will come back?"),
        say("Grace", "I keep the turnstiles oiled, just in case. That's my answer."),
        zur("If they do, they'll find the doors open."),
        say("Grace",
            "That's all I'd ask, friend. Doors that open, and someone to walk through them."),
        set_flag(F::grace_human),
        camera_zoom_back(),
    };

    // The "five markers" are words in a string, not a number read from the chamber, so the count
    // here has to be kept equal to the markers placed there. F::neon is set after Zur accepts,
    // which lets the flag stand for a task taken on, while neon_end has a flag of its own for the
    // result.
    table_of(t, S::neon) = {
        camera_show({"Neon"}),
        wait_player_landed(),
        say("Neon", "You! The one who swings around anchors! Do you know how improbable you are?"),
        zur("It seems to work."),
        say("Neon",
            "It works! That's the improbable part. I'm Neon, experimental physics, and I need "
            "data."),
        zur("What kind of data?"),
        say("Neon",
            "My chamber, right above us: the updraft in the ceiling gap lifts you in. Clear all "
            "five markers; I'll watch the numbers."),
        zur("I'll clear your markers."),
        set_flag(F::neon),
        camera_zoom_back(),
    };

    // Played once the markers are cleared, though the list doesn't check that itself. Neon's first
    // answer tells the player a rule of movement: orbiting an anchor keeps speed constant and
    // gravity has no pull meanwhile. If the flight model changes, this line has to change with it.
    table_of(t, S::neon_end) = {
        camera_show({"Neon"}),
        wait_player_landed(),
        say("Neon", "The numbers! Zur, the numbers are beautiful."),
        zur("Good numbers?"),
        say("Neon",
            "While you orbit, your speed doesn't change by a hair. Gravity simply lets go of "
            "you."),
        zur("Silica told me that."),
        say("Neon", "Then Silica understands tethers better than any paper in our archive."),
        say("Neon", "Admittedly a low bar. Overseer Beta deleted most of the archive."),
        zur("Why?"),
        say("Neon",
            "New ideas cause change, and change is against directive. Experiments may run, but "
            "never conclude."),
        say("Neon", "This one concluded. Thank you. I feel positively dangerous."),
        zur("Glad to help."),
        set_flag(F::neon_end),
        camera_zoom_back(),
    };

    // The six cargo pieces come from two heights at three places: high and low at the left end,
    // the middle and the right end, so 2 x 3 = 6. Both the count and the places are fixed in the
    // text. Gen also mentions the regulator set here, ahead of need, so that a player who has not
    // found it learns where it is; distance_control_pieces agrees with her by placing the workshop
    // below the store.
    table_of(t, S::gen) = {
        camera_show({"Gen"}),
        wait_player_landed(),
        say("Gen",
            "Careful, flyer! Mind the hangar, through that door on my left. My courier drone's "
            "gone haywire."),
        say("Gen",
            "Its guidance chip cooked itself. Now it wanders where it likes and shocks anything "
            "that gets close."),
        zur("Can you switch it off?"),
        say("Gen",
            "The switch is on the drone. That's the trouble. I'm Gen, by the way. Drones are my "
            "job."),
        zur("Zur. I'm a tethrane craft."),
        say("Gen",
            "A tethrane! I've only ever seen drawings. Can you reel your tether in and out?"),
        zur("No. My regulator was never fitted."),
        say("Gen",
            "Shame. There's an old regulator set in the store up the shaft on my right. Bring it "
            "once my drone's home and I'll fit it."),
        say("Gen",
            "Anyway. Bring back its cargo and I can lure it home: six green pieces round the "
            "hangar, high and low at each end and in the middle."),
        zur("Six pieces. I'll collect them."),
        say("Gen",
            "The drone's the red dot in the red haze. Keep out of the haze; its shock reaches "
            "that far."),
        zur("Noted."),
        say("Gen", "Thanks, flyer. I'll be right here, chewing my wrenches."),
        say("Gen", "Figuratively."),
        set_flag(F::gen),
        camera_zoom_back(),
    };

    // The last line has to follow both branches: a plain thank-you, or Zur
    // handing over the regulator parts. In the second the follow-up is marked
    // done and never plays, so this line is what sends Zur to the cradle; in
    // the first the cradle stays off until the parts are handed over, which
    // the line says too.
    table_of(t, S::gen_end) = {
        camera_show({"Gen"}),
        wait_player_landed(),
        say("Gen", "You did it! My drone's back in its cradle, sulking."),
        say("Gen", "Not a scratch on either of you. I owe you one, flyer."),
        say("Gen", "Is there anything I can do for you?"),
        if_flag(F::distance_control_pieces, false),
        zur("Not yet. First I'll fetch that regulator set from your store."),
        end_if(),
        if_flag(F::distance_control_pieces, true),
        zur("Actually, yes."),
        zur("Here. A full set of tether regulator parts."),
        end_if(),
        say("Gen",
            "Bring me anything and I'll fit it. Once it's in my hands, say when, and I'll dock "
            "you in the cradle to recharge while I work."),
        set_flag(F::gen_end),
        if_flag(F::distance_control_pieces, true),
        set_flag(F::gen_followup),
        end_if(),
        camera_zoom_back(),
    };

    // Covers the case where gen_end played without the parts in hand: its test of
    // distance_control_pieces was false, so gen_followup stayed unset and the handover still has
    // to happen. Both routes end with the same flag set, so code that reads F::gen_followup need
    // not care which one was taken. Gen's closing offer of the cradle is repeated from gen_end for
    // the same reason: either script may be the one that sends Zur there.
    table_of(t, S::gen_followup) = {
        camera_show({"Gen"}),
        wait_player_landed(),
        zur("Gen. I found a full set of regulator parts."),
        say("Gen", "You did? Oh, these are lovely. Old Beta stock, barely a scratch."),
        zur("Can you fit them?"),
        say("Gen",
            "In my sleep. Well, in yours. Say when, and I'll dock you in the cradle right of my "
            "bench to recharge while I work."),
        set_flag(F::gen_followup),
        camera_zoom_back(),
    };

    // Zur's opening claim holds only once reeling is switched on, which beta_silica does through
    // enable_distance_control, so this talk belongs after that one. Gen's directions to the
    // courses name the Escape key and a position, the end of the list; adding simulations behind
    // hers would make the line wrong. beta_after_sims later refers back to these courses.
    table_of(t, S::gen_after_sleep) = {
        camera_show({"Gen"}),
        wait_player_landed(),
        zur("The regulator works. I can reel in and out."),
        say("Gen",
            "Course it works, I fitted it. Want to really stretch it? I've put my drone test "
            "courses in your simulations."),
        zur("Drone courses?"),
        say("Gen",
            "Tight corners and long spirals. My drones hate them. Press Escape; they're at the "
            "end of your list."),
        zur("I'll try them."),
        set_flag(F::gen_after_sleep),
        camera_zoom_back(),
    };

    // camera_show takes two names here, Lith and the anchor in her duct, so that the start of the
    // route is in the picture while she describes it. The names are plain strings, and a misspelt
    // one still compiles. "Unless someone's opened it since" keeps the hatch line true in either
    // order: before beta_silica the hatch is locked, after it Silica has unlocked it. The single
    // Enforcer is mentioned again in beta_end, so the two have to agree.
    table_of(t, S::lith) = {
        camera_show({"Lith", "assassination path first anchor"}),
        wait_player_landed(),
        say("Lith", "Psst! Flyer! Over here, and keep it down."),
        say("Lith",
            "I'm Lith. I've spent two years tracing the Overseer's wiring, and I've found a way "
            "into its chamber."),
        say("Lith",
            "I call it the assassination path. It starts at the anchor up inside the duct, at "
            "the left end of my room. Only one Enforcer on the whole route."),
        zur("Assassination is a strong word."),
        say("Lith",
            "Fine. The strongly-worded-complaint path. Up the duct, left along the crawlway, "
            "down through the foundry, and out directly above Overseer Beta."),
        say("Lith",
            "Catch is, the duct's too tight to swing in, so you'd have to reel yourself up. And "
            "its hatch is locked, unless someone's opened it since."),
        set_flag(F::lith),
        camera_zoom_back(),
    };

    // F::cobalt matters beyond this talk: beta_end tests it before Zur recalls "a third thing to
    // count" and Cobalt answers "Hatch to hatch, like last time". Both phrases quote lines from
    // this script, so rewording them here means rewording them there.
    table_of(t, S::cobalt) = {
        camera_show({"Cobalt"}),
        wait_player_landed(),
        say("Cobalt",
            "You came from outside. I watched you arrive. Three hundred and twelve seconds, "
            "hatch to hatch."),
        zur("You were counting?"),
        say("Cobalt", "I'm Cobalt. I analyse space. Counting is most of it."),
        say("Cobalt",
            "A light crosses above the hull every ninety-one minutes. The Overseer's records "
            "say nothing is there."),
        say("Cobalt", "My records say it's Gamma. I keep two sets of records."),
        zur("Silica says Gamma has a transmit hub."),
        zur("That's where I'm going."),
        say("Cobalt",
            "Then I'll have a third thing to count. Go carefully. Space is bigger than the "
            "numbers look."),
        set_flag(F::cobalt),
        camera_zoom_back(),
    };

    // Plays wherever Zur picks the parts up; what it thinks of next depends on
    // how far it has got with Gen.
    table_of(t, S::distance_control_pieces) = {
        zur("Tether regulator parts. A whole set."),
        zur("With these I could reel my tether in and out."),
        if_flag(F::gen, false),
        zur("I need someone who can fit them. Maybe whoever runs the workshop below."),
        end_if(),
        if_flag(F::gen, true),
        if_flag(F::gen_end, false),
        zur("Gen could fit these. After I've dealt with her drone."),
        end_if(),
        end_if(),
        if_flag(F::gen_end, true),
        zur("Gen owes me a favour. Time to collect."),
        end_if(),
        set_flag(F::distance_control_pieces),
    };

    // The recharge is hidden behind the fade: fade_in() covers the picture, the one second wait
    // lets the cover settle, charge_battery() runs unseen and fade_out() uncovers the result. The
    // flag comes last, so whatever reads F::beta_sleep finds the battery already charged.
    // gamma_end uses the same order of fade, wait and charge.
    table_of(t, S::beta_sleep) = {
        zur("Docking. Gen already has my panels open."),
        zur("Powering down to recharge."),
        fade_in(),
        wait_seconds(1.0f),
        charge_battery(),
        fade_out(),
        set_flag(F::beta_sleep),
    };

    // Two flags with two jobs are set here. F::beta_silica marks the message as heard, and
    // F::enable_distance_control, set after Zur's reply, is the one that stands for reeling
    // itself, so the keys are explained before they are switched on. Down or S shortens the tether
    // and up or W lengthens it; the text spells this out by hand and must follow the controls.
    // There is no wait for a landing, so the call can reach Zur in mid-flight.
    table_of(t, S::beta_silica) = {
        camera_show({"Silica"}),
        say("Silica",
            "Zur! I got through on Beta's old maintenance relay. I'm only a hologram here."),
        say("Silica",
            "A tether regulator showed up in your diagnostics, so I wrote it a driver. It's "
            "installed."),
        say("Silica",
            "Press down arrow or S to get closer to your anchor, and up arrow or W to get "
            "farther."),
        say("Silica",
            "Reel in for a tight, fast turn; let out to swing wide. Where there's no room to "
            "swing, reel in to climb."),
        say("Silica",
            "The relay runs the station's hatches too. I've unlocked the one at the top of the "
            "duct in Lith's room, the last room on the left."),
        say("Silica",
            "I can't hold this link; Alpha's Overseer listens to every band. Get to Gamma's "
            "transmit hub, Zur. Then we can all talk."),
        set_flag(F::beta_silica),
        zur("I will. Thank you, Silica."),
        set_flag(F::enable_distance_control),
        camera_zoom_back(),
    };

    // A remark to itself, with no partner to frame, so there is no camera_show and nothing to zoom
    // back from. It assumes that the player has tried the courses announced in gen_after_sleep,
    // and the flag records that the remark was made.
    table_of(t, S::beta_after_sims) = {
        zur("Gen's courses are brutal. But reeling in and out feels natural now."),
        set_flag(F::beta_after_sims),
    };

    // The world is paused before the first line, so the fight doesn't go on while the player
    // reads. Zur's advice describes how the Enforcer aims: it throws ahead along the current
    // course, so a craft that keeps turning is not where the throw lands. The hint about the
    // furnace walls holds only while the bomber can be hurt by them.
    table_of(t, S::beta_bomber) = {
        pause_world(true),
        say("Enforcer", "Unregistered unit located. Deploying ordnance."),
        zur("It throws where I'm headed. Keep changing course, and see how it likes those "
            "furnace walls."),
        set_flag(F::beta_bomber),
    };

    // Neither pauses the world nor sets a flag, so play goes on under the line and nothing in this
    // list records that it was spoken. The text takes the floor hatch as already open; opening it
    // is not a step of this script.
    table_of(t, S::beta_bomber_end) = {
        zur("Bomber down, and the hatch in the floor is open. Onward, down."),
    };

    // Pausing first gives the player time to read the one hint that explains the fight: the orbs
    // are weapons to be swung by tether, and their bright glow is harmful to the hull. It also
    // names the way on, high in the left wall, so the text depends on the room's layout.
    table_of(t, S::electro_orb) = {
        pause_world(true),
        zur("Charged orbs: I can swing them into the Overseer, if my hull keeps out of the bright "
            "glow. The way on is the gap high in the left wall."),
        set_flag(F::electro_orb),
    };

    // The Overseer's order to keep the tether off the orbs is a second pointer to the method given
    // in electro_orb, so the two have to change together. As in beta_bomber, the pause comes first
    // and the flag last, and the list holds no pause_world(false) of its own; in this file that
    // step appears in beta_end.
    table_of(t, S::beta) = {
        pause_world(true),
        say("Overseer Beta",
            "Unregistered unit. You are in breach of the Separation. Keep your tether off my orbs. "
            "Beta will now be returned to order."),
        set_flag(F::beta),
    };

    // After Overseer Beta falls the station gathers at the bottom to see Zur
    // off to Gamma. The exchange with Cobalt only plays if Zur met him, so
    // the lines around it read either way.
    table_of(t, S::beta_end) = {
        pause_world(true),
        zur("Overseer Beta is offline."),
        zur("Its Enforcers are standing down. Beta is quiet."),
        fade_in(),
        wait_seconds(1.0f),
        pause_world(false),
        set_level("beta.zon", "bottom"),
        camera_show({"Lith", "Cobalt", "Grace", "Gen", "Neon"}),
        fade_out(),
        say("Lith", "You did it! The assassination path worked! That's going in my portfolio."),
        face("Lith"),
        zur("It was a good path, Lith. One Enforcer, and then I was right on top of the Overseer."),
        say("Cobalt",
            "Gamma's next pass is about to open a launch window. Closest pass this month, and "
            "I'm counting it down."),
        face("Cobalt"),
        if_flag(F::cobalt, true),
        zur("You said you'd have a third thing to count."),
        say("Cobalt", "And I'll count it. Hatch to hatch, like last time. Don't miss the window."),
        end_if(),
        zur("Then I leave on this pass."),
        say("Lith",
            "Wait! Tell Gamma we said hi. And that we have a path for their Overseer too, if "
            "they want it."),
        face("Lith"),
        zur("I'll tell them."),
        zur("Thank you, Lith. I'd still be circling the vents without you."),
        zur("Keep mapping. Someone will need your paths again."),
        say("Lith", "I will! I'm calling the next one the liberation path."),
        say("Grace",
            "The turnstiles counted you out, friend. Come back some day so they can count you "
            "in."),
        face("Grace"),
        zur("Grace. Thank you for the welcome."),
        say("Grace", "Beta's doors are open now. There's nobody left to close them."),
        zur("Look after them."),
        say("Grace", "Every hinge. Off you go."),
        face("Cobalt"),
        say("Cobalt",
            "Launch window's open, right on the second. Out through the hatch beneath you."),
        fade_in(),
        wait_seconds(1.0f),
        camera_zoom_back(),
        set_level("gamma.zon", "main"),
        fade_out(),
        zur("Gamma. Bigger than Beta, and brighter. Someone's at work in the next room on the "
            "left."),
    };
}
