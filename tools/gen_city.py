#!/usr/bin/env python3
"""Generates the city building templates (assets/templates/city/) and the city scene
(assets/scenes/city.json, build index 3) from the tables below.

Every template stands on its anchor cell with the cell's centre at its origin; larger buildings
reach toward +x and +z, as the city generator expects. Balconies, roof boxes, signs and window rows
carry AN_SimpleDestroy so that copies of one template differ. Run with --check to compare with the
checked-in files instead of writing them.
"""
import argparse
import os
import sys

import scenejson as sj

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates", "city")
SCENE = os.path.join(ROOT, "assets", "scenes", "city.json")

CELL = 20.0     # side of a grid cell, m (the generator's SqareLength)
STREET = 3.5    # half a street: every footprint keeps this far inside its cells, m
STOREY = 3.2    # m
WINDOW = [0.22, 0.3, 0.38]
TRIM = [0.82, 0.8, 0.76]

# Footprints as cells (i along +x, j along +z) of one building, anchor first.
SHAPES = {
    "1x1": [(0, 0)],
    "1x2": [(0, 0), (1, 0)],
    "angle": [(0, 0), (1, 0), (0, 1)],
    "sqare": [(0, 0), (1, 0), (0, 1), (1, 1)],
}

# name, shape, storeys, wall colour, roof colour, Verity (weight within its list)
BUILDINGS = [
    ("house_ochre", "1x1", 2, "#c9a36a", "#7a3b2a", 60),
    ("house_white", "1x1", 3, "#e4e0d6", "#5b5f66", 50),
    ("shop_teal", "1x1", 1, "#5f9b95", "#3d3f44", 35),
    ("tower_grey", "1x1", 7, "#9aa0a6", "#55585c", 15),
    ("row_brick", "1x2", 3, "#a4553e", "#4a3a34", 55),
    ("row_sand", "1x2", 4, "#d6c29a", "#6e5a44", 45),
    ("office_blue", "1x2", 8, "#6d89a8", "#3b4654", 20),
    ("corner_cream", "angle", 4, "#ded3b8", "#6a4e3a", 50),
    ("corner_rust", "angle", 5, "#b46a48", "#433a36", 40),
    ("block_slate", "sqare", 6, "#8c949c", "#40454b", 45),
    ("block_mint", "sqare", 4, "#a9c6b0", "#4a5a4e", 35),
    ("plaza_tower", "sqare", 12, "#b8c4cc", "#3e464d", 20),
]


def wing(name, i, j, storeys, wall, roof, seed):
    """The part of a building standing on cell (i, j): walls, roof, window rows, extras."""
    side = CELL - 2 * STREET
    height = storeys * STOREY
    cx, cz = i * CELL, j * CELL
    parts = [sj.box("Walls", [0, height / 2, 0], [side, height, side], wall),
             sj.box("Roof", [0, height + 0.2, 0], [side + 0.4, 0.4, side + 0.4], roof)]
    # Window rows on the four faces, thinned to a few per copy.
    rows = []
    for s in range(storeys):
        y = STOREY * (s + 0.55)
        # One band of glass round all four faces: a single box a little wider than the walls.
        rows.append(sj.box("Row%d" % s, [0, y, 0], [side + 0.06, 1.2, side + 0.06], WINDOW))
    if rows:
        parts.append(sj.obj("WindowRows", components=[sj.comp(
            "AN_SimpleDestroy", DestroyChildrens=True, LeaveCount=max(1, storeys - 1 - seed % 2))],
            children=rows))
    # Balconies on the south face above the ground floor, each kept half of the time.
    for s in range(1, storeys):
        if (s + seed) % 2:
            parts.append(sj.obj("Balcony%d" % s, [side * 0.2, STOREY * s + 0.1, -side / 2 - 0.7],
                                scale=[3.0, 0.2, 1.4], components=[
                                    sj.mesh("box", TRIM), sj.comp("AN_SimpleDestroy", Chance=49)]))
    # Roof boxes: air handlers and a water tank, some kept.
    for k, (dx, dz, size) in enumerate(((-3, 2, 2.0), (3, -2, 1.6), (0, -4, 2.4))):
        parts.append(sj.obj("RoofBox%d" % k, [dx, height + 0.4 + size / 2, dz],
                            scale=[size, size, size * 1.3], components=[
                                sj.mesh("box", sj.shade(roof, 1.6)),
                                sj.comp("AN_SimpleDestroy", Chance=59)]))
    # A shop sign on the ground floor, on two copies in five.
    parts.append(sj.obj("Sign", [-side * 0.25, 2.6, -side / 2 - 0.12], scale=[4.0, 0.9, 0.12],
                        components=[sj.mesh("box", sj.hex_colour(
                            ["#d94f3d", "#e0b53b", "#3d8fd9", "#4fb36b"][seed % 4])),
                            sj.comp("AN_SimpleDestroy", Chance=39)]))
    return sj.obj(name, [cx, 0, cz], children=parts)


def template(name, shape, storeys, wall, roof, verity, seed):
    wall_rgb, roof_rgb = sj.hex_colour(wall), sj.hex_colour(roof)
    cells = SHAPES[shape]
    wings = []
    for n, (i, j) in enumerate(cells):
        # Wings of one building step down from the anchor so that big blocks read as one.
        wings.append(wing("Wing%d" % n, i, j, max(1, storeys - n), wall_rgb, roof_rgb, seed + n))
    # Links between neighbouring wings close the street gap inside one building.
    side = CELL - 2 * STREET
    for a in range(len(cells)):
        for b in range(a + 1, len(cells)):
            (i0, j0), (i1, j1) = cells[a], cells[b]
            if abs(i0 - i1) + abs(j0 - j1) != 1:
                continue
            h = max(1, storeys - b) * STOREY
            mx, mz = (i0 + i1) / 2 * CELL, (j0 + j1) / 2 * CELL
            size = [2 * STREET + 0.2, h, side] if i0 != i1 else [side, h, 2 * STREET + 0.2]
            wings.append(sj.box("Link%d%d" % (a, b), [mx, h / 2, mz], size, wall_rgb))
    xs = [i for i, _ in cells]
    zs = [j for _, j in cells]
    centre = [(min(xs) + max(xs)) / 2 * CELL, storeys * STOREY / 2, (min(zs) + max(zs)) / 2 * CELL]
    extent = [(max(xs) - min(xs) + 1) * CELL - 2 * STREET, storeys * STOREY,
              (max(zs) - min(zs) + 1) * CELL - 2 * STREET]
    root = sj.obj(name, tag="building", components=[
        sj.comp("AN_CitySample", Verity=verity),
        sj.comp("BoxCollider", size=extent, center=centre)], children=wings,
        comment="%s building, %d storeys; generated by tools/gen_city.py." % (shape, storeys))
    return {"root": root}


def lists():
    out = {"1x1": [], "1x2": [], "angle": [], "sqare": []}
    for name, shape, *_ in BUILDINGS:
        out[shape].append("@templates/city/%s.json" % name)
    return out


def generator(name, zones, centre, generate_on_start=True):
    """A generator object using every template of the table."""
    l = lists()
    return sj.obj(name, components=[sj.comp(
        "AN_SimpleCityGenerator", CityZoneCount=zones, BigSectorCount=500, SqareLength=int(CELL),
        CityCentre=centre, List1x1=l["1x1"], List1x2=l["1x2"], ListAngle=l["angle"],
        ListSqare=l["sqare"], GenerateOnStart=generate_on_start)])


HINT = ("W A S D or arrows: walk    mouse: look    Space: jump    Shift: faster\n"
        "Tab: fly    R: next building    Esc: free the mouse, again: menu")


def city_scene():
    half = 640.0
    centre = [0, 0, 320]  # the walker starts at the origin, at the city's southern edge
    objs = [
        sj.obj("Settings", components=[sj.comp(
            "RenderSettings", fog=True, fogColor=[0.74, 0.76, 0.8], fogStart=160, fogEnd=700,
            ambientColor=[0.45, 0.46, 0.5], skyColor=[0.58, 0.7, 0.86])]),
        sj.obj("Sun", rotation=[50, -30, 0], components=[
            sj.comp("Light", color=[1, 0.96, 0.9], intensity=1.0)]),
        sj.obj("Ground", [-half, 0, -half], tag="terrain", components=[
            sj.comp("Terrain", color=[0.42, 0.42, 0.4], sizeX=2 * half, sizeZ=2 * half,
                    maxHeight=0, resolution=65, octaves=1),
            sj.comp("TerrainCollider")],
            comment="Flat paved ground under the whole city, corner at (-%d, 0, -%d)." % (half, half)),
        generator("City", 600, centre),
        # The walker: a capsule body with a foot trigger that tells when it may jump.
        sj.obj("Walker", [0, 1.2, 0], components=[
            sj.comp("Rigidbody", mass=70, freezeRotation=True),
            sj.comp("CapsuleCollider", radius=0.4, height=1.8),
            sj.comp("AN_HeroController", MoveSpeed=8, JumpForce=18000, Sensitivity=70)],
            children=[
                sj.obj("Feet", [0, -0.9, 0], components=[
                    sj.comp("SphereCollider", isTrigger=True, radius=0.3)]),
                sj.obj("Eyes", [0, 0.7, 0], components=[
                    sj.comp("Camera", depth=2, farClip=1200, fieldOfView=65)])],
            comment="Walk with W/A/S/D or the arrows, look with the mouse, jump with Space."),
        sj.obj("Flyer", [0, 60, -120], [0, 0, 0], active=False, components=[
            sj.comp("AN_Viewer", Walk=20, Run=80, Sensitivity=60)],
            children=[sj.obj("Lens", rotation=[20, 0, 0], components=[
                sj.comp("Camera", depth=2, farClip=1500, fieldOfView=60)])],
            comment="The flying rig: Tab switches to it and back; Shift flies faster."),
        sj.obj("CityViews", components=[sj.comp("CityViewSwitch", walker="#walker", flyer="#flyer", menuScene=0)],
               comment="Tab switches walker and flyer; Escape frees the pointer, a second Escape "
                       "goes back to the menu.", id="views"),
        showcase(),
        # The keys, for a few seconds after the city opens, between the walk buttons and JUMP.
        sj.obj("HintCanvas", components=[sj.comp("Canvas")], children=[
            sj.obj("KeysHint", components=[
                sj.comp("UiRect", anchor="bottom", x=100, y=-24, width=660, height=70),
                sj.comp("Image", color=[0.07, 0.09, 0.13], alpha=0.8, rounding=16,
                        blocksPointer=False),
                sj.comp("FadeAway", holdSeconds=6, fadeSeconds=1.5)], children=[
                sj.obj("Keys", components=[
                    sj.comp("UiRect", anchor="center", x=0, y=0, width=640, height=60),
                    sj.comp("Text", text=HINT, fontSize=19, color=[1, 1, 1],
                            alignment="center")])])]),
        touch_canvas(),
    ]
    objs[3]["id"] = "city"
    objs[4]["id"] = "walker"
    objs[5]["id"] = "flyer"
    return {"name": "City", "comment": "Scene 3, a generated city to walk and fly through. "
            "Generated by tools/gen_city.py; edit it there and re-run it.", "objects": objs}


def touch_button(name, anchor, x, y, w, h, caption, size=28, colour=(0.25, 0.25, 0.3), id=None,
                 extra=(), **calls):
    named = {"id": id} if id else {}
    return sj.obj(name, **named, components=[
        sj.comp("UiRect", anchor=anchor, x=x, y=y, width=w, height=h),
        sj.comp("Image", color=list(colour), alpha=0.6),
        sj.comp("Button", **calls), *extra], children=[
        sj.obj("Caption", components=[
            sj.comp("Text", text=caption, fontSize=size, color=[1, 1, 1], alignment="center")])])


def held_axis_button(name, anchor, x, y, caption, axis, value):
    """A walking button: held, it stands for a key on one of the walker's axes."""
    target = "#%s/HeldAxis" % name.lower()
    return touch_button(name, anchor, x, y, 110, 110, caption, size=40, id=name.lower(),
                        extra=[sj.comp("HeldAxis", axis=axis, value=value)],
                        onPress=[{"target": target, "method": "press"}],
                        onRelease=[{"target": target, "method": "release"}])


def touch_canvas():
    """On a touch screen: walk and turn buttons, jump, fly and the way back to the menu. They
    fade while only the keys and the mouse are used."""
    return sj.obj("TouchCanvas", components=[sj.comp("Canvas", sortOrder=2), sj.comp("TouchFade")], children=[
        touch_button("Menu", "top-left", 24, 24, 110, 56, "MENU",
                     onClick=[{"target": "#views/CityViewSwitch", "method": "ToMenu"}]),
        touch_button("Fly", "top-left", 146, 24, 110, 56, "FLY",
                     onClick=[{"target": "#views/CityViewSwitch", "method": "Switch"}]),
        held_axis_button("Forward", "bottom-left", 156, -156, "^", "Vertical", 1),
        held_axis_button("Back", "bottom-left", 156, -36, "v", "Vertical", -1),
        held_axis_button("TurnLeft", "bottom-left", 36, -96, "<", "Mouse X", -1.5),
        held_axis_button("TurnRight", "bottom-left", 276, -96, ">", "Mouse X", 1.5),
        touch_button("Jump", "bottom-right", -36, -36, 150, 110, "JUMP", colour=(0.15, 0.55, 0.2),
                     onClick=[{"target": "#walker/AN_HeroController", "method": "JumpForAndroid"}]),
    ], comment="The city by touch: the buttons stand for the walker's keys.")


def showcase():
    """Beside the walker's start: variants of one building shown in turn with R, on a turntable."""
    variants = []
    for k, (name, shape, storeys, wall, roof, _v) in enumerate(BUILDINGS[:4]):
        t = template(name, shape, min(storeys, 4), wall, roof, 1, k)["root"]
        t["name"] = "Variant%d" % k
        t.pop("components", None)
        t.pop("tag", None)
        t.pop("comment", None)
        t["scale"] = [0.25, 0.25, 0.25]
        t["position"] = [(k - 1.5) * 7.0, 0, 0]
        variants.append(t)
    return sj.obj("Showcase", [8, 0, 14], components=[
        sj.comp("AN_SimpleTransform", RotateSpeed=12),
        sj.comp("AN_VideoView", DeltaTime=0.6)], children=variants,
        comment="R steps through the variants (a gap moving along them).")


def outputs():
    files = {}
    for k, (name, shape, storeys, wall, roof, verity) in enumerate(BUILDINGS):
        files[os.path.join(TEMPLATES, name + ".json")] = template(
            name, shape, storeys, wall, roof, verity, k)
    files[SCENE] = city_scene()
    return {path: sj.dumps(sj.rounded(value, 3)) + "\n" for path, value in files.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in files instead of writing them")
    args = parser.parse_args()
    sj.write_or_check(outputs(), "tools/gen_city.py", args.check)


if __name__ == "__main__":
    main()
