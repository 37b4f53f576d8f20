"""The girl's head stack, drawn in the head container's space (the design area, y up).

The face sits around (347, 560); every layer picture is the region of this space
centred at the position where the head stack places that layer, so the features of
all layers land on one face. The item pictures of one layer all use the same frame.
"""
import math

from .canvas import (WHITE, BLACK, circle, clear_path, curve, ellipse, ellipse_path,
                     fill_stroke, heart, heart_path, hsv, item_hue, line, polygon, radial, shade,
                     source, star, text, with_alpha, flower, rounded_rect)

# ---------------------------------------------------------------- the face's geometry
FACE = (347.0, 560.0, 162.0, 205.0)          # centre x, y, radius x, y (chin ~355, brow line ~765)
EARS = ((183.0, 545.0), (511.0, 545.0))
LOBES = ((183.0, 506.0), (511.0, 506.0))
EYES = ((250.0, 590.0), (444.0, 590.0))       # viewer's left eye, right eye
NOSE = (347.0, 505.0)
MOUTH = (347.0, 433.0)
CHEEKS = ((240.0, 482.0), (455.0, 482.0))
NECK_X = (300.0, 394.0)

SKIN = (0.99, 0.86, 0.76, 1.0)
SKIN_LINE = (0.80, 0.55, 0.45, 1.0)
SKIN_SHADOW = (0.93, 0.72, 0.62, 1.0)
LIP_BASE = (0.93, 0.58, 0.60, 1.0)


def bezier_point(p0, c1, c2, p1, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, c1, c2, p1))


def eye_top(cx, cy, grow=0.0):
    """Upper lid curve of an eye as a cubic Bezier (left corner to right corner)."""
    rx, ry = 44 + grow, 28 + grow
    return (cx - rx, cy), (cx - rx * 0.5, cy + ry * 1.33), (cx + rx * 0.5, cy + ry * 1.33), (cx + rx, cy)


def eye_bottom(cx, cy, grow=0.0):
    rx, ry = 44 + grow, 22 + grow
    return (cx + rx, cy), (cx + rx * 0.5, cy - ry * 1.33), (cx - rx * 0.5, cy - ry * 1.33), (cx - rx, cy)


def almond_path(ctx, cx, cy, grow=0.0):
    p0, c1, c2, p1 = eye_top(cx, cy, grow)
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    _, d1, d2, q1 = eye_bottom(cx, cy, grow)
    ctx.curve_to(*d1, *d2, *q1)
    ctx.close_path()


def face_path(ctx, inset=0.0):
    cx, cy, rx, ry = FACE
    ellipse_path(ctx, cx, cy - inset * 0.3, rx - inset, ry - inset)


# ---------------------------------------------------------------- base pictures

def draw_shoulders(ctx):
    """Neck, shoulders and a simple top (the picture below the head in the head-and-shoulders scenes)."""
    x0, x1 = NECK_X
    polygon(ctx, [(x0, 470), (x1, 470), (x1 + 4, 300), (x0 - 4, 300)], fill=SKIN, stroke=SKIN_LINE, width=3)
    ctx.move_to(x0 - 4, 330)
    ctx.curve_to(250, 260, 150, 270, 105, 200)
    ctx.line_to(70, 0)
    ctx.line_to(624, 0)
    ctx.line_to(589, 200)
    ctx.curve_to(544, 270, 444, 260, x1 + 4, 330)
    ctx.close_path()
    fill_stroke(ctx, SKIN, SKIN_LINE, 3)
    ellipse(ctx, 347, 318, 40, 10, fill=with_alpha(SKIN_SHADOW, 0.8))   # shadow under the chin
    # a lilac top with a scoop neck below the necklace
    ctx.move_to(112, 205)
    ctx.curve_to(150, 215, 200, 222, 235, 228)
    ctx.curve_to(270, 160, 424, 160, 459, 228)
    ctx.curve_to(494, 222, 544, 215, 582, 205)
    ctx.line_to(614, 0)
    ctx.line_to(80, 0)
    ctx.close_path()
    fill_stroke(ctx, (0.72, 0.62, 0.92, 1), (0.45, 0.35, 0.70, 1), 3)
    for x in range(140, 560, 60):
        star(ctx, x + 20, 90 + (x % 120) * 0.4, 10, fill=(1, 1, 1, 0.7))


def draw_ears(ctx):
    for i, (x, y) in enumerate(EARS):
        ellipse(ctx, x, y, 23, 40, fill=SKIN, stroke=SKIN_LINE, width=3)
        side = -1 if i == 0 else 1
        curve(ctx, (x + side * 6, y + 22), (x + side * 16, y + 10), (x + side * 14, y - 18), (x + side * 2, y - 26),
              SKIN_LINE, 2.5)


def draw_head_base(ctx):
    """Head silhouette: ears and face in plain skin (the layer under the eyeballs)."""
    draw_ears(ctx)
    face_path(ctx)
    fill_stroke(ctx, SKIN, SKIN_LINE, 3)


def draw_face_over(ctx):
    """Face skin with the eye openings cut out, ears and nose (the layer over the eyeballs)."""
    ctx.push_group()   # the openings are cut out of this layer only, not out of what lies below it
    draw_ears(ctx)
    face_path(ctx)
    fill_stroke(ctx, SKIN, SKIN_LINE, 3)
    # soft shading along the chin
    ctx.save()
    face_path(ctx)
    ctx.clip()
    ellipse(ctx, 347, 372, 120, 40, fill=with_alpha(SKIN_SHADOW, 0.5))
    ctx.restore()
    for cx, cy in EYES:
        almond_path(ctx, cx, cy)
        clear_path(ctx)
        almond_path(ctx, cx, cy)
        fill_stroke(ctx, stroke=SKIN_LINE, width=2)
    nx, ny = NOSE
    curve(ctx, (nx - 4, ny + 40), (nx - 8, ny + 18), (nx - 16, ny + 4), (nx - 8, ny - 4), SKIN_LINE, 3)
    ellipse(ctx, nx - 9, ny - 5, 4, 3, fill=SKIN_LINE)
    ellipse(ctx, nx + 9, ny - 5, 4, 3, fill=SKIN_LINE)
    ctx.pop_group_to_source()
    ctx.paint()


def lips_path(ctx, cx=MOUTH[0], cy=MOUTH[1], w=48.0, top=19.0, bottom=23.0, heart_shape=False):
    ctx.move_to(cx - w, cy)
    if heart_shape:
        ctx.curve_to(cx - w * 0.9, cy + top * 1.4, cx - w * 0.15, cy + top * 1.4, cx, cy + top * 0.55)
        ctx.curve_to(cx + w * 0.15, cy + top * 1.4, cx + w * 0.9, cy + top * 1.4, cx + w, cy)
        ctx.curve_to(cx + w * 0.6, cy - bottom * 0.6, cx + w * 0.2, cy - bottom * 1.1, cx, cy - bottom * 1.2)
        ctx.curve_to(cx - w * 0.2, cy - bottom * 1.1, cx - w * 0.6, cy - bottom * 0.6, cx - w, cy)
    else:
        ctx.curve_to(cx - w * 0.7, cy + top * 0.7, cx - w * 0.35, cy + top * 1.05, cx - w * 0.22, cy + top)
        ctx.curve_to(cx - w * 0.1, cy + top * 0.95, cx - w * 0.05, cy + top * 0.7, cx, cy + top * 0.68)
        ctx.curve_to(cx + w * 0.05, cy + top * 0.7, cx + w * 0.1, cy + top * 0.95, cx + w * 0.22, cy + top)
        ctx.curve_to(cx + w * 0.35, cy + top * 1.05, cx + w * 0.7, cy + top * 0.7, cx + w, cy)
        ctx.curve_to(cx + w * 0.7, cy - bottom * 1.05, cx - w * 0.7, cy - bottom * 1.05, cx - w, cy)
    ctx.close_path()


def mouth_line(ctx, colour, width=2.5):
    cx, cy = MOUTH
    curve(ctx, (cx - 44, cy + 1), (cx - 20, cy - 5), (cx + 20, cy - 5), (cx + 44, cy + 1), colour, width)


def draw_lips_back(ctx):
    lips_path(ctx)
    fill_stroke(ctx, LIP_BASE, shade(LIP_BASE, 0.7), 2)
    mouth_line(ctx, shade(LIP_BASE, 0.55))


# ---------------------------------------------------------------- makeup items

def item_colour(n, s=0.9, v=0.95, start=0.0):
    return hsv(item_hue(n, start=start), s, v)


IRIS_DEFAULT = (0.55, 0.33, 0.16, 1.0)


def draw_eyeballs(ctx, n):
    """Whites, iris and pupil of both eyes; item n has its own iris colour and pupil shape."""
    iris = IRIS_DEFAULT if n == 0 else item_colour(n, 0.85, 0.9, start=200)
    for i, (cx, cy) in enumerate(EYES):
        ctx.save()
        almond_path(ctx, cx, cy, grow=5)
        ctx.clip()
        ellipse(ctx, cx, cy, 52, 36, fill=WHITE)
        ix, iy = cx, cy - 1
        ctx.set_source(radial(ctx, ix, iy, 25, shade(iris, 1.35), shade(iris, 0.75)))
        ctx.arc(ix, iy, 25, 0, 2 * math.pi)
        ctx.fill()
        circle(ctx, ix, iy, 25, stroke=shade(iris, 0.45), width=2.5)
        kind = n % 4
        if n == 0 or kind == 0:
            circle(ctx, ix, iy, 11, fill=(0.08, 0.05, 0.05, 1))
        elif kind == 1:
            star(ctx, ix, iy, 13, 6, fill=(0.08, 0.05, 0.1, 1))
        elif kind == 2:
            heart(ctx, ix, iy, 22, fill=(0.08, 0.05, 0.1, 1))
        else:
            ellipse(ctx, ix, iy, 6, 13, fill=(0.08, 0.05, 0.1, 1))
        circle(ctx, ix + 8, iy + 9, 5.5, fill=WHITE)
        circle(ctx, ix - 8, iy - 8, 2.5, fill=(1, 1, 1, 0.8))
        ctx.restore()


def draw_eye_lashes(ctx, n):
    """Upper lash line and lashes; item n differs in colour, lash count and length."""
    colour = (0.1, 0.07, 0.07, 1) if n == 0 else item_colour(n, 0.85, 0.55, start=250)
    count = 3 + (n % 4)
    length = 10 + (n % 3) * 5 + (0 if n == 0 else 3)
    width = 4.5 + (n % 2) * 1.5
    for i, (cx, cy) in enumerate(EYES):
        outer = -1 if i == 0 else 1
        p0, c1, c2, p1 = eye_top(cx, cy, grow=1)
        ctx.move_to(*p0)
        ctx.curve_to(*c1, *c2, *p1)
        fill_stroke(ctx, stroke=colour, width=width)
        for k in range(count):
            t = 0.55 + 0.42 * k / max(count - 1, 1)
            t = t if outer > 0 else 1 - t
            x, y = bezier_point(p0, c1, c2, p1, t)
            reach = length * (0.7 + 0.6 * abs(t - 0.5))
            curve(ctx, (x, y), (x + outer * reach * 0.3, y + reach * 0.8), (x + outer * reach * 0.8, y + reach),
                  (x + outer * reach * 1.1, y + reach * 0.9), colour, 3)
        # outer flick
        corner = p1 if outer > 0 else p0
        line(ctx, [corner, (corner[0] + outer * 10, corner[1] + 6)], colour, width)


def draw_eyebrows(ctx, n):
    colour = (0.42, 0.26, 0.14, 1) if n == 0 else item_colour(n, 0.8, 0.6, start=20)
    thick = 9 if n == 0 else 6 + (n % 4) * 2.5
    arch = 14 if n == 0 else 4 + (n % 3) * 9
    for i, (cx, _) in enumerate(EYES):
        outer = -1 if i == 0 else 1
        y = 655
        inner = (cx - outer * 46, y - 2)
        far = (cx + outer * 52, y - 3)
        curve(ctx, inner, (cx - outer * 20, y + arch), (cx + outer * 20, y + arch), far, colour, thick)
        if n > 0 and n % 2 == 0:    # a second, lighter stroke gives these brows a soft edge
            curve(ctx, inner, (cx - outer * 20, y + arch + 3), (cx + outer * 20, y + arch + 3), far,
                  shade(colour, 1.4), thick * 0.4)


def draw_eye_shadow(ctx, n):
    colour = item_colour(n, 0.75, 0.95, start=280)
    for i, (cx, cy) in enumerate(EYES):
        p0, c1, c2, p1 = eye_top(cx, cy, grow=2)
        ctx.move_to(*p0)
        ctx.curve_to(*c1, *c2, *p1)
        ctx.curve_to(cx + 34, cy + 62, cx - 34, cy + 62, p0[0], p0[1])
        ctx.close_path()
        ctx.set_source(radial(ctx, cx, cy + 20, 60, with_alpha(colour, 0.85), with_alpha(colour, 0.25)))
        ctx.fill()
        if n % 3 == 0:    # shimmer dots
            for k in range(5):
                circle(ctx, cx - 24 + k * 12, cy + 36 + (k % 2) * 5, 2, fill=(1, 1, 1, 0.9))


def draw_lips(ctx, n):
    if n == 0:
        lips_path(ctx)
        fill_stroke(ctx, (0.97, 0.55, 0.62, 0.55))
        ellipse(ctx, MOUTH[0] + 12, MOUTH[1] - 10, 10, 4, fill=(1, 1, 1, 0.6))
        return
    colour = item_colour(n, 0.9, 0.9, start=340)
    heart_shape = n in (4, 8)
    lips_path(ctx, heart_shape=heart_shape)
    fill_stroke(ctx, colour, shade(colour, 0.6), 2)
    cx, cy = MOUTH
    if n % 3 == 1:            # gloss
        ellipse(ctx, cx + 12, cy - 10, 13, 5, fill=(1, 1, 1, 0.7))
    elif n % 3 == 2:          # glitter
        for k in range(7):
            circle(ctx, cx - 30 + k * 10, cy - 8 + (k % 2) * 16, 1.8, fill=(1, 1, 1, 0.9))
    else:                     # two tone: lighter lower lip
        ctx.save()
        lips_path(ctx, heart_shape=heart_shape)
        ctx.clip()
        ctx.rectangle(cx - 60, cy - 40, 120, 40)
        fill_stroke(ctx, shade(colour, 1.35))
        ctx.restore()
    mouth_line(ctx, shade(colour, 0.45))


def draw_blush(ctx, n):
    colour = item_colour(n, 0.7, 1.0, start=330)
    kind = (n - 1) % 5
    for i, (cx, cy) in enumerate(CHEEKS):
        if kind == 0:
            ctx.set_source(radial(ctx, cx, cy, 38, with_alpha(colour, 0.8), with_alpha(colour, 0.0)))
            ellipse_path(ctx, cx, cy, 38, 24)
            ctx.fill()
        elif kind == 1:
            heart(ctx, cx, cy, 40, fill=with_alpha(colour, 0.75))
        elif kind == 2:
            star(ctx, cx, cy, 24, 11, fill=with_alpha(colour, 0.75))
        elif kind == 3:
            for k in range(3):
                line(ctx, [(cx - 20 + k * 14, cy - 10), (cx - 12 + k * 14, cy + 10)], with_alpha(colour, 0.85), 4)
        else:
            for k in range(6):
                a = k * math.pi / 3
                circle(ctx, cx + 16 * math.cos(a), cy + 10 * math.sin(a), 6, fill=with_alpha(colour, 0.75))


# ---------------------------------------------------------------- jewellery

ORNAMENTS = ["hoop", "drop", "star", "heart", "stud", "beads", "moon", "flower", "diamond", "square", "cherry"]


def ornament(ctx, kind, x, y, size, colour):
    """One jewel hanging with its top at (x, y): shared by the earrings and the necklace pendants."""
    dark = shade(colour, 0.55)
    light = shade(colour, 1.5)
    cy = y - size / 2
    if kind == "hoop":
        circle(ctx, x, cy, size / 2, stroke=dark, width=size * 0.22)
        circle(ctx, x, cy, size / 2, stroke=colour, width=size * 0.14)
    elif kind == "drop":
        ctx.move_to(x, y)
        ctx.curve_to(x + size * 0.6, y - size * 0.5, x + size * 0.5, y - size, x, y - size)
        ctx.curve_to(x - size * 0.5, y - size, x - size * 0.6, y - size * 0.5, x, y)
        fill_stroke(ctx, colour, dark, 2)
        cy = y - size * 0.7
    elif kind == "star":
        star(ctx, x, cy, size / 2, size / 4.5, fill=colour, stroke=dark, width=2)
    elif kind == "heart":
        heart(ctx, x, cy, size, fill=colour, stroke=dark, width=2)
    elif kind == "stud":
        circle(ctx, x, y - size * 0.3, size * 0.3, fill=colour, stroke=dark, width=2)
        circle(ctx, x - size * 0.1, y - size * 0.2, size * 0.08, fill=light)
        cy = y - size * 0.3
    elif kind == "beads":
        for k in range(3):
            circle(ctx, x, y - size * (0.17 + 0.33 * k), size * 0.17, fill=colour, stroke=dark, width=1.5)
        cy = y - size * 0.83
    elif kind == "moon":
        ctx.arc(x, cy, size / 2, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc_negative(x + size * 0.22, cy + size * 0.1, size * 0.38, 2 * math.pi, 0)
        ctx.set_fill_rule(1)  # even-odd: the crescent
        fill_stroke(ctx, colour, dark, 2)
        ctx.set_fill_rule(0)
    elif kind == "flower":
        flower(ctx, x, cy, size / 2, colour, light)
    elif kind == "diamond":
        polygon(ctx, [(x, y), (x + size * 0.42, cy), (x, y - size), (x - size * 0.42, cy)], fill=colour,
                stroke=dark, width=2)
    elif kind == "square":
        rounded_rect(ctx, x - size * 0.4, y - size * 0.85, size * 0.8, size * 0.8, size * 0.12, fill=colour,
                     stroke=dark, width=2)
        cy = y - size * 0.45
    elif kind == "cherry":
        line(ctx, [(x, y), (x - size * 0.25, y - size * 0.55)], (0.2, 0.5, 0.1, 1), 3)
        line(ctx, [(x, y), (x + size * 0.25, y - size * 0.55)], (0.2, 0.5, 0.1, 1), 3)
        circle(ctx, x - size * 0.25, y - size * 0.72, size * 0.22, fill=colour, stroke=dark, width=1.5)
        circle(ctx, x + size * 0.25, y - size * 0.72, size * 0.22, fill=colour, stroke=dark, width=1.5)
        cy = y - size * 0.72


def jewel_colour(n):
    return hsv(item_hue(n, start=0), 1.0, 0.95)


def draw_earrings(ctx, n):
    colour = jewel_colour(n)
    kind = ORNAMENTS[(n - 1) % len(ORNAMENTS)]
    size = 54 if kind not in ("stud",) else 44
    for i, (x, y) in enumerate(LOBES):
        circle(ctx, x, y, 5, fill=(0.95, 0.8, 0.3, 1), stroke=(0.6, 0.45, 0.1, 1), width=1.5)
        line(ctx, [(x, y - 4), (x, y - 22)], (0.9, 0.75, 0.3, 1), 3)
        ornament(ctx, kind, x, y - 22, size, colour)


NECKLACE_PENDANTS = ["heart", "star", "diamond", "drop", "flower", "moon", "square", "cherry", "hoop", "beads", "stud"]


def draw_necklace(ctx, n):
    colour = jewel_colour(n)
    chain = shade(colour, 0.75) if n % 2 else (0.95, 0.78, 0.25, 1)
    p0, c1, c2, p1 = (236, 318), (262, 248), (432, 248), (458, 318)
    if n % 3 == 0:     # a string of beads
        for k in range(23):
            x, y = bezier_point(p0, c1, c2, p1, k / 22)
            circle(ctx, x, y, 6, fill=colour if k % 2 else shade(colour, 1.5), stroke=shade(colour, 0.5), width=1)
    else:
        ctx.move_to(*p0)
        ctx.curve_to(*c1, *c2, *p1)
        fill_stroke(ctx, stroke=shade(chain, 0.6), width=6)
        ctx.move_to(*p0)
        ctx.curve_to(*c1, *c2, *p1)
        fill_stroke(ctx, stroke=chain, width=3.5)
    x, y = bezier_point(p0, c1, c2, p1, 0.5)
    kind = NECKLACE_PENDANTS[(n - 1) % len(NECKLACE_PENDANTS)]
    circle(ctx, x, y - 2, 4, fill=chain)
    ornament(ctx, kind, x, y - 4, 56, colour)
