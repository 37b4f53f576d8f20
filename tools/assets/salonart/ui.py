"""Screens, panels, buttons, cards and icons, each drawn in its picture's local space
(origin at the centre, y up, 1 unit = 1 point)."""
import math
import random

import cairo

from . import layers
from .canvas import (WHITE, BLACK, Frame, circle, curve, ellipse, ellipse_path, fill_stroke, flower, heart, hexc, hsv,
                     item_hue, line, paint_surface, polygon, radial, rounded_rect, rounded_rect_path, shade, star, text, vertical,
                     with_alpha)

# ---------------------------------------------------------------- buttons and arrows

BUTTON_COLOURS = {
    "menu": "#8e6fd8", "next": "#3cba54", "camera": "#2f9ee8", "video": "#f08a24", "home": "#e8508c",
    "sound_on": "#25b5a8", "sound_off": "#9a9aa8", "close": "#e84545",
}


def arrow_shape(ctx, size, colour, outline, direction=0.0):
    """A fat arrow pointing right (direction 0) or turned by `direction` degrees counter-clockwise."""
    s = size / 2
    ctx.save()
    ctx.rotate(math.radians(direction))
    polygon(ctx, [(-s * 0.75, s * 0.28), (s * 0.05, s * 0.28), (s * 0.05, s * 0.7), (s * 0.85, 0),
                  (s * 0.05, -s * 0.7), (s * 0.05, -s * 0.28), (-s * 0.75, -s * 0.28)], fill=colour, stroke=outline,
            width=max(2.0, size / 22))
    ctx.restore()


def button_face(ctx, r, colour):
    circle(ctx, 0, -3, r, fill=shade(colour, 0.6))
    ctx.set_source(radial(ctx, -r * 0.3, r * 0.35, r * 1.4, shade(colour, 1.35), colour))
    ctx.arc(0, 0, r - 1, 0, 2 * math.pi)
    ctx.fill()
    circle(ctx, 0, 0, r - 1, stroke=WHITE, width=max(3.0, r / 9))


def speaker(ctx, x, y, s):
    polygon(ctx, [(x - s * 0.55, y - s * 0.22), (x - s * 0.25, y - s * 0.22), (x + s * 0.1, y - s * 0.55),
                  (x + s * 0.1, y + s * 0.55), (x - s * 0.25, y + s * 0.22), (x - s * 0.55, y + s * 0.22)], fill=WHITE)


def draw_button(ctx, icon, w, h):
    colour = hexc(BUTTON_COLOURS[icon])
    r = min(w, h) / 2 - 3
    button_face(ctx, r, colour)
    s = r * 0.9
    if icon == "menu":
        for y in (-s * 0.4, 0, s * 0.4):
            line(ctx, [(-s * 0.5, y), (s * 0.5, y)], WHITE, s * 0.18)
    elif icon == "next":
        arrow_shape(ctx, s * 1.5, WHITE, shade(colour, 0.6))
    elif icon == "camera":
        rounded_rect(ctx, -s * 0.62, -s * 0.42, s * 1.24, s * 0.8, s * 0.12, fill=WHITE)
        rounded_rect(ctx, -s * 0.25, s * 0.32, s * 0.5, s * 0.18, s * 0.05, fill=WHITE)
        circle(ctx, 0, -s * 0.02, s * 0.28, fill=colour, stroke=shade(colour, 0.6), width=2)
    elif icon == "video":
        rounded_rect(ctx, -s * 0.65, -s * 0.45, s * 1.3, s * 0.9, s * 0.15, fill=WHITE)
        polygon(ctx, [(-s * 0.18, -s * 0.28), (-s * 0.18, s * 0.28), (s * 0.3, 0)], fill=colour)
        star(ctx, s * 0.55, s * 0.5, s * 0.28, s * 0.12, fill=(1, 0.9, 0.2, 1), stroke=shade(colour, 0.6), width=1.5)
    elif icon == "home":
        polygon(ctx, [(-s * 0.65, 0), (0, s * 0.6), (s * 0.65, 0)], fill=WHITE)
        rounded_rect(ctx, -s * 0.45, -s * 0.55, s * 0.9, s * 0.6, s * 0.05, fill=WHITE)
        rounded_rect(ctx, -s * 0.13, -s * 0.55, s * 0.26, s * 0.38, s * 0.05, fill=colour)
    elif icon in ("sound_on", "sound_off"):
        speaker(ctx, -s * 0.15, 0, s)
        if icon == "sound_on":
            for k in (1, 2):
                ctx.arc(s * 0.05, 0, s * 0.25 * k + s * 0.05, -0.8, 0.8)
                fill_stroke(ctx, stroke=WHITE, width=s * 0.1)
        else:
            line(ctx, [(s * 0.2, -s * 0.3), (s * 0.7, s * 0.3)], (0.9, 0.15, 0.15, 1), s * 0.14)
            line(ctx, [(s * 0.2, s * 0.3), (s * 0.7, -s * 0.3)], (0.9, 0.15, 0.15, 1), s * 0.14)
    elif icon == "close":
        line(ctx, [(-s * 0.4, -s * 0.4), (s * 0.4, s * 0.4)], WHITE, s * 0.22)
        line(ctx, [(-s * 0.4, s * 0.4), (s * 0.4, -s * 0.4)], WHITE, s * 0.22)
    else:
        raise ValueError("unknown button icon %r" % icon)


def draw_arrow(ctx, icon, w, h):
    if icon == "backdrop_next":
        # a round golden button: a little landscape picture and a double arrow, "the next backdrop"
        colour = hexc("#f0b324")
        r = min(w, h) / 2 - 3
        k = r / 52.0
        button_face(ctx, r, colour)
        ctx.save()
        ctx.scale(k, k)
        rounded_rect(ctx, -34, -14, 40, 32, 5, fill=WHITE, stroke=shade(colour, 0.6), width=2.5)
        polygon(ctx, [(-30, -10), (-19, 6), (-10, -3), (-1, 11), (2, -10)], fill=(0.4, 0.7, 0.3, 1))
        circle(ctx, -22, 10, 4, fill=(1, 0.85, 0.2, 1))
        ctx.translate(6, -2)
        arrow_shape(ctx, 40, WHITE, shade(colour, 0.5))
        ctx.translate(14, 0)
        arrow_shape(ctx, 36, WHITE, shade(colour, 0.5))
        ctx.restore()
        return
    # a chunky arrow on a rounded tab, pointing right (turned by the game where it points up or down)
    colour = hexc("#ffb52e")
    inset = 6
    rounded_rect(ctx, -w / 2 + inset, -h / 2 + inset - 3, w - 2 * inset, h - 2 * inset, 22, fill=shade(colour, 0.6))
    rounded_rect(ctx, -w / 2 + inset, -h / 2 + inset + 1, w - 2 * inset, h - 2 * inset - 1, 22, fill=colour,
                 stroke=WHITE, width=5)
    ctx.save()
    ctx.rectangle(-w / 2 + inset + 4, 0, w - 2 * inset - 8, h / 2 - inset - 4)
    ctx.clip()
    rounded_rect(ctx, -w / 2 + inset + 4, -h / 2 + inset + 5, w - 2 * inset - 8, h - 2 * inset - 9, 18,
                 fill=(1, 1, 1, 0.18))
    ctx.restore()
    arrow_shape(ctx, min(w, h) * 0.74, WHITE, shade(colour, 0.45), 90.0 if icon == "up" else 0.0)


def draw_play_button(ctx, w, h):
    colour = hexc("#3cba54")
    r = h / 2 - 8
    rounded_rect(ctx, -w / 2 + 6, -h / 2 + 2, w - 12, h - 10, r, fill=shade(colour, 0.55))
    rounded_rect(ctx, -w / 2 + 6, -h / 2 + 9, w - 12, h - 14, r, fill=colour, stroke=WHITE, width=7)
    ctx.save()
    ctx.rectangle(-w / 2, 6, w, h / 2)
    ctx.clip()
    rounded_rect(ctx, -w / 2 + 16, -h / 2 + 20, w - 32, h - 36, r - 10, fill=(1, 1, 1, 0.2))
    ctx.restore()
    k = h / 120.0
    polygon(ctx, [(-w / 2 + 38 * k, -26 * k), (-w / 2 + 38 * k, 30 * k), (-w / 2 + 84 * k, 2 * k)], fill=WHITE,
            stroke=shade(colour, 0.5), width=3)
    text(ctx, 30 * k, 2 * k, "PLAY", 58 * k, colour=WHITE, outline=shade(colour, 0.45), outline_width=5)
    for x, y, size in ((w / 2 - 22, h / 2 - 16, 13), (-w / 2 + 26, h / 2 - 22, 9)):
        star(ctx, x, y, size, fill=(1, 0.95, 0.5, 1), stroke=WHITE, width=2)


def draw_slider(ctx, part, w, h):
    if part == "slider_thumb":
        # The slider stands turned by 90 degrees on the squeezed screen: the picture's x runs up
        # the screen at 0.8, so the thumb is drawn 1.25 times as long as it is wide, and is round there.
        ry = min(h / 2 - 6, (w / 2 - 4) / 1.25)
        rx = ry * 1.25
        ellipse(ctx, 0, -3, rx, ry, fill=(0.7, 0.3, 0.5, 0.45))
        ellipse(ctx, 0, 0, rx - 2, ry - 2, fill=WHITE, stroke=hexc("#e8508c"), width=7)
        ctx.save()
        ctx.scale(1.25, 1)
        ctx.rotate(math.radians(-90))  # the heart stands upright once the slider is turned
        heart(ctx, 0, 0, ry * 0.95, fill=hexc("#e8508c"))
        ctx.restore()
        return
    if part == "slider_track":
        rounded_rect(ctx, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, h / 2 - 2, fill=(1, 1, 1, 0.9),
                     stroke=(0.6, 0.5, 0.7, 1), width=3)
        return
    # the filled part shows the colours the slider turns the item through
    g = cairo.LinearGradient(-w / 2, 0, w / 2, 0)
    for k in range(7):
        g.add_color_stop_rgba(k / 6, *hsv(k * 60, 0.85, 1.0))
    rounded_rect_path(ctx, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, h / 2 - 2)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, h / 2 - 2, stroke=(0.6, 0.5, 0.7, 1), width=3)

PANEL = hexc("#ffd6e8")
PANEL_EDGE = hexc("#d2589a")


def draw_bottom_panel(ctx, w, h):
    """A shelf along the bottom edge; its upper part shows above the screen's bottom."""
    rounded_rect(ctx, -w / 2 + 4, -h / 2 - 40, w - 8, h + 36, 36, fill=PANEL, stroke=PANEL_EDGE, width=6)
    for y in (h / 2 - 40, -h / 2 + 60):
        line(ctx, [(-w / 2 + 30, y), (w / 2 - 30, y)], with_alpha(PANEL_EDGE, 0.35), 4)
    for x in range(int(-w / 2) + 40, int(w / 2), 80):
        heart(ctx, x, h / 2 - 20, 14, fill=with_alpha(WHITE, 0.8))


def draw_side_panel(ctx, w, h):
    """Item column for the right edge (its left corners are round); the dress-up scene mirrors it."""
    rounded_rect(ctx, -w / 2 + 3, -h / 2 + 3, w + 40, h - 6, 30, fill=PANEL, stroke=PANEL_EDGE, width=6)
    for y in range(int(-h / 2) + 40, int(h / 2) - 20, 60):
        circle(ctx, -w / 2 + 16, y, 4, fill=with_alpha(PANEL_EDGE, 0.4))


def draw_dressup_column(ctx, w, h):
    """Category column for the left edge (its right corners are round)."""
    rounded_rect(ctx, -w / 2 - 40, -h / 2 + 3, w + 37, h - 6, 30, fill=hexc("#d9f2ff"), stroke=hexc("#3a8fd0"),
                 width=6)


def card(ctx, w, h, colour, radius=14):
    rounded_rect(ctx, -w / 2 + 3, -h / 2 + 1, w - 6, h - 6, radius, fill=shade(colour, 0.7))
    rounded_rect(ctx, -w / 2 + 3, -h / 2 + 4, w - 6, h - 7, radius, fill=shade(colour, 1.7), stroke=colour, width=4)


# thumbnails: (kind, item or None for "this item", centre, span, under, over)
HEAD_UNDER = [("head_base", 0), ("eyeballs", 0), ("face_over", 0)]
MAKEUP_THUMBS = {
    1: ("hair", (375, 580), 600, HEAD_UNDER, []),
    2: ("blush", (240, 482), 110, [("face_over", 0)], []),
    3: ("eye_shadow", (250, 612), 120, HEAD_UNDER, []),
    4: ("eyeballs", (250, 592), 110, [("head_base", 0)], [("face_over", 0)]),
    5: ("eyebrows", (250, 640), 130, HEAD_UNDER, []),
    6: ("eye_lashes", (250, 602), 115, HEAD_UNDER, []),
    7: ("necklace", (347, 250), 190, [], []),
    8: ("earrings", (183, 470), 90, [], []),
    9: ("lips", (347, 433), 115, [("face_over", 0), ("lips_back", 0)], []),
}
MAKEUP_CATEGORY_NAMES = {1: "Hair", 2: "Blush", 3: "Shadow", 4: "Eyes", 5: "Brows", 6: "Lashes", 7: "Necklace",
                         8: "Earrings", 9: "Lips"}


def thumbnail(kind, item, centre, span, under, over, size):
    f = layers.region(kind, item, centre, span, size, size, under=under)
    for k, i in over:
        layers.draw_fn(k)(f.ctx, i)
    f.surface.flush()
    return f.surface


def makeup_thumbnail(category, item, size):
    kind, centre, span, under, over = MAKEUP_THUMBS[category]
    return thumbnail(kind, item, centre, span, under, over, size)


def draw_makeup_category(ctx, c, w, h):
    colour = hsv(item_hue(c, count=9, start=300), 0.6, 0.9)
    card(ctx, w, h, colour, radius=22)
    size = int(h - 40)
    pic = makeup_thumbnail(c, 1, size)
    paint_surface(ctx, pic, -size / 2, -h / 2 + 30, size, size)
    text(ctx, 0, -h / 2 + 19, MAKEUP_CATEGORY_NAMES[c], 19, colour=shade(colour, 0.4))


def draw_makeup_item(ctx, c, n, w, h):
    colour = hsv(item_hue(c, count=9, start=300), 0.55, 0.9)
    card(ctx, w, h, colour, radius=18)
    size = int(min(w, h) - 14)
    pic = makeup_thumbnail(c, n, size)
    paint_surface(ctx, pic, -size / 2, -size / 2 + 1, size, size)


DRESSUP_THUMBS = {
    1: ("hair", 0, (375, 580), 600, HEAD_UNDER, []),
    2: ("dress", 1, (349, 560), 620, [], []),
    3: ("bag", 0, (172, 470), 190, [], []),
    4: ("earrings", 1, (183, 452), 104, [], []),
    5: ("necklace", 1, (347, 236), 250, [], []),
    6: ("shoes", 0, (350, -135), 140, [], []),
}
DRESSUP_CATEGORY_COLOURS = ["#e8508c", "#8e6fd8", "#f08a24", "#2f9ee8", "#25b5a8", "#3cba54"]


DRESSUP_CATEGORY_NAMES = ["Hair", "Dress", "Bag", "Earrings", "Necklace", "Shoes"]


def draw_dressup_category(ctx, i, w, h):
    """A tab of the category column: the category's picture on the left, its name beside it."""
    colour = hexc(DRESSUP_CATEGORY_COLOURS[i - 1])
    card(ctx, w, h, colour, radius=h / 2 - 4)
    kind, item, centre, span, under, over = DRESSUP_THUMBS[i]
    size = int(h - 10)
    paint_surface(ctx, thumbnail(kind, item, centre, span, under, over, size), -w / 2 + 8, -size / 2 + 2, size,
                  size)
    name = DRESSUP_CATEGORY_NAMES[i - 1]
    text(ctx, (size + 4) / 2, 0, name, 17 if len(name) <= 6 else 15, colour=shade(colour, 0.45))


def draw_bag_icon(ctx, n, w, h):
    colour = hexc(DRESSUP_CATEGORY_COLOURS[2])
    card(ctx, w, h, colour, radius=18)
    size = int(min(w, h) - 14)
    kind, _, centre, span, under, over = DRESSUP_THUMBS[3]
    centre = (centre[0] + layers.position("bag", n)[0] - layers.position("bag", 0)[0],
              centre[1] + layers.position("bag", n)[1] - layers.position("bag", 0)[1]) if n == 6 else centre
    paint_surface(ctx, thumbnail("bag", n, centre, span, under, over, size), -size / 2, -size / 2 + 2, size, size)


# ---------------------------------------------------------------- backgrounds

def pattern(ctx, kind, w, h, colour, seed):
    rng = random.Random(seed)

    def count(n):  # as many per area as n on a 768 x 1024 picture
        return int(round(n * w * h / (768.0 * 1024.0)))
    if kind == "dots":
        for y in range(int(-h / 2), int(h / 2) + 80, 80):
            for x in range(int(-w / 2), int(w / 2) + 80, 80):
                circle(ctx, x + (40 if (y // 80) % 2 else 0), y, 12, fill=colour)
    elif kind == "stripes":
        for x in range(int(-w / 2 - h), int(w / 2 + h), 90):
            polygon(ctx, [(x, -h / 2), (x + 40, -h / 2), (x + 40 + h * 0.5, h / 2), (x + h * 0.5, h / 2)], fill=colour)
    elif kind == "stars":
        for _ in range(count(45)):
            star(ctx, rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2), rng.uniform(10, 26), fill=colour)
    elif kind == "hearts":
        for _ in range(count(40)):
            heart(ctx, rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2), rng.uniform(20, 44), fill=colour)
    elif kind == "checks":
        for y in range(int(-h / 2), int(h / 2) + 96, 96):
            for x in range(int(-w / 2), int(w / 2) + 96, 96):
                if (x // 96 + y // 96) % 2 == 0:
                    ctx.rectangle(x, y, 96, 96)
        fill_stroke(ctx, colour)
    elif kind == "waves":
        for y in range(int(-h / 2), int(h / 2) + 60, 60):
            ctx.move_to(-w / 2, y)
            for x in range(int(-w / 2), int(w / 2) + 40, 40):
                ctx.curve_to(x + 13, y + 15, x + 27, y + 15, x + 40, y)
            fill_stroke(ctx, stroke=colour, width=8)
    elif kind == "diamonds":
        for y in range(int(-h / 2), int(h / 2) + 120, 120):
            for x in range(int(-w / 2), int(w / 2) + 100, 100):
                cx = x + (50 if (y // 120) % 2 else 0)
                polygon(ctx, [(cx, y + 40), (cx + 26, y), (cx, y - 40), (cx - 26, y)], fill=colour)
    elif kind == "confetti":
        for _ in range(count(160)):
            x, y = rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2)
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(rng.uniform(0, math.pi))
            rounded_rect(ctx, -9, -4, 18, 8, 3, fill=hsv(rng.uniform(0, 360), 0.5, 1.0, 0.7))
            ctx.restore()
    elif kind == "flowers":
        for _ in range(count(30)):
            flower(ctx, rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2), rng.uniform(16, 30), colour,
                   with_alpha(WHITE, 0.8))
    elif kind == "tiles":
        for y in range(int(-h / 2), int(h / 2) + 64, 64):
            line(ctx, [(-w / 2, y), (w / 2, y)], colour, 3)
        for x in range(int(-w / 2), int(w / 2) + 64, 64):
            line(ctx, [(x, -h / 2), (x, h / 2)], colour, 3)
    elif kind == "bubbles":
        for _ in range(count(40)):
            circle(ctx, rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2), rng.uniform(10, 34),
                   stroke=colour, width=4)


BACKGROUNDS = {
    # theme: (top colour, bottom colour, pattern, pattern colour)
    "title": ("#f7a8d8", "#9b7ce8", "stars", (1, 1, 1, 0.35)),
    "levels": ("#9fd8ff", "#d7b8ff", "hearts", (1, 1, 1, 0.3)),
    "makeup": ("#ffe0cc", "#ffb3d1", "dots", (1, 1, 1, 0.45)),
    "dressup1": ("#c8f5e0", "#7fd3c0", "stripes", (1, 1, 1, 0.3)),
    "dressup2": ("#e6dcff", "#b9a4f0", "diamonds", (1, 1, 1, 0.35)),
    "spa": ("#d4f7f7", "#8fd6e6", "tiles", (1, 1, 1, 0.6)),
}

BACKDROPS = [
    ("#ffd1dc", "#ff8fb1", "hearts"), ("#c9f0ff", "#6fc3f0", "bubbles"), ("#fff3b0", "#ffc857", "stars"),
    ("#d4f8c4", "#80d36b", "flowers"), ("#e8d9ff", "#a88bf0", "diamonds"), ("#ffe0c2", "#ff9f5a", "stripes"),
    ("#d0fff4", "#4fd1b8", "waves"), ("#ffe6f7", "#f49ad8", "dots"), ("#f0f0f0", "#b0b8c8", "checks"),
    ("#2b2d6e", "#7a4fb0", "confetti"),
]


def gradient_background(ctx, w, h, top, bottom, kind, pattern_colour, seed):
    ctx.set_source(vertical(ctx, h / 2, -h / 2, hexc(top), hexc(bottom)))
    ctx.paint()
    pattern(ctx, kind, w, h, pattern_colour, seed)


# The design area (768 x 1024 portrait, 1024 x 768 landscape) in a background's picture, which is
# centred on it: points from the picture's centre, before the picture is drawn 1.25 times as tall.
PORTRAIT_HALF = (384, 512)
LANDSCAPE_HALF = (512, 384)

# The title screen dims its background with a black layer at 50 of 255 that covers the design
# area only, and the squeezed screen shows more of the picture beyond it (above and below it on
# the portrait screen, left and right of it on the landscape one).
TITLE_DIMMING = 50 / 255.0
TRIM = hexc("#ffd86b")
TRIM_EDGE = hexc("#b06a1c")


def picture_space(ctx, h):
    """Undoes the 1.25 stretch: from here on y is in the picture's own points. Returns its height."""
    ctx.scale(1, 1 / 1.25)
    return h * 1.25


def draw_title_frame(ctx, w, h):
    """Outside both design areas the picture is dimmed as the layer dims the inside, so the screen is
    one even colour; a golden trim runs along each edge of the dimming layer. A dimming layer's edge
    at a fraction of a pixel always leaves a thin line of half-dimmed pixels; the trim, one colour
    on both sides of the edge, hides it, and curtains hang beyond it."""
    ctx.save()
    h = picture_space(ctx, h)
    (px, py), (lx, ly) = PORTRAIT_HALF, LANDSCAPE_HALF
    rng = random.Random(7)

    def outside():  # the bands beyond the design areas: above and below (portrait), beside (landscape)
        for x, y, bw, bh in ((-w / 2, py, w, h / 2 - py), (-w / 2, -h / 2, w, h / 2 - py),
                             (-w / 2, -ly, w / 2 - lx, 2 * ly), (lx, -ly, w / 2 - lx, 2 * ly)):
            ctx.rectangle(x, y, bw, bh)

    ctx.save()
    outside()
    ctx.clip()
    curtain = hexc("#c2418f")
    ctx.set_source_rgba(*curtain)
    ctx.paint()
    for x in range(int(-w / 2), int(w / 2), 40):   # the folds of the curtains
        line(ctx, [(x + 20, -h / 2), (x + 20, h / 2)], with_alpha(shade(curtain, 1.3), 0.5), 14)
    for _ in range(60):
        star(ctx, rng.uniform(-w / 2, w / 2), rng.uniform(-h / 2, h / 2), rng.uniform(6, 12), fill=(1, 1, 1, 0.35))
    ctx.restore()
    # the trims, centred on the layer's edges
    for y in (py, -py):
        line(ctx, [(-w / 2, y), (w / 2, y)], TRIM_EDGE, 18)
        line(ctx, [(-w / 2, y), (w / 2, y)], TRIM, 11)
    for x in (lx, -lx):
        line(ctx, [(x, -h / 2), (x, h / 2)], TRIM_EDGE, 18)
        line(ctx, [(x, -h / 2), (x, h / 2)], TRIM, 11)
    # bunting under the top trim (portrait): small flags in the title's colours
    colours = [hexc(c) for c in ("#ff4fa0", "#ffd23f", "#8f7cff", "#25b5a8")]
    for k, x in enumerate(range(-px + 10, px, 52)):
        polygon(ctx, [(x, py - 9), (x + 44, py - 9), (x + 22, py - 55)], fill=colours[k % 4], stroke=WHITE, width=2.5)
    outside()
    ctx.set_source_rgba(0, 0, 0, TITLE_DIMMING)
    ctx.fill()
    ctx.restore()


def draw_vanity(ctx, w, h):
    """The lower part of level selection: a dressing table along the bottom with the salon's things."""
    ctx.save()
    h = picture_space(ctx, h)
    top = -PORTRAIT_HALF[1] + 130      # the table top, 130 points above the bottom of the design area
    ctx.set_source(vertical(ctx, top, -h / 2, hexc("#fff4fb"), hexc("#f3c6e2")))
    ctx.rectangle(-w / 2, -h / 2, w, top + h / 2)
    ctx.fill()
    rounded_rect(ctx, -w / 2 - 10, top - 14, w + 20, 28, 12, fill=hexc("#ffffff"), stroke=hexc("#d2589a"), width=5)
    for x in range(int(-w / 2) + 60, int(w / 2), 220):   # drawers with round knobs
        rounded_rect(ctx, x, top - 150, 160, 100, 16, fill=hexc("#ffe3f1"), stroke=hexc("#e59cc5"), width=4)
        ellipse(ctx, x + 80, top - 100, 10, 10, fill=hexc("#ffd23f"), stroke=hexc("#b0891c"), width=2)
    # on the table: perfume, lipstick, a round mirror, nail polish, a flower pot, a comb (at both ends,
    # where the level pictures leave the table free)
    t = top + 14
    # perfume bottle
    rounded_rect(ctx, -360, t, 64, 80, 18, fill=hexc("#b9e6ff", 0.9), stroke=hexc("#3a8fd0"), width=4)
    rounded_rect(ctx, -340, t + 80, 24, 20, 4, fill=hexc("#ffd23f"), stroke=hexc("#b0891c"), width=3)
    circle(ctx, -328, t + 112, 12, fill=hexc("#ff7ab8"), stroke=hexc("#b0306a"), width=3)
    # lipstick
    rounded_rect(ctx, -272, t, 30, 50, 5, fill=hexc("#ffd23f"), stroke=hexc("#b0891c"), width=3)
    polygon(ctx, [(-268, t + 50), (-246, t + 50), (-246, t + 82), (-268, t + 68)], fill=hexc("#e8306a"),
            stroke=hexc("#8a1038"), width=3)
    # round mirror on a stand
    line(ctx, [(-440, t), (-440, t + 60)], hexc("#b0891c"), 8)
    ellipse(ctx, -440, t + 110, 52, 52, fill=hexc("#ffd23f"), stroke=hexc("#b0891c"), width=4)
    ellipse(ctx, -440, t + 110, 40, 40, fill=hexc("#dff6ff"))
    line(ctx, [(-458, t + 120), (-440, t + 138)], (1, 1, 1, 0.9), 6)
    # nail polish bottles
    for k, c in enumerate(("#8f7cff", "#25b5a8", "#ff4fa0")):
        x = 262 + k * 40
        rounded_rect(ctx, x, t, 32, 40, 8, fill=hexc(c), stroke=shade(hexc(c), 0.6), width=3)
        rounded_rect(ctx, x + 8, t + 40, 16, 30, 4, fill=hexc("#444455"))
    # flower pot
    polygon(ctx, [(400, t), (456, t), (466, t + 50), (390, t + 50)], fill=hexc("#f08a24"), stroke=hexc("#a0500c"),
            width=3)
    for dx, dy, c in ((-22, 96, "#ff6fb5"), (0, 120, "#ffd23f"), (24, 100, "#8f7cff")):
        line(ctx, [(428, t + 50), (428 + dx, t + dy)], hexc("#3a9a3a"), 5)
        flower(ctx, 428 + dx, t + dy, 20, hexc(c), WHITE)
    # comb
    rounded_rect(ctx, 190, t, 56, 12, 4, fill=hexc("#ff9fd0"), stroke=hexc("#b0306a"), width=2)
    for x in range(194, 244, 8):
        line(ctx, [(x, t + 12), (x, t + 30)], hexc("#ff9fd0"), 4)
    ctx.restore()


def bulb(ctx, x, y, colour, r=9):
    ctx.set_source(radial(ctx, x, y, r * 2.6, with_alpha(colour, 0.6), with_alpha(colour, 0.0)))
    ctx.arc(x, y, r * 2.6, 0, 2 * math.pi)
    ctx.fill()
    circle(ctx, x, y, r, fill=shade(colour, 1.4), stroke=shade(colour, 0.7), width=2)


def draw_makeup_mirror(ctx, w, h):
    """A round dressing-room mirror with light bulbs on its rim, behind the girl's head. The makeup
    scene puts her head stack at (50, 0): her face, about (347, 560) in it, is 13 points right of
    the picture's centre and 48 above it."""
    cx, cy = 13, 48 / 1.25
    rx, ry = 300, 340
    ellipse(ctx, cx, cy - 6, rx + 34, ry + 34, fill=(0.55, 0.3, 0.45, 0.25))
    ellipse(ctx, cx, cy, rx + 30, ry + 30, fill=hexc("#ffd86b"), stroke=hexc("#b06a1c"), width=6)
    ctx.set_source(radial(ctx, cx - 80, cy + 120, ry * 1.3, hexc("#f4fbff"), hexc("#bfe3f5")))
    ellipse_path(ctx, cx, cy, rx, ry)
    ctx.fill()
    ellipse(ctx, cx, cy, rx, ry, stroke=hexc("#e0a93a"), width=5)
    for k in range(3):   # glints
        line(ctx, [(cx - 210 + k * 40, cy + 150 - k * 40), (cx - 150 + k * 40, cy + 230 - k * 40)],
             (1, 1, 1, 0.75), 14 - k * 4)
    for k in range(18):
        a = math.pi / 2 + k * 2 * math.pi / 18
        bulb(ctx, cx + (rx + 30) * math.cos(a), cy + (ry + 30) * math.sin(a), hexc("#fff3b0"), r=13)


def draw_boutique(ctx, w, h, item):
    """The dress-up room: a floor with a round rug under the girl's feet and a clothes rail on the
    right. She stands with her feet at about (417, 32) of the screen: 33 points right of the
    picture's centre and 480 below it."""
    ctx.save()
    h = picture_space(ctx, h)
    wood = hexc("#e8c39e") if item == 1 else hexc("#d9c4ef")
    floor = -PORTRAIT_HALF[1] + 150
    ctx.set_source(vertical(ctx, floor, -h / 2, shade(wood, 1.1), shade(wood, 0.8)))
    ctx.rectangle(-w / 2, -h / 2, w, floor + h / 2)
    ctx.fill()
    for x in range(int(-w / 2), int(w / 2), 90):
        line(ctx, [(x, floor), (x - 60, -h / 2)], with_alpha(shade(wood, 0.7), 0.5), 3)
    line(ctx, [(-w / 2, floor), (w / 2, floor)], with_alpha(WHITE, 0.8), 6)
    ctx.save()
    ctx.translate(33, -470)
    ctx.scale(1, 1 / 1.25)
    rug = hexc("#ff8fc7") if item == 1 else hexc("#7fd3c0")
    ellipse(ctx, 0, 0, 210, 70, fill=rug, stroke=WHITE, width=6)
    ellipse(ctx, 0, 0, 170, 52, stroke=with_alpha(WHITE, 0.7), width=4)
    ctx.restore()
    # the clothes rail, from x 230 to the right edge, with dresses on hangers
    rail_y = 300
    line(ctx, [(240, floor + 10), (240, rail_y)], hexc("#9a9aa8"), 10)
    line(ctx, [(230, rail_y), (w / 2, rail_y)], hexc("#b8b8c8"), 12)
    colours = [hexc(c) for c in ("#ff6fa8", "#8f7cff", "#ffd23f", "#25b5a8", "#f08a24")]
    for k, x in enumerate(range(280, int(w / 2), 80)):
        c = colours[k % len(colours)]
        curve(ctx, (x - 22, rail_y - 30), (x - 10, rail_y - 10), (x + 10, rail_y - 10), (x + 22, rail_y - 30),
              hexc("#6a6a78"), 4)
        ctx.arc(x, rail_y + 6, 8, math.pi, 2 * math.pi)
        fill_stroke(ctx, stroke=hexc("#6a6a78"), width=4)
        polygon(ctx, [(x - 22, rail_y - 30), (x + 22, rail_y - 30), (x + 44, rail_y - 190), (x - 44, rail_y - 190)],
                fill=c, stroke=shade(c, 0.6), width=3)
        line(ctx, [(x - 24, rail_y - 70), (x + 24, rail_y - 70)], shade(c, 1.4), 6)
    ctx.restore()


def draw_background(ctx, theme, item, w, h):
    key = theme + (str(item) if theme == "dressup" else "")
    top, bottom, kind, pcol = BACKGROUNDS[key]
    gradient_background(ctx, w, h, top, bottom, kind, pcol, seed=len(key))
    if theme == "title":
        draw_title_frame(ctx, w, h)
    elif theme == "levels":
        draw_vanity(ctx, w, h)
    elif theme == "makeup":
        draw_makeup_mirror(ctx, w, h)
    elif theme == "dressup":
        draw_boutique(ctx, w, h, item)


def draw_stage_floor(ctx, w, h, colour):
    """The floor the girl stands on in the photo shoot, with a round spotlight under her feet."""
    ctx.save()
    h = picture_space(ctx, h)
    floor = -PORTRAIT_HALF[1] + 110
    ctx.set_source(vertical(ctx, floor, -h / 2, shade(colour, 0.9), shade(colour, 0.65)))
    ctx.rectangle(-w / 2, -h / 2, w, floor + h / 2)
    ctx.fill()
    line(ctx, [(-w / 2, floor), (w / 2, floor)], with_alpha(WHITE, 0.7), 6)
    # the feet stand at about (33, -480) from the picture's centre, drawn 1.25 times as tall
    ctx.save()
    ctx.translate(33, -478)
    ctx.scale(1, 1 / 1.25)
    ctx.set_source(radial(ctx, 0, 0, 170, (1, 1, 0.9, 0.8), (1, 1, 0.9, 0)))
    ctx.arc(0, 0, 170, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    ctx.restore()


def draw_fairy_lights(ctx, w, h, seed):
    """Two strings of coloured bulbs sagging across the top of a backdrop."""
    ctx.save()
    h = picture_space(ctx, h)
    colours = [hexc(c) for c in ("#ff4fa0", "#ffd23f", "#4fc3f7", "#7ed957", "#b388ff")]
    for k, (y0, sag, span) in enumerate(((560, 60, 440), (600, 45, 330))):
        points = []
        for i in range(-w // 2, w // 2 + 1, 8):
            t = ((i + w / 2) % (2 * span)) / (2 * span)
            points.append((i, y0 - sag * math.sin(math.pi * t)))
        line(ctx, points, with_alpha(hexc("#5a4a6a"), 0.8), 3)
        for j, (x, y) in enumerate(points[::7]):
            c = colours[(j + k * 2 + seed) % len(colours)]
            ctx.save()
            ctx.translate(x, y - 12)
            ctx.scale(1, 1.25)
            ctx.set_source(radial(ctx, 0, 0, 22, with_alpha(c, 0.55), with_alpha(c, 0.0)))
            ctx.arc(0, 0, 22, 0, 2 * math.pi)
            ctx.fill()
            ellipse(ctx, 0, 0, 7, 9, fill=c, stroke=shade(c, 0.6), width=1.5)
            ctx.restore()
            rounded_rect(ctx, x - 4, y - 6, 8, 7, 2, fill=hexc("#5a4a6a"))
    ctx.restore()


def draw_backdrop(ctx, n, w, h):
    top, bottom, kind = BACKDROPS[n - 1]
    gradient_background(ctx, w, h, top, bottom, kind, (1, 1, 1, 0.35), seed=n)
    draw_stage_floor(ctx, w, h, hexc(bottom))
    draw_fairy_lights(ctx, w, h, n)


# ---------------------------------------------------------------- title and level selection

def draw_title_light(ctx, w, h):
    ctx.set_source(radial(ctx, 0, 0, w / 2, (1, 1, 0.85, 0.85), (1, 0.9, 1, 0.0)))
    ctx.paint()
    for k in range(12):
        a = k * math.pi / 6
        polygon(ctx, [(0, 0), (w / 2 * math.cos(a - 0.08), w / 2 * math.sin(a - 0.08)),
                      (w / 2 * math.cos(a + 0.08), w / 2 * math.sin(a + 0.08))], fill=(1, 1, 1, 0.18))


TITLE_PINK = hexc("#ff4fa0")
TITLE_LINE = hexc("#7a1f6e")


def draw_title_letter(ctx, n, w, h):
    """Letters 1 to 5 share one frame over the title; 6 and 7 are flowers that grow from their bottom edge."""
    if n == 1:
        text(ctx, 0, 62, "BEAUTY", 92, colour=TITLE_PINK, outline=WHITE, outline_width=12)
        text(ctx, 0, 62, "BEAUTY", 92, colour=TITLE_PINK, outline=TITLE_LINE, outline_width=4)
    elif n == 2:
        text(ctx, 0, -50, "SALON", 104, colour=hexc("#ffd23f"), outline=WHITE, outline_width=12)
        text(ctx, 0, -50, "SALON", 104, colour=hexc("#ffd23f"), outline=TITLE_LINE, outline_width=4)
    elif n == 3:
        polygon(ctx, [(-46, 112), (-46, 142), (-23, 126), (0, 148), (23, 126), (46, 142), (46, 112)],
                fill=hexc("#ffc83d"), stroke=TITLE_LINE, width=3)
        circle(ctx, 0, 124, 6, fill=TITLE_PINK)
    elif n in (4, 5):
        side = -1 if n == 4 else 1
        heart(ctx, side * 270, 10, 80, fill=hexc("#ff7ab8"), stroke=WHITE, width=5)
        star(ctx, side * 250, -90, 22, fill=WHITE)
    else:
        colour = hexc("#ff6fb5") if n == 6 else hexc("#8f7cff")
        line(ctx, [(0, -h / 2 + 4), (0, 20)], hexc("#3a9a3a"), 7)
        ellipse(ctx, 14, -20, 18, 8, fill=hexc("#4cbf4c"), angle=30)
        ellipse(ctx, -14, -40, 18, 8, fill=hexc("#4cbf4c"), angle=-30)
        flower(ctx, 0, 35, 36, colour, hexc("#ffe14d"), petals=6)


LEVELS = {1: ("Spa", "#4fc3d9"), 2: ("Makeup", "#ff6fa8"), 3: ("Dress Up", "#9b7ce8"), 4: ("Photo Shoot", "#f0a030")}


def draw_level_card(ctx, n, w, h):
    name, code = LEVELS[n]
    colour = hexc(code)
    rounded_rect(ctx, -w / 2 + 6, -h / 2 + 2, w - 12, h - 10, 40, fill=shade(colour, 0.6))
    rounded_rect(ctx, -w / 2 + 6, -h / 2 + 10, w - 12, h - 16, 40, fill=shade(colour, 1.75), stroke=colour, width=10)
    # a window onto the activity, with a sparkle in two corners
    rounded_rect(ctx, -w / 2 + 40, -h / 2 + 130, w - 80, h - 180, 30, fill=WHITE, stroke=shade(colour, 1.3), width=6)
    for x, y, r in ((w / 2 - 62, h / 2 - 62, 22), (-w / 2 + 62, -h / 2 + 160, 16)):
        star(ctx, x, y, r, r * 0.45, fill=hexc("#ffd23f"), stroke=WHITE, width=3)
    size = int(min(w - 100, h - 200))
    cy = -h / 2 + 130 + (h - 180) / 2
    if n == 1:
        pic = thumbnail("spa_towel", 0, (347, 560), 640, [("head_base", 0), ("eyeballs", 1), ("face_over", 0),
                                                          ("face_pack", 1)], [], size)
    elif n == 2:
        pic = thumbnail("hair", 8, (360, 520), 700, [("head_lower", 0), ("head_base", 0), ("eyeballs", 4),
                                                     ("face_over", 0), ("eye_shadow", 3), ("eye_lashes", 2),
                                                     ("eyebrows", 0), ("lips_back", 0), ("lips", 1), ("blush", 2)],
                        [], size)
    elif n == 3:
        pic = thumbnail("dress", 5, (350, 430), 1250, [("body", 0), ("shoes", 3)], [("bag", 2)], size)
    else:
        pic = None
        ctx.save()
        ctx.translate(0, cy)
        draw_button(ctx, "camera", 280, 280)
        ctx.restore()
    if pic is not None:
        paint_surface(ctx, pic, -size / 2, cy - size / 2, size, size)
    text(ctx, 0, -h / 2 + 70, name, 64, colour=WHITE, outline=shade(colour, 0.6), outline_width=7)


# ---------------------------------------------------------------- particle textures (white, tinted by the emitter)

def draw_particle_texture(ctx, shape, w, h):
    r = min(w, h) / 2
    if shape == "star":
        ctx.set_source(radial(ctx, 0, 0, r, (1, 1, 1, 0.5), (1, 1, 1, 0)))
        ctx.paint()
        star(ctx, 0, 0, r * 0.95, r * 0.42, fill=WHITE)
    elif shape == "spark":
        ctx.set_source(radial(ctx, 0, 0, r, (1, 1, 1, 1), (1, 1, 1, 0)))
        ctx.paint()
        line(ctx, [(-r, 0), (r, 0)], (1, 1, 1, 0.8), 2)
        line(ctx, [(0, -r), (0, r)], (1, 1, 1, 0.8), 2)
    elif shape == "soft":
        ctx.set_source(radial(ctx, 0, 0, r, (1, 1, 1, 0.9), (1, 1, 1, 0)))
        ctx.paint()
    elif shape == "drop":
        ctx.move_to(0, r * 0.95)
        ctx.curve_to(r * 0.35, r * 0.35, r * 0.75, -r * 0.1, r * 0.65, -r * 0.45)
        ctx.curve_to(r * 0.55, -r, -r * 0.55, -r, -r * 0.65, -r * 0.45)
        ctx.curve_to(-r * 0.75, -r * 0.1, -r * 0.35, r * 0.35, 0, r * 0.95)
        fill_stroke(ctx, (1, 1, 1, 0.9))
    else:
        raise ValueError("unknown particle texture %r" % shape)
