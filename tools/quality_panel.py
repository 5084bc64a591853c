"""The open map's graphics panel: UIQualityManager with its four drop-downs and the scene's
post-processing volume. The panel starts hidden; the O key shows it."""
import scenejson as sj

PROFILES = ["None", "Warm", "Contrast"]
DETAIL_DENSITIES = [("Sparse", 0.01), ("Some", 0.04), ("Lush", 0.08), ("Full", 0.1)]
SHAPE_QUALITIES = [("Fine", 2.0), ("Normal", 5.0), ("Coarse", 12.0), ("Rough", 30.0)]


def _row(name, label, y, method, id):
    return sj.obj(name + "Row", children=[
        sj.obj("Label", components=[
            sj.comp("UiRect", anchor="top-left", x=24, y=y, width=200, height=44),
            sj.comp("Text", text=label, fontSize=24, color=[0.92, 0.92, 0.9])]),
        sj.obj(name, id=id, components=[
            sj.comp("UiRect", anchor="top-left", x=230, y=y, width=230, height=44),
            sj.comp("Image", color=[0.2, 0.22, 0.27]),
            sj.comp("Dropdown", fontSize=22, itemHeight=44, onValueChanged=[
                {"target": "#qualitymanager/UIQualityManager", "method": method}])]),
    ])


def objects():
    panel = sj.obj("QualityCanvas", id="qualitycanvas", active=False, components=[
        sj.comp("Canvas", sortOrder=5)], children=[
        sj.obj("Panel", components=[
            sj.comp("UiRect", anchor="top-left", x=20, y=150, width=480, height=270),
            sj.comp("Image", color=[0.06, 0.07, 0.09], alpha=0.85)], children=[
            _row("Quality", "Quality", 14, "SetQuality", "dpquality"),
            _row("PostProcessing", "Post-processing", 76, "SetPostProcessing", "dppost"),
            _row("DetailDensity", "Detail density", 138, "SetDetailDensity", "dpdetail"),
            _row("ShapeQuality", "Terrain shape", 200, "SetShapeQuality", "dpshape"),
        ])], comment="Graphics panel of UIQualityManager; O shows and hides it.")
    manager = sj.obj("QualityManager", id="qualitymanager", components=[
        sj.comp("PostProcessVolume", profile="None"),
        sj.comp("UIQualityManager", canvas="#qualitycanvas",
                postProcessVolume="#qualitymanager/PostProcessVolume", volumes=PROFILES,
                dpPostProcessing="#dppost/Dropdown", dpQuality="#dpquality/Dropdown",
                terrain="#terrain/Terrain",
                detailDensities=[{"value": v, "name": n} for n, v in DETAIL_DENSITIES],
                dpDetailDensity="#dpdetail/Dropdown",
                shapeQualities=[{"value": v, "name": n} for n, v in SHAPE_QUALITIES],
                dpShapeQuality="#dpshape/Dropdown")],
        comment="The scene's post-processing volume and the quality panel's manager; its choices "
                "act at once and are not saved.")
    return [panel, manager]
