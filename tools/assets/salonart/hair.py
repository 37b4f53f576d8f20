"""Hair styles, drawn in the head container's space around the face of head.py.

The hair is one picture over the face: a mass around the head with a window for the
face, and a fringe drawn back over the forehead. Every style has its own strongly
saturated colour, so the hue slider's recolouring shows, and a numbered hair clip.
"""
import math

from .canvas import circle, ellipse, ellipse_path, fill_stroke, hsv, rounded_rect, shade, curve, flower
from .head import FACE

# style number -> (hue, saturation, value, shape)
STYLES = {
    0: (24, 0.80, 0.62, "long"),
    1: (0, 0.90, 0.85, "bob"),
    2: (30, 0.95, 0.95, "wavy"),
    3: (50, 0.95, 0.95, "pigtails"),
    4: (110, 0.85, 0.75, "ponytail"),
    5: (172, 0.90, 0.75, "top_bun"),
    6: (215, 0.90, 0.90, "pixie"),
    7: (272, 0.80, 0.80, "side_swept"),
    8: (305, 0.85, 0.85, "curly"),
    9: (335, 0.75, 0.95, "space_buns"),
    10: (12, 0.90, 0.70, "braids"),
    11: (190, 0.95, 0.90, "very_long"),
}

FACE_CX, FACE_CY, FACE_RX, FACE_RY = FACE


def side_lock(ctx, x_in, x_out, y_top, y_end, flare=12.0, wave=0.0):
    """A lock of hair falling along one side of the face from y_top down to y_end."""
    side = 1 if x_out > x_in else -1
    ctx.move_to(x_in, y_top)
    ctx.line_to(x_out, y_top)
    steps = 6
    for k in range(1, steps + 1):
        y = y_top + (y_end - y_top) * k / steps
        w = wave * math.sin(k * 1.7)
        ctx.line_to(x_out + side * (flare * k / steps) + w, y)
    ctx.curve_to(x_out + side * flare, y_end - 18, x_in, y_end - 18, x_in - side * 4, y_end + 10)
    ctx.line_to(x_in, y_top)
    ctx.close_path()


def braid(ctx, x, y_top, y_end, colour):
    y = y_top
    while y > y_end:
        ellipse(ctx, x, y, 22, 18, fill=colour, stroke=shade(colour, 0.6), width=2)
        y -= 28
    circle(ctx, x, y + 10, 10, fill=(1, 1, 1, 1), stroke=shade(colour, 0.5), width=2)


def fringe(ctx, colour, shape):
    """The fringe: the part of the face ellipse above a scalloped line, in hair colour."""
    ctx.save()
    ellipse_path(ctx, FACE_CX, FACE_CY, FACE_RX + 2, FACE_RY + 2)
    ctx.clip()
    left, right = FACE_CX - FACE_RX - 10, FACE_CX + FACE_RX + 10
    ctx.move_to(left, 900)
    if shape == "side_swept":
        ctx.line_to(left, 640)
        ctx.curve_to(260, 700, 420, 720, right, 760)
    elif shape == "pixie":
        ctx.line_to(left, 690)
        for k in range(8):
            x = left + (right - left) * (k + 0.5) / 8
            ctx.line_to(x, 705 + (k % 2) * 14)
        ctx.line_to(right, 690)
    else:
        ctx.line_to(left, 660)
        count = 5
        for k in range(count):
            x0 = left + (right - left) * k / count
            x1 = left + (right - left) * (k + 1) / count
            low = 700 if 0 < k < count - 1 else 680
            ctx.curve_to(x0 + 10, low, x1 - 10, low, x1, 735 if k < count - 1 else 660)
    ctx.line_to(right, 900)
    ctx.close_path()
    fill_stroke(ctx, colour)
    ctx.restore()


def draw_hair(ctx, n):
    hue, sat, val, shape = STYLES[n]
    colour = hsv(hue, sat, val)
    dark = shade(colour, 0.6)
    ctx.push_group()
    # the mass behind and around the face
    cap = (FACE_CX + 6, 625, 216 if shape == "curly" else 206, 225 if shape == "curly" else 212)
    ellipse(ctx, *cap, fill=colour)
    lengths = {"long": 300, "bob": 450, "wavy": 290, "pigtails": 560, "ponytail": 520, "top_bun": 420,
               "pixie": 560, "side_swept": 310, "curly": 380, "space_buns": 350, "braids": 520, "very_long": -20}
    end = lengths[shape]
    wave = 10.0 if shape in ("wavy", "curly") else 0.0
    flare = 24.0 if shape in ("long", "wavy", "very_long", "side_swept") else 10.0
    for x_in, x_out in ((200, 150), (494, 556)):
        side_lock(ctx, x_in, x_out, 625, end, flare=flare, wave=wave)
        fill_stroke(ctx, colour)
    if shape == "curly":
        for k in range(15):
            a = math.radians(-25 + k * 230 / 14)
            circle(ctx, cap[0] + 212 * math.cos(a), 600 + 214 * math.sin(a), 34, fill=colour)
        for x in (164, 540):
            for y in range(560, 360, -55):
                circle(ctx, x, y, 32, fill=colour)
    if shape == "bob":
        ellipse(ctx, 172, 470, 40, 30, fill=colour)
        ellipse(ctx, 522, 470, 40, 30, fill=colour)
    # the face window
    ellipse_path(ctx, FACE_CX, FACE_CY - 4, FACE_RX - 4, FACE_RY - 4)
    ctx.save()
    ctx.set_operator(0)  # CLEAR
    ctx.fill()
    ctx.restore()
    fringe(ctx, colour, shape)
    # extras that lie over everything else
    if shape == "pigtails":
        for x, tilt in ((182, 1), (548, -1)):
            ellipse(ctx, x - tilt * 10, 500, 30, 125, fill=colour, angle=tilt * 6)
            curve(ctx, (x - tilt * 10, 600), (x - tilt * 25, 520), (x - tilt * 5, 450), (x - tilt * 15, 400),
                  dark, 2.5)
            circle(ctx, x, 620, 16, fill=(1, 1, 1, 1), stroke=dark, width=2.5)
    elif shape == "ponytail":
        ctx.move_to(480, 780)
        ctx.curve_to(640, 760, 640, 520, 590, 380)
        ctx.curve_to(560, 470, 560, 640, 470, 740)
        ctx.close_path()
        fill_stroke(ctx, colour)
        circle(ctx, 500, 765, 16, fill=(1, 0.3, 0.5, 1), stroke=dark, width=2)
    elif shape == "top_bun":
        circle(ctx, FACE_CX + 6, 844, 42, fill=colour)
        curve(ctx, (FACE_CX - 28, 840), (FACE_CX - 8, 868), (FACE_CX + 14, 862), (FACE_CX + 26, 838), dark, 3)
    elif shape == "space_buns":
        for x in (225, 469):
            circle(ctx, x, 815, 44, fill=colour)
            curve(ctx, (x - 30, 800), (x - 10, 840), (x + 15, 838), (x + 30, 805), dark, 3)
    elif shape == "braids":
        braid(ctx, 168, 630, 300, colour)
        braid(ctx, 526, 630, 300, colour)
    # strands and shine on the crown
    ctx.save()
    ellipse_path(ctx, *cap)
    ctx.clip()
    for dx in (-120, -60, 0, 60, 120):
        curve(ctx, (FACE_CX + dx * 0.5, 830), (FACE_CX + dx * 0.9, 815), (FACE_CX + dx * 1.2, 790),
              (FACE_CX + dx * 1.3, 760), dark, 2.5)
    curve(ctx, (250, 780), (290, 818), (380, 822), (430, 805), (1, 1, 1, 0.45), 10)
    ctx.restore()
    ctx.pop_group_to_source()
    ctx.paint()
    if shape == "side_swept":
        flower(ctx, 215, 700, 26, (1, 0.9, 0.3, 1), (1, 1, 1, 1))
