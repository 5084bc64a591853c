"""The open map's life: traffic trucks on a lane of the circuit, the volumes that stage them and
show the truck stop, and the town in the south-east hills. Used by tools/gen_openmap.py."""

import math

import scenejson as sj

LANE_ACROSS = 3.2    # m right of the circuit's centre line: the trucks keep to the right lane
LANE_STEP = 20.0     # m between the lane's waypoints
TRUCK_FLOOR = -20.0  # m: a truck below this has left the map and goes back to its lane
# South-east of the rally road's creek chicane (world m): the whole grid the town may grow on
# keeps 40 m clear of every road and stays on the terrain.
TOWN = {"x": 420.0, "z": -420.0, "zones": 80}


def lane(route):
    """The trucks' route: the circuit's right lane, as a circuit of its own."""
    points = []
    d = 0.0
    while d < route.length - LANE_STEP * 0.5:
        points.append(route.offset(d, LANE_ACROSS))
        d += LANE_STEP
    waypoints = []
    for k, (x, z, _) in enumerate(points):
        nx, nz, _ = points[(k + 1) % len(points)]
        waypoints.append(sj.obj("Lane%02d" % k, [x, 0.3, z], [0, sj.yaw_of(nx - x, nz - z), 0],
                                id="tl%d" % k))
    circuit = sj.obj("TruckLane", id="trucklane", components=[sj.comp(
        "WaypointCircuit", waypointList={"items": ["#tl%d" % k for k in range(len(waypoints))]},
        smoothRoute=True)], children=waypoints,
        comment="The circuit's right lane, %.1f m off its centre: the trucks' road." % LANE_ACROSS)
    return circuit, ["#tl%d" % k for k in range(len(waypoints))]


def truck(name, id, template, route, dist, lane_refs, active):
    x, z, yaw = route.offset(dist, LANE_ACROSS)
    o = {"template": template, "id": id, "name": name, "position": [x, 0.05, z],
         "rotation": [0, yaw, 0],
         "fields": {"WaypointProgressTracker": {"cercuittofollow": "#trucklane/WaypointCircuit"},
                    "carsmanager": {"waypoints": lane_refs, "minheight": TRUCK_FLOOR}}}
    if not active:
        o["active"] = False
    return o


def swap_volume(name, route, dist, enable, disable):
    x, z, yaw = route.pose(dist)
    return sj.obj(name, [x, 2.0, z], [0, yaw, 0], tag="nulltag", components=[
        sj.comp("BoxCollider", isTrigger=True, size=[26, 4, 3]),
        sj.comp("TRAFFPOINTSCRIPT", truck2enable="#" + enable, truck2disable="#" + disable)],
        comment="A racing car through here brings %s in ahead and takes %s away behind." % (
            enable, disable))


def truck_stop(route, dist):
    """Parked trucks by the circuit, shown only while the player is near (truckdisable)."""
    x, z, yaw = route.offset(dist, -26)
    parked = []
    for k, (dx, colour) in enumerate(((-6, "#c8c2b4"), (0, "#b8bcc2"), (6, "#9c3b2e"))):
        parked.append(sj.obj("Parked%d" % k, [dx, 0, 0], children=[
            sj.box("Cab", [0, 1.5, 3.0], [2.4, 2.2, 2.0], sj.hex_colour("#2f5d8a")),
            sj.box("Load", [0, 1.9, -1.2], [2.5, 2.9, 6.0], sj.hex_colour(colour)),
            sj.cylinder("WheelF", [0, 0.5, 2.8], 1.0, 2.5, [0.07, 0.07, 0.07], axis="x"),
            sj.cylinder("WheelR", [0, 0.5, -2.6], 1.0, 2.5, [0.07, 0.07, 0.07], axis="x")]))
    group = sj.obj("TruckStop", [x, 0, z], [0, yaw, 0], id="truckstop", active=False,
                   children=parked)
    # The apron stays when the trucks go: it is ground, and nothing grows on it.
    apron = sj.paving("TruckStopApron", [x, 0.01, z], [24, 0.06, 14], [0.34, 0.33, 0.31],
                      rotation=[0, yaw, 0])
    # Its floor is a metre up: the player's body reaches it, the car's ground trigger (which
    # takes anything but terrain for road) does not.
    volume = sj.obj("TruckStopNear", [x, 4.5, z], [0, yaw, 0], tag="nulltag", components=[
        sj.comp("BoxCollider", isTrigger=True, size=[90, 7, 120]),
        sj.comp("truckdisable", showobject=["#truckstop"])],
        comment="The truck stop shows while the player is inside and two seconds after.")
    return [group, volume, apron]


def traffic(route):
    """Everything of the trucks: their lane, two trucks (one waiting), the swap volumes and the
    truck stop."""
    circuit, refs = lane(route)
    half = route.length / 2
    objs = [circuit,
            truck("BoxTruck", "boxtruck", "@templates/traffic/boxtruck.json", route, 300, refs,
                  True),
            truck("Tanker", "tanker", "@templates/traffic/tanker.json", route, 300 + half, refs,
                  False)]
    objs.append(swap_volume("TruckSwapNorth", route, 300 + half * 0.5, "tanker", "boxtruck"))
    objs.append(swap_volume("TruckSwapSouth", route, (300 + half * 1.5) % route.length,
                            "boxtruck", "tanker"))
    objs += truck_stop(route, 200)
    return objs


def town_patch(half):
    """Levels the town's ground in the hills (terrain coordinates from the corner)."""
    side = town_side()
    return {"x": TOWN["x"] + half, "z": TOWN["z"] + half, "sizeX": side, "sizeZ": side,
            "angle": 0, "height": 0, "endHeight": 0, "blend": 60}


def town_side():
    """Side of the square grid the town's generator grows on, m (it sizes it by the zones)."""
    import gen_city
    return math.floor(math.sqrt(4 * TOWN["zones"])) * gen_city.CELL


def town_area(margin=0.0):
    """The square the town's grid covers (x0, x1, z0, z1), grown by `margin` m."""
    half = town_side() / 2 + margin
    return TOWN["x"] - half, TOWN["x"] + half, TOWN["z"] - half, TOWN["z"] + half


def town():
    """A small generated town, built at start-up; hidden at quality level 1."""
    import gen_city
    g = gen_city.generator("Town", TOWN["zones"], [int(TOWN["x"]), 0, int(TOWN["z"])])
    g["id"] = "town"
    g["components"].append(sj.comp("QualityHide", hideAtLevel=1))
    g["comment"] = ("A town of %d zones on levelled ground in the south-east hills, away from "
                    "the courses; its buildings hide at quality level 1." % TOWN["zones"])
    return g
