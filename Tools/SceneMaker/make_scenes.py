#!/usr/bin/env python3
"""Writes the region scenes: Content/Raw/scenes.json and one file per region
in Content/Raw/scenes. Deterministic: the same script gives the same files.

Every region holds the disc of 16 cells around the origin, where the local
server places its heroes, enemies and objects. "weite" is the largest scene a
region may have (300,000 floor entries) and lives only in its own file: it is
what the landscape benchmark builds.

Run from anywhere: python3 Tools/SceneMaker/make_scenes.py
"""

import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RAW = os.path.join(ROOT, "Content", "Raw")
LIMIT = 256  # cells from the origin, either axis
SAFE_RADIUS = 16  # cells around the origin that every region holds

# id, name, floor colour, seed, radius in cells, extra shape
REGIONS = [
    ("ash", "Aschefeld", "#4a4436", 11, 38, None),
    ("frost", "Frostgrat", "#8fb4c4", 12, 34, None),
    ("crypt", "Gruftgewölbe", "#3c3a40", 13, 28, "halls"),
    ("mine", "Alte Mine", "#4b4036", 14, 28, "halls"),
    ("bog", "Nebelmoor", "#3a4a30", 15, 36, None),
    ("grove", "Dornenhain", "#2f4a22", 16, 36, None),
    ("spore", "Sporenhöhle", "#3b3350", 17, 31, None),
    ("cathedral", "Aschekathedrale", "#5a5248", 18, 31, "halls"),
    ("moria", "Tiefe Hallen", "#45423c", 19, 40, "pillars"),
    ("erebor", "Einsamer Berg", "#5b4e3a", 20, 40, "pillars"),
    ("mordor", "Schattenland", "#3a2a24", 21, 44, "west"),
    ("rivendell", "Bruchtal", "#3f5a34", 22, 32, "bridge"),
    ("volcano", "Glutkrater", "#4a2a1e", 23, 36, None),
    ("rift", "Weltenriss", "#34304a", 24, 34, "halls"),
]


def wobbly_disc(rng, radius, centre=(0, 0)):
    """A disc whose edge wobbles by up to a fifth of its radius."""
    waves = [(rng.uniform(0, 2 * math.pi), k, rng.uniform(0.03, 0.08)) for k in (2, 3, 5, 7)]
    cells = set()
    cx, cy = centre
    for x in range(cx - radius * 2, cx + radius * 2 + 1):
        for y in range(cy - radius * 2, cy + radius * 2 + 1):
            dx, dy = x - cx, y - cy
            angle = math.atan2(dy, dx)
            edge = radius * (1 + sum(a * math.sin(k * angle + p) for p, k, a in waves))
            if dx * dx + dy * dy <= edge * edge:
                cells.add((x, y))
    return cells


def disc(radius, centre=(0, 0)):
    cx, cy = centre
    return {
        (x, y)
        for x in range(cx - radius, cx + radius + 1)
        for y in range(cy - radius, cy + radius + 1)
        if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    }


def halls(rng, radius):
    """Side halls joined to the middle by corridors of three cells."""
    cells = set()
    for index in range(4):
        angle = index * math.pi / 2 + rng.uniform(-0.3, 0.3)
        far = int(radius * 1.4)
        hx, hy = int(far * math.cos(angle)), int(far * math.sin(angle))
        cells |= disc(radius // 3, (hx, hy))
        steps = max(abs(hx), abs(hy))
        for step in range(steps + 1):
            x, y = round(hx * step / steps), round(hy * step / steps)
            cells |= {(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    return cells


def bridge():
    """The road north over the river to a second valley."""
    road = {(x, y) for x in range(0, 112) for y in range(-4, 5)}
    return road | disc(22, (128, 0))


def cover_blocks(rng, floor, count):
    """Blocks of 3x3 cells (some 4x3) on the floor, away from the middle."""
    cover = set()
    tries = 0
    while count > 0 and tries < 10000:
        tries += 1
        x, y = rng.randint(-LIMIT, LIMIT), rng.randint(-LIMIT, LIMIT)
        width = 4 if rng.random() < 0.3 else 3
        block = {(x + dx, y + dy) for dx in range(width) for dy in range(3)}
        ring = {(bx + dx, by + dy) for bx, by in block for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
        if ring <= floor and not ring & cover and min(abs(bx) + abs(by) for bx, by in block) > SAFE_RADIUS + 4:
            cover |= block
            count -= 1
    return cover


def inside(cells):
    return {(x, y) for x, y in cells if abs(x) <= LIMIT and abs(y) <= LIMIT}


def entries(cells):
    return [[x * 100, y * 100, 0] for x, y in sorted(cells)]


def region_scene(region_id, name, colour, seed, radius, shape):
    rng = random.Random(seed)
    floor = wobbly_disc(rng, radius) | disc(SAFE_RADIUS)
    if shape == "halls":
        floor |= halls(rng, radius)
    elif shape == "bridge":
        floor |= bridge()
    elif shape == "west":
        floor |= wobbly_disc(rng, radius // 2, (-radius, radius // 2))
        # The volcano rises north of the floor.
        floor = {(x, y) for x, y in floor if x <= 70}
    floor = inside(floor)
    scene = {"id": region_id, "name": name, "palette": {"floor": colour}, "floor_cm": entries(floor)}
    if shape == "pillars":
        scene["cover_cm"] = entries(cover_blocks(rng, floor, 14))
    return scene


def benchmark_scene():
    """Every cell a region may hold, then repeats up to the entry limit."""
    cells = [(x, y) for x in range(-LIMIT, LIMIT + 1) for y in range(-LIMIT, LIMIT + 1)]
    floor = cells + cells[: 300000 - len(cells)]
    return {
        "id": "weite",
        "name": "Die Weite",
        "palette": {"floor": "#4a4a3a"},
        "floor_cm": [[x * 100, y * 100, 0] for x, y in floor],
    }


def write(path, value):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(value, out, ensure_ascii=False, separators=(",", ":"))
        out.write("\n")


def main():
    folder = os.path.join(RAW, "scenes")
    os.makedirs(folder, exist_ok=True)
    scenes = [region_scene(*region) for region in REGIONS]
    for scene in scenes:
        write(os.path.join(folder, scene["id"] + ".json"), scene)
    write(os.path.join(folder, "weite.json"), benchmark_scene())
    write(os.path.join(RAW, "scenes.json"), {"dungeons": scenes})
    for scene in scenes:
        print(f'{scene["id"]}: {len(scene["floor_cm"])} cells')


if __name__ == "__main__":
    main()
