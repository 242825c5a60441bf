/*
 * Checks how a hit changes health, protection time and the dead flag, first by direct calls and
 * then through simulated worlds. The small builders make entities in a chosen state, hurt_entity
 * acts on them, and hurt_state reads the result back in one form for the different kinds. The
 * craft is tested apart through take_player_damage, since its protection is kept in hurt_time. The
 * Sim tests let hazards, chasers and deadly walls do the harm, so there the result also depends on
 * frames and passing time.
 */
#include <gtest/gtest.h>

#include "level_text.hpp"
#include "world/entity_update.hpp"
#include "world/player.hpp"

namespace {

Entity of_kind(EntityKind kind, bool invincible = false) {
    Entity e;
    e.kind = std::move(kind);
    e.invincible = invincible;
    return e;
}

Gamma gamma_with(std::uint8_t health, float invuln) {
    Gamma g;
    g.health = health;
    g.invuln = invuln;
    return g;
}

Npc npc_with(std::uint8_t health, float invuln) {
    Npc n;
    n.health = health;
    n.invuln = invuln;
    return n;
}

Alpha alpha_with(std::uint8_t health, float invuln) {
    Alpha a;
    a.health = health;
    a.invuln = invuln;
    return a;
}

Beta beta_with(std::uint8_t health) {
    Beta b;
    b.health = health;
    return b;
}

// The pair compared after the hits. A kind without a protection field reports 0 for invuln.
struct Hurt {
    std::uint8_t health;
    float invuln;
};

// Health and protection of the kinds that have them; nothing for the others.
std::optional<Hurt> hurt_state(const Entity& e) {
    switch (kind_tag(e)) {
        case EntityKind::Tag::gamma: return Hurt{kind_as<Gamma>(e).health, kind_as<Gamma>(e).invuln};
        case EntityKind::Tag::npc: return Hurt{kind_as<Npc>(e).health, kind_as<Npc>(e).invuln};
        case EntityKind::Tag::alpha: return Hurt{kind_as<Alpha>(e).health, kind_as<Alpha>(e).invuln};
        // Beta has no invuln to read, so the constant lets its rows share the comparison with the
        // others.
        case EntityKind::Tag::beta: return Hurt{kind_as<Beta>(e).health, 0.0f};
        default: return std::nullopt;
    }
}

// Runs each row on its own entity. For example, the npc with 3 points is hit three times: the
// first hit leaves 2 and sets invuln to 1.0, and the other two fall within that protection, so 2
// remains. Alpha with 9 loses a point each time and ends at 6, because its hits set no protection.
TEST(HurtEntity, TheTableOfKinds) {
    struct Case {
        const char* what;
        Entity entity;
        int hits;  // in one frame: no time passes between them
        // Empty for kinds that carry no health; for these the dead flag is the whole result.
        std::optional<Hurt> after;
        bool dead;
    };
    const Case cases[] = {
        {"gamma: the first hit protects it for a second", of_kind(gamma_with(6, 0)), 2, Hurt{5, 1.0f}, false},
        {"gamma already protected", of_kind(gamma_with(6, 0.5f)), 1, Hurt{6, 0.5f}, false},
        {"gamma whose protection ran below zero", of_kind(gamma_with(6, -3.0f)), 1, Hurt{5, 1.0f}, false},
        {"gamma's last point", of_kind(gamma_with(1, 0)), 2, Hurt{0, 1.0f}, true},
        {"npc like gamma", of_kind(npc_with(3, 0)), 3, Hurt{2, 1.0f}, false},
        {"npc at 0 from the level only dies", of_kind(npc_with(0, 0)), 1, Hurt{0, 0.0f}, true},
        {"alpha is hit by every effect", of_kind(alpha_with(9, 0)), 3, Hurt{6, 0.0f}, false},
        {"alpha protected by the level", of_kind(alpha_with(9, 0.25f)), 2, Hurt{9, 0.25f}, false},
        {"beta has no protection", of_kind(beta_with(3)), 2, Hurt{1, 0.0f}, false},
        {"beta with 1 point hit twice", of_kind(beta_with(1)), 2, Hurt{0, 0.0f}, true},
        {"invincible gamma", of_kind(gamma_with(6, 0), true), 3, Hurt{6, 0.0f}, false},
        {"invincible beta", of_kind(beta_with(1), true), 1, Hurt{1, 0.0f}, false},
        {"laser dies at once", of_kind(Laser{}), 1, std::nullopt, true},
        {"bomber dies at once", of_kind(Bomber{}), 1, std::nullopt, true},
        {"bomb dies at once", of_kind(Bomb{}), 1, std::nullopt, true},
        {"spinner dies at once", of_kind(Spinner{}), 1, std::nullopt, true},
        {"anchor dies at once", of_kind(Anchor{}), 1, std::nullopt, true},
        {"invincible anchor stays", of_kind(Anchor{}, true), 1, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The table is const and hurt_entity changes its argument, so the hits go to a copy.
        Entity e = c.entity;
        for (int i = 0; i < c.hits; ++i) hurt_entity(e);
        EXPECT_EQ(e.dead, c.dead) << c.what;
        auto after = hurt_state(e);
        // Both sides must agree on having a value before either is dereferenced below. A mismatch
        // ends the whole test, not just this row.
        ASSERT_EQ(after.has_value(), c.after.has_value()) << c.what;
        if (!after) continue;
        EXPECT_EQ(after->health, c.after->health) << c.what;
        EXPECT_EQ(after->invuln, c.after->invuln) << c.what;
    }
}

TEST(PlayerDamage, OnePointPerHitNeverBelowZero) {
    Player p;
    p.health = 2;
    take_player_damage(p);
    // The first hit set hurt_time to 1.0, so this one costs nothing and health stays at 1 instead
    // of 0.
    take_player_damage(p);  // protected
    EXPECT_EQ(p.health, 1);
    EXPECT_EQ(p.hurt_time, 1.0f);
    p.hurt_time = 0.0f;
    take_player_damage(p);
    // A time below zero counts as run out, so this hit lands on a craft already at 0: health stays
    // there, yet hurt_time starts again at 1.0.
    p.hurt_time = -0.5f;
    take_player_damage(p);
    EXPECT_EQ(p.health, 0);
    EXPECT_EQ(p.hurt_time, 1.0f);
}

// A hazard and a chaser both reach the craft: one point in that frame, and
// nothing more for a second of simulated time while both keep reaching it.
TEST(PlayerDamage, TwoSourcesInOneFrameAndTheSecondOfProtection) {
    Save save = test_save();
    save.max_health = 5;
    // The hazard sits on the craft, and the chaser 300 units away still reaches it. Its route is
    // its own position, so it stays there.
    Sim sim(level_of({entity("", "hazard = .{ .pos = " + xy(0, 0) + " }"),
                      entity("", "chaser = .{ .pos = " + xy(300, 0) + ", .path = .{ " + xy(300, 0) + " } }")}),
            save);
    hold_craft(sim, {0, 0});
    sim.step();
    EXPECT_EQ(sim.player().health, 4);
    // At 30 frames a second these 29 frames end just inside the second of protection. The next
    // three take it past its end with room for rounding, and the new protection then allows only
    // one more hit.
    sim.steps(29);
    EXPECT_EQ(sim.player().health, 4);
    sim.steps(3);
    EXPECT_EQ(sim.player().health, 3);
    // Kept at 0 and defeated at the end of the frame that took the last point.
    sim.player().health = 1;
    // The last hit was at most three frames ago, so without this reset the craft would still be
    // protected and keep its point.
    sim.player().hurt_time = 0.0f;
    sim.step();
    EXPECT_EQ(sim.player().health, 0);
    EXPECT_EQ(sim.world.outcome, Outcome::defeat);
    sim.player().hurt_time = 0.0f;
    sim.step();
    EXPECT_EQ(sim.player().health, 0);
}

// Hurt through the World: a deadly wall that an npc drifts into costs it one
// point; an invincible one keeps its health.
TEST(HurtEntity, DeadlyWallsThroughMotion) {
    // 300 units a second is 10 a frame, more than the 6 units between the npcs' positions and the
    // wall.
    const std::string falling = ", .vel = " + xy(0, 300);
    Sim sim(level_of({wall_text("w", {-100, 100}, {100, 100}, ", .deadly = true"),
                      entity("plain", "npc = .{ .pos = " + xy(0, 94) + ", .who = .gen, .grounded = false }", falling),
                      entity("guarded", "npc = .{ .pos = " + xy(50, 94) + ", .who = .gen, .grounded = false }",
                             falling + ", .invincible = true")}));
    hold_craft(sim, {-5000, -5000});
    // Ten frames are a third of a second, shorter than the protection, so the plain npc loses one
    // point of its 3 even if it touches the wall again.
    sim.steps(10);
    EXPECT_EQ(kind_as<Npc>(sim.named("plain")).health, 2);
    EXPECT_EQ(kind_as<Npc>(sim.named("guarded")).health, 3);
}

}  // namespace
