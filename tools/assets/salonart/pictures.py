"""Turns one picture entry of the manifest into an image."""
from . import layers, spa, ui
from .canvas import Frame


def local(w, h, draw):
    f = Frame(w, h)
    draw(f.ctx)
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
            "background": lambda c: ui.draw_background(c, entry["theme"], item, w, h),
            "backdrop": lambda c: ui.draw_backdrop(c, item, w, h),
            "title_light": lambda c: ui.draw_title_light(c, w, h),
            "title_letter": lambda c: ui.draw_title_letter(c, item, w, h),
            "play_button": lambda c: ui.draw_play_button(c, w, h),
            "button": lambda c: ui.draw_button(c, entry["icon"], w, h),
            "arrow": lambda c: ui.draw_arrow(c, entry["icon"], w, h),
            "level_card": lambda c: ui.draw_level_card(c, item, w, h),
            "bottom_panel": lambda c: ui.draw_bottom_panel(c, w, h),
            "side_panel": lambda c: ui.draw_side_panel(c, w, h),
            "dressup_column": lambda c: ui.draw_dressup_column(c, w, h),
            "makeup_category": lambda c: ui.draw_makeup_category(c, item, w, h),
            "makeup_item": lambda c: ui.draw_makeup_item(c, entry["category"], item, w, h),
            "dressup_category": lambda c: ui.draw_dressup_category(c, item, w, h),
            "bag_icon": lambda c: ui.draw_bag_icon(c, item, w, h),
            "slider_track": lambda c: ui.draw_slider(c, art, w, h),
            "slider_fill": lambda c: ui.draw_slider(c, art, w, h),
            "slider_thumb": lambda c: ui.draw_slider(c, art, w, h),
            "pimple": lambda c: spa.draw_pimple(c, item),
            "stray_hair": lambda c: spa.draw_stray_hair(c, item),
            "bubble": spa.draw_bubble,
            "drop": spa.draw_drop,
            "brush_stamp": spa.draw_brush_stamp,
            "spa_tool": lambda c: spa.draw_tool(c, entry["tool"], w, h),
            "particle_texture": lambda c: ui.draw_particle_texture(c, entry["shape"], w, h),
        }
        if art not in makers:
            raise ValueError("%s: unknown art %r" % (entry["name"], art))
        f = local(w, h, makers[art])
    image = f.image()
    assert image.size == (w, h)
    return image
