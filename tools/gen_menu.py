#!/usr/bin/env python3
"""Generates the menu scene (build index 0): the showroom with its turning platform and spectrum
bars, and the menu's screens wired to mainmenuescript, levelopen and settingscript.

    python3 tools/gen_menu.py            # writes assets/scenes/menu.json
    python3 tools/gen_menu.py --check    # exits 1 when the checked-in file differs
"""

import argparse
import math
import os

import scenejson as sj

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes", "menu.json")

GAMECODE = 3  # profile format code of this build; a different saved code re-creates the profile
CAR_COUNT = 18
BAR_COUNT = 24

# The menu's colours: night-blue panels, desert orange for what matters, green to buy.
PANEL = [0.07, 0.09, 0.13]
PANEL_LIGHT = [0.13, 0.16, 0.22]
ORANGE = [0.95, 0.56, 0.16]
GREEN = [0.2, 0.64, 0.32]
STEEL = [0.22, 0.3, 0.4]
RED = [0.75, 0.22, 0.2]
WHITE = [1, 1, 1]
SOFT = [0.78, 0.82, 0.88]
GOLD = [1, 0.84, 0.3]

MENU = "#menu/mainmenuescript"
OPENER = "#menu/levelopen"
SETTINGS = "#settingspanel/settingscript"


# ---- builders ----

def node(name, components=(), children=(), id=None, active=True, **extra):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor, x, y, w, h):
    return {"type": "UiRect", "fields": {"anchor": anchor, "x": x, "y": y, "width": w, "height": h}}


def image(color, alpha=1.0, sprite=None, rounding=0, blocks=True):
    f = {"color": color, "alpha": alpha}
    if sprite:
        f["sprite"] = sprite
    if rounding:
        f["rounding"] = rounding
    if not blocks:
        f["blocksPointer"] = False
    return {"type": "Image", "fields": f}


def text(value, size=28, color=WHITE, align="center"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color,
                                       "alignment": align}}


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def label(name, anchor, x, y, w, h, value, size=28, color=WHITE, align="center", id=None):
    return node(name, [rect(anchor, x, y, w, h), text(value, size, color, align)], id=id)


def button(name, anchor, x, y, w, h, caption, calls, color=STEEL, size=30, id=None, icon=None,
           active=True, children=()):
    kids = []
    if icon:
        kids.append(node("Icon", [rect("left", 18, 0, h - 24, h - 24), image(WHITE, sprite=icon)]))
        kids.append(node("Caption", [rect("right", -16, 0, w - h - 12, h),
                                     text(caption, size, WHITE, "left")]))
    elif caption:
        kids.append(node("Caption", [text(caption, size)]))
    kids.extend(children)
    return node(name, [rect(anchor, x, y, w, h), image(color, rounding=12),
                       {"type": "Button", "fields": {"onClick": calls}}], kids, id=id,
                active=active)


def icon_button(name, anchor, x, y, size, sprite, calls, color=WHITE):
    return node(name, [rect(anchor, x, y, size, size), image(color, sprite=sprite),
                       {"type": "Button", "fields": {"onClick": calls}}])


def panel(name, anchor, x, y, w, h, children, id=None, active=True, alpha=0.9):
    return node(name, [rect(anchor, x, y, w, h), image(PANEL, alpha, rounding=18)], children,
                id=id, active=active)


def popup(name, w, h, children, id, active=False):
    return node(name, [rect("center", 0, 0, w, h), image(PANEL, 0.97, rounding=20),
                       {"type": "Popup", "fields": {"dim": 0.65}}], children, id=id,
                active=active)


def mesh(name, shape, color, position, scale, rotation=None, children=()):
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    o["components"] = [{"type": "MeshRenderer", "fields": {"mesh": shape, "color": color}}]
    if children:
        o["children"] = list(children)
    return o


# ---- the 3-D showroom ----

def showroom():
    objects = [
        node("Settings", [{"type": "RenderSettings", "fields": {
            "fog": True, "fogColor": [0.16, 0.12, 0.14], "fogStart": 18, "fogEnd": 70,
            "ambientColor": [0.32, 0.3, 0.34], "skyColor": [0.16, 0.12, 0.15]}}]),
        # Above the shown car's own chase cameras.
        node("Main Camera", [{"type": "Camera", "fields": {"fieldOfView": 45, "depth": 10}}],
             position=[0, 2.6, -9.0], rotation=[11, 0, 0]),
        node("Sun", [{"type": "Light", "fields": {"color": [1, 0.9, 0.78], "intensity": 1.1}}],
             rotation=[42, 35, 0]),
        mesh("Ground", "plane", [0.42, 0.32, 0.22], [0, 0, 0], [120, 1, 120]),
        mesh("Floor", "cylinder", [0.1, 0.11, 0.13], [0, 0.02, 0], [14, 0.04, 14]),
        mesh("FloorRing", "cylinder", ORANGE, [0, 0.015, 0], [14.6, 0.03, 14.6]),
        # The platform turns; the shown car is made on its spawn point and rides on it.
        node("Platform", [{"type": "Rigidbody", "fields": {"mass": 2000, "useGravity": False,
                                                            "isKinematic": True}},
                           {"type": "BoxCollider", "fields": {"size": [5.1, 0.3, 5.1]}}],
             [mesh("Deck", "cylinder", [0.2, 0.21, 0.24], [0, 0, 0], [7.2, 0.3, 7.2]),
              mesh("Stripe", "box", ORANGE, [0, 0.16, 3.0], [0.6, 0.02, 0.6]),
              mesh("Stripe", "box", ORANGE, [0, 0.16, -3.0], [0.6, 0.02, 0.6]),
              node("SpawnPoint", [], id="spawnpoint", position=[0, 0.17, 0])],
             id="platform", position=[0, 0.15, 0]),
        node("Unicam", [], [mesh("Halo", "cylinder", [0.95, 0.7, 0.3], [0, 0, 0], [8.2, 0.02, 8.2])],
             id="unicam", active=False, position=[0, 0.05, 0]),
    ]
    # An arc of bars behind the platform that dance with the music (their height is scale y,
    # one unit per centimetre). Quiet music drives a bar's height below zero, so its foot sits
    # under the ground: a silent bar hides there instead of lying on the ground as a flat slab.
    bars = []
    for k in range(BAR_COUNT):
        a = math.radians(-80 + 160 * k / (BAR_COUNT - 1))
        x, z = 9.0 * math.sin(a), 9.0 * math.cos(a) - 1.0
        t = k / (BAR_COUNT - 1)
        colour = [0.95, 0.35 + 0.4 * t, 0.15 + 0.1 * t]
        bars.append(node("Bar%d" % (k + 1), [],
                         [mesh("Column", "box", colour, [0, 0.005, 0], [1, 0.01, 1])],
                         id="bar%d" % (k + 1), position=[x, -0.06, z],
                         rotation=[0, math.degrees(a), 0], scale=[0.5, 1, 0.25]))
    objects.append(node("Visualiser", [], bars))
    return objects


# ---- the screens ----

def top_bar():
    return [
        label("Title", "top-left", 30, 18, 400, 60, "DUSTRUN", 48, ORANGE, "left"),
        label("Tagline", "top-left", 32, 70, 400, 30, "off-road racing", 22, SOFT, "left"),
        panel("MoneyPill", "top-right", -180, 22, 330, 64, [
            node("Coin", [rect("left", 12, 0, 44, 44), image(GOLD, sprite="coin")]),
            label("Money", "right", -18, 0, 250, 56, "0", 34, GOLD, "right", id="money"),
        ], alpha=0.85),
        icon_button("SettingsButton", "top-right", -100, 26, 56, "settings",
                    [call("#settingspanel/Popup", "Open")]),
        icon_button("StoreButton", "top-right", -30, 26, 56, "store",
                    [call(MENU, "openstorepage")]),
    ]


MODES = [  # caption, mode, icon, calls
    ("Race", "race", "flag", lambda m: [call(OPENER, "setracemode", m), call(MENU, "raceseter", m)]),
    ("Lap Race", "lap", "trophy", lambda m: [call(OPENER, "setracemode", m), call(MENU, "raceseter", m)]),
    ("Rally", "rally", "car", lambda m: [call(OPENER, "setracemode", m), call(MENU, "raceseter", m)]),
    ("Drift", "drift", "tyre", lambda m: [call(OPENER, "setracemode", m), call(MENU, "drift")]),
    ("Free Roam", "freeroam", "play", lambda m: [call(OPENER, "setracemode", m), call(MENU, "openrace")]),
]


def race_select():
    cards = []
    w, gap = 220, 20
    left = -(len(MODES) * w + (len(MODES) - 1) * gap) / 2 + w / 2
    for i, (caption, mode, icon, calls) in enumerate(MODES):
        x = left + i * (w + gap)
        cards.append(node(caption.replace(" ", ""), [
            rect("bottom", x, -84, w, 140), image(ORANGE if mode == "race" else STEEL, rounding=16),
            {"type": "Button", "fields": {"onClick": calls(mode)}}], [
            node("Icon", [rect("top", 0, 16, 70, 70), image(WHITE, sprite=icon)]),
            node("Caption", [rect("bottom", 0, -8, w, 44), text(caption, 30)]),
        ]))
    return node("RaceSelect", [], [
        label("Hint", "bottom", 0, -236, 600, 36, "Choose a mode", 26, SOFT),
        button("GarageButton", "right", -30, -40, 250, 80, "Garage", [call(MENU, "opengarage")],
               ORANGE, 32, icon="cart"),
        # The generated city to walk and fly through (no race, no car).
        button("CityButton", "left", 30, -40, 250, 80, "City Walk", [call(OPENER, "openlevel", 3)],
               STEEL, 30, icon="play"),
        # The last run and the ghosts, played again in the window.
        button("ReplaysButton", "left", 30, 56, 250, 80, "Replays",
               [call("#replayspanel/Popup", "Open")], STEEL, 30, icon="video"),
    ] + cards, id="raceselect")


UPGRADES = [  # caption, member, icon, level label id, price label id
    ("Engine", "torque", "engine", "torquedisp", "engineprice"),
    ("Gears", "speed", "gear", "speeddisp", "gearprice"),
    ("Brakes", "brakes", "brakes", "brakesdisp", "brakesprice"),
    ("Tyres", "traction", "tyre", "tractiondisp", "tireprice"),
]


STATS = ["Top speed", "Acceleration", "Handling", "Braking"]
STAT_BAR = 170  # reference pixels of a full bar


def car_stats():
    """The shown car's name and its four stats as bars, filled by GarageStats."""
    rows = [label("Name", "top-left", 16, 10, 200, 40, "", 30, ORANGE, "left", id="statname"),
            label("TopSpeed", "top-right", -16, 14, 120, 34, "", 20, GOLD, "right",
                  id="statspeed")]
    for i, caption in enumerate(STATS):
        y = 62 + i * 44
        rows.append(label(caption.replace(" ", ""), "top-left", 16, y, 120, 28, caption, 20, SOFT,
                          "left"))
        rows.append(node("Track" + str(i), [rect("top-left", 134, y + 9, STAT_BAR, 12),
                                            image([0.22, 0.24, 0.3], rounding=6, blocks=False)], [
            node("Fill", [rect("left", 0, 0, STAT_BAR, 12), image(ORANGE, rounding=6,
                                                                   blocks=False)],
                 id="statbar%d" % i)]))
    stats = {"type": "GarageStats", "fields": {
        "menu": MENU, "carname": "#statname/Text", "topspeedvalue": "#statspeed/Text",
        "bars": ["#statbar%d/UiRect" % i for i in range(4)], "barWidth": STAT_BAR,
        "rowbuttons": ["#upgrade_%s/Image" % m for _, m, _, _, _ in UPGRADES],
        "shortfalls": ["#short_%s/Text" % m for _, m, _, _, _ in UPGRADES],
        "affordableColor": GREEN, "unaffordableColor": [0.36, 0.37, 0.4]}}
    p = panel("CarStats", "top-right", -30, 100, 330, 240, rows)
    p["components"].append(stats)
    return p


def garage():
    rows = []
    # "0" to "5" out of the five steps a part has.
    level_text = text("0", 20, GOLD, "left")
    level_text["fields"]["suffix"] = " / 5"
    for i, (caption, member, icon, level_id, price_id) in enumerate(UPGRADES):
        rows.append(node(caption + "Row", [rect("top", 0, 10 + i * 86, 420, 76),
                                           image(PANEL_LIGHT, 0.95, rounding=12)], [
            node("Icon", [rect("left", 12, 0, 48, 48), image(ORANGE, sprite=icon)]),
            label("Name", "left", 72, -12, 150, 34, caption, 26, WHITE, "left"),
            label("LevelCaption", "left", 72, 16, 60, 26, "Level", 18, SOFT, "left"),
            node("Level", [rect("left", 128, 16, 90, 26), level_text], id=level_id),
            button("Upgrade", "right", -10, 0, 180, 58, "", [call(MENU, "carupdate", member)],
                   GREEN, id="upgrade_" + member, children=[
                       node("Price", [rect("center", 0, -6, 170, 34), text("0", 24)], id=price_id),
                       # How much money the step still wants, when the player has too little.
                       label("Short", "center", 0, 15, 170, 20, "", 15, GOLD,
                             id="short_" + member)]),
        ]))
    return node("Garage", [], [
        panel("Panel", "left", 24, 40, 460, 500, [
            label("Heading", "top", 0, 14, 420, 48, "GARAGE", 38, ORANGE),
            label("LevelCaption", "top-left", 24, 70, 200, 34, "Car level", 26, SOFT, "left"),
            label("CarLevel", "top-right", -24, 70, 160, 34, "1", 30, GOLD, "right", id="carlevel"),
            node("BuyOffer", [rect("top", 0, 120, 420, 360)], [
                label("PriceCaption", "top", 0, 20, 400, 30, "Price", 24, SOFT),
                label("Price", "top", 0, 56, 400, 56, "Rs 0", 44, GOLD, id="buyprice"),
                button("Buy", "top", 0, 140, 300, 84, "BUY", [call(MENU, "buycar")], GREEN, 38),
            ], id="buyoffer"),
            node("Upgrades", [rect("top", 0, 116, 420, 360)], rows, id="upgrades"),
        ]),
        car_stats(),
        label("Message", "top", 0, 110, 800, 50, "", 38, WHITE, id="message"),
        icon_button("Prev", "bottom", -110, -40, 80, "left", [call(MENU, "prev")]),
        icon_button("Next", "bottom", 110, -40, 80, "right", [call(MENU, "nextcar")]),
        button("VideoButton", "bottom-right", -30, -130, 320, 80, "Free money",
               [call(MENU, "showvideoad")], STEEL, 28, icon="video"),
        button("RaceButton", "bottom-right", -30, -36, 320, 80, "Race", [call(MENU, "raceselect")],
               ORANGE, 32, icon="flag"),
    ], id="garage")


def race_setup():
    return panel("RaceSet", "right", -30, 20, 470, 520, [
        label("Heading", "top", 0, 18, 440, 52, "Race", 40, ORANGE, id="raceheading"),
        # The race rows and the start button: switched off as one for the rally.
        node("RaceInfo", [rect("top", 0, 0, 470, 520)], [
            label("PlayerCaption", "top-left", 30, 100, 260, 36, "Your car level", 26, SOFT, "left"),
            label("PlayerLevel", "top-right", -30, 100, 140, 36, "1", 30, GOLD, "right", id="playerlevel"),
            label("OpponentCaption", "top-left", 30, 150, 260, 36, "Opponent level", 26, SOFT, "left"),
            label("OpponentLevel", "top-right", -30, 150, 140, 36, "1", 30, GOLD, "right",
                  id="oppontntlevel"),
            label("PrizeCaption", "top-left", 30, 200, 260, 36, "Prize", 26, SOFT, "left"),
            label("Prize", "top-right", -30, 200, 200, 36, "Rs 0", 30, GOLD, "right", id="winamount"),
            button("Start", "bottom", 0, -110, 380, 90, "START", [call(MENU, "openrace")], GREEN, 40),
        ], id="racestart"),
        node("Rally", [rect("top", 0, 90, 470, 300)], [
            label("BestCaption", "top", 0, 10, 440, 34, "Best time", 26, SOFT),
            label("Best", "top", 0, 50, 440, 56, " 2 Minuits", 42, GOLD, id="rallydisplay"),
            label("Hint", "top", 0, 120, 420, 60, "Beat your best time over the course", 22, SOFT),
            button("StartRally", "top", 0, 210, 380, 90, "START RALLY", [call(MENU, "openrace")],
                   GREEN, 36),
        ], id="rallyobjects", active=False),
        button("Back", "bottom", 0, -20, 380, 70, "Back", [call(MENU, "raceselect")], STEEL, 28),
    ], id="raceset", active=False)


def close_to_garage(popup_id):
    return [call("#%s/Popup" % popup_id, "Close"), call(MENU, "opengarage")]


def popups():
    low = popup("LowMoney", 680, 380, [
        node("Icon", [rect("top", 0, 24, 80, 80), image(GOLD, sprite="coin")]),
        label("Heading", "top", 0, 112, 620, 50, "Not enough money", 40, ORANGE),
        label("Info", "top", 0, 168, 620, 60, "Watch a video to earn some rupees, then come back.",
              26, SOFT),
        button("Video", "bottom", -150, -30, 280, 80, "Watch video",
               [call("#lowmoney/Popup", "Close"), call(MENU, "showvideoad")], GREEN, 28,
               icon="video"),
        button("Close", "bottom", 150, -30, 240, 80, "Close", close_to_garage("lowmoney"), STEEL, 28),
    ], "lowmoney")
    daily = popup("DailyReward", 720, 400, [
        node("Icon", [rect("top", 0, 22, 96, 96), image(ORANGE, sprite="gift")]),
        label("Heading", "top", 0, 124, 660, 50, "Daily reward", 40, ORANGE),
        label("Text", "top", 0, 180, 640, 110, "", 28, WHITE, id="dailyrewardtext"),
        button("Ok", "bottom", 0, -28, 260, 80, "Collect", [call("#dailyreward/Popup", "Close")],
               GREEN, 32),
    ], "dailyreward")
    ad = popup("AdNotification", 720, 380, [
        node("Icon", [rect("top", 0, 22, 88, 88), image(WHITE, sprite="video")]),
        label("Info", "top", 0, 124, 640, 120, "", 28, WHITE, id="adinfotext"),
        button("Again", "bottom", -150, -30, 280, 80, "",
               [call("#adnotification/Popup", "Close"), call(MENU, "showvideoad")], GREEN,
               children=[node("Caption", [text("Try Again", 30)], id="adbuttontest")]),
        button("Close", "bottom", 150, -30, 240, 80, "Close",
               [call("#adnotification/Popup", "Close")], STEEL, 28),
    ], "adnotification")
    return [low, daily, ad]


def save_notice():
    """Said when the player's progress could not be saved; the savenotice fills the text."""
    window = popup("Window", 720, 360, [
        node("Icon", [rect("top", 0, 22, 80, 80), image(RED, sprite="close")]),
        label("Heading", "top", 0, 110, 660, 50, "Not saved", 40, ORANGE),
        label("Text", "top", 0, 166, 640, 100, "", 26, WHITE, id="savenoticetext"),
        button("Ok", "bottom", 0, -28, 240, 76, "OK", [call("#savenoticer/savenotice", "close")],
               STEEL, 30),
    ], "savenotice")
    return node("NoticeCanvas", [{"type": "Canvas", "fields": {"sortOrder": 40,
                                                               "keyboardNavigation": True}}], [
        node("SaveNotice", [{"type": "savenotice", "fields": {
            "window": "#savenotice", "message": "#savenoticetext/Text"}}], [window],
             id="savenoticer")])


def first_run():
    cards = []
    for i, (caption, sprite, hint) in enumerate([
            ("Steering", "steering", "Turn the wheel on screen"),
            ("Touch", "touch", "Left and right buttons"),
            ("Tilt", "tilt", "Tilt your device")]):
        cards.append(node(caption, [rect("center", (i - 1) * 330, 40, 300, 300),
                                    image(STEEL, rounding=18),
                                    {"type": "Button", "fields": {"onClick": [call(MENU, "inputmeth", i)]}}], [
            node("Icon", [rect("top", 0, 30, 140, 140), image(WHITE, sprite=sprite)]),
            node("Caption", [rect("bottom", 0, -70, 280, 44), text(caption, 34)]),
            node("Hint", [rect("bottom", 0, -24, 280, 36), text(hint, 20, SOFT)]),
        ]))
    return popup("FirstTime", 1100, 560, [
        label("Heading", "top", 0, 24, 1000, 56, "Welcome to Dustrun!", 44, ORANGE),
        label("Info", "top", 0, 84, 1000, 36, "How do you want to steer? You can change it later in the settings.", 24, SOFT),
    ] + cards, "firsttime")


def settings_panel():
    toggles = [  # caption, field, handler
        ("Music", "bgm", "bgmfun"),
        ("Hide buildings", "showbuildingswitch", "showbuilding"),
        ("Hide props", "showpropsswitch", "showprops"),
        ("Steering assist", "steeringassistswitch", "steeringassist"),
        ("Car reflection", "reflectionsw", "reflectionfun"),
        ("Terrain reflection", "reflectionterrain", "terreflectionfun"),
        ("Fog", "fogswitch", "fognfun"),
        ("Hide ghosts", "ghostswitch", "ghostfun"),
    ]
    sliders = [  # caption, field, handler, min, max, whole
        ("Steering sensitivity", "steeringsens", "steeringsensi", 0.5, 8, False),
        ("Detail density", "terdetail", "sobdetail", 0.01, 0.1, False),
        ("Tree distance", "treedist", "treedisval", 30, 170, False),
        ("Frame rate", "fpsset", "setfps", 1, 2, True),
        ("Resolution scale", "dpiset", "setdpi", 0, 1, False),
    ]
    readouts = ["sensitivityvalue", "detailvalue", "treevalue", "fpsvalue", "scalevalue"]
    kids = [label("Heading", "top", 0, 16, 900, 50, "SETTINGS", 40, ORANGE)]
    fields = {}
    for i, (caption, field, handler) in enumerate(toggles):
        kids.append(node(field, [rect("top-left", 40, 84 + i * 56, 420, 50),
                                 {"type": "Toggle", "fields": {"onValueChanged": [call(SETTINGS, handler)]}}],
                         [node("Caption", [rect("left", 0, 0, 300, 50), text(caption, 26, WHITE, "left")])],
                         id=field))
        fields[field] = "#%s/Toggle" % field
    for i, (caption, field, handler, lo, hi, whole) in enumerate(sliders):
        y = 84 + i * 72
        kids.append(label(field + "Caption", "top-left", 520, y, 440, 28, caption, 22, SOFT, "left"))
        # The value as the game uses it, at the caption's right end.
        kids.append(label(field + "Value", "top-left", 760, y, 200, 28, "", 22, GOLD, "right",
                          id=field + "value"))
        kids.append(node(field, [rect("top-left", 510, y + 28, 450, 42),
                                 {"type": "Slider", "fields": {
                                     "minValue": lo, "maxValue": hi, "wholeNumbers": whole,
                                     "value": lo, "onValueChanged": [call(SETTINGS, handler)]}}],
                         id=field))
        fields[field] = "#%s/Slider" % field
    kids.append(label("InputCaption", "top-left", 520, 450, 200, 40, "Controls", 26, SOFT, "left"))
    kids.append(node("input", [rect("top-left", 660, 446, 220, 52),
                               {"type": "Dropdown", "fields": {
                                   "options": ["Steering", "Touch", "Tilt"], "itemHeight": 52,
                                   "onValueChanged": [call(SETTINGS, "inputmeth")]}}], id="input"))
    kids.append(node("conimage", [rect("top-left", 896, 444, 58, 58), image(WHITE, sprite="steering")],
                     id="conimage"))
    fields["input"] = "#input/Dropdown"
    fields["conimage"] = "#conimage/Image"
    fields["conicons"] = ["steering", "touch", "tilt"]
    presets = [("Low", "LowSettings"), ("Mid", "MidSettings"), ("High", "Highsetting"),
               ("Very high", "Veryhigh")]
    for i, (caption, handler) in enumerate(presets):
        # Four of them and Done share the bottom row with a gap between each.
        kids.append(button(caption.replace(" ", ""), "bottom-left", 40 + i * 180, -30, 160, 70,
                           caption, [call(SETTINGS, handler)], STEEL, 26,
                           id="preset" + caption.replace(" ", "").lower()))
    # Under the heading: the top corners hold the Keys and Display buttons.
    kids.append(label("Preset", "top", 0, 60, 360, 24, "", 20, SOFT, "center", id="presetname"))
    kids.append(button("Close", "bottom-right", -40, -30, 200, 70, "Done",
                       [call("#settingspanel/Popup", "Close")], ORANGE, 28))
    kids.append(button("Keys", "top-left", 30, 16, 170, 54, "Keys",
                       [call("#settingspanel/Popup", "Close"), call("#keyspanel/Popup", "Open")],
                       STEEL, 24))
    kids.append(button("Display", "top-right", -30, 16, 170, 54, "Display",
                       [call("#settingspanel/Popup", "Close"), call("#displaypanel/Popup", "Open")],
                       STEEL, 24))
    p = popup("Settings", 1020, 640, kids, "settingspanel")
    p["components"].append({"type": "settingscript", "fields": fields})
    readout = {"%s" % name: "#%svalue/Text" % field
               for name, (_, field, _, _, _, _) in zip(readouts, sliders)}
    readout["presetbuttons"] = ["#preset%s/Image" % c.replace(" ", "").lower() for c, _ in presets]
    readout["presetlabel"] = "#presetname/Text"
    readout["presetColor"] = STEEL
    readout["activeColor"] = GREEN
    p["components"].append({"type": "SettingsReadout", "fields": readout})
    return p


def store_notice():
    """Said when the store button found no browser to open the page in."""
    return popup("StoreNotice", 720, 340, [
        label("Heading", "top", 0, 36, 660, 50, "Store page", 40, ORANGE),
        label("Text", "top", 0, 100, 640, 110, "", 26, WHITE, id="storenoticetext"),
        button("Ok", "bottom", 0, -28, 240, 76, "OK", [call("#storenotice/Popup", "Close")],
               STEEL, 30),
    ], "storenotice")


def quit_question():
    # Escape at the top view asks first; the focus starts on No.
    return popup("QuitQuestion", 620, 280, [
        label("Heading", "top", 0, 40, 560, 56, "Quit Dustrun?", 40, ORANGE),
        button("No", "bottom", -140, -40, 240, 80, "No", [call("#quitquestion/Popup", "Close")],
               GREEN, 32),
        button("Yes", "bottom", 140, -40, 240, 80, "Yes", [call("#menu/MenuBack", "quit")], STEEL,
               32),
    ], "quitquestion")


# Where keyboard and pad players start in each view, and what Escape or the pad's B presses.
KEY_MARKS = [
    ("Canvas/RaceSelect/Race", "FirstFocus"),
    ("Canvas/Garage/Panel/BuyOffer/Buy", "FirstFocus"),
    ("Canvas/Garage/Next", "FirstFocus"),
    ("Canvas/Garage/RaceButton", "BackButton"),
    ("Canvas/RaceSet/RaceInfo/Start", "FirstFocus"),
    ("Canvas/RaceSet/Rally/StartRally", "FirstFocus"),
    ("Canvas/RaceSet/Back", "BackButton"),
    ("Canvas/LowMoney/Close", "BackButton"),
    ("Canvas/DailyReward/Ok", "BackButton"),
    ("Canvas/AdNotification/Close", "BackButton"),
    ("Canvas/Settings/Close", "BackButton"),
    ("Canvas/StoreNotice/Ok", "BackButton"),
    ("Canvas/Display/Close", "BackButton"),
    ("Canvas/Keys/Close", "BackButton"),
    ("Canvas/QuitQuestion/No", "FirstFocus"),
    ("Canvas/QuitQuestion/No", "BackButton"),
    ("NoticeCanvas/SaveNotice/Window/Ok", "BackButton"),
]


def mark_keys(roots):
    for path, mark in KEY_MARKS:
        names = path.split("/")
        found = [o for o in roots if o["name"] == names[0]]
        for name in names[1:]:
            found = [c for o in found for c in o.get("children", []) if c["name"] == name]
        if len(found) != 1:
            raise SystemExit("gen_menu.py: no single object " + path)
        found[0]["components"].append({"type": mark})


def display_panel():
    """The window's options: vsync, the frame cap, rumble; Done goes back to the settings."""
    panel = "#displaypanel/DisplayOptionsPanel"
    kids = [
        label("Heading", "top", 0, 16, 560, 50, "DISPLAY", 40, ORANGE),
        node("vsync", [rect("top-left", 40, 90, 420, 54),
                       {"type": "Toggle", "fields": {"onValueChanged": [call(panel, "setvsync")]}}],
             [node("Caption", [rect("left", 0, 0, 300, 54), text("Vsync", 26, WHITE, "left")])],
             id="vsync"),
        label("FrameCapCaption", "top-left", 40, 166, 240, 52, "Frame cap", 26, WHITE, "left"),
        node("framecap", [rect("top-left", 300, 166, 220, 52),
                          {"type": "Dropdown", "fields": {
                              "options": ["30", "60", "120", "Unlimited"], "itemHeight": 52,
                              "onValueChanged": [call(panel, "setframecap")]}}], id="framecap"),
        node("rumble", [rect("top-left", 40, 236, 420, 54),
                        {"type": "Toggle", "fields": {"onValueChanged": [call(panel, "setrumble")]}}],
             [node("Caption", [rect("left", 0, 0, 300, 54),
                               text("Gamepad rumble", 26, WHITE, "left")])], id="rumble"),
        label("Hint", "top", 0, 300, 520, 60,
              "F11 or Alt+Enter switches fullscreen. The cap holds with vsync off too.", 20, SOFT),
        button("Close", "bottom-right", -40, -30, 200, 70, "Done",
               [call("#displaypanel/Popup", "Close"), call("#settingspanel/Popup", "Open")],
               ORANGE, 28),
    ]
    p = popup("Display", 600, 480, kids, "displaypanel")
    p["components"].append({"type": "DisplayOptionsPanel", "fields": {
        "vsync": "#vsync/Toggle", "framecap": "#framecap/Dropdown", "rumble": "#rumble/Toggle"}})
    return p


def replays_panel():
    """Watch the last run or a mode's ghost again; a file that is not there yet is said so."""
    watch = "#replayspanel/WatchReplay"
    rows = [("LastRun", "Last run", "last"), ("BestRace", "Best race", "best-race"),
            ("BestLap", "Best lap race", "best-lap"), ("BestRally", "Best rally", "best-rally")]
    kids = [label("Heading", "top", 0, 16, 560, 50, "REPLAYS", 40, ORANGE)]
    for i, (name, caption, what) in enumerate(rows):
        kids.append(button(name, "top", 0, 84 + i * 78, 420, 66, caption, [call(watch, "watch", what)],
                           ORANGE if i == 0 else STEEL, 28))
    kids.append(node("anycarghost", [rect("top", 0, 400, 420, 50),
                                      {"type": "Toggle", "fields": {
                                          "onValueChanged": [call(watch, "anycarghost")]}}],
                     [node("Caption", [rect("left", 0, 0, 320, 50),
                                       text("Race ghosts of other cars", 24, WHITE, "left")])],
                     id="anycarghost"))
    kids.append(label("Message", "bottom", 0, -112, 560, 34, "", 24, SOFT, id="replaysmessage"))
    kids.append(button("Close", "bottom", 0, -26, 220, 70, "Close",
                       [call("#replayspanel/Popup", "Close")], STEEL, 28))
    p = popup("Replays", 620, 620, kids, "replayspanel")
    p["components"].append({"type": "WatchReplay", "fields": {
        "message": "#replaysmessage/Text", "anycar": "#anycarghost/Toggle"}})
    return p


DRIVE_ACTIONS = ["Throttle", "Brake", "Handbrake", "Steer left", "Steer right", "Next camera",
                 "Rear view", "Reset", "Pause"]


def keys_panel():
    """Every driving action with two key and two pad slots; a slot listens for its input."""
    panel = "#keyspanel/ControlBindingsPanel"
    kids = [label("Heading", "top", 0, 10, 600, 46, "KEYS", 38, ORANGE)]
    for c, caption in enumerate(["Key", "Key", "Pad", "Pad"]):
        kids.append(label("Column%d" % c, "top-left", 280 + c * 222, 54, 210, 24, caption, 20, SOFT))
    captions = []
    for a, action in enumerate(DRIVE_ACTIONS):
        y = 80 + a * 54
        row = action.replace(" ", "")
        kids.append(label(row, "top-left", 30, y, 240, 48, action, 24, WHITE, "left"))
        for c in range(4):
            slot = a * 4 + c
            kids.append(button("%s%d" % (row, c), "top-left", 280 + c * 222, y, 210, 48, "",
                               [call(panel, "listen", slot)], STEEL,
                               children=[node("Caption", [text("", 22)], id="slot%d" % slot)]))
            captions.append("#slot%d/Text" % slot)
    kids.append(label("Message", "top", 0, 568, 1100, 40, "Press a slot to change it.", 22, SOFT,
                      id="keysmessage"))
    kids.append(button("Defaults", "bottom-left", 30, -16, 300, 60, "Restore defaults",
                       [call(panel, "restoredefaults")], STEEL, 24))
    kids.append(button("Close", "bottom-right", -30, -16, 200, 60, "Done",
                       [call("#keyspanel/Popup", "Close"), call("#settingspanel/Popup", "Open")],
                       ORANGE, 26))
    p = popup("Keys", 1180, 700, kids, "keyspanel")
    p["components"].append({"type": "ControlBindingsPanel", "fields": {
        "slots": captions, "message": "#keysmessage/Text"}})
    return p


def scene():
    music = {"type": "AudioSource", "fields": {"clip": "menu_music", "loop": True, "volume": 1}}
    menu_fields = {
        "gamecode": GAMECODE,
        "cars": ["@templates/cars/car_%02d.json" % i for i in range(CAR_COUNT)],
        "spawnpoint": "#spawnpoint",
        "platform": "#platform/Rigidbody",
        "garageobjects": ["#garage"],
        "raceselectobjects": ["#raceselect"],
        "raceset": "#raceset",
        "firsttimecanvas": "#firsttime",
        "dailyreward": "#dailyreward",
        "dailyrewardtext": "#dailyrewardtext/Text",
        "vizulizars": ["#bar%d" % (k + 1) for k in range(BAR_COUNT)],
        "moneydisp": "#money/Text",
        "carlevel": "#carlevel/Text",
        "messagetext": "#message/Text",
        "buyprice": "#buyprice/Text",
        "carbuyobjects": ["#buyoffer"],
        "carselected": ["#upgrades"],
        "lowmoneynotif": "#lowmoney",
        "racestart": "#racestart",
        "rallyobjects": "#rallyobjects",
        "rallydisplay": "#rallydisplay/Text",
        "raceheading": "#raceheading/Text",
        "playerlevel": "#playerlevel/Text",
        "oppontntlevel": "#oppontntlevel/Text",
        "winamount": "#winamount/Text",
        "unicam": "#unicam",
        "adnotification": "#adnotification",
        "adbuttontest": "#adbuttontest/Text",
        "adinfotext": "#adinfotext/Text",
        "notice": "#savenoticer/savenotice",
        "storenotice": "#storenotice",
        "storenoticetext": "#storenoticetext/Text",
    }
    for _, _, _, level_id, price_id in UPGRADES:
        menu_fields[level_id] = "#%s/Text" % level_id
        menu_fields[price_id] = "#%s/Text" % price_id
    menu = node("Menu", [
        {"type": "mainmenuescript", "fields": menu_fields},
        {"type": "levelopen", "fields": {"enbaleopen": True, "loadingcanvas": "#loading"}},
        {"type": "levelselectscript"},
        {"type": "MenuBack", "fields": {"quitquestion": "#quitquestion"}},
        music,
    ], id="menu")
    canvas = node("Canvas", [{"type": "Canvas", "fields": {"keyboardNavigation": True}}],
                  top_bar() + [race_select(), garage(), race_setup()] + popups() +
                  [settings_panel(), display_panel(), keys_panel(), replays_panel(),
                   store_notice(), first_run(), quit_question()])
    notice = save_notice()
    loading = node("LoadingCanvas", [{"type": "Canvas", "fields": {"sortOrder": 50}}], [
        node("Loading", [{"type": "LoadingPanel", "fields": {"caption": "Loading..."}}],
             id="loading", active=False)])
    mark_keys([canvas, notice])
    return {
        "name": "menu",
        "comment": "Generated by tools/gen_menu.py: edit the generator and re-run it.",
        "objects": showroom() + [menu, canvas, notice, loading],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in file instead of writing it")
    args = parser.parse_args()
    out = sj.dumps(sj.rounded(scene())) + "\n"
    sj.write_or_check({OUT: out}, "tools/gen_menu.py", args.check)


if __name__ == "__main__":
    main()
