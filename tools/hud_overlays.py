"""What tools/gen_hud.py lays over the race display besides its own widgets (standard library only):
the tutorial's overlays, one per control layout, and the revive offer's window.

    import hud_overlays
    objects = hud_overlays.tutorial_overlays({"RightHandControlls": "CanvasHUD/InterfacePanel/RightHandControlls", ...})
    window = hud_overlays.revive_window()   # an object, or None

Each object is a content node as the templates hold them (name, rect, components, children); the
canvas places them above its own widgets, in the order given.
"""


def tutorial_overlays(layouts):
    """The tutorial's overlays for the control layouts (layout name -> the layout's path)."""
    return []


def revive_window():
    """The revive offer's window, carrying `ReviveControllerForUI`, or None."""
    return None
