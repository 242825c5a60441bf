#!/usr/bin/env python3
"""Writes the heaviest level the drawing meets: some 1900 entities, hundreds
each of walls, orbs, beams, enemies and pickups, spread over a square
around the spawn point.

Usage: bench/make_heavy_level.py OUT.zon [SPREAD] [SCALE]
SPREAD (default 8000) is the side of that square in world units: 8000 is a
large level of which the camera's 1000 unit view sees a sixty-fourth at a
time; 1000 crowds every entity into the view, a stress test of the
rasteriser. The craft starts with a throw and bounces about, with the
trajectory preview and every other aid shown.
SCALE (default 1) multiplies every count.
"""
import random
import sys

out_path = sys.argv[1]
spread = float(sys.argv[2]) if len(sys.argv) > 2 else 8000.0
scale = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
rng = random.Random(20261217)
VIEW = spread / 2  # the entities lie within this of the spawn point
BOX = VIEW + 300  # the walls that close the level
entities = []


def n(count):
    return max(1, int(count * scale))


def v(x, y):
    return f".{{ .x = {x:.1f}, .y = {y:.1f} }}"


def here():
    return v(rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW))


def add(kind):
    entities.append(f"  .{{ .kind = .{{ {kind} }} }},")


def rect(x, y, w, h):
    return f".{{ .x = {x:.1f}, .y = {y:.1f}, .width = {w:.1f}, .height = {h:.1f} }}"


add(f".spawn = .{{ .name = \"start\", .pos = {v(0, 0)}, .vel = {v(420, -380)} }}")
# A box around the crowd, then walls of every style inside it.
for a, b in [((-BOX, BOX), (BOX, BOX)), ((-BOX, -BOX), (BOX, -BOX)),
             ((-BOX, -BOX), (-BOX, BOX)), ((BOX, -BOX), (BOX, BOX))]:
    add(f".wall = .{{ .a = {v(*a)}, .b = {v(*b)} }}")
styles = ["", ", .deadly = true, .block_movement = false", ", .block_orbit = true",
          ", .block_movement = false", ", .block_orbit = true, .block_movement = false"]
for i in range(n(400)):
    x, y = rng.uniform(-BOX + 100, BOX - 260), rng.uniform(-BOX + 100, BOX - 260)
    # Keep a clear space around the craft so the trajectory preview flies.
    if abs(x) < 250 and abs(y) < 250:
        x += 600
    dx, dy = rng.choice([(rng.uniform(40, 160), 0), (0, rng.uniform(40, 160))])
    add(f".wall = .{{ .a = {v(x, y)}, .b = {v(x + dx, y + dy)}{styles[i % len(styles)]} }}")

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
    x, y = rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)
    add(f".interval_laser = .{{ .a = {v(x, y)}, .b = {v(x + 300, y + 100)}, .offset = {rng.uniform(0, 2):.2f}, .off_time = 1, .on_time = 1 }}")
for _ in range(n(30)):
    x, y = rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)
    add(f".switch_laser = .{{ .switch_pos = {v(x, y)}, .switch_radius = 30, .a = {v(x, y)}, .b = {v(x - 200, y + 300)}, .delay = 1, .duration = 2, .state = .{{ .delay = 0.5 }} }}")
for _ in range(n(40)):
    add(f".unstable_lightning = .{{ .pos = {here()}, .angle = {rng.uniform(0, 6.28):.2f}, .state = .{{ .shoot = 0.3 }} }}")
for _ in range(n(60)):
    add(f".bomber = .{{ .pos = {here()} }}")
for _ in range(n(100)):
    add(f".bomb = .{{ .pos = {here()}, .target = {here()}, .delay = {rng.choice([0, 2])}, .duration = 1 }}")
for _ in range(n(40)):
    path = ", ".join(v(rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)) for _ in range(4))
    add(f".chaser = .{{ .pos = {here()}, .path = .{{ {path} }}, .arm_angle = {rng.uniform(0, 3):.2f} }}")
for _ in range(n(40)):
    path = ", ".join(v(rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)) for _ in range(6))
    add(f".malfunctioning_drone = .{{ .pos = {here()}, .rect = {rect(-VIEW, -VIEW, 2 * VIEW, 2 * VIEW)}, .path = .{{ {path} }} }}")
for _ in range(n(20)):
    add(f".explosion_trap = .{{ .pos = {here()}, .time = {rng.uniform(0, 6):.2f} }}")
for _ in range(n(3)):
    add(f".beta = .{{ .pos = {here()}, .rect = {rect(-VIEW, -VIEW, 2 * VIEW, 2 * VIEW)}, .health = 2, .left = .{{ .offset = {v(-167, 180)}, .state = .{{ .laser = .{{ .time = 1, .angle = 2 }} }} }} }}")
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
    x, y = rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)
    add(f".gate = .{{ .a = {v(x, y)}, .b = {v(x + 120, y)}, .one_way = true }}")
for _ in range(n(20)):
    x, y = rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)
    add(f".vel_normalizer = .{{ .a = {v(x, y)}, .b = {v(x + 400, y + 200)}, .speed = 300 }}")
for _ in range(n(30)):
    x, y = rng.uniform(-VIEW, VIEW), rng.uniform(-VIEW, VIEW)
    add(f".belt = .{{ .a = {v(x, y)}, .b = {v(x + 500, y)}, .speed = 10, .spacing = 100 }}")
for _ in range(n(50)):
    add(f".asteroid = .{{ .pos = {here()} }}")
whos = ["silica", "nickel", "ferro", "rubid", "grace", "cobalt", "neon", "gen", "lith", "mercury", "zinc", "thori"]
for _ in range(n(30)):
    add(f".npc = .{{ .pos = {here()}, .who = .{rng.choice(whos)}, .health = {rng.choice([1, 2, 3])}, .orbitable = true }}")
for _ in range(n(10)):
    add(f".repair_station = .{{ .pos = {here()} }}")
for _ in range(n(8)):
    add(f".goal_generator = .{{ .rect = {rect(-100, -100, 200, 200)}, .count = 5, .generates = .{{ .coin = 10 }}, .text_pos = {here()} }}")

with open(out_path, "w") as f:
    f.write(".{ .entities = .{\n")
    f.write("\n".join(entities))
    f.write("\n} }\n")
print(f"{out_path}: {len(entities)} entities", file=sys.stderr)
