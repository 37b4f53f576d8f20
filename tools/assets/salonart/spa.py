"""The spa's face details and tools.

Face details are drawn in the head container's space (the spa builds its face at the
same coordinates, straight on the scene layer). Tools are drawn in their own local
space; where the game reads a tool's tip or nozzle from its picture's corner, the
drawing puts it there (comments below).
"""
import math
import random

from .canvas import (WHITE, circle, clear_path, curve, ellipse, ellipse_path, fill_stroke, line, polygon, radial, rounded_rect,
                     shade, star, text, with_alpha, heart)
from .head import (EYES, FACE, MOUTH, NOSE, SKIN, SKIN_LINE, almond_path, eye_bottom, face_path)

TOWEL = (0.86, 0.94, 1.0, 1)
TOWEL_LINE = (0.45, 0.62, 0.85, 1)


def draw_towel(ctx):
    """Towel turban over the hair and a bathrobe collar, drawn over the whole spa face."""
    cx = FACE[0]
    ctx.push_group()
    ellipse(ctx, cx, 705, 218, 168, fill=TOWEL)
    for k in range(4):     # folds
        curve(ctx, (cx - 190 + k * 20, 660 + k * 40), (cx - 80, 760 + k * 25), (cx + 80, 760 + k * 25),
              (cx + 190 - k * 20, 660 + k * 40), TOWEL_LINE, 3)
    # the forehead window and everything below the turban's lower edge stay open
    ellipse_path(ctx, cx, 640, 180, 118)
    ctx.new_sub_path()
    ctx.rectangle(cx - 240, 380, 480, 230)
    ctx.new_sub_path()
    ctx.rectangle(cx - 180, 380, 360, 262)
    clear_path(ctx)
    ctx.pop_group_to_source()
    ctx.paint()
    ellipse(ctx, cx + 40, 852, 46, 24, fill=TOWEL, stroke=TOWEL_LINE, width=3)   # the twist on top
    # bathrobe collar
    for side in (-1, 1):
        polygon(ctx, [(cx + side * 250, 194), (cx + side * 250, 235), (cx + side * 60, 300), (cx, 220), (cx, 194)],
                fill=TOWEL, stroke=TOWEL_LINE, width=3)


def draw_closed_eyelids(ctx):
    for i, (cx, cy) in enumerate(EYES):
        almond_path(ctx, cx, cy, grow=6)
        fill_stroke(ctx, SKIN)
        outer = -1 if i == 0 else 1
        curve(ctx, (cx - 44, cy + 2), (cx - 20, cy - 14), (cx + 20, cy - 14), (cx + 44, cy + 2), (0.15, 0.1, 0.1, 1), 5)
        for k in range(4):
            x = cx + outer * (8 + k * 10)
            line(ctx, [(x, cy - 8 + k), (x + outer * 5, cy - 18 + k)], (0.15, 0.1, 0.1, 1), 2.5)


def on_face_away_from_features(x, y):
    cx, cy, rx, ry = FACE
    if ((x - cx) / (rx - 15)) ** 2 + ((y - cy) / (ry - 15)) ** 2 > 1:
        return False
    for ex, ey in EYES:
        if ((x - ex) / 58) ** 2 + ((y - ey) / 40) ** 2 < 1:
            return False
    mx, my = MOUTH
    return ((x - mx) / 60) ** 2 + ((y - my) / 30) ** 2 > 1


def draw_dust(ctx):
    rng = random.Random(5)
    placed = 0
    while placed < 70:
        x, y = rng.uniform(195, 510), rng.uniform(380, 750)
        if not on_face_away_from_features(x, y):
            continue
        r = rng.uniform(2.0, 5.5)
        circle(ctx, x, y, r, fill=(0.45, 0.35, 0.25, rng.uniform(0.45, 0.75)))
        placed += 1
    for k in range(6):     # a few smudges
        x, y = rng.uniform(230, 470), rng.uniform(420, 720)
        if on_face_away_from_features(x, y):
            ellipse(ctx, x, y, 18, 9, fill=(0.55, 0.45, 0.35, 0.25), angle=rng.uniform(0, 180))


def dot_cluster(ctx, cx, cy, rx, ry, count, seed):
    rng = random.Random(seed)
    for _ in range(count):
        a, d = rng.uniform(0, 2 * math.pi), math.sqrt(rng.uniform(0, 1))
        circle(ctx, cx + rx * d * math.cos(a), cy + ry * d * math.sin(a), rng.uniform(1.8, 3.2),
               fill=(0.12, 0.1, 0.08, 0.9))


def draw_cheek_blackheads(ctx):
    dot_cluster(ctx, 238, 505, 34, 26, 14, 11)
    dot_cluster(ctx, 456, 505, 34, 26, 14, 12)


def draw_nose_blackheads(ctx):
    dot_cluster(ctx, NOSE[0] + 2, NOSE[1] + 6, 26, 12, 10, 13)


def draw_dark_circle(ctx, n):
    cx, cy = EYES[n - 1]
    p0, c1, c2, p1 = eye_bottom(cx, cy, grow=2)
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    ctx.curve_to(cx - 24, cy - 48, cx + 24, cy - 48, p0[0], p0[1])
    ctx.close_path()
    fill_stroke(ctx, (0.45, 0.3, 0.45, 0.55))


def draw_face_pack(ctx, n):
    colour = (0.55, 0.80, 0.45, 1) if n == 1 else (0.98, 0.70, 0.80, 1)
    ctx.save()
    ellipse_path(ctx, FACE[0], 572, 150, 190)
    for cx, cy in EYES:
        ctx.new_sub_path()
        ellipse_path(ctx, cx, cy, 52, 36)
    ctx.new_sub_path()
    ellipse_path(ctx, MOUTH[0], MOUTH[1], 58, 30)
    ctx.set_fill_rule(1)
    ctx.clip()
    ellipse(ctx, FACE[0], 572, 150, 190, fill=colour)
    rng = random.Random(20 + n)
    for _ in range(60):
        x, y = rng.uniform(200, 495), rng.uniform(385, 760)
        if n == 1:
            circle(ctx, x, y, rng.uniform(3, 7), fill=shade(colour, 0.85))
        else:
            circle(ctx, x, y, rng.uniform(2, 5), fill=(1, 1, 1, 0.7))
    ctx.restore()
    ctx.set_fill_rule(0)


def draw_pimple(ctx, stage):
    """Stage 0 is the pimple; 1 to 4 are the frames of it being pushed away."""
    grow = [1.0, 1.15, 0.8, 0.55, 0.35][stage]
    alpha = [1.0, 1.0, 0.85, 0.6, 0.35][stage]
    circle(ctx, 0, 0, 13 * grow, fill=(0.95, 0.5, 0.5, 0.55 * alpha))
    circle(ctx, 0, 0, 9 * grow, fill=(0.85, 0.2, 0.2, alpha), stroke=(0.6, 0.1, 0.1, alpha), width=1.5)
    if stage <= 1:
        circle(ctx, -1.5, 1.5, 3.5 * grow, fill=(1, 0.95, 0.85, 1))
    if stage == 1:
        for k in range(6):
            a = k * math.pi / 3
            circle(ctx, 12 * math.cos(a), 12 * math.sin(a), 1.5, fill=(1, 1, 1, 0.9))


def draw_stray_hair(ctx, n):
    """A single hair rising from the picture's bottom-right corner (its anchor)."""
    lean = [-0.3, 0.1, -0.5, 0.2, -0.1, 0.35, -0.4, 0.0][n - 1]
    curve(ctx, (8, -13), (4 + lean * 6, -4), (0 + lean * 8, 6), (-6 + lean * 4, 13), (0.2, 0.12, 0.08, 1), 2.6)


def draw_bubble(ctx):
    circle(ctx, 0, 0, 27, fill=(1, 1, 1, 0.55), stroke=(0.7, 0.85, 1, 0.95), width=3)
    circle(ctx, -10, 10, 7, fill=(1, 1, 1, 0.95))
    circle(ctx, 20, -18, 7, fill=(1, 1, 1, 0.6), stroke=(0.7, 0.85, 1, 0.9), width=1.5)


def draw_drop(ctx):
    ctx.move_to(0, 28)
    ctx.curve_to(10, 10, 22, -2, 20, -12)
    ctx.curve_to(18, -30, -18, -30, -20, -12)
    ctx.curve_to(-22, -2, -10, 10, 0, 28)
    ctx.close_path()
    fill_stroke(ctx, (0.45, 0.75, 1.0, 0.85), (0.2, 0.45, 0.85, 1), 2.5)
    ellipse(ctx, -7, -8, 4, 7, fill=(1, 1, 1, 0.8))


def draw_brush_stamp(ctx):
    circle(ctx, 0, 0, 20, fill=WHITE)


# ---------------------------------------------------------------- tools (local space, y up)

WOOD = (0.85, 0.6, 0.35, 1)
METAL = (0.75, 0.78, 0.82, 1)
METAL_DARK = (0.4, 0.43, 0.48, 1)


def brush(ctx, tip, tail, bristle):
    """A make-up brush from its bristles at `tip` to the end of its handle at `tail`."""
    (tx, ty), (ex, ey) = tip, tail
    dx, dy = ex - tx, ey - ty
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    ferrule = (tx + ux * 34, ty + uy * 34)
    line(ctx, [ferrule, tail], shade(WOOD, 0.6), 16)
    line(ctx, [ferrule, tail], WOOD, 12)
    line(ctx, [(tx + ux * 26, ty + uy * 26), (tx + ux * 44, ty + uy * 44)], METAL_DARK, 18)
    line(ctx, [(tx + ux * 26, ty + uy * 26), (tx + ux * 44, ty + uy * 44)], METAL, 14)
    ellipse(ctx, tx + ux * 12, ty + uy * 12, 20, 13, fill=bristle, stroke=shade(bristle, 0.6), width=2,
            angle=math.degrees(math.atan2(uy, ux)))


def jar(ctx, colour, w, h):
    rounded_rect(ctx, -w / 2 + 8, -h / 2 + 2, w - 16, h * 0.7, 10, fill=(1, 1, 1, 0.85), stroke=METAL_DARK, width=2.5)
    ellipse(ctx, 0, -h / 2 + 2 + h * 0.7, w / 2 - 8, 10, fill=colour, stroke=shade(colour, 0.6), width=2.5)
    rounded_rect(ctx, -w / 2 + 14, -h / 2 + 10, w - 28, 16, 5, fill=with_alpha(colour, 0.9))


def shower(ctx, head, tail, r):
    line(ctx, [head, tail], METAL_DARK, 24)
    line(ctx, [head, tail], METAL, 18)
    hx, hy = head
    circle(ctx, hx, hy, r, fill=METAL, stroke=METAL_DARK, width=3)
    circle(ctx, hx, hy, r * 0.72, fill=(0.9, 0.95, 1, 1), stroke=METAL_DARK, width=2)
    for k in range(7):
        a = k * 2 * math.pi / 7
        circle(ctx, hx + r * 0.42 * math.cos(a), hy + r * 0.42 * math.sin(a), 2.5, fill=(0.3, 0.5, 0.8, 1))
    circle(ctx, hx, hy, 2.5, fill=(0.3, 0.5, 0.8, 1))


def towel(ctx, w, h, crumpled):
    colour = (0.55, 0.8, 0.95, 1)
    if crumpled:
        ctx.move_to(-w / 2 + 6, -h / 2 + 20)
        ctx.curve_to(-w / 2, h / 2, -10, h / 2 + 4, 10, h / 2 - 12)
        ctx.curve_to(30, h / 2, w / 2, h / 2 - 4, w / 2 - 6, 0)
        ctx.curve_to(w / 2, -h / 2, 0, -h / 2 - 2, -w / 2 + 6, -h / 2 + 20)
        fill_stroke(ctx, colour, shade(colour, 0.55), 3)
        for k in range(3):
            curve(ctx, (-30 + k * 20, -20), (-20 + k * 20, 0), (-25 + k * 20, 15), (-15 + k * 20, 30),
                  shade(colour, 0.7), 2.5)
    else:
        for k in range(3):
            rounded_rect(ctx, -w / 2 + 6, -h / 2 + 6 + k * (h - 12) / 3, w - 12, (h - 12) / 3 - 2, 8,
                         fill=shade(colour, 1.0 + 0.12 * k), stroke=shade(colour, 0.55), width=2.5)
        line(ctx, [(-w / 2 + 14, -h / 2 + 18), (w / 2 - 14, -h / 2 + 18)], WHITE, 4)


def tweezers(ctx, w, h, open_):
    """Tweezers whose tips meet at the picture's top-left corner."""
    tip = (-w / 2 + 6, h / 2 - 6)
    tail = (w / 2 - 10, -h / 2 + 10)
    spread = 14 if open_ else 2
    dx, dy = tail[0] - tip[0], tail[1] - tip[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    for s in (-1, 1):
        mid = (tip[0] + dx * 0.35 + nx * spread * s, tip[1] + dy * 0.35 + ny * spread * s)
        line(ctx, [tip, mid, (tail[0] + nx * 6 * s, tail[1] + ny * 6 * s)], METAL_DARK, 9)
        line(ctx, [tip, mid, (tail[0] + nx * 6 * s, tail[1] + ny * 6 * s)], METAL, 5)
    circle(ctx, tail[0], tail[1], 8, fill=(0.95, 0.45, 0.6, 1), stroke=METAL_DARK, width=2)


def pimple_remover(ctx, w, h):
    """A loop tool whose loop is at the picture's top-left corner."""
    tip = (-w / 2 + 12, h / 2 - 12)
    tail = (w / 2 - 10, -h / 2 + 10)
    line(ctx, [tip, tail], METAL_DARK, 10)
    line(ctx, [tip, tail], METAL, 6)
    circle(ctx, tip[0], tip[1], 9, stroke=METAL_DARK, width=4)
    line(ctx, [(tail[0] - 30, tail[1] + 30), tail], (0.6, 0.4, 0.9, 1), 16)


def cucumber(ctx, r):
    circle(ctx, 0, 0, r, fill=(0.3, 0.6, 0.2, 1))
    circle(ctx, 0, 0, r * 0.86, fill=(0.75, 0.92, 0.55, 1))
    circle(ctx, 0, 0, r * 0.55, fill=(0.85, 0.97, 0.7, 1))
    for k in range(8):
        a = k * math.pi / 4
        ellipse(ctx, r * 0.35 * math.cos(a), r * 0.35 * math.sin(a), r * 0.08, r * 0.14, fill=(0.95, 1, 0.85, 1),
                angle=math.degrees(a))


def nose_strip(ctx, w, h):
    ctx.move_to(-w / 2, h / 2 - 6)
    ctx.curve_to(-w / 6, h / 2 - 14, w / 6, h / 2 - 14, w / 2, h / 2 - 6)
    ctx.line_to(w / 2, -h / 2 + 6)
    ctx.curve_to(w / 6, -h / 2 + 14, -w / 6, -h / 2 + 14, -w / 2, -h / 2 + 6)
    ctx.close_path()
    fill_stroke(ctx, (1, 0.93, 0.85, 1), (0.75, 0.55, 0.45, 1), 2.5)
    for k in range(-2, 3):
        circle(ctx, k * 12, 0, 2, fill=(0.8, 0.65, 0.55, 1))


def draw_tool(ctx, tool, w, h):
    hw, hh = w / 2, h / 2
    if tool == "brush1_panel":
        brush(ctx, (-hw + 22, hh - 22), (hw - 12, -hh + 12), (0.55, 0.8, 0.45, 1))
    elif tool == "brush1_held":
        # the stamp is read 25 points in from the top-left corner: the bristles are there
        brush(ctx, (-hw + 25, hh - 25), (hw - 10, -hh + 10), (0.55, 0.8, 0.45, 1))
    elif tool == "brush2":
        brush(ctx, (-hw + 35, hh - 25), (hw - 10, -hh + 10), (0.98, 0.7, 0.8, 1))
    elif tool == "shower_panel":
        shower(ctx, (-20, 20), (hw - 12, -hh + 12), 36)
    elif tool == "shower_held":
        # the water leaves the head at (-15, 55) from the centre, towards the lower left
        shower(ctx, (-15, 52), (hw - 12, -hh + 12), 40)
    elif tool == "towel_panel":
        towel(ctx, w, h, crumpled=False)
    elif tool == "towel_held":
        towel(ctx, w, h, crumpled=True)
    elif tool == "steamer":
        # the steam comes out 50 points above the centre
        rounded_rect(ctx, -50, -hh + 4, 100, 50, 12, fill=(0.95, 0.95, 1, 1), stroke=METAL_DARK, width=3)
        rounded_rect(ctx, -12, -hh + 50, 24, 60, 6, fill=METAL, stroke=METAL_DARK, width=2.5)
        ellipse(ctx, 0, 40, 36, 18, fill=(0.6, 0.85, 0.95, 1), stroke=METAL_DARK, width=3)
        circle(ctx, -30, -hh + 28, 7, fill=(0.9, 0.3, 0.4, 1))
    elif tool in ("pimple_remover_panel", "pimple_remover_held"):
        pimple_remover(ctx, w, h)
    elif tool == "tweezers_panel":
        tweezers(ctx, w, h, open_=True)
    elif tool in ("tweezers_open", "tweezers_closed"):
        tweezers(ctx, w, h, open_=(tool == "tweezers_open"))
    elif tool == "soap":
        rounded_rect(ctx, -hw + 8, -hh + 10, w - 16, h - 24, 18, fill=(1, 0.75, 0.85, 1), stroke=(0.8, 0.4, 0.55, 1),
                     width=3)
        text(ctx, 0, -4, "SOAP", 16, colour=WHITE, outline=(0.8, 0.4, 0.55, 1), outline_width=2)
        for x, y, r in ((-30, 24, 8), (-14, 30, 5), (30, 26, 7)):
            circle(ctx, x, y, r, fill=(1, 1, 1, 0.8), stroke=(0.7, 0.85, 1, 1), width=1.5)
    elif tool == "cucumber_panel":
        cucumber(ctx, min(hw, hh) - 3)
    elif tool == "cucumber_held":
        cucumber(ctx, min(hw, hh) - 3)
    elif tool == "powder":
        ellipse(ctx, 0, -20, hw - 6, 26, fill=(0.95, 0.75, 0.85, 1), stroke=(0.7, 0.4, 0.55, 1), width=3)
        circle(ctx, 0, 14, 34, fill=(1, 0.92, 0.95, 1), stroke=(0.8, 0.55, 0.65, 1), width=3)
        ellipse(ctx, 0, 40, 14, 8, fill=(0.95, 0.5, 0.7, 1))
    elif tool == "shiner":
        line(ctx, [(20, -hh + 10), (-10, 20)], (0.95, 0.75, 0.2, 1), 12)
        star(ctx, -16, 30, 30, 13, fill=(1, 0.9, 0.3, 1), stroke=(0.8, 0.6, 0.1, 1), width=2.5)
        for x, y in ((20, 40), (30, 10), (-40, -10)):
            star(ctx, x, y, 8, 3, fill=(1, 1, 0.7, 1))
    elif tool == "nose_strip_panel":
        rounded_rect(ctx, -hw + 2, -hh + 2, w - 4, h - 4, 10, fill=(0.6, 0.8, 0.95, 1), stroke=(0.3, 0.5, 0.75, 1),
                     width=2.5)
        ctx.save()
        ctx.scale(0.8, 0.8)
        nose_strip(ctx, w - 10, h - 10)
        ctx.restore()
    elif tool == "nose_strip_held":
        nose_strip(ctx, w - 4, h - 4)
    elif tool in ("pack_jar1", "pack_jar2"):
        jar(ctx, (0.55, 0.8, 0.45, 1) if tool == "pack_jar1" else (0.98, 0.7, 0.8, 1), w, h)
    elif tool == "soap_plate":
        ellipse(ctx, 0, 0, hw - 4, hh - 6, fill=(0.8, 0.92, 1, 1), stroke=(0.4, 0.6, 0.85, 1), width=3)
        ellipse(ctx, 0, 3, hw - 22, hh - 18, fill=(0.9, 0.97, 1, 1))
    elif tool == "panel_plate":
        rounded_rect(ctx, -hw + 4, -hh + 4, w - 8, h - 8, 18, fill=(0.95, 0.9, 0.8, 1), stroke=(0.6, 0.5, 0.4, 1),
                     width=3)
    else:
        raise ValueError("unknown spa tool %r" % tool)
