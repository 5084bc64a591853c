"""The open map's level panels (the HUD, the intro panel, the end and pause panel, the loading
panel) and the level controller that switches them. Layouts are in reference pixels of a
1280 x 720 canvas; see src/platform/ui/ui_rect.h for anchors and offsets."""

import scenejson as sj

LEVEL = "#level/levelmanagerscript"
WHITE = [1, 1, 1]
GOLD = [1, 0.82, 0.25]
PANEL = [0.07, 0.07, 0.09]


def label(name, text, anchor, x, y, w, h, size, colour=WHITE, align="center", id=None,
          active=True):
    extra = {"id": id} if id else {}
    if not active:
        extra["active"] = False
    return sj.obj(name, components=[
        sj.comp("UiRect", anchor=anchor, x=x, y=y, width=w, height=h),
        sj.comp("Text", text=text, fontSize=size, color=colour, alignment=align)], **extra)


def panel(name, anchor, x, y, w, h, colour=PANEL, alpha=0.82, children=None, id=None,
          blocks=True, components_extra=()):
    extra = {"id": id} if id else {}
    return sj.obj(name, components=[
        sj.comp("UiRect", anchor=anchor, x=x, y=y, width=w, height=h),
        sj.comp("Image", color=colour, alpha=alpha, blocksPointer=blocks)] +
        list(components_extra), children=children, **extra)


def level_button(name, anchor, x, y, w, h, colour, caption, method, id=None, size=28):
    extra = {"id": id} if id else {}
    return sj.obj(name, components=[
        sj.comp("UiRect", anchor=anchor, x=x, y=y, width=w, height=h),
        sj.comp("Image", color=colour, alpha=0.9),
        sj.comp("Button", onClick=[{"target": LEVEL, "method": method}])], children=[
        sj.obj("Caption", components=[sj.comp("Text", text=caption, fontSize=size, color=WHITE,
                                              alignment="center")])], **extra)


def canvas(name, order, children, id=None, active=True, comment=None):
    extra = {}
    if id:
        extra["id"] = id
    if not active:
        extra["active"] = False
    if comment:
        extra["comment"] = comment
    return sj.obj(name, components=[sj.comp("Canvas", sortOrder=order)], children=children,
                  **extra)


def level_canvas():
    """Shown while driving: pause, the race icon, the countdown large in the middle."""
    return canvas("LevelCanvas", 1, [
        # Below the free-roam banner's corner.
        level_button("Pause", "top-left", 24, 84, 110, 56, [0.25, 0.25, 0.3], "PAUSE", "pause"),
        # A chequered flag, as on the menu's Race button: a letter there read as a second
        # reset button beside the pause button.
        panel("RaceIcon", "top-left", 146, 84, 56, 56, [0.75, 0.12, 0.1], 0.9, id="raceicon",
              children=[sj.obj("Flag", components=[
                  sj.comp("UiRect", anchor="center", x=0, y=0, width=40, height=40),
                  sj.comp("Image", color=WHITE, alpha=1.0, sprite="flag",
                          blocksPointer=False)])]),
        label("Countdown", "", "center", 0, -80, 700, 260, 200, GOLD, id="countdown"),
        # The ghost's split below the mode's own line at the top; the verdict under it.
        label("GhostGap", "", "top", 0, 86, 300, 56, 44, id="ghostgap"),
        label("GhostVerdict", "", "top", 0, 142, 420, 40, 30, id="ghostverdict"),
    ], id="levelcanvas", comment="levelmanagerscript.levelcanvas; the countdown runs here.")


def mode_hud(name, children):
    """A small canvas inside a mode's prop group: shown only in that mode."""
    return canvas(name, 1, children)


def minimap(roads, checks=(), mode=""):
    """The course map in the top-right corner, under the camera buttons: `roads` are
    WaypointCircuit references, `checks` the course's triggers in order, the finish last."""
    return sj.obj("MiniMap", components=[
        sj.comp("UiRect", anchor="top-right", x=-36, y=180, width=220, height=220),
        sj.comp("MiniMap"),
        sj.comp("CourseMap", manager=LEVEL, roads=list(roads), checks=list(checks), mode=mode)])


def start_canvas(triggers=()):
    """The intro panel; `triggers` (3-D objects) live and die with it."""
    return canvas("StartCanvas", 5, list(triggers) + [
        panel("Panel", "bottom", 0, -40, 900, 250, children=[
            label("Heading", "RACE", "top", 0, 18, 860, 70, 60, GOLD, id="startheading"),
            label("Body", "", "top", 0, 96, 820, 90, 28, id="startbody"),
            label("Hint", "Shake the phone, or press Enter or Start, to begin", "bottom", 0,
                  -14, 820, 34, 22, [0.75, 0.75, 0.78]),
        ])], id="startcanvas", comment="The intro panel: the mode's heading and rules.")


def win_canvas():
    grey = [0.3, 0.3, 0.36]
    return canvas("WinCanvas", 10, [
        panel("Backdrop", "center", 0, 0, 1280, 720, [0, 0, 0], 0.45),
        # Whether the ghost was beaten, above the panel; empty unless a ghost raced.
        label("GhostResult", "", "center", 0, -268, 700, 44, 34, id="ghostresult"),
        panel("Panel", "center", 0, 0, 760, 470, children=[
            label("Message", "", "top", 0, 24, 720, 70, 52, GOLD, id="winmessage"),
            # "Rs" only before an amount: the pause panel empties the line.
            sj.obj("Prize", id="winamount", components=[
                sj.comp("UiRect", anchor="top", x=0, y=110, width=520, height=60),
                sj.comp("Text", text="", prefix="Rs ", fontSize=48, color=WHITE,
                        alignment="center")]),
            label("Third", "", "top", 0, 182, 720, 40, 28, id="rallytime"),
            label("Reward", "", "top", 0, 226, 720, 36, 24, [0.7, 0.9, 0.7], id="rewardtext"),
            sj.obj("RaceEnd", id="raceendobject", children=[
                level_button("Double", "bottom", -190, -30, 300, 74, [0.15, 0.55, 0.2],
                             "DOUBLE PRIZE", "showvideoad", id="doublebutton"),
            ]),
            level_button("Resume", "bottom", -190, -30, 300, 74, [0.2, 0.35, 0.65], "RESUME",
                         "resume", id="resumebutton"),
            level_button("Exit", "bottom", 190, -30, 300, 74, grey, "EXIT", "exittomenue"),
            # The run just finished, played again in the window; shown after a race only.
            sj.obj("Replay", id="replaybutton", components=[
                sj.comp("UiRect", anchor="bottom", x=0, y=-120, width=260, height=56),
                sj.comp("Image", color=[0.2, 0.35, 0.65], alpha=0.9),
                sj.comp("Button", onClick=[{"target": "#winpanel/WatchReplay", "method": "watch",
                                            "arg": "last"}])], children=[
                sj.obj("Caption", components=[sj.comp("Text", text="REPLAY", fontSize=26,
                                                      color=WHITE, alignment="center")])]),
        ], id="winpanel", components_extra=[
            sj.comp("WatchReplay", level=LEVEL, button="#replaybutton")])], id="wincanvas",
        active=False,
        comment="End of race and pause: the controller writes the lines and picks the buttons.")


def save_notice_canvas():
    """Said for a few seconds, at the bottom between the steering and the pedals and below the
    end panel, when the player's progress could not be saved; the race goes on."""
    window = panel("Window", "bottom", -60, -14, 500, 104, [0.45, 0.1, 0.08], 0.92,
                   id="savenotice", blocks=False, children=[
                       label("Heading", "NOT SAVED", "top", 0, 6, 480, 28, 24, GOLD),
                       label("Text", "", "top", 0, 36, 480, 60, 20, id="savenoticetext"),
                   ])
    window["active"] = False
    return canvas("NoticeCanvas", 15, [
        sj.obj("SaveNotice", id="savenoticer", components=[
            sj.comp("savenotice", window="#savenotice", message="#savenoticetext/Text",
                    seconds=8)], children=[window])])


def loading_canvas():
    return canvas("LoadingCanvas", 20, [
        panel("Backdrop", "center", 0, 0, 1280, 720, [0.05, 0.05, 0.06], 1.0, children=[
            label("Text", "Loading...", "center", 0, 0, 600, 80, 48)])],
        id="loadingcanvas", active=False)


def level_manager(refs, opponents, lap_slots, ghost_gates):
    """The level controller; `refs` are the scene references that the course builders made."""
    fields = {
        "disablesprops": "#freeroamprops", "raceprops": "#raceprops",
        "rallyprops": "#rallyprops", "lapprops": "#lapprops",
        "aispawnposition": "#raceaistart", "circuit": "#circuit/WaypointCircuit",
        "aicars": opponents, "terain": "#terrain/Terrain",
        "carmanager": "#spawner/spawnscript",
        "aispawnpositionlaprace": ["#%s" % s for s in lap_slots],
        "circuitlap": "#circuit/WaypointCircuit", "countdown": "#countdown/Text",
        "leftbut": "#leftbut", "rightbut": "#rightbut", "steeringbut": "#wheel",
        "carcanvas": "#carcanvas", "levelcanvas": "#levelcanvas", "wincanvas": "#wincanvas",
        "winmessage": "#winmessage/Text", "winamount": "#winamount/Text",
        "rallytime": "#rallytime/Text", "rewardtext": "#rewardtext/Text",
        "raceendobject": "#raceendobject", "doublebutton": "#doublebutton/Button",
        "lapcamera": "#lapintro",
        "resumebutton": "#resumebutton", "ralyfinishline": "#rallyfinish/rallyscript",
        "rallycamera": "#rallyintro", "racecam": "#raceintro", "position": "#position/Text",
        "startcanvas": "#startcanvas", "startheading": "#startheading/Text",
        "startbody": "#startbody/Text", "raceicon": "#raceicon",
        "bgm1": "#racemusic/AudioSource", "freeroambgm": "#freeroammusic/AudioSource",
        "loadingcanvas": "#loadingcanvas",
    }
    fields.update(refs)
    return sj.obj("LevelManager", id="level", components=[
        sj.comp("levelmanagerscript", **fields),
        sj.comp("LevelDesktopKeys"),
        sj.comp("GhostRace", level=LEVEL, gaplabel="#ghostgap/Text",
                verdictlabel="#ghostverdict/Text", endlabel="#ghostresult/Text",
                racegates=ghost_gates["race"],
                lapgates=ghost_gates["lap"], rallygates=ghost_gates["rally"])], children=[
        sj.obj("RaceMusic", id="racemusic", components=[
            sj.comp("AudioSource", clip="race_music", loop=True, volume=0.5)]),
        sj.obj("FreeRoamMusic", id="freeroammusic", components=[
            sj.comp("AudioSource", clip="freeroam_music", loop=True, volume=0.5)])],
        comment="Sets the level up for the saved mode; see levelmanagerscript.h.")
