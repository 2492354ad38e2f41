"""The widget kit and the palette of every interface generator (standard library only): the
rect transforms, images, texts, buttons, canvases and objects of templates and scenes, as content
JSON has them.

    from ui_widgets import image, node, rect
    icon = node("Icon", rect(-40, 0, 56, 56), [image("ui/coin", aspect=True)])
"""

# The one palette of the screens: the menus, the map, the garage, the HUD and the race windows.
WHITE = "#FFFFFF"
CREAM = "#FFF4DC"
GOLD = "#FFD24A"
INK = "#1A1220"  # the lettering's ink, as tools/gen_sprites.py draws it


def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=None):
    """A box of w × h at (x, y) from its anchor: a point of the parent (its centre by default), or
    a (min, max) pair of points, between which the box stretches by w × h. The centre is the
    engine's own anchor, so it is not written."""
    low, high = (anchor, anchor) if isinstance(anchor[0], (int, float)) else anchor
    r = {"anchoredPosition": [x, y], "sizeDelta": [w, h]}
    if (tuple(low), tuple(high)) != ((0.5, 0.5), (0.5, 0.5)):
        r["anchorMin"], r["anchorMax"] = list(low), list(high)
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


def text(value, size, color=CREAM, align="MiddleCenter", bold=True, outline=0):
    """A text that lets taps through; `outline` canvas units of ink around its letters, for a
    caption that stands on any picture."""
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    if outline:
        c.update({"outlineColor": INK, "outlineWidth": outline})
    return c


def label(name, value, size, pos=(0, 0), box=(300, 60), color=CREAM, align="MiddleCenter", outline=0):
    """A text of its own, in a box of `box` at `pos`."""
    return node(name, rect(*pos, *box), [text(value, size, color, align, outline=outline)])


def calls(target, message, argument=None):
    """A button's onClick: one message sent to the object at `target`."""
    call = {"target": target, "message": message}
    if argument is not None:
        call["argument"] = argument
    return [call]


def button(name, sprite, pos, size, onclick=None, children=None, sliced=False, active=True, extra=None):
    """A button of `size` at `pos` with its picture."""
    b = {"type": "Button"}
    if onclick:
        b["onClick"] = onclick
    return node(name, rect(*pos, *size), [image(sprite, sliced=sliced, raycast=True), b] + (extra or []), children,
                active)


def canvas(name, order, components, children, whole_width=True):
    """A screen canvas drawn at `order`, with its scaler."""
    return node(name, {}, [{"type": "Canvas", "sortingOrder": order}] + canvas_scaler(whole_width=whole_width) +
                components, children)


def camera():
    """The scene's camera."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]}


def scene(*objects):
    """A scene of these objects."""
    return {"objects": list(objects)}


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
