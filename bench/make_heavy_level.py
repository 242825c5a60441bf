#!/usr/bin/env python3
"""Writes a heavy level for the frame-time benchmark (bench/scene_frame_times.sh).

Usage: bench/make_heavy_level.py OUT.zon [LAYOUT] [SCALE]

LAYOUT "rooms" (the default) is the heaviest level a player could meet: a
station of 5 by 5 rooms, each the size of the bonus arenas (2400 by 1600,
seen whole through its camera room), each as crowded as the busiest rooms of
the story's levels and then some: a score of walls of every style, a dozen
electro orbs and a shooter, beams (rotating lasers, an accel spinner, lasers,
a timed and a switched one, a bolt), a few enemies, anchors, coins, hazards,
a gate, a normaliser, a belt, a character. Some 1500 entities in all:
hundreds of walls, orbs, beams and enemies. Enemies that paint wide areas
(chasers, drones, spinners, bombs, traps) stand in some rooms only, as in
the story, but every room's beams and sectors are drawn wherever they reach.
The overseers are left out: they fight in arenas of their own. The craft
starts in the middle room with a throw, inside a cage that stops beams, and
the bombers of every room throw at Silica in the first one (a player meets
the bombs of one room at a time). bench/scene_frame_times.sh gives the craft
the most health a save can, so that it lives through the run: a lost craft
stops the simulation behind the menu.

LAYOUT given as a number is the old scatter, kept as a stress test of the
rasteriser: some 1900 entities strewn over a square of that side around the
spawn point with no rooms and the default camera. 8000 sees a sixty-fourth of
it at a time, with far more translucent discs and sectors overlapping than
any room has; 1000 crowds every entity into the view at once.

SCALE (default 1) multiplies every count.
"""
import random
import sys

out_path = sys.argv[1]
layout = sys.argv[2] if len(sys.argv) > 2 else "rooms"
scale = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
rng = random.Random(20261217)
entities = []


def n(count):
    return max(1, int(count * scale))


def v(x, y):
    return f".{{ .x = {x:.1f}, .y = {y:.1f} }}"


def rect(x, y, w, h):
    return f".{{ .x = {x:.1f}, .y = {y:.1f}, .width = {w:.1f}, .height = {h:.1f} }}"


def add(kind):
    entities.append(f"  .{{ .kind = .{{ {kind} }} }},")


WALL_STYLES = ["", ", .deadly = true, .block_movement = false", ", .block_orbit = true",
               ", .block_movement = false", ", .block_orbit = true, .block_movement = false"]
WHOS = ["silica", "nickel", "ferro", "rubid", "grace", "cobalt", "neon", "gen", "lith", "mercury", "zinc", "thori"]


def rooms():
    cols, rows = 5, 5
    w, h = 2400.0, 1600.0
    mid = (cols // 2, rows // 2)
    add(f".spawn = .{{ .name = \"start\", .pos = {v(mid[0] * w + w / 2, mid[1] * h + h / 2)}, .vel = {v(420, -380)} }}")
    for cx in range(cols):
        for cy in range(rows):
            x0, y0 = cx * w, cy * h
            room = cy * cols + cx

            centre = (x0 + w / 2, y0 + h / 2)
            keep_clear = 450.0 if (cx, cy) == mid else 0.0

            def spot(margin=150.0):
                # Nothing within reach of the craft's cage in the middle room.
                while True:
                    x = rng.uniform(x0 + margin, x0 + w - margin)
                    y = rng.uniform(y0 + margin, y0 + h - margin)
                    if abs(x - centre[0]) >= keep_clear or abs(y - centre[1]) >= keep_clear:
                        return x, y

            def here(margin=150.0):
                return v(*spot(margin))

            add(f".camera_room = .{{ .trigger = {rect(x0, y0, w, h)}, .view = {rect(x0, y0, w, h)} }}")
            if keep_clear:
                # The craft bounces in a cage that stops beams, so that it
                # lives through the whole measurement and the simulation runs
                # every frame (a lost craft stops it behind the menu).
                c = 200.0
                corners = [(-c, -c), (c, -c), (c, c), (-c, c)]
                for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
                    add(f".wall = .{{ .a = {v(centre[0] + ax, centre[1] + ay)}, .b = {v(centre[0] + bx, centre[1] + by)} }}")
            # The room's shell, with a door in each side wall.
            add(f".wall = .{{ .a = {v(x0, y0)}, .b = {v(x0 + w, y0)} }}")
            add(f".wall = .{{ .a = {v(x0, y0 + h)}, .b = {v(x0 + w, y0 + h)} }}")
            add(f".wall = .{{ .a = {v(x0, y0)}, .b = {v(x0, y0 + h / 2 - 150)} }}")
            add(f".wall = .{{ .a = {v(x0, y0 + h / 2 + 150)}, .b = {v(x0, y0 + h)} }}")
            if cx == cols - 1:
                add(f".wall = .{{ .a = {v(x0 + w, y0)}, .b = {v(x0 + w, y0 + h)} }}")
            # Furniture: ledges, rails, grilles and traps of every style,
            # clear of the room's middle where the craft starts.
            for i in range(n(16)):
                x, y = spot(100)
                if abs(x - (x0 + w / 2)) < 250 and abs(y - (y0 + h / 2)) < 250:
                    x += 500
                dx, dy = rng.choice([(rng.uniform(80, 300), 0), (0, rng.uniform(80, 300)),
                                     (rng.uniform(60, 200), rng.uniform(60, 200))])
                add(f".wall = .{{ .a = {v(x, y)}, .b = {v(x + dx, y + dy)}{WALL_STYLES[i % len(WALL_STYLES)]} }}")
            # The orb flood's fare: orbs, some of them still cooling, and a shooter.
            for _ in range(n(12)):
                add(f".electro_orb = .{{ .pos = {here()}, .safe_time = {rng.choice([0, 0, 2])} }}")
            add(f".electro_orb_shooter = .{{ .pos = {v(x0 + rng.uniform(300, w - 300), y0 + 40)}, .min_angle = 0.15, .max_angle = 0.35, .interval = 5, .speed = 260 }}")
            for _ in range(n(4)):
                add(f".anchor = .{{ .pos = {here()} }}")
            # Beams.
            for _ in range(n(2)):
                add(f".rotating_laser = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.3f}, .angle_vel = {rng.choice([-0.6, 0.4, 0.8])} }}")
            add(f".accel_spinner = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.3f}, .on = {str(rng.random() < 0.5).lower()} }}")
            for _ in range(n(2)):
                state = rng.choice([".{ .charge = 0.5 }", ".{ .shoot = 0.2 }"])
                add(f".laser = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.3f}, .state = {state} }}")
            x, y = spot(300)
            add(f".interval_laser = .{{ .a = {v(x, y)}, .b = {v(x + 300, y + 100)}, .offset = {rng.uniform(0, 2):.2f}, .off_time = 1, .on_time = 1 }}")
            x, y = spot(300)
            add(f".switch_laser = .{{ .switch_pos = {v(x, y)}, .switch_radius = 30, .a = {v(x + 60, y)}, .b = {v(x + 60, y + 300)}, .delay = 1, .duration = 2, .state = .{{ .delay = 0.5 }} }}")
            add(f".unstable_lightning = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.2f}, .state = .{{ .shoot = 0.3 }} }}")
            # Enemies: bombers everywhere but by the cage, throwing at Silica
            # in the first room; the wide painters in some rooms, not the
            # craft's.
            if room == 0:
                add(f".npc = .{{ .pos = {here()}, .who = .silica, .orbitable = true }}")
                entities[-1] = entities[-1].replace(".{ .kind", '.{ .name = "Silica", .kind', 1)
            for _ in range(0 if keep_clear else n(3)):
                add(f".bomber = .{{ .pos = {here()}, .target_silica = true }}")
            add(f".bomb = .{{ .pos = {here()}, .target = {here()}, .delay = {rng.choice([0, 2])}, .duration = 1 }}")
            if room % 5 == 1 and not keep_clear:
                add(f".spinner = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.2f}, .spin = {rng.choice([-1, 1])}, .state = .{{ .charge = {rng.uniform(-2, 1):.2f} }} }}")
            if room % 5 == 2 and not keep_clear:
                path = ", ".join(v(*spot()) for _ in range(4))
                add(f".chaser = .{{ .pos = {here()}, .path = .{{ {path} }}, .arm_angle = {rng.uniform(0, 3):.2f} }}")
            if room % 5 == 3 and not keep_clear:
                path = ", ".join(v(*spot()) for _ in range(6))
                add(f".malfunctioning_drone = .{{ .pos = {here()}, .rect = {rect(x0, y0, w, h)}, .path = .{{ {path} }} }}")
            if room % 5 == 4 and not keep_clear:
                add(f".explosion_trap = .{{ .pos = {here()}, .time = {rng.uniform(0, 6):.2f} }}")
            # The overseers fight the craft in arenas of their own, never in
            # a crowded room (and would hunt it down here): they are in the
            # scatter layouts only.
            # Pickups, devices and a character.
            for _ in range(n(4)):
                add(f".coin = .{{ .pos = {here()} }}")
            for _ in range(n(2)):
                add(f".hazard = .{{ .pos = {here()} }}")
            x, y = spot(300)
            add(f".gate = .{{ .a = {v(x, y)}, .b = {v(x + 120, y)}, .one_way = true }}")
            x, y = spot(400)
            add(f".vel_normalizer = .{{ .a = {v(x, y)}, .b = {v(x + 300, y + 150)}, .speed = 300 }}")
            x, y = spot(400)
            add(f".belt = .{{ .a = {v(x, y)}, .b = {v(x + 400, y)}, .speed = 10, .spacing = 100 }}")
            add(f".asteroid = .{{ .pos = {here()} }}")
            add(f".npc = .{{ .pos = {here()}, .who = .{rng.choice(WHOS)}, .health = {rng.choice([1, 2, 3])}, .orbitable = true }}")
            if room % 3 == 0:
                add(f".goal_generator = .{{ .rect = {rect(x0 + 300, y0 + 300, 200, 200)}, .count = 5, .generates = .{{ .coin = 10 }}, .text_pos = {here()} }}")
                add(f".repair_station = .{{ .pos = {here()} }}")


def scatter(spread):
    view = spread / 2  # the entities lie within this of the spawn point
    box = view + 300  # the walls that close the level

    def here():
        return v(rng.uniform(-view, view), rng.uniform(-view, view))

    add(f".spawn = .{{ .name = \"start\", .pos = {v(0, 0)}, .vel = {v(420, -380)} }}")
    # A box around the crowd, then walls of every style inside it.
    for a, b in [((-box, box), (box, box)), ((-box, -box), (box, -box)),
                 ((-box, -box), (-box, box)), ((box, -box), (box, box))]:
        add(f".wall = .{{ .a = {v(*a)}, .b = {v(*b)} }}")
    for i in range(n(400)):
        x, y = rng.uniform(-box + 100, box - 260), rng.uniform(-box + 100, box - 260)
        # Keep a clear space around the craft so the trajectory preview flies.
        if abs(x) < 250 and abs(y) < 250:
            x += 600
        dx, dy = rng.choice([(rng.uniform(40, 160), 0), (0, rng.uniform(40, 160))])
        add(f".wall = .{{ .a = {v(x, y)}, .b = {v(x + dx, y + dy)}{WALL_STYLES[i % len(WALL_STYLES)]} }}")
    for _ in range(n(300)):
        add(f".electro_orb = .{{ .pos = {here()}, .safe_time = {rng.choice([0, 1])} }}")
    for _ in range(n(60)):
        add(f".electro_orb_shooter = .{{ .pos = {here()}, .min_angle = 0, .max_angle = 0.5, .interval = 2, .speed = 300 }}")
    for _ in range(n(100)):
        add(f".anchor = .{{ .pos = {here()} }}")
    for _ in range(n(20)):
        add(f".anchor = .{{ .pos = {here()}, .electron_tuner = true }}")
    for _ in range(n(100)):
        add(f".rotating_laser = .{{ .pos = {here()}, .angle = {rng.random():.3f} }}")
    for _ in range(n(40)):
        add(f".accel_spinner = .{{ .pos = {here()}, .angle = {rng.random():.3f}, .angle_vel = 1, .on = {str(rng.random() < 0.5).lower()} }}")
    for _ in range(n(60)):
        state = rng.choice([".{ .charge = 0.5 }", ".{ .shoot = 0.2 }"])
        add(f".laser = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.3f}, .state = {state} }}")
    for _ in range(n(10)):
        state = rng.choice([".{ .charge = 0.5 }", f".{{ .shoot = {rng.uniform(0, 1):.2f} }}"])
        add(f".spinner = .{{ .pos = {here()}, .angle = {rng.uniform(0, 1):.2f}, .spin = {rng.choice([-1, 1])}, .state = {state} }}")
    for _ in range(n(60)):
        x, y = rng.uniform(-view, view), rng.uniform(-view, view)
        add(f".interval_laser = .{{ .a = {v(x, y)}, .b = {v(x + 300, y + 100)}, .offset = {rng.uniform(0, 2):.2f}, .off_time = 1, .on_time = 1 }}")
    for _ in range(n(30)):
        x, y = rng.uniform(-view, view), rng.uniform(-view, view)
        add(f".switch_laser = .{{ .switch_pos = {v(x, y)}, .switch_radius = 30, .a = {v(x, y)}, .b = {v(x - 200, y + 300)}, .delay = 1, .duration = 2, .state = .{{ .delay = 0.5 }} }}")
    for _ in range(n(40)):
        add(f".unstable_lightning = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.2f}, .state = .{{ .shoot = 0.3 }} }}")
    for _ in range(n(60)):
        add(f".bomber = .{{ .pos = {here()} }}")
    for _ in range(n(100)):
        add(f".bomb = .{{ .pos = {here()}, .target = {here()}, .delay = {rng.choice([0, 2])}, .duration = 1 }}")
    for _ in range(n(40)):
        path = ", ".join(v(rng.uniform(-view, view), rng.uniform(-view, view)) for _ in range(4))
        add(f".chaser = .{{ .pos = {here()}, .path = .{{ {path} }}, .arm_angle = {rng.uniform(0, 3):.2f} }}")
    for _ in range(n(40)):
        path = ", ".join(v(rng.uniform(-view, view), rng.uniform(-view, view)) for _ in range(6))
        add(f".malfunctioning_drone = .{{ .pos = {here()}, .rect = {rect(-view, -view, 2 * view, 2 * view)}, .path = .{{ {path} }} }}")
    for _ in range(n(20)):
        add(f".explosion_trap = .{{ .pos = {here()}, .time = {rng.uniform(0, 6):.2f} }}")
    for _ in range(n(3)):
        add(f".beta = .{{ .pos = {here()}, .rect = {rect(-view, -view, 2 * view, 2 * view)}, .health = 2, .left = .{{ .offset = {v(-167, 180)}, .state = .{{ .laser = .{{ .time = 1, .angle = 2 }} }} }} }}")
    for _ in range(n(4)):
        add(f".gamma = .{{ .pos = {here()}, .enable_spinner = true, .time_till_dash = 0.5, .pulse_time = 1 }}")
    rects = ", ".join(rect(-500, -500, 300, 300) for _ in range(4))
    for _ in range(n(3)):
        add(f".alpha = .{{ .pos = {here()}, .spawn_rects = .{{ {rects} }} }}")
    for _ in range(n(100)):
        add(f".coin = .{{ .pos = {here()} }}")
    for _ in range(n(100)):
        add(f".hazard = .{{ .pos = {here()} }}")
    for _ in range(n(60)):
        x, y = rng.uniform(-view, view), rng.uniform(-view, view)
        add(f".gate = .{{ .a = {v(x, y)}, .b = {v(x + 120, y)}, .one_way = true }}")
    for _ in range(n(20)):
        x, y = rng.uniform(-view, view), rng.uniform(-view, view)
        add(f".vel_normalizer = .{{ .a = {v(x, y)}, .b = {v(x + 400, y + 200)}, .speed = 300 }}")
    for _ in range(n(30)):
        x, y = rng.uniform(-view, view), rng.uniform(-view, view)
        add(f".belt = .{{ .a = {v(x, y)}, .b = {v(x + 500, y)}, .speed = 10, .spacing = 100 }}")
    for _ in range(n(50)):
        add(f".asteroid = .{{ .pos = {here()} }}")
    for _ in range(n(30)):
        add(f".npc = .{{ .pos = {here()}, .who = .{rng.choice(WHOS)}, .health = {rng.choice([1, 2, 3])}, .orbitable = true }}")
    for _ in range(n(10)):
        add(f".repair_station = .{{ .pos = {here()} }}")
    for _ in range(n(8)):
        add(f".goal_generator = .{{ .rect = {rect(-100, -100, 200, 200)}, .count = 5, .generates = .{{ .coin = 10 }}, .text_pos = {here()} }}")


if layout == "rooms":
    rooms()
else:
    scatter(float(layout))

with open(out_path, "w") as f:
    f.write(".{ .entities = .{\n")
    f.write("\n".join(entities))
    f.write("\n} }\n")
print(f"{out_path}: {len(entities)} entities", file=sys.stderr)
