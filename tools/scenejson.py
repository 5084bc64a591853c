"""Shared helpers of the data generators: object builders and a JSON writer whose output stays
readable in review (short arrays and small records on one line, everything else indented)."""

import json
import math
import os
import sys

INLINE_WIDTH = 100  # longest line a record or array is folded onto


def rounded(value, places=3):
    """Numbers as short as they can be: whole floats lose their '.0', noise digits go."""
    if isinstance(value, float):
        r = round(value, places)
        if r == 0:
            return 0
        return int(r) if r == int(r) else r
    if isinstance(value, (list, tuple)):
        return [rounded(v, places) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v, places) for k, v in value.items()}
    return value


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dumps(value, indent=0):
    one_line = _inline(value)
    if len(one_line) + indent <= INLINE_WIDTH or not isinstance(value, (dict, list)) or not value:
        return one_line
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if all(not isinstance(v, (dict, list)) for v in value):
        # A long run of numbers: wrapped, many to a line.
        lines, line = [], []
        for v in value:
            text = _inline(v)
            if line and len(pad) + len(", ".join(line + [text])) > INLINE_WIDTH:
                lines.append(pad + ", ".join(line))
                line = []
            line.append(text)
        lines.append(pad + ", ".join(line))
        return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(rounded(value)) + "\n")


def hex_colour(text):
    """'#rrggbb' to an RGB triple in 0..1."""
    text = text.lstrip("#")
    return [round(int(text[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def shade(rgb, factor):
    return [min(1.0, max(0.0, c * factor)) for c in rgb]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {}
    for key in ("id", "tag", "active", "comment"):
        if key in extra:
            o[key] = extra.pop(key)
    o["name"] = name
    if position is not None:
        o["position"] = list(position)
    if rotation is not None and any(abs(r) > 1e-9 for r in rotation):
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if extra:
        raise ValueError("unknown object keys: " + ", ".join(extra))
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def mesh(kind, colour):
    return comp("MeshRenderer", mesh=kind, color=list(colour))


def box(name, position, size, colour, rotation=None, **extra):
    return obj(name, position, rotation, size, [mesh("box", colour)], **extra)


def cylinder(name, position, diameter, length, colour, axis="y", **extra):
    """A cylinder `diameter` across and `length` long along the given axis."""
    rotation = {"y": None, "x": [0, 0, 90], "z": [90, 0, 0]}[axis]
    return obj(name, position, rotation, [diameter, length, diameter], [mesh("cylinder", colour)],
               **extra)


def paving(name, position, size, colour, rotation=None, **extra):
    """A drawn box of road or pad that the cars stand on: solid, tagged "road" (anything but
    "terrain" gives tyre smoke and skid marks instead of dirt), and kept free of grass and
    stones (RoadPiece). Its top is the driving surface, so keep it a few cm above the ground.
    Made after the terrain, its contacts are reported after the terrain's, so where a car's
    ground trigger touches both (at the road's edge) the road decides."""
    return obj(name, position, rotation, size, [mesh("box", colour), comp("BoxCollider"),
                                                comp("RoadPiece")], tag="road", **extra)


def road_bed(x, z, yaw, width, length, top, thickness=0.06, name="Bed"):
    """What a stretch of drawn road is for the cars: like paving() but not drawn, so one bed can
    lie under many drawn pieces."""
    return obj(name, [x, top - thickness / 2, z], [0, yaw, 0], components=[
        comp("BoxCollider", size=[width, thickness, length]),
        comp("RoadPiece", sizeX=width, sizeZ=length)], tag="road")


def loosen(tree, colour):
    """Marks every road bed in `tree` as a loose surface of `colour`: skidding on it throws dust
    of that colour instead of tyre smoke. Returns the tree."""
    for c in tree.get("components", []):
        if c["type"] == "RoadPiece":
            c["fields"]["loose"] = True
            c["fields"]["color"] = colour
    for child in tree.get("children", []) or []:
        loosen(child, colour)
    return tree


def yaw_of(dx, dz):
    """Yaw in degrees that turns +z toward the direction (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))


def write_or_check(texts, tool, check):
    """Writes each generated file of `texts` (path -> text), or with `check` only compares them
    with the files on disk and exits naming the stale ones and the tool that makes them."""
    stale = []
    for path, text in texts.items():
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        sys.exit("out of date, re-run %s:\n  " % tool +
                 "\n  ".join(os.path.relpath(p, root) for p in stale))
