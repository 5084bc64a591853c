#!/usr/bin/env python3
"""Builds the player's car templates, the opponent templates and the catalogue's Markdown table
from assets/config/car_catalogue.json.

    python3 tools/gen_cars.py            # writes every file
    python3 tools/gen_cars.py --check    # exits 1 when a checked-in file differs from its source

Every car is made of primitive shapes on a shared chassis: the car's origin is on the ground
under the middle of the body, +z forward, and the wheels stand on y = 0 at rest. The chassis is
tuned from the reference car (templates/cars/testcar.json): springs and dampers scale with the
mass so that every car rides at the same frequency, the centre of mass sits low in the body, and
traction control grows with the power a pair of tyres has to put down.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenejson as sj  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "assets", "config", "car_catalogue.json")
CARS_DIR = os.path.join(ROOT, "assets", "templates", "cars")
OPPONENTS_DIR = os.path.join(ROOT, "assets", "templates", "opponents")
TABLE = os.path.join(ROOT, "assets", "config", "CARS.md")

DRIVE = {"FWD": "FrontWheelDrive", "RWD": "RearWheelDrive", "4WD": "FourWheelDrive"}

# Per body kit: ground clearance under the body (m), suspension travel (m), spring rate against
# the reference car at the same mass, wheelbase as a share of the length, tyre width (m),
# cabin (share of the length, height in m, shift toward the rear as a share of the length),
# downforce coefficient, steer helper.
STYLES = {
    "hatch": dict(clearance=0.2, travel=0.2, spring=1.0, wheelbase=0.64, tyre=0.21,
                  cabin=(0.55, 0.5, 0.12), downforce=100, helper=0.65),
    "sedan": dict(clearance=0.18, travel=0.2, spring=1.0, wheelbase=0.62, tyre=0.22,
                  cabin=(0.46, 0.48, 0.03), downforce=120, helper=0.65),
    "coupe": dict(clearance=0.16, travel=0.18, spring=1.15, wheelbase=0.6, tyre=0.24,
                  cabin=(0.38, 0.42, 0.08), downforce=160, helper=0.62),
    "buggy": dict(clearance=0.3, travel=0.28, spring=0.8, wheelbase=0.7, tyre=0.3,
                  cabin=(0.4, 0.0, 0.05), downforce=100, helper=0.6),
    "pickup": dict(clearance=0.3, travel=0.26, spring=0.9, wheelbase=0.62, tyre=0.27,
                   cabin=(0.3, 0.55, -0.1), downforce=100, helper=0.65),
    "suv": dict(clearance=0.3, travel=0.25, spring=0.9, wheelbase=0.62, tyre=0.27,
                cabin=(0.64, 0.55, 0.1), downforce=100, helper=0.65),
    "truck": dict(clearance=0.5, travel=0.32, spring=0.8, wheelbase=0.62, tyre=0.4,
                  cabin=(0.42, 0.62, 0.05), downforce=100, helper=0.65),
    "rally": dict(clearance=0.22, travel=0.24, spring=1.05, wheelbase=0.63, tyre=0.24,
                  cabin=(0.5, 0.48, 0.1), downforce=180, helper=0.62),
    "sport": dict(clearance=0.13, travel=0.16, spring=1.3, wheelbase=0.6, tyre=0.27,
                  cabin=(0.36, 0.4, 0.1), downforce=260, helper=0.6),
    "gt": dict(clearance=0.12, travel=0.16, spring=1.3, wheelbase=0.6, tyre=0.28,
               cabin=(0.34, 0.4, 0.16), downforce=300, helper=0.6),
    "hyper": dict(clearance=0.11, travel=0.15, spring=1.4, wheelbase=0.59, tyre=0.29,
                  cabin=(0.3, 0.38, 0.06), downforce=380, helper=0.6),
}
SPORTY = {"coupe", "rally", "sport", "gt", "hyper"}  # these carry a rear wing

GLASS = [0.12, 0.16, 0.21]
TYRE = [0.07, 0.07, 0.07]
TRIM = [0.16, 0.16, 0.17]
HEADLIGHT = [1.0, 0.97, 0.82]
TAILLIGHT = [0.5, 0.04, 0.04]
BRAKELIGHT = [1.0, 0.08, 0.06]
WHEEL_NAMES = ("FL", "FR", "RL", "RR")
GROUND_PATCH = 0.5  # m across the car's ground trigger, twice that along


class Chassis:
    """Dimensions and tuning of one car, derived from its catalogue row."""

    def __init__(self, row):
        s = STYLES[row["style"]]
        self.row = row
        self.style = row["style"]
        self.body = row.get("body", self.style)  # the generated body drawn on the chassis
        self.length, self.width, self.height = row["length"], row["width"], row["height"]
        self.radius = row["wheel"]
        self.clearance = s["clearance"]
        self.travel = s["travel"]
        self.tyre = s["tyre"]
        self.wheelbase = self.length * s["wheelbase"]
        # The wheels stand on the ground at rest: half the travel is used by the car's weight.
        self.mount = self.radius + self.travel * 0.5
        self.axle = self.radius  # wheel centre height at rest
        if self.style == "buggy":
            self.track = self.width + self.tyre + 0.1  # wheels out on arms
        else:
            self.track = self.width - self.tyre + 0.06  # tyres just proud of the body
        self.body_bottom = self.clearance
        self.body_top = self.clearance + self.height
        self.spring_factor = s["spring"]
        self.downforce = s["downforce"]
        self.helper = s["helper"]
        self.cabin = s["cabin"]

    def wheel_position(self, i):
        x = self.track * 0.5 * (-1 if i in (0, 2) else 1)
        z = self.wheelbase * 0.5 * (1 if i < 2 else -1)
        return [x, self.mount, z]

    def mesh_position(self, i):
        x, _, z = self.wheel_position(i)
        return [x, self.axle, z]

    def centre_of_mass(self):
        # Low in the body, a little toward the engine.
        y = min(self.body_bottom + self.height * 0.3, 0.55)
        bias = {"FWD": 0.08, "RWD": -0.04, "4WD": 0.0}[self.row["drive"]]
        return [0, y, bias * self.length * 0.1]

    def traction_control(self, torque, drive, mass):
        # Torque per driven tyre against the weight it carries: more help the harder it is.
        tyres = 4 if drive == "4WD" else 2
        load = mass * 9.81 / 4.0
        push = torque / tyres / self.radius / load  # tyre force per unit of load
        return round(min(0.9, max(0.4, 0.2 + push * 0.35)), 2)


def wheel_components(ch, mass, grip, side_grip):
    spring = 35000.0 * mass / 1200.0 * ch.spring_factor
    damper = 4500.0 * mass / 1200.0 * math.sqrt(ch.spring_factor)
    return [
        sj.comp("Wheel", radius=ch.radius, mass=round(12 + ch.radius * 24, 1),
                wheelDampingRate=0.25, suspensionDistance=ch.travel,
                suspensionSpring={"spring": round(spring, -2), "damper": round(damper, -1),
                                  "targetPosition": 0.5},
                forwardFriction={"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8,
                                 "asymptoteValue": 0.5, "stiffness": grip},
                sidewaysFriction={"extremumSlip": 0.2, "extremumValue": 1, "asymptoteSlip": 0.5,
                                  "asymptoteValue": 0.75, "stiffness": side_grip}),
        sj.comp("WheelEffects", SkidTrailTemplate="@templates/effects/skidtrail.json",
                skidParticles="#smoke/ParticleEmitter"),
        sj.comp("AudioSource", clip="skid", loop=True, spatialBlend=1, minDistance=2,
                maxDistance=60),
    ]


def wheel_mesh(ch, i, hub_colour):
    # A rounded tyre round a five-spoke rim: the spokes show the wheel turning.
    tyre = sj.obj("Tyre", None, [0, 0, 90], [ch.radius * 2, ch.tyre, ch.radius * 2],
                  [sj.mesh("tyre", TYRE)])
    rim = sj.obj("Rim", None, [0, 0, 90], [ch.radius * 2, ch.tyre, ch.radius * 2],
                 [sj.comp("MeshRenderer", mesh="rim", color=list(hub_colour), smoothness=0.7)])
    return sj.obj("WheelMesh" + WHEEL_NAMES[i], ch.mesh_position(i), children=[tyre, rim],
                  id="m" + WHEEL_NAMES[i].lower(),
                  comment="Posed by CarController.Move from its wheel.")


def shine(parts, paint):
    """Paint and glass catch the sky when a reflection probe covers the car; lamps glow."""
    for part in parts:
        for c in part.get("components", []):
            if c["type"] != "MeshRenderer":
                continue
            f = c["fields"]
            if f.get("color") == list(paint):
                f["smoothness"] = 0.65
            elif part["name"] in ("Cabin", "Windscreen", "Glass"):
                f["smoothness"] = 0.9
            elif part["name"] == "Headlight":
                f["emission"] = 0.8
    return parts


def effects(ch):
    """Exhaust flames and their pop, the crash sound, the spark volume and the brake lamps."""
    L, W = ch.length, ch.width
    pipe_y, pipe_z = ch.body_bottom + 0.08, -L * 0.5 - 0.08
    out = []
    for k, sx in ((1, -1), (2, 1)):
        # The emitter throws along its +y: turned to point out of the back.
        out.append(sj.obj("Flame%d" % k, [sx * W * 0.28, pipe_y, pipe_z], [-90, 0, 0],
                          components=[sj.comp("ParticleEmitter", preset="flame",
                                              playOnAwake=False, maxParticles=24)],
                          id="flame%d" % k))
    out.append(sj.obj("Backfire", [0, pipe_y, pipe_z], components=[
        sj.comp("AudioSource", clip="backfire", loop=False, playOnAwake=False, spatialBlend=1,
                minDistance=3, maxDistance=80)], id="backfire"))
    out.append(sj.obj("Crash", components=[
        sj.comp("AudioSource", clip="crash", loop=False, playOnAwake=False, spatialBlend=1,
                minDistance=4, maxDistance=90)], id="crash"))
    size = [W + 0.1, ch.height, L + 0.1]
    out.append(sj.obj("SparkVolume", components=[
        sj.comp("BoxCollider", isTrigger=True, size=size,
                center=[0, ch.body_bottom + 0.05 + size[1] * 0.5, 0]),
        sj.comp("spark", sparks="#sparks/ParticleEmitter"),
    # The sparks stream out from under the tail, back and up (the emitter throws along its
    # +y): from the middle of the body they would be hidden inside it.
    ], children=[sj.obj("Sparks", [0, ch.body_bottom + 0.08, -L * 0.5 + 0.15], [-60, 0, 0],
                        components=[sj.comp("ParticleEmitter", preset="sparks",
                                            playOnAwake=False, maxParticles=120)],
                        id="sparks")],
        comment="Sparks while the body scrapes scenery; above the ground it stands on."))
    # The brake lamps light the tail lamps: the same lenses a touch larger, so they cover them.
    position, scale = body_frame(ch)
    out.append(sj.obj("BrakeLamp", position, None, [round(v * 1.004, 4) for v in scale], [
        sj.comp("MeshRenderer", mesh="taillamps", body=ch.body, color=list(BRAKELIGHT),
                emission=1, visible=False, castShadows=False),
        sj.comp("BrakeLightSwitch", car="#car/CarController")]))
    return out


def car_root_effects():
    return [
        sj.comp("engineeffect", script4car="#car/CarController", flame1="#flame1/ParticleEmitter",
                flame2="#flame2/ParticleEmitter", source="#backfire/AudioSource"),
        sj.comp("collision", smashsound="#crash/AudioSource"),
        sj.comp("SelfRighting"),
    ]


# Heights along each body's top line (share of the body's height) and its roof (z as a share of
# the length), as its profile in src/platform/geometry/car_body_profiles.cpp has them: the bonnet
# at z = 0.3, the tail deck at z = -0.44, the roof from its rear to its front edge.
PROFILE = {
    "hatch": dict(bonnet=0.542, deck=0.75, roof=(-0.36, 0.02), belt=0.54),
    "sedan": dict(bonnet=0.532, deck=0.592, roof=(-0.23, 0.0), belt=0.55),
    "coupe": dict(bonnet=0.535, deck=0.635, roof=(-0.17, -0.04), belt=0.56),
    "buggy": dict(bonnet=0.807, deck=0.84, roof=(0.0, 0.0), belt=1.0),
    "pickup": dict(bonnet=0.57, deck=0.8, roof=(-0.03, 0.22), belt=0.56),
    "suv": dict(bonnet=0.594, deck=1.0, roof=(-0.45, 0.12), belt=0.58),
    "truck": dict(bonnet=0.572, deck=0.78, roof=(-0.245, 0.11), belt=0.56),
    "rally": dict(bonnet=0.528, deck=0.669, roof=(-0.33, -0.01), belt=0.55),
    "sport": dict(bonnet=0.503, deck=0.633, roof=(-0.18, -0.05), belt=0.54),
    "gt": dict(bonnet=0.503, deck=0.657, roof=(-0.21, -0.08), belt=0.535),
    "hyper": dict(bonnet=0.473, deck=0.608, roof=(-0.15, -0.02), belt=0.525),
    "boxtruck": dict(bonnet=1.0, deck=0.42, roof=(0.15, 0.405), belt=0.58),
}
# The extras each body kit carries unless its catalogue row lists its own "details".
DETAILS = {
    "hatch": ["stripe", "roofspoiler"],
    "sedan": ["chrome"],
    "coupe": ["stripe", "lowwing"],
    "buggy": ["cage"],
    "pickup": ["bullbar"],
    "suv": ["rack", "bullbar", "spare"],
    "truck": ["rack", "bullbar", "lightbar"],
    "rally": ["stripe", "spots", "scoop", "mudflaps", "wing"],
    "sport": ["stripe", "wing"],
    "gt": ["stripe", "wing", "intakes", "splitter"],
    "hyper": ["stripe", "wing", "intakes", "splitter"],
    "boxtruck": [],
}
KNOWN_DETAILS = {"stripe", "sidestripe", "roofspoiler", "chrome", "wing", "lowwing", "cage",
                 "bullbar", "rack", "spare", "lightbar", "spots", "scoop", "bonnetscoop",
                 "mudflaps", "intakes", "splitter"}
CHROME = [0.75, 0.76, 0.78]


def rbox(name, position, size, colour, **fields):
    """A box with rounded edges."""
    return sj.obj(name, position, None, size, [sj.comp("MeshRenderer", mesh="roundbox",
                                                        color=list(colour), **fields)])


def body_frame(ch):
    """Where the generated body sits: its unit box stretched over the car's length, width and
    height from the underside to the roof."""
    total = ch.height + ch.cabin[1]
    return [0, round(ch.body_bottom + total * 0.5, 4), 0], [ch.width, round(total, 4), ch.length]


def body_part(name, ch, kind, colour, **fields):
    position, scale = body_frame(ch)
    return sj.obj(name, position, None, scale, [
        sj.comp("MeshRenderer", mesh=kind, body=ch.body, color=list(colour), **fields)])


def details_of(ch):
    return set(ch.row.get("details", DETAILS[ch.body]))


def body_shapes(ch, paint, accent):
    """The visible car above the wheels: the generated body, glass, lamps and stripe, bumpers,
    grille and the car's own details (wing, roll cage, roof rack, bull bar, stripes...)."""
    L, W, H = ch.length, ch.width, ch.height
    bottom, top = ch.body_bottom, ch.body_top
    total = H + ch.cabin[1]
    style = ch.body
    prof = PROFILE[style]
    has = details_of(ch)
    parts = [body_part("Body", ch, "carbody", paint, smoothness=0.65)]
    if style != "buggy":
        parts.append(body_part("Glass", ch, "carglass", GLASS, smoothness=0.9))
    # Lamps and paint lie on the body: their shadows would fall inside its own.
    parts.append(body_part("Headlight", ch, "headlamps", HEADLIGHT, emission=0.8,
                           castShadows=False))
    parts.append(body_part("Taillight", ch, "taillamps", TAILLIGHT, emission=0.25,
                           castShadows=False))
    if "stripe" in has:
        parts.append(body_part("Stripe", ch, "carstripe", accent, smoothness=0.65,
                               castShadows=False))
    # Bumpers across the nose and the tail faces, a grille between the headlamps.
    heavy = style in ("truck", "suv", "pickup")
    bumper_h = 0.22 if heavy else 0.15
    bumper_y = bottom + bumper_h * 0.5 + 0.03
    bumper_w = W * (0.7 if style == "buggy" else 0.94)
    for name, z in (("BumperFront", L * 0.5 + 0.04), ("BumperRear", -L * 0.5 - 0.04)):
        parts.append(rbox(name, [0, bumper_y, z], [bumper_w, bumper_h, 0.14],
                          CHROME if "chrome" in has else TRIM))
    grille_y = bottom + total * 0.27 if style not in ("sport", "gt", "hyper") else bottom + 0.12
    parts.append(rbox("Grille", [0, grille_y, L * 0.5 + 0.005],
                      [W * 0.36, min(0.2, total * 0.14), 0.03], TRIM))
    if style == "buggy":
        # An open tub with the engine out at the back and the wheels on arms.
        parts.append(rbox("Engine", [0, top + 0.1, -L * 0.36], [W * 0.5, 0.3, L * 0.2], TRIM))
        parts.append(rbox("Seat", [0, top + 0.18, -L * 0.05], [W * 0.4, 0.38, 0.25], accent))
        for sx in (-1, 1):
            for z in (ch.wheelbase * 0.5, -ch.wheelbase * 0.5):
                parts.append(sj.box("Arm", [sx * (W * 0.4 + (ch.track * 0.5 - W * 0.4) * 0.5),
                                            ch.axle, z],
                                    [ch.track * 0.5 - W * 0.4, 0.06, 0.08], TRIM))
    if "cage" in has:
        # A roll cage over the seats: posts, rails and hoops of tube.
        cage_top = max(top + 0.95, bottom + total + 0.05)
        cage_w = W * 0.72
        front, rear = (L * 0.12, -L * 0.22) if style == "buggy" else (
            L * prof["roof"][1], L * prof["roof"][0])
        base = top if style == "buggy" else bottom + total * prof["belt"]
        for sx in (-1, 1):
            for z in (front, rear):
                parts.append(sj.cylinder("CagePost", [sx * cage_w * 0.5, (base + cage_top) * 0.5,
                                                      z], 0.07, cage_top - base, accent))
            parts.append(sj.cylinder("CageRail", [sx * cage_w * 0.5, cage_top, (front + rear) * 0.5],
                                     0.07, front - rear + 0.07, accent, axis="z"))
        for name, z in (("CageBar", front), ("CageBarRear", rear)):
            parts.append(sj.cylinder(name, [0, cage_top, z], 0.07, cage_w + 0.07, accent,
                                     axis="x"))
    roof_y = bottom + total
    roof_rear, roof_front = L * prof["roof"][0], L * prof["roof"][1]
    if style == "pickup":
        # The bed's floor shows between its rails.
        bed_top = bottom + total * prof["deck"]
        bed_len = L * 0.43
        parts.append(sj.box("BedFloor", [0, bed_top + 0.005, -L * 0.5 + bed_len * 0.5 + 0.05],
                            [W * 0.78, 0.012, bed_len], TRIM))
    if "rack" in has:
        # A roof rack: two rails and three cross bars.
        rack_len = (roof_front - roof_rear) * 0.85
        rack_z = (roof_front + roof_rear) * 0.5
        for sx in (-1, 1):
            parts.append(rbox("RoofRail", [sx * W * 0.36, roof_y + 0.05, rack_z],
                              [0.05, 0.06, rack_len], TRIM))
        for k in (-1, 0, 1):
            parts.append(rbox("RoofBar", [0, roof_y + 0.09, rack_z + k * rack_len * 0.4],
                              [W * 0.76, 0.04, 0.05], TRIM))
    if "bullbar" in has:
        # A bull bar over the nose.
        bar_z = L * 0.5 + 0.14
        bar_top = bottom + total * (0.42 if style != "truck" else 0.4)
        for sx in (-1, 1):
            parts.append(sj.cylinder("BullBarPost", [sx * W * 0.3, (bottom + bar_top) * 0.5, bar_z],
                                     0.06, bar_top - bottom, TRIM))
        parts.append(sj.cylinder("BullBar", [0, bar_top, bar_z], 0.06, W * 0.6 + 0.06, TRIM,
                                 axis="x"))
    lamp_bars = []
    if "lightbar" in has:  # over the roof's front edge
        lamp_bars.append([0, roof_y + 0.08, roof_front - 0.1])
    if "spots" in has:  # across the nose
        lamp_bars.append([0, bottom + total * 0.36, L * 0.5 + 0.08])
    for bar in lamp_bars:
        parts.append(rbox("LightBar", bar, [W * 0.6, 0.08, 0.08], TRIM))
        for k in range(4):
            parts.append(sj.cylinder("Spot", [(k - 1.5) * W * 0.15, bar[1], bar[2] + 0.05], 0.14,
                                     0.04, HEADLIGHT, axis="z"))
    if "scoop" in has:  # on the roof
        parts.append(rbox("Scoop", [0, roof_y + 0.04, (roof_front + roof_rear) * 0.5],
                          [W * 0.22, 0.08, 0.35], TRIM))
    if "bonnetscoop" in has:
        parts.append(rbox("BonnetScoop", [0, bottom + total * prof["bonnet"] + 0.03, L * 0.28],
                          [W * 0.3, 0.1, L * 0.12], TRIM))
    if "mudflaps" in has:
        for sx in (-1, 1):
            parts.append(sj.box("MudFlap", [sx * ch.track * 0.5, bottom + 0.06,
                                            -ch.wheelbase * 0.5 - ch.radius - 0.06],
                                [ch.tyre, 0.28, 0.02], accent))
    if "sidestripe" in has:
        # Bands along the doors, between the wheel wells.
        y = bottom + total * (prof["belt"] - 0.12)
        for sx in (-1, 1):
            parts.append(sj.box("SideStripe", [sx * (W * 0.5 + 0.004), y, 0],
                                [0.01, 0.06, ch.wheelbase - ch.radius * 2.6], accent))
    if "wing" in has or "lowwing" in has:
        deck = bottom + total * prof["deck"]
        wing_z = -L * 0.5 + 0.22
        wing_y = deck + (0.26 if "wing" in has else 0.12)
        wing_w = W * (0.95 if style in ("gt", "hyper") else 0.85)
        parts.append(rbox("Wing", [0, wing_y, wing_z], [wing_w, 0.045, 0.34], accent))
        for sx in (-1, 1):
            parts.append(rbox("WingPost", [sx * wing_w * 0.35, (deck + wing_y) * 0.5, wing_z],
                              [0.04, wing_y - deck + 0.04, 0.12], TRIM))
            parts.append(rbox("WingEnd", [sx * wing_w * 0.5, wing_y - 0.04, wing_z],
                              [0.02, 0.14, 0.36], accent))
    if "roofspoiler" in has:
        # A small spoiler over the rear window.
        parts.append(rbox("RoofSpoiler", [0, roof_y - 0.02, roof_rear + 0.01],
                          [W * 0.78, 0.04, 0.2], accent))
    if "intakes" in has:
        for sx in (-1, 1):
            parts.append(rbox("Intake", [sx * (W * 0.5 - 0.005), bottom + H * 0.55, -L * 0.12],
                              [0.03, H * 0.4, 0.6], TRIM))
    if "splitter" in has:
        parts.append(rbox("Splitter", [0, bottom + 0.02, L * 0.5 + 0.1], [W * 0.9, 0.03, 0.2],
                          accent))
    if "spare" in has:
        parts.append(sj.cylinder("SpareWheel", [0, bottom + total * 0.45, -L * 0.5 - 0.12],
                                 ch.radius * 1.8, 0.2, TYRE, axis="z"))
    return parts


# A driven rear axle at full throttle has little sideways grip left: the rear-drive cars get
# stiffer rear tyres and a stronger steer helper, so that full throttle through a bend slides
# them a little rather than spinning them round. The acceleration is not touched.
REAR_SIDE_GRIP = {"FWD": 1.0, "RWD": 1.3, "4WD": 1.0}
STEER_HELPER = {"RWD": 0.85}


def car_objects(row, paint, accent):
    """Parts shared by the player's and the opponents' cars: wheels, meshes, shapes, smoke."""
    ch = Chassis(row)
    children = []
    rear_grip = row["grip"] * REAR_SIDE_GRIP[row["drive"]]
    for i, w in enumerate(WHEEL_NAMES):
        side = rear_grip if i >= 2 else row["grip"]
        children.append(sj.obj("Wheel" + w, ch.wheel_position(i),
                               components=wheel_components(ch, row["mass"], row["grip"], side),
                               id="w" + w.lower()))
    for i in range(4):
        children.append(wheel_mesh(ch, i, accent if row["style"] in SPORTY else [0.72, 0.72, 0.74]))
    children.append(sj.obj("Shape", children=shine(body_shapes(ch, paint, accent), paint)))
    children.append(sj.obj("TyreSmoke", components=[sj.comp("ParticleEmitter", preset="tyresmoke",
                                                            maxParticles=240)], id="smoke",
                           comment="One emitter for all four wheels."))
    children += effects(ch)
    return ch, children


def controller(ch, row, torque, topspeed, drive, *, index, player):
    mass = row["mass"]
    fields = {
        "isplayer": player,
        "m_CarDriveType": DRIVE[drive],
        "m_Wheels": ["#w%s/Wheel" % w.lower() for w in WHEEL_NAMES],
        "m_WheelMeshes": ["#m%s" % w.lower() for w in WHEEL_NAMES],
        "m_WheelEffects": ["#w%s/WheelEffects" % w.lower() for w in WHEEL_NAMES],
        "m_CentreOfMassOffset": ch.centre_of_mass(),
        # The player's steering arrives in degrees (±25); the AI driver's as -1..1.
        "m_MaximumSteerAngle": 1 if player else 25,
        "m_SteerHelper": STEER_HELPER.get(drive, ch.helper),
        "m_TractionControl": ch.traction_control(torque, drive, mass),
        "m_FullTorqueOverAllWheels": torque,
        "m_ReverseTorque": round(300 + torque * 0.12, -1),
        "m_Downforce": ch.downforce,
        "m_SpeedType": "MPH",
        "m_Topspeed": topspeed,
        "m_RevRangeBoundary": 1,
        "m_SlipLimit": 0.3,
        "m_BrakeTorque": row["brakes"],
        "drivable": False,
    }
    if index is not None:
        fields["carindex"] = index
    return sj.comp("CarController", **fields)


def car_audio(style):
    """The engine sound mix; big engines a little deeper, sporty ones a little higher."""
    pitch = 0.85 if style in ("truck", "suv", "pickup") else 1.1 if style in SPORTY else 1
    return sj.comp("CarAudio", m_CarController="#car/CarController", pitchMultiplier=pitch,
                   lowAccelClip="engine_low_accel", lowDecelClip="engine_low_decel",
                   highAccelClip="engine_high_accel", highDecelClip="engine_high_decel")


def collider(ch, trigger=False):
    cab_h = ch.cabin[1] * (0.6 if trigger else 0.4)
    size = [ch.width, ch.height + cab_h, ch.length]
    fields = {"size": size, "center": [0, ch.body_bottom + size[1] * 0.5, 0]}
    if trigger:
        fields = {"isTrigger": True, **fields}
    return sj.comp("BoxCollider", **fields)


def bonnet_eye(ch):
    """Where the bonnet camera sits: just ahead of the windscreen at a driver's eye height, so it
    looks down the bonnet at the road and never from inside the cab at the roof's underside."""
    share, cabin_h, shift = ch.cabin
    if cabin_h > 0:
        front = -ch.length * shift + ch.length * share * 0.5
        eye = max(ch.body_top + cabin_h * 0.75, ch.axle + ch.radius + 0.3)  # over the tyres
        return [0, round(eye, 3), round(front + 0.08, 3)]
    # The open buggy: ahead of the roll cage's front bar, under its height.
    return [0, round(ch.body_top + 0.7, 3), round(ch.length * 0.12 + 0.1, 3)]


def player_car(index, row):
    paint, accent = sj.hex_colour(row["colour"]), sj.hex_colour(row["accent"])
    ch, children = car_objects(row, paint, accent)
    L = ch.length
    cam_look = 0.9 if ch.style not in ("truck", "suv", "pickup") else 1.3
    children += [
        sj.obj("Helper", components=[
            collider(ch, trigger=True),
            sj.comp("helpscript", script4car="#car/CarController", carcontrol="#car/CarUserControl",
                    canvs="#panel", car="#car/Rigidbody", probe="#car/ReflectionProbe"),
        ], id="helper", tag="Player",
            comment="Catches checkpoints and water with its trigger; resets the car."),
        sj.obj("BrakeLight", body_frame(ch)[0], None, [round(v * 1.006, 4) for v in body_frame(ch)[1]],
               [sj.comp("MeshRenderer", mesh="taillamps", body=ch.body, color=list(BRAKELIGHT),
                        emission=1, castShadows=False)],
               id="brakelight", comment="The tail lamps lit while the brake is held."),
        # A patch under the middle of the car: wide enough to span seams, small enough that a
        # slide's roll and pitch keep it off the grass beside a road 4 cm up.
        sj.obj("Ground", components=[
            sj.comp("BoxCollider", isTrigger=True,
                    size=[GROUND_PATCH, ch.body_bottom + 0.02, GROUND_PATCH * 2],
                    center=[0, (ch.body_bottom - 0.02) * 0.5, 0]),
            sj.comp("effectsscript", dirtthrow="#dirt/ParticleEmitter",
                    CONTROLLER="#car/CarController", nonbrake="#nonbrake", car="#car/Rigidbody"),
        ], children=[
            sj.obj("DirtThrow", [0, 0.15, -ch.wheelbase * 0.5 - ch.radius], [-40, 0, 0],
                   components=[sj.comp("ParticleEmitter", preset="dirt", playOnAwake=False,
                                       maxParticles=260)], id="dirt"),
            sj.obj("NonBrake", active=False, id="nonbrake",
                   comment="Shown once dirt is thrown."),
        ], comment="Touches what the car stands on: dirt on terrain, road effects elsewhere."),
        sj.obj("FarCamera", components=[
            sj.comp("Camera", depth=1, farClip=900),
            sj.comp("ChaseCamera", distance=round(4.2 + L * 0.85, 1),
                    height=round(2.2 + ch.body_top * 0.8, 1), lookHeight=cam_look),
        ], id="farcam"),
        sj.obj("NearCamera", active=False, components=[
            sj.comp("Camera", depth=1, farClip=900),
            sj.comp("ChaseCamera", distance=round(2.4 + L * 0.6, 1),
                    height=round(1.4 + ch.body_top * 0.6, 1), lookHeight=cam_look),
        ], id="nearcam"),
        sj.obj("BonnetCamera", bonnet_eye(ch), [2, 0, 0], active=False, components=[
            sj.comp("Camera", depth=1, fieldOfView=70, nearClip=0.1, farClip=900),
        ], id="bonnetcam"),
        sj.obj("RearCamera", components=[
            sj.comp("Camera", depth=2, farClip=900),
            sj.comp("ChaseCamera", distance=round(2.4 + L * 0.7, 1),
                    height=round(1.6 + ch.body_top * 0.6, 1), lookHeight=cam_look, lookBack=True),
        ], id="rearcam", comment="Deeper than the chase cameras: the view whenever it is on."),
        sj.obj("CarPanel", components=[sj.comp("Canvas", sortOrder=1)], id="panel", children=[
            sj.obj("Speed", components=[
                sj.comp("UiRect", anchor="top-right", x=-92, y=16, width=180, height=56),
                sj.comp("Text", text="0", fontSize=48, color=[1, 1, 1], alignment="right"),
            ], id="speedlabel"),
            # The readout is mph x 1.7, which a player reads as km/h.
            sj.obj("SpeedUnit", components=[
                sj.comp("UiRect", anchor="top-right", x=-24, y=34, width=64, height=30),
                sj.comp("Text", text="km/h", fontSize=24, color=[0.9, 0.9, 0.85],
                        alignment="left"),
            ]),
            sj.obj("CarName", components=[
                sj.comp("UiRect", anchor="top-right", x=-24, y=70, width=260, height=28),
                sj.comp("Text", text=row["name"], fontSize=22, color=[0.9, 0.9, 0.85],
                        alignment="right"),
            ]),
        ]),
    ]
    root = sj.obj("PlayerCar", id="car", tag="Player", components=[
        sj.comp("Rigidbody", mass=row["mass"], drag=0, angularDrag=0.05),
        collider(ch),
        controller(ch, row, row["torque"], row["topspeed"], row["drive"], index=index, player=True),
        sj.comp("CarUserControl", m_Car="#car/CarController", centercon=4,
                speed="#speedlabel/Text", brakelight="#brakelight",
                cameras=["#farcam", "#nearcam", "#bonnetcam"], rearcamera="#rearcam",
                currentcam=0, price=row["price"]),
        car_audio(ch.style),
        sj.comp("ReflectionProbe"),
    ] + car_root_effects(), children=children)
    root["comment"] = "%s, car %d of the catalogue: %s %s, %d N·m, %d mph, Rs %d. Generated by " \
                      "tools/gen_cars.py from assets/config/car_catalogue.json." % (
                          row["name"], index, row["drive"], row["style"], row["torque"],
                          row["topspeed"], row["price"])
    return {"root": root}


# The opponents' driving: corners read well ahead, caution from the corner the route turns
# through rather than from the target's distance (which would hold them near 13 mph).
AI_DRIVER = {
    "m_CautiousSpeedFactor": 0.35,
    "m_CautiousMaxAngle": 60,
    "m_CautiousMaxDistance": 12,
    "m_CautiousAngularVelocityFactor": 20,
    "m_SteerSensitivity": 0.04,
    "m_AccelSensitivity": 0.05,
    "m_BrakeSensitivity": 0.5,
    "m_LateralWanderDistance": 1.0,
    "m_BrakeCondition": "TargetDirectionDifference",
}
# What the racing cars' tyres hold, for the driver's speed plan along the route, and the slide
# at which it lifts: with them even the largest win bonus stays on the road.
AI_GRIP = {
    "cornerGrip": 13,
    "brakingGrip": 14,
    "slideLiftAngle": 5,
}
RAY_LENGTH = 25.0  # m the opponents' centre ray looks ahead for trucks
AI_TRACKER = {
    "lookAheadForTargetOffset": 8,
    "lookAheadForTargetFactor": 0.3,
    "lookAheadForSpeedOffset": 12,
    "lookAheadForSpeedFactor": 1.4,
}


def opponent_car(index, opp, base_row):
    row = dict(base_row, drive=opp["drive"])
    paint, accent = sj.hex_colour(opp["colour"]), sj.hex_colour(opp["accent"])
    ch, children = car_objects(row, paint, accent)
    children.append(sj.obj("Target", id="target",
                           comment="Moved along the route by the tracker; the driver aims at it."))
    # A number board on the roof tells the opponents apart in the mirror.
    roof = ch.body_top + max(ch.cabin[1], 0.9 if ch.style == "buggy" else 0) + 0.07
    children.append(sj.box("NumberBoard", [0, roof, -ch.length * ch.cabin[2]],
                           [0.5, 0.04, 0.5], accent))
    children.append(sj.box("Number", [0, roof + 0.025, -ch.length * ch.cabin[2]],
                           [0.12, 0.02, 0.34], paint))
    # Front corner sensors whose forward rays look for trucks (rayvision).
    for side, name in ((-1, "SensorL"), (1, "SensorR")):
        children.append(sj.obj(name, [side * ch.width * 0.5, ch.body_bottom + 0.4,
                                      ch.length * 0.5 + 0.1], id=name.lower()))
    root = sj.obj(opp["name"], id="car", tag="aicar", components=[
        sj.comp("Rigidbody", mass=row["mass"], drag=0.1, angularDrag=0.05),
        collider(ch),
        controller(ch, row, opp["torque"], opp["topspeed"], opp["drive"], index=None, player=False),
        sj.comp("WaypointProgressTracker", target="#target", **AI_TRACKER),
        sj.comp("CarAIControl", m_CarController="#car/CarController", m_Target="#target",
                m_Driving=True, go=False, **AI_DRIVER, **AI_GRIP),
        sj.comp("aimanager", aicar="#car/Rigidbody"),
        sj.comp("rayvision", left="#sensorl", right="#sensorr", car="#car/Rigidbody",
                raylength=RAY_LENGTH),
        car_audio(ch.style),
    ] + car_root_effects(), children=children)
    root["comment"] = "Opponent %d (%s): the %s body of %s, %s, %d N·m, %d mph. Generated by " \
                      "tools/gen_cars.py." % (index, opp["name"], row["style"], base_row["name"],
                                              opp["drive"], opp["torque"], opp["topspeed"])
    return {"root": root}


def level_of(torque):
    return min(1000, max(1, int(torque) // 100 - 10))


def markdown(catalogue):
    lines = [
        "# Car catalogue",
        "",
        "Generated by `tools/gen_cars.py` from `assets/config/car_catalogue.json`; edit the JSON "
        "and re-run the tool. Row *i* is car *i* of the garage and of the level's car list, and "
        "record *i* of the saved `carsdata`. Level is the garage's car level without upgrades "
        "(torque / 100 − 10, at least 1). Grip is the tyres' friction stiffness (1 = the reference "
        "car); rear-drive cars run 1.3 times it on their rear tyres. Details are the extras on "
        "the generated body (the body kit's own unless the row lists its own).",
        "",
        "| # | Name | Style | Drive | Price (Rs) | Torque (N·m) | Level | Top speed (mph) | "
        "Brakes (N·m) | Mass (kg) | Grip | Size L×W×H (m) | Wheel r (m) | Colour | Details |",
        "|---|---|---|---|--:|--:|--:|--:|--:|--:|--:|---|--:|---|---|",
    ]
    for i, c in enumerate(catalogue["cars"]):
        lines.append("| %d | %s | %s | %s | %s | %d | %d | %d | %d | %d | %.2f | %.2f×%.2f×%.2f | "
                     "%.2f | `%s` / `%s` | %s |" % (
                         i, c["name"], c["style"], c["drive"], "{:,}".format(c["price"]),
                         c["torque"], level_of(c["torque"]), c["topspeed"], c["brakes"],
                         c["mass"], c["grip"], c["length"], c["width"], c["height"], c["wheel"],
                         c["colour"], c["accent"],
                         ", ".join(c.get("details", DETAILS[c["style"]])) or "-"))
    lines += [
        "",
        "## Opponents",
        "",
        "Weakest first; the level draws higher indices as the player wins more races.",
        "",
        "| # | Name | Body of | Drive | Torque (N·m) | Top speed (mph) | Colour |",
        "|---|---|---|---|--:|--:|---|",
    ]
    for i, o in enumerate(catalogue["opponents"]["cars"]):
        base = catalogue["cars"][o["base"]]
        lines.append("| %d | %s | %s (%s) | %s | %d | %d | `%s` / `%s` |" % (
            i, o["name"], base["name"], base["style"], o["drive"], o["torque"], o["topspeed"],
            o["colour"], o["accent"]))
    return "\n".join(lines) + "\n"


def validate(catalogue):
    cars = catalogue["cars"]
    problems = []
    for i, c in enumerate(cars):
        if c["style"] not in STYLES:
            problems.append("car %d: unknown style %s" % (i, c["style"]))
        if c["drive"] not in DRIVE:
            problems.append("car %d: unknown drive %s" % (i, c["drive"]))
        unknown = set(c.get("details", [])) - KNOWN_DETAILS
        if unknown:
            problems.append("car %d: unknown details %s" % (i, ", ".join(sorted(unknown))))
        if i and (c["price"] <= cars[i - 1]["price"] or c["torque"] <= cars[i - 1]["torque"]):
            problems.append("car %d: price and torque must rise along the catalogue" % i)
    if cars and cars[0]["price"] > 460000:
        problems.append("car 0 must cost no more than the first-run money (460000)")
    for i, o in enumerate(catalogue["opponents"]["cars"]):
        if not 0 <= o["base"] < len(cars):
            problems.append("opponent %d: no catalogue car %d" % (i, o["base"]))
    return problems


def outputs(catalogue):
    files = {}
    for i, row in enumerate(catalogue["cars"]):
        files[os.path.join(CARS_DIR, "car_%02d.json" % i)] = player_car(i, row)
    for i, opp in enumerate(catalogue["opponents"]["cars"]):
        base = catalogue["cars"][opp["base"]]
        files[os.path.join(OPPONENTS_DIR, "opponent_%d.json" % i)] = opponent_car(i, opp, base)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in files instead of writing them")
    args = parser.parse_args()
    with open(CATALOGUE, encoding="utf-8") as f:
        catalogue = sj.json.load(f)
    problems = validate(catalogue)
    if problems:
        sys.exit("car_catalogue.json:\n  " + "\n  ".join(problems))
    texts = {path: sj.dumps(sj.rounded(data)) + "\n" for path, data in outputs(catalogue).items()}
    texts[TABLE] = markdown(catalogue)
    sj.write_or_check(texts, "tools/gen_cars.py", args.check)
    if not args.check:
        print("wrote %d files" % len(texts))


if __name__ == "__main__":
    main()
