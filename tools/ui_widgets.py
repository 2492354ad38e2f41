"""The widget pieces that the interface generators write into templates and scenes (standard
library only): a rect transform, a full stretch, and an image component, as content JSON has them.

    import ui_widgets
    node = {"name": "Icon", "rect": ui_widgets.rect(-40, 0, 56, 56),
            "components": [ui_widgets.image("ui/coin", aspect=True)]}
"""

# The race display's palette: the HUD, its overlays and the race windows.
WHITE = "#FFFFFF"
CREAM = "#FFF4DC"
GOLD = "#FFD24A"


def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=None):
    """A box of w × h at (x, y) from its anchor (the parent's centre by default)."""
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    """The whole of the parent."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite=None, color=None, sliced=False, raycast=False, aspect=False):
    """An image that lets taps through unless `raycast`."""
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def picture(name, sprite, x, y, w, h, active=True, anchor=(0.5, 0.5)):
    """A picture of w × h at (x, y), keeping its aspect."""
    return node(name, rect(x, y, w, h, anchor), [image(sprite, aspect=True)], active=active)


def node(name, r, components=None, children=None, active=True):
    """A widget object: its name, its rect (left out when None), components and children."""
    n = {"name": name}
    if not active:
        n["active"] = False
    if r is not None:
        n["rect"] = r
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def canvas_scaler(match=1, whole_width=True):
    """The scaler of a canvas laid out at 1280 × 720. One that matches the screen's height also
    fits its layout height to the screen's shape (UIRootAdjustment), so that a squarer screen than
    16:9 shows the whole width; at 16:9 and wider nothing changes. A canvas that scrolls sideways
    over a picture of the screen's height (the level map) keeps the height instead."""
    parts = [{"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
              "matchWidthOrHeight": match}]
    if match == 1 and whole_width:
        parts.append({"type": "UIRootAdjustment", "targetHeight": 720, "widthRatio": 9, "heightRatio": 16})
    return parts


# The rewarded videos' loader, which every scene that offers videos holds (the video flow finds it
# by this name, and only while it is active, so it is placed active). Its content shows only while
# a video request runs (VideoRequestLoader): a dimming that takes every tap, the game's panel with
# a turning ring and the word "LOADING" in the player's language.
LOADER = "LoaderCanvas"


def loader_canvas():
    content = LOADER + "/Content"
    panel = content + "/Panel"
    caption = {"type": "Text", "text": "LOADING", "fontSize": 36, "fontStyle": "Bold", "color": CREAM,
               "outlineColor": "#1A1220", "outlineWidth": 3, "alignment": "MiddleCenter", "raycastTarget": False}
    ring = node("Spinner", rect(0, 34, 150, 150), [image("revive/timer_back")], [
        node("Fill", stretch(), [{"type": "Image", "sprite": "revive/timer_fill", "imageType": "Filled",
                                  "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.3,
                                  "raycastTarget": False}])])
    tree = node(LOADER, {}, [
        {"type": "Canvas", "sortingOrder": 70},
        *canvas_scaler(),
        {"type": "VideoRequestLoader", "content": content, "spinner": panel + "/Spinner/Fill"},
        {"type": "interfacesLocalizator", "textsToLocalize": [panel + "/Caption"]},
    ], [
        node("Content", stretch(), [image(color="#0B0714B8", raycast=True)], [
            node("Panel", rect(0, 0, 420, 320), [image("ui/panel", sliced=True)], [
                ring,
                node("Caption", rect(0, -96, 390, 60), [caption]),
            ]),
        ], active=False),
    ])
    return tree
