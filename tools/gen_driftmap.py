#!/usr/bin/env python3
"""Builds the drift map, assets/scenes/driftmap.json (build index 4): a wide paved pad with a
dusty apron, walls round it, cones to slide round, the drift bonus line and a way back to the
menu.

    python3 tools/gen_driftmap.py            # writes the scene
    python3 tools/gen_driftmap.py --check    # exits 1 when the checked-in scene is out of date
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenejson as sj  # noqa: E402
import gen_openmap as om  # noqa: E402
import openmap_ui as ui  # noqa: E402
from gen_cars import CATALOGUE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "driftmap.json")

PAD = 150.0          # m, side of the paved square
APRON = 40.0         # m of dust round it, inside the walls
WALL_HEIGHT = 1.6    # m
TERRAIN_SIZE = 700.0
DRIFT_CIRCLE = 22.0  # m, radius of the route the autopilot drives round
DRIFT_CENTRE_Z = 30.0  # m: the circle stands north of the cone rings, 14 m clear of them
START_Z = -38.0      # m, where the player's car starts, facing east
CONCRETE = [0.42, 0.42, 0.44]
DUST = [0.7, 0.6, 0.44]


def pad():
    """The paved square in tiles (alternate shades so speed reads), painted circles of cones."""
    parts = []
    tiles = 6
    size = PAD / tiles
    for i in range(tiles):
        for j in range(tiles):
            shade = 1.0 if (i + j) % 2 else 0.93
            x, z = (i + 0.5) * size - PAD / 2, (j + 0.5) * size - PAD / 2
            parts.append(sj.box("Tile", [x, 0.02, z], [size, 0.04, size],
                                sj.shade(CONCRETE, shade)))
    parts.append(sj.road_bed(0, 0, 0, PAD, PAD, 0.04))
    return sj.obj("Pad", children=parts,
                  comment="Drawn tiles over one solid bed 4 cm over the flat terrain.")


def walls():
    half = PAD / 2 + APRON
    objs = []
    for k, (x, z, w, d) in enumerate(((0, half, 2 * half + 2, 1), (0, -half, 2 * half + 2, 1),
                                      (half, 0, 1, 2 * half), (-half, 0, 1, 2 * half))):
        objs.append(sj.obj("Wall%d" % k, [x, WALL_HEIGHT / 2, z], components=[
            sj.comp("BoxCollider", size=[w, WALL_HEIGHT, d])], children=[
            sj.obj("Visual", scale=[w, WALL_HEIGHT, d], components=[
                sj.mesh("box", [0.75, 0.2, 0.15] if k % 2 else [0.85, 0.85, 0.85])])]))
    # Tyre barriers in the corners of the pad.
    for k, (x, z) in enumerate(((1, 1), (1, -1), (-1, 1), (-1, -1))):
        objs.append(sj.obj("Barrier%d" % k, [x * (PAD / 2 + 12), 0, z * (PAD / 2 + 12)],
                           components=[sj.comp("CapsuleCollider", radius=1.2, height=1.4,
                                               center=[0, 0.7, 0])], children=[
            sj.cylinder("Tyre%d" % t, [0, 0.25 + t * 0.45, 0], 2.4, 0.42,
                        [0.08, 0.08, 0.08] if t % 2 else [0.9, 0.9, 0.9]) for t in range(3)]))
    return sj.obj("Walls", children=objs)


def cones():
    """Rings of cones round two slide circles and a slalom line between them."""
    objs = []
    k = 0
    for cx in (-40.0, 40.0):
        for a in range(0, 360, 30):
            r = math.radians(a)
            objs.append(cone("Cone%d" % k, cx + math.sin(r) * 8, math.cos(r) * 8))
            k += 1
    for i in range(7):
        objs.append(cone("Cone%d" % k, -30 + i * 10, -50 + (i % 2) * 4))
        k += 1
    return sj.obj("Cones", children=objs)


def cone(name, x, z):
    return sj.obj(name, [x, 0.4, z], scale=[0.5, 0.8, 0.5], components=[
        sj.mesh("cylinder", [1, 0.45, 0.05]),
        sj.comp("CapsuleCollider", radius=0.5, height=1.0)])


def drift_route():
    """A circle on the pad, clear of the cones, turning left: the autopilot's route for a
    headless drift run, wide enough of them for a slide that runs out. The start stands south
    of it facing east, the way the circle runs at its south end."""
    n = 16
    points = []
    for k in range(n):
        a = 2 * math.pi * k / n
        points.append(sj.obj("Waypoint%02d" % k, [-math.sin(a) * DRIFT_CIRCLE, 0.3,
                                                 DRIFT_CENTRE_Z + math.cos(a) * DRIFT_CIRCLE],
                             id="dwp%d" % k))
    return sj.obj("DriftRoute", components=[sj.comp(
        "WaypointCircuit", waypointList={"items": ["#dwp%d" % k for k in range(n)]},
        smoothRoute=True)], children=points)


def drift_canvas():
    """The drift bonus line, and the menu and double buttons below the banner's corner."""
    return ui.canvas("DriftCanvas", 1, [
        ui.label("DriftBonus", "Drift Bonus Rs.0", "top", 0, 20, 900, 60, 44, ui.GOLD,
                 id="driftreward"),
        ui.label("Reward", "", "top", 0, 82, 700, 34, 24, [0.7, 0.9, 0.7], id="rewardtext"),
        sj.obj("Menu", components=[
            sj.comp("UiRect", anchor="top-left", x=24, y=84, width=110, height=56),
            sj.comp("Image", color=[0.25, 0.25, 0.3], alpha=0.9),
            sj.comp("Button", onClick=[{"target": "#driftmanager/MenuExit", "method": "exit"}])],
            children=[sj.obj("Caption", components=[sj.comp("Text", text="MENU", fontSize=28,
                                                            alignment="center")])]),
        sj.obj("Double", components=[
            sj.comp("UiRect", anchor="top-left", x=146, y=84, width=220, height=56),
            sj.comp("Image", color=[0.15, 0.55, 0.2], alpha=0.9),
            sj.comp("Button", onClick=[{"target": "#driftmanager/ADSCRIPT", "method": "showad"}])],
            children=[sj.obj("Caption", components=[sj.comp("Text", text="DOUBLE DRIFT",
                                                            fontSize=26, alignment="center")])]),
    ])


def build():
    with open(CATALOGUE, encoding="utf-8") as f:
        catalogue = sj.json.load(f)
    cars = ["@templates/cars/car_%02d.json" % i for i in range(len(catalogue["cars"]))]
    half = TERRAIN_SIZE / 2
    flat = PAD + 2 * APRON + 60
    objs = [
        sj.obj("Settings", components=[sj.comp(
            "RenderSettings", fog=True, fogColor=[0.8, 0.74, 0.64], fogStart=120, fogEnd=520,
            ambientColor=[0.48, 0.46, 0.44], skyColor=[0.64, 0.74, 0.86])]),
        sj.obj("Sun", rotation=[52, 30, 0], components=[
            sj.comp("Light", color=[1, 0.95, 0.86], intensity=1.0)]),
        sj.obj("Terrain", [-half, 0, -half], tag="terrain", id="terrain", components=[
            sj.comp("Terrain", color=DUST, sizeX=TERRAIN_SIZE, sizeZ=TERRAIN_SIZE, maxHeight=30,
                    resolution=129, noiseScale=0.008, octaves=4, persistence=0.5,
                    noiseOffsetX=71, noiseOffsetZ=913,
                    # No tufts or trees scattered over the pad: the trees round it are placed.
                    detailObjectDensity=0, treeDensity=0, patches=[
                        {"x": half, "z": half, "sizeX": flat, "sizeZ": flat, "angle": 0,
                         "height": 0, "endHeight": 0, "blend": 80}]),
            sj.comp("TerrainCollider")],
            comment="Noise hills round a levelled square for the arena."),
        pad(), walls(), cones(), drift_route(),
        sj.obj("LapStart", [0, 0.05, START_Z], [0, 90, 0], id="lapstart",
               comment="The player's start: the spawner puts the drift mode's car here."),
        sj.obj("Spawner", [0, 0.05, START_Z], [0, 90, 0], id="spawner", components=[
            sj.comp("spawnscript", cars=cars, racespawnpoint="#lapstart",
                    rallyspawnpoint="#lapstart", lapspawnpoint="#lapstart",
                    steering="#wheel/SteeringWheel")]),
        sj.obj("DriftManager", id="driftmanager", components=[
            sj.comp("driftmap", leftbut="#leftbut", rightbut="#rightbut", steeringbut="#wheel",
                    driftreward="#driftreward/Text", carspawner="#spawner/spawnscript"),
            sj.comp("ADSCRIPT", interdelay=180, rewardtext="#rewardtext/Text"),
            sj.comp("MenuExit", loadingcanvas="#loadingcanvas")],
            comment="Pays for sliding; the menu button and Escape lead back to the menu."),
    ]
    rng = om.Scatter(404)
    trees = []
    while len(trees) < 40:
        a = rng.range(0, 2 * math.pi)
        d = rng.range(PAD / 2 + APRON + 15, flat / 2 + 20)
        x, z = math.sin(a) * d, math.cos(a) * d
        trees.append(om.tree("Tree%d" % len(trees), x, z, rng.range(6, 10),
                             "pine" if rng.next() < 0.5 else "oak"))
    objs.append(sj.obj("Trees", children=trees))
    objs.append(om.canvas())
    objs.append(drift_canvas())
    objs.append(ui.save_notice_canvas())
    objs.append(ui.loading_canvas())
    return {"name": "Drift Map", "comment": "Scene 4, the drift map. Generated by "
            "tools/gen_driftmap.py; edit the layout there and re-run it.", "objects": objs}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in scene instead of writing it")
    args = parser.parse_args()
    text = sj.dumps(sj.rounded(build(), 2)) + "\n"
    sj.write_or_check({SCENE: text}, "tools/gen_driftmap.py", args.check)


if __name__ == "__main__":
    main()
