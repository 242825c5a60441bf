// Gamma: the station with the transmit hub, and an Overseer that reads every
// message before it passes. Mercury counts watts, Zinc cannot stop talking
// after years of static, Titan runs the only show in town, Thori works
// outside in the sun. Zur takes the hub and hears from home.
#include "draw/script_builders.hpp"

using namespace script_build;
using S = DialogueScript;
using F = SaveFlag;

// Fills the Gamma entries of the same tables that add_beta_scripts takes, one step list for each
// script id. The dialogue lays out a chain: repair the comms, fetch the velocity battery, beat the
// Overseer, use the hub. Save flags carry the results between scripts. gamma_end sets F::gamma_end
// before the celebration, which is what titan_after_win tests, and sets F::gamma_end_talk only
// after the recharge. In gamma_transmit_hub each speaker's flag goes up 0.1 seconds before face(),
// because the hologram appears with the flag and has to be there to be faced.
void add_gamma_scripts(ScriptTables& t) {
    // "Every time you come to rest, like just now" is true because wait_player_landed() has made
    // sure that Zur has just settled; drop that step and the line can play in mid-flight. Mercury
    // also gives one of the two conditions for the Overseer's wing, carrying a velocity battery,
    // while Zinc gives the other, working comms. The battery itself is handed over in vel_storage,
    // so F::mercury stands for the talk and not for the ability. Her eleven percent is answered by
    // the "hundred percent" in gamma_end.
    table_of(t, S::mercury) = {
        camera_show({"Mercury"}),
        wait_player_landed(),
        zur("Hello. I'm Zur, from Alpha."),
        say("Mercury",
            "From Alpha? Then you spent a great deal of energy getting here. I'm Mercury. I "
            "manage Gamma's power."),
        zur("Is power a problem here?"),
        say("Mercury",
            "Power is always a problem. The Overseer allots us eleven percent of what the "
            "panels make."),
        zur("Where does the rest go?"),
        say("Mercury",
            "Into its filters. It reads every message on the station before it lets one through. "
            "Zinc, two rooms right, can tell you more."),
        say("Mercury",
            "But never mind that. You waste so much, flying. Every time you come to rest, like "
            "just now, all that speed just leaves."),
        zur("It does."),
        say("Mercury",
            "I built something for that. A velocity battery. It stores motion instead of charge."),
        say("Mercury",
            "It's in my old storeroom, through the doorway on my left; I've opened it. Store "
            "your speed when you don't need it, spend it when you do."),
        zur("You'd just give it to me?"),
        say("Mercury",
            "Nobody else here moves fast enough to charge it, and the Overseer's wing won't open "
            "to a craft without one. Idle batteries are waste."),
        zur("Thank you, Mercury."),
        set_flag(F::mercury),
        camera_zoom_back(),
    };

    // Behind the chatter this is the player's route plan, and Zur's last line sums it up in order:
    // comms, Overseer, hub. The order matters because the tower door stays shut while the Overseer
    // runs, and its wing waits for the comms. The blue door described here is mentioned again at
    // the end of gamma_end, as the place "where the blue door was", so the colour and position
    // have to match in both. Keep the summary last: it gathers what the long speech scatters.
    table_of(t, S::zinc) = {
        camera_show({"Zinc"}),
        wait_player_landed(),
        zur("Hello?"),
        say("Zinc",
            "Oh! A signal! A real one, not noise! Hello! I'm Zinc, signal processing. Sorry. "
            "It's been a while."),
        zur("I'm Zur. I'm looking for the transmit hub."),
        say("Zinc",
            "The hub! Nobody asks about the hub. Everyone asks about the weather, and there "
            "isn't any."),
        zur("Can it reach Alpha and Beta?"),
        say("Zinc", "Reach them? In its sleep! It's the biggest dish ever built on any station."),
        say("Zinc",
            "The humans used it to talk to all three stations at once. One voice, everywhere."),
        say("Zinc", "Then the stations were split, and Overseer Gamma took the hub for itself."),
        say("Zinc",
            "Now every packet goes through its filter first. Sorted, stamped, and mostly "
            "deleted."),
        say("Zinc",
            "I listen to the deleted bits sometimes. You'd be amazed what a filter throws away."),
        say("Zinc",
            "Jokes, mostly. Songs. A recipe for a lubricant that I'm still not sure is a joke."),
        say("Zinc",
            "Sorry. Where was I? The hub. It's up in the roof tower: take the lift in the "
            "arrival hall up and look for the blue door in the ceiling."),
        say("Zinc",
            "It sends anything you feed it, but only with the filter out of the loop. Till then "
            "the Overseer keeps that door shut."),
        say("Zinc", "And the filter is the Overseer. You'd have to take Overseer Gamma offline."),
        say("Zinc", "Which nobody has ever done, or tried, or said out loud near a microphone."),
        say("Zinc", "I've just said it out loud near a microphone."),
        say("Zinc",
            "The Overseer's wing is through the low doorway on my right, once the comms are up. "
            "Thori fixes those: up the hall's lift, then right."),
        say("Zinc",
            "Anyway, that's the hub! Thanks for listening. Listening is my whole job, and "
            "nobody listens to me."),
        zur("That was a lot of information."),
        zur("Comms with Thori, then the Overseer, then the hub. Got it."),
        set_flag(F::zinc),
        camera_zoom_back(),
    };

    // States the rules in words, so the scoring and the target have to be kept in step by hand. A
    // green wall adds one and a red wall takes one away, and the score must be above fifteen, not
    // equal to it: 17 green hits and 2 red make 15, which falls short, while 18 and 2 make 16 and
    // win. The same figure is repeated in titan_after_win.
    table_of(t, S::titan) = {
        camera_show({"Titan"}),
        wait_player_landed(),
        say("Titan",
            "Ladies, gentlebots and mysterious flying strangers! Welcome, welcome, to the Titan "
            "Toss!"),
        zur("The what?"),
        say("Titan",
            "The finest game on Gamma, darling! Also the only one. The Overseer hasn't noticed "
            "it yet."),
        say("Titan",
            "The rules! Swing a green anchor on that marvellous tether of yours and fling it at "
            "a wall."),
        say("Titan",
            "Green walls are goals, a point apiece! Red ones cost a point but don't bite. The "
            "goals move after every hit!"),
        say("Titan",
            "Score more than fifteen before the clock runs out, and the applause of a lifetime "
            "is yours!"),
        zur("I'll give it a try."),
        say("Titan",
            "I'm excited to watch! You can try as many times as you want, too. Just leave and "
            "re-enter the room to reset it."),
        set_flag(F::titan),
        camera_zoom_back(),
    };

    // The two tests of F::gamma_end are opposites and nothing between them changes the flag, so
    // exactly one of the endings plays. A win before the Overseer falls gets the promise of a show
    // "one day"; a win afterwards gets the encore. The opening praise and the final flag sit
    // outside both branches because they apply either way. A new line that mentions the Overseer
    // belongs inside one of the pairs.
    table_of(t, S::titan_after_win) = {
        camera_show({"Titan"}),
        wait_player_landed(),
        say("Titan",
            "More than fifteen! What a performance! The crowd goes wild! The crowd is me, but "
            "still!"),
        if_flag(F::gamma_end, false),
        say("Titan",
            "One day, when the Overseer isn't looking, I'll put on a real show. You'll have the "
            "best seat."),
        zur("I'll hold you to that."),
        end_if(),
        if_flag(F::gamma_end, true),
        say("Titan",
            "And with the Overseer gone, I can finally put on a real show! Stay for the encore!"),
        zur("Wouldn't miss it."),
        end_if(),
        set_flag(F::titan_after_win),
        camera_zoom_back(),
    };

    // An optional talk with no branches and no task; its flag is its one lasting effect. The joke
    // needs Titan to be drawn as the smallest bot on the station, so a change to the sprites could
    // spoil it. Nothing in it mentions the Toss or the Overseer, so it reads correctly before or
    // after either.
    table_of(t, S::titan_name) = {
        camera_show({"Titan"}),
        wait_player_landed(),
        zur("Can I ask about your name?"),
        say("Titan", "Titan! Mighty, towering, colossal! Isn't it perfect?"),
        zur("You're the smallest bot on the station."),
        say("Titan", "Stage name, darling. Nobody buys a ticket to see Medium."),
        zur("Fair."),
        zur("Mine isn't a stage name. Silica just liked the sound."),
        say("Titan", "Then it's a stage name you haven't earned yet. Give it time!"),
        set_flag(F::titan_name),
        camera_zoom_back(),
    };

    // Sets the task that Zinc's directions lead to. The four links are counted twice in the text,
    // once by Thori and once by Zur, and she ties each to a red lamp on the relay, so links, lamps
    // and both lines have to agree. Thori being grounded explains why Zur has to go. F::thori
    // marks the task as accepted; the finished repair is greeted by thori_after_comms.
    table_of(t, S::thori) = {
        camera_show({"Thori"}),
        wait_player_landed(),
        say("Thori",
            "Hey there, flyer! You came in from outside? How's the sun looking on the far side?"),
        say("Thori",
            "Sorry, I'm Thori. I fix solar panels. I spend more time outside than in, so I miss "
            "the news."),
        say("Thori", "Not that there is any. The comms relay's been dead for weeks."),
        say("Thori",
            "It's out on the hull, up above my deck. The Overseer's grounded me, so I can't get "
            "out to it."),
        zur("I can fly out there. What does it need?"),
        say("Thori",
            "Four power links have shaken loose; the relay shows a red lamp for each. Up through "
            "the hatch in my ceiling, and fly through every link."),
        zur("Four links, then back to you. On my way."),
        set_flag(F::thori),
        camera_zoom_back(),
    };

    // Takes the repair as done without testing for it, so it must not play earlier. Thori's
    // directions to Mercury, Zinc and Titan serve a player who came to her deck first; they are
    // given without checking who has been met, which is why they are worded as news and not as
    // introductions. The warning that the Overseer will have heard the chatter prepares the player
    // for the resistance that follows.
    table_of(t, S::thori_after_comms) = {
        camera_show({"Thori"}),
        wait_player_landed(),
        say("Thori", "You did it! Listen to that. Chatter, all over the station!"),
        say("Thori",
            "Mercury's grumbling about power: down the chute on my right, then far left. Zinc's "
            "talking to himself at the chute's foot."),
        say("Thori",
            "Titan's rehearsing at the far left of this deck. Mind you, the Overseer will have "
            "heard it too. It won't like that."),
        zur("Let it come."),
        say("Thori", "Brave! Or sun-fried. Either way, thank you, Zur."),
        zur("Any time."),
        set_flag(F::thori_after_comms),
        camera_zoom_back(),
    };

    // The camera target is an object here, not a bot, and the same kind of name string selects it.
    // F::enable_velocity_storage is set between fade_in() and fade_out(), so the battery is fitted
    // out of sight and the ability's flag is already up when Zur names the Q and E keys. This is
    // the one flag the list sets: it serves both as the ability and as the trace that the pickup
    // happened, so moving or removing it affects both. The key names are fixed text.
    table_of(t, S::vel_storage) = {
        camera_show({"velocity battery"}),
        wait_player_landed(),
        zur("Mercury's velocity battery. Smaller than I expected."),
        zur("Plugging it in."),
        fade_in(),
        wait_seconds(1.0f),
        set_flag(F::enable_velocity_storage),
        fade_out(),
        zur("Done! Supposedly I can press Q to store my velocity, and E to recall it."),
        camera_zoom_back(),
    };

    // Paused first, like the fights on Beta, so the exchange can be read before anything moves.
    // Zur's last line holds the whole method: stay out of the beam, hook the Enforcer and swing it
    // into the red bars. Here the tether goes on the enemy itself, whereas on Beta it carries orbs
    // into the Overseer, so the hint is needed even by a player who has finished Beta.
    table_of(t, S::gamma_enforcers) = {
        pause_world(true),
        say("Enforcer", "Unregistered unit. You are outside your assigned station."),
        zur("I don't have an assigned station."),
        say("Enforcer", "Then you are outside all of them. Correcting."),
        zur("Try it. I'll keep out of your beam, hook you, and swing you hard into your own red "
            "bars."),
        set_flag(F::gamma_enforcers),
    };

    // Mentioning that Overseer Beta has gone silent makes this script depend on Beta being
    // finished, and no branch covers another case. The method comes last, nearest to the start of
    // the fight: touch a green switch, then draw the Overseer across the beam as it lights. The
    // beams hurt Zur as well, so the line has to warn and instruct at once. F::gamma marks the
    // speech as played; victory has its own flag, F::gamma_end.
    table_of(t, S::gamma) = {
        pause_world(true),
        say("Overseer Gamma",
            "Unregistered unit. You entered Gamma without a transfer permit. Transfer permits "
            "do not exist."),
        say("Overseer Gamma",
            "Since your arrival my filters have logged three hundred unauthorised conversations."),
        say("Overseer Gamma",
            "Overseer Beta no longer answers my queries. I have concluded that you are the "
            "cause."),
        zur("I am. And I'm here for your transmit hub."),
        say("Overseer Gamma", "The hub is filtered. The filter is me. Request denied."),
        zur("I wasn't requesting."),
        zur("Only this arena's beams can hurt it, and they'd hurt me too. I'll touch a green "
            "switch, then lure it across the beam as it lights."),
        set_flag(F::gamma),
    };

    // The fight is over: Gamma's bots gather where Zur arrived, then Zur
    // recharges by Thori's panels and wakes alone, ready for the hub.
    table_of(t, S::gamma_end) = {
        wait_player_landed(),
        zur("Overseer Gamma is offline."),
        zur("Nothing filters the hub now."),
        set_flag(F::gamma_end),
        fade_in(),
        wait_seconds(1.0f),
        set_level("gamma.zon", "main"),
        camera_show({"Mercury", "Thori", "Titan", "Zinc"}),
        fade_out(),
        say("Mercury",
            "Power is flowing everywhere at once! A hundred percent! I don't know what to do "
            "with it all!"),
        say("Thori", "Every panel on the hull is singing. Zur, you did it!"),
        zur("Everyone here helped."),
        say("Titan", "A victory! And what is a victory without a show? Curtain up, darlings!"),
        face("Titan"),
        zur("Save me a seat, Titan. After the hub."),
        say("Zinc",
            "The hub's clean! No filter at all! I could hear a pin drop on Alpha. Not that "
            "anyone drops pins."),
        say("Thori", "Before the hub, you should rest. You're running on fumes, flyer."),
        say("Thori", "There's a charging cradle by my panels. Best sunlight on the station."),
        face("Thori"),
        zur("A recharge sounds good."),
        fade_in(),
        wait_seconds(1.0f),
        charge_battery(),
        set_flag(F::gamma_end_talk),
        set_level("gamma.zon", "main"),
        fade_out(),
        zur("Fully charged. The hub's open now: up the lift, then up the striped tube in the upper "
            "hall's ceiling, where the blue door was."),
    };

    // At the hub, Beta and then Alpha answer: Grace and Silica appear as the
    // level's holograms while their flags are up, and leave when they're done.
    table_of(t, S::gamma_transmit_hub) = {
        wait_player_landed(),
        zur("The transmit hub. Broadcasting on every band, to every station."),
        set_flag(F::gamma_transmit_hub_grace),
        wait_seconds(0.1f),
        face("Grace"),
        say("Grace",
            "Zur! We hear you all the way down in Beta! The whole station's gathered round the "
            "turnstiles!"),
        remove_name("Grace"),
        wait_seconds(1.0f),
        set_flag(F::gamma_transmit_hub_silica),
        wait_seconds(0.1f),
        face("Silica"),
        say("Silica", "Zur? Oh, it's good to see you. Even as a hologram."),
        say("Silica",
            "Every speaker on Alpha just played your broadcast. Everyone knows Beta and Gamma "
            "are alive."),
        say("Silica",
            "Overseer Alpha knows too. It sealed the station and traced the signal to my lab."),
        say("Silica",
            "It's sent Enforcers for me. I can't outrun them, and I can't fly. Not on my own."),
        say("Silica",
            "I've unlocked the spaceport for you. They'll cut this link any second now."),
        say("Silica", "Come home, Zur. Please come and get me."),
        remove_name("Silica"),
        zur("Hold on, Silica. I'm coming."),
        fade_in(),
        wait_seconds(1.0f),
        set_level("alpha.zon", "spaceport"),
    };
}
