"""Turns one picture entry of the manifest into an image."""
from . import layers, spa, ui
from .canvas import Frame

# Every scene squeezes its layer to 0.8 of its height on the portrait screen. A picture drawn in
# its own space is therefore drawn 1.25 times as tall as it should look: what is round in the
# drawing is round on the screen. The girl's layers are cut from her own spaces and stay as they
# are (their frames and positions line up there); so do pictures the game turns by 90 degrees
# ("turned" in the manifest), particle textures, which spin, and the spa's held tools, whose
# working points the spa reads at fixed places in their frames, and its face details, cut from the
# girl's head space.
TALL = 1.25
DRAWN_TALL = {"background", "backdrop", "title_light", "title_letter", "play_button", "button", "arrow", "level_card",
              "bottom_panel", "makeup_category", "makeup_item", "dressup_category", "bag_icon", "bubble", "drop"}


def drawn_tall(entry):
    if entry.get("turned"):
        return False
    if entry["art"] == "spa_tool":
        return bool(entry.get("tall"))
    if entry["art"] == "background" and entry["theme"] == "spa":
        return False  # the spa stretches its background by 1.27 itself
    return entry["art"] in DRAWN_TALL


def local(w, h, tall, draw):
    """A w x h picture drawn by draw(ctx, w, h') in its local space, h' = h / TALL when drawn tall."""
    f = Frame(w, h)
    if tall:
        f.ctx.scale(1, TALL)
        h = h / TALL
    draw(f.ctx, w, h)
    return f


def make(entry):
    """The PIL image for a manifest picture entry ({"name", "size", "art", ...})."""
    w, h = entry["size"]
    art = entry["art"]
    item = entry.get("item", 0)
    if art in layers.LAYERS or art == "dark_circle":
        f = layers.cut(art, item, w, h)
    else:
        makers = {
            "background": lambda c, w, h: ui.draw_background(c, entry["theme"], item, w, h),
            "backdrop": lambda c, w, h: ui.draw_backdrop(c, item, w, h),
            "title_light": ui.draw_title_light,
            "title_letter": lambda c, w, h: ui.draw_title_letter(c, item, w, h),
            "play_button": ui.draw_play_button,
            "button": lambda c, w, h: ui.draw_button(c, entry["icon"], w, h),
            "arrow": lambda c, w, h: ui.draw_arrow(c, entry["icon"], w, h),
            "level_card": lambda c, w, h: ui.draw_level_card(c, item, w, h),
            "bottom_panel": ui.draw_bottom_panel,
            "side_panel": ui.draw_side_panel,
            "dressup_column": ui.draw_dressup_column,
            "makeup_category": lambda c, w, h: ui.draw_makeup_category(c, item, w, h),
            "makeup_item": lambda c, w, h: ui.draw_makeup_item(c, entry["category"], item, w, h),
            "dressup_category": lambda c, w, h: ui.draw_dressup_category(c, item, w, h),
            "bag_icon": lambda c, w, h: ui.draw_bag_icon(c, item, w, h),
            "slider_track": lambda c, w, h: ui.draw_slider(c, art, w, h),
            "slider_fill": lambda c, w, h: ui.draw_slider(c, art, w, h),
            "slider_thumb": lambda c, w, h: ui.draw_slider(c, art, w, h),
            "pimple": lambda c, w, h: spa.draw_pimple(c, item),
            "stray_hair": lambda c, w, h: spa.draw_stray_hair(c, item),
            # the foam and the water drops keep their shared frame: drawn a little smaller to fit it
            "bubble": lambda c, w, h: (c.scale(0.9, 0.9), spa.draw_bubble(c)),
            "drop": lambda c, w, h: (c.scale(0.85, 0.85), spa.draw_drop(c)),
            "brush_stamp": lambda c, w, h: spa.draw_brush_stamp(c),
            "spa_tool": lambda c, w, h: spa.draw_tool(c, entry["tool"], w, h),
            "particle_texture": lambda c, w, h: ui.draw_particle_texture(c, entry["shape"], w, h),
        }
        if art not in makers:
            raise ValueError("%s: unknown art %r" % (entry["name"], art))
        f = local(w, h, drawn_tall(entry), makers[art])
    image = f.image()
    assert image.size == (w, h)
    return image
