"""The full-body figure, drawn in the character layer's space (the design area, y up).

The head stack sits in a nested container at (-32, 408), scale 0.35, so the chin lands
near (339, 863); the body below it stands on feet around (350, -150), with the left hand
at (190, 565) and the right one raised beside the head. The bag hangs from the left hand.
"""
import math

from .canvas import (WHITE, circle, curve, ellipse, fill_stroke, heart, hsv, item_hue, line, polygon,
                     rounded_rect, shade, star, with_alpha, flower)
from .head import SKIN, SKIN_LINE

CENTRE_X = 350.0
SHOULDER_Y = 835.0
WAIST_Y = 650.0
HIP_Y = 560.0
LEFT_HAND = (190.0, 565.0)
RIGHT_HAND = (478.0, 968.0)   # raised, waving
FEET = ((322.0, -150.0), (378.0, -150.0))


def limb(ctx, points, widths):
    """A limb as a chain of round-capped strokes of falling width."""
    for (p, q), w in zip(zip(points, points[1:]), widths):
        line(ctx, [p, q], SKIN_LINE, w + 4)
    for (p, q), w in zip(zip(points, points[1:]), widths):
        line(ctx, [p, q], SKIN, w)


def waving_hand(ctx, x, y):
    """An open palm with four fingers and a thumb, fingers up."""
    for k in range(4):
        ellipse(ctx, x - 9 + k * 6, y + 14, 4.2, 10, fill=SKIN, stroke=SKIN_LINE, width=2, angle=(k - 1.5) * -8)
    ellipse(ctx, x - 14, y + 2, 4.5, 9, fill=SKIN, stroke=SKIN_LINE, width=2, angle=50)
    ellipse(ctx, x, y, 12, 13, fill=SKIN, stroke=SKIN_LINE, width=2.5)
    for k in range(4):
        ellipse(ctx, x - 9 + k * 6, y + 12, 3, 8, fill=SKIN, angle=(k - 1.5) * -8)


def draw_body(ctx):
    # legs
    for side in (-1, 1):
        limb(ctx, [(CENTRE_X + side * 26, HIP_Y), (CENTRE_X + side * 22, 200), (CENTRE_X + side * 18, -138)],
             [44, 30])
    for x, y in FEET:
        ellipse(ctx, x + (x - CENTRE_X) * 0.3, y, 25, 13, fill=SKIN, stroke=SKIN_LINE, width=2.5)
    # arms: the left one hangs (the bag hangs from its hand), the right one waves, so that a
    # mirrored figure is plainly the other way round
    limb(ctx, [(CENTRE_X - 60, 826), (CENTRE_X - 88, 690), LEFT_HAND], [26, 20])
    circle(ctx, LEFT_HAND[0], LEFT_HAND[1], 13, fill=SKIN, stroke=SKIN_LINE, width=2.5)
    limb(ctx, [(CENTRE_X + 60, 826), (CENTRE_X + 118, 862), RIGHT_HAND], [26, 20])
    waving_hand(ctx, *RIGHT_HAND)
    # neck and torso
    polygon(ctx, [(333, 880), (367, 880), (369, 830), (331, 830)], fill=SKIN, stroke=SKIN_LINE, width=2.5)
    ctx.move_to(CENTRE_X - 70, 832)
    ctx.curve_to(CENTRE_X - 20, 845, CENTRE_X + 20, 845, CENTRE_X + 70, 832)
    ctx.curve_to(CENTRE_X + 62, 760, CENTRE_X + 40, 700, CENTRE_X + 38, WAIST_Y)
    ctx.curve_to(CENTRE_X + 55, 610, CENTRE_X + 56, 580, CENTRE_X + 52, HIP_Y - 20)
    ctx.line_to(CENTRE_X - 52, HIP_Y - 20)
    ctx.curve_to(CENTRE_X - 56, 580, CENTRE_X - 55, 610, CENTRE_X - 38, WAIST_Y)
    ctx.curve_to(CENTRE_X - 40, 700, CENTRE_X - 62, 760, CENTRE_X - 70, 832)
    ctx.close_path()
    fill_stroke(ctx, SKIN, SKIN_LINE, 2.5)
    # plain white vest and shorts underneath every dress
    under = (0.93, 0.95, 1.0, 1)
    polygon(ctx, [(CENTRE_X - 42, 790), (CENTRE_X + 42, 790), (CENTRE_X + 34, WAIST_Y), (CENTRE_X + 50, 560),
                  (CENTRE_X + 54, 500), (CENTRE_X + 6, 500), (CENTRE_X, 540), (CENTRE_X - 6, 500),
                  (CENTRE_X - 54, 500), (CENTRE_X - 50, 560), (CENTRE_X - 34, WAIST_Y)], fill=under,
            stroke=(0.6, 0.65, 0.8, 1), width=2)


DRESS_SHAPES = {
    1: ("a_line", 300, 118),
    2: ("gown", -100, 150),
    3: ("tiered", 200, 130),
    4: ("mini", 380, 88),
    5: ("ballgown", -60, 165),
    6: ("sailor", 260, 105),
    7: ("dots", 160, 120),
    8: ("mermaid", -110, 115),
    9: ("stripes", 230, 110),
    10: ("princess", -80, 155),
}


def dress_colour(n):
    return hsv(item_hue(n, count=10, start=330), 0.8, 0.95)


def skirt_path(ctx, hem_y, hem_half, shape):
    top_half = 44
    ctx.move_to(CENTRE_X - top_half, WAIST_Y)
    ctx.line_to(CENTRE_X + top_half, WAIST_Y)
    if shape == "mermaid":
        ctx.curve_to(CENTRE_X + 70, 450, CENTRE_X + 40, 150, CENTRE_X + 45, 60)
        ctx.curve_to(CENTRE_X + 80, 0, CENTRE_X + hem_half, hem_y + 20, CENTRE_X + hem_half, hem_y)
        ctx.line_to(CENTRE_X - hem_half, hem_y)
        ctx.curve_to(CENTRE_X - hem_half, hem_y + 20, CENTRE_X - 80, 0, CENTRE_X - 45, 60)
        ctx.curve_to(CENTRE_X - 40, 150, CENTRE_X - 70, 450, CENTRE_X - top_half, WAIST_Y)
    else:
        bulge = 30 if shape in ("ballgown", "princess") else 0
        ctx.curve_to(CENTRE_X + 62 + bulge, WAIST_Y - 50, CENTRE_X + hem_half, hem_y + 120, CENTRE_X + hem_half,
                     hem_y)
        for k in range(6, -7, -1):     # a softly scalloped hem
            ctx.line_to(CENTRE_X + hem_half * k / 6, hem_y - (6 if k % 2 else 0))
        ctx.curve_to(CENTRE_X - hem_half, hem_y + 120, CENTRE_X - 62 - bulge, WAIST_Y - 50, CENTRE_X - top_half,
                     WAIST_Y)
    ctx.close_path()


def draw_dress(ctx, n):
    shape, hem_y, hem_half = DRESS_SHAPES[n]
    colour = dress_colour(n)
    dark = shade(colour, 0.55)
    light = shade(colour, 1.45)
    # bodice
    top = 800 if shape == "mini" else 815
    polygon(ctx, [(CENTRE_X - 58, top), (CENTRE_X + 58, top), (CENTRE_X + 42, WAIST_Y - 4),
                  (CENTRE_X - 42, WAIST_Y - 4)], fill=colour, stroke=dark, width=2.5)
    if shape != "mini":   # straps
        for side in (-1, 1):
            line(ctx, [(CENTRE_X + side * 48, top), (CENTRE_X + side * 56, 828)], dark, 9)
            line(ctx, [(CENTRE_X + side * 48, top), (CENTRE_X + side * 56, 828)], colour, 6)
    skirt_path(ctx, hem_y, hem_half, shape)
    fill_stroke(ctx, colour, dark, 2.5)
    # patterns
    ctx.save()
    skirt_path(ctx, hem_y, hem_half, shape)
    ctx.clip()
    if shape == "tiered":
        for y in range(560, hem_y, -120):
            line(ctx, [(CENTRE_X - 220, y), (CENTRE_X + 220, y)], light, 8)
    elif shape == "dots":
        for y in range(600, hem_y, -50):
            for x in range(-200, 220, 50):
                circle(ctx, CENTRE_X + x + (25 if (y // 50) % 2 else 0), y, 9, fill=light)
    elif shape == "stripes":
        for x in range(-220, 240, 36):
            line(ctx, [(CENTRE_X + x, 660), (CENTRE_X + x * 1.4, hem_y)], light, 12)
    elif shape == "sailor":
        line(ctx, [(CENTRE_X - 200, hem_y + 30), (CENTRE_X + 200, hem_y + 30)], WHITE, 10)
    elif shape in ("ballgown", "princess", "gown"):
        for k in range(9):
            star(ctx, CENTRE_X - 120 + k * 30, 200 + (k % 3) * 90, 9, fill=with_alpha(light, 0.9))
    ctx.restore()
    # belt, collar and sleeves
    rounded_rect(ctx, CENTRE_X - 46, WAIST_Y - 12, 92, 20, 6, fill=light, stroke=dark, width=2)
    if shape == "sailor":
        polygon(ctx, [(CENTRE_X - 58, 815), (CENTRE_X + 58, 815), (CENTRE_X, 740)], fill=WHITE,
                stroke=(0.2, 0.3, 0.6, 1), width=3)
    if shape == "princess":
        for side in (-1, 1):
            ellipse(ctx, CENTRE_X + side * 66, 808, 26, 22, fill=light, stroke=dark, width=2)
    if shape == "mini":
        heart(ctx, CENTRE_X, 740, 40, fill=light, stroke=dark, width=2)


SHOE_STYLES = {
    0: ("flat", (0.98, 0.65, 0.75, 1)),
    1: ("heel", None), 2: ("sneaker", None), 3: ("boot", None), 4: ("sandal", None), 5: ("ballet", None),
    6: ("wedge", None), 7: ("rain_boot", None), 8: ("mary_jane", None), 9: ("heel", None), 10: ("platform", None),
}


def draw_shoes(ctx, n):
    kind, colour = SHOE_STYLES[n]
    colour = colour or hsv(item_hue(n, count=10, start=0), 0.9, 0.9)
    dark = shade(colour, 0.5)
    light = shade(colour, 1.5)
    for i, (x, y) in enumerate(FEET):
        side = -1 if i == 0 else 1
        fx = x + (x - CENTRE_X) * 0.3
        if kind in ("boot", "rain_boot"):
            rounded_rect(ctx, x - 20, y + 5, 40, 85 if kind == "boot" else 65, 8, fill=colour, stroke=dark, width=2.5)
        if kind == "platform":
            rounded_rect(ctx, fx - 28, y - 24, 56, 14, 5, fill=dark)
        if kind in ("heel", "wedge"):
            heel_x = fx - side * 18
            if kind == "heel":
                polygon(ctx, [(heel_x - 4, y - 2), (heel_x + 4, y - 2), (heel_x + 2, y - 26), (heel_x - 2, y - 26)],
                        fill=dark)
            else:
                polygon(ctx, [(fx - 26, y - 4), (fx + 26, y - 4), (fx + side * 20, y - 22), (fx - side * 26, y - 24)],
                        fill=dark)
        ellipse(ctx, fx, y, 28, 16, fill=colour, stroke=dark, width=2.5)
        if kind == "sneaker":
            line(ctx, [(fx - 20, y - 10), (fx + 20, y - 10)], WHITE, 6)
            for k in range(3):
                line(ctx, [(fx - 8 + k * 8, y + 2), (fx - 4 + k * 8, y + 10)], WHITE, 2.5)
        elif kind == "sandal":
            for k in range(3):
                line(ctx, [(fx - 22 + k * 20, y - 8), (fx - 18 + k * 20, y + 14)], light, 4)
        elif kind in ("ballet", "mary_jane"):
            line(ctx, [(x - 14, y + 12), (x + 14, y + 12)], dark, 4)
            if kind == "ballet":
                line(ctx, [(x, y + 12), (x - 8, y + 40)], light, 3)
                line(ctx, [(x, y + 12), (x + 8, y + 40)], light, 3)
        elif kind == "flat":
            flower(ctx, fx + side * 10, y + 2, 10, WHITE, (1, 0.85, 0.3, 1))


BAG_CENTRE = (175.0, 455.0)


def bag_colour(n):
    return (0.65, 0.45, 0.3, 1) if n == 0 else hsv(item_hue(n, count=10, start=15), 0.85, 0.9)


def draw_bag(ctx, n):
    """A handbag hanging from the left hand: its handle meets the hand."""
    colour = bag_colour(n)
    dark = shade(colour, 0.5)
    light = shade(colour, 1.5)
    bx, by = BAG_CENTRE
    hx, hy = LEFT_HAND
    kind = n % 5
    # the handle from both top corners up to the hand
    for x in (bx - 36, bx + 36):
        line(ctx, [(x, by + 40), (hx, hy + 4)], dark, 7)
        line(ctx, [(x, by + 40), (hx, hy + 4)], colour, 4)
    if kind == 1:
        heart(ctx, bx, by, 120, fill=colour, stroke=dark, width=3)
    elif kind == 2:
        circle(ctx, bx, by - 4, 56, fill=colour, stroke=dark, width=3)
        circle(ctx, bx, by - 4, 36, stroke=light, width=4)
    elif kind == 3:
        polygon(ctx, [(bx - 50, by + 42), (bx + 50, by + 42), (bx + 64, by - 50), (bx - 64, by - 50)], fill=colour,
                stroke=dark, width=3)
        for y in range(int(by - 30), int(by + 40), 18):
            line(ctx, [(bx - 55, y), (bx + 55, y)], light, 3)
    elif kind == 4:
        star(ctx, bx, by - 2, 66, 36, fill=colour, stroke=dark, width=3)
    else:
        rounded_rect(ctx, bx - 60, by - 48, 120, 92, 16, fill=colour, stroke=dark, width=3)
        polygon(ctx, [(bx - 60, by + 30), (bx + 60, by + 30), (bx, by - 6)], fill=shade(colour, 0.85), stroke=dark,
                width=2.5)
        circle(ctx, bx, by - 4, 8, fill=(0.95, 0.8, 0.3, 1), stroke=dark, width=2)
