"""Small drawing kit on top of pycairo, in game coordinates.

Every picture is drawn in some "space" with y pointing up, as the game places things:
the head container, the full-body character layer, or a picture's own local space
(origin at the picture's centre, 1 unit = 1 point). A Frame maps such a space onto the
pixels of one picture, so a layer's picture is the region of its space centred at the
layer's position, with the layer's frame size (and divided by the layer's scale).
"""
import colorsys
import math

import cairo
from PIL import Image

FONT = "DejaVu Sans"


class Frame:
    """A w x h picture showing the region of a space centred at `centre`, seen at `scale`."""

    def __init__(self, w, h, centre=(0.0, 0.0), scale=1.0):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        cx, cy = centre
        # pixel = ((x - cx) / scale + w / 2, h / 2 - (y - cy) / scale)
        self.ctx.set_matrix(cairo.Matrix(1.0 / scale, 0, 0, -1.0 / scale,
                                         self.w / 2 - cx / scale, self.h / 2 + cy / scale))
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def image(self):
        """The picture as a straight-alpha RGBA PIL image."""
        self.surface.flush()
        return Image.frombuffer("RGBA", (self.w, self.h), bytes(self.surface.get_data()),
                                "raw", "BGRa", self.surface.get_stride(), 1)


def save_png(image, path):
    """Writes a PNG with maximum compression and no metadata chunks (same bytes every run)."""
    image.save(path, format="PNG", optimize=True)


# ---------------------------------------------------------------- colours

def hsv(h, s=1.0, v=1.0, a=1.0):
    """Colour from hue in degrees, saturation and value in 0..1."""
    r, g, b = colorsys.hsv_to_rgb((h % 360) / 360.0, s, v)
    return (r, g, b, a)


def hexc(code, a=1.0):
    code = code.lstrip("#")
    return (int(code[0:2], 16) / 255, int(code[2:4], 16) / 255, int(code[4:6], 16) / 255, a)


def shade(colour, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    r, g, b = colour[:3]
    a = colour[3] if len(colour) > 3 else 1.0
    if f <= 1.0:
        return (r * f, g * f, b * f, a)
    t = min(f - 1.0, 1.0)
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def with_alpha(colour, a):
    return (colour[0], colour[1], colour[2], a)


def item_hue(n, count=11, start=0.0):
    """Evenly spread hues so that the items of one category are easy to tell apart."""
    return (start + (n - 1) * 360.0 / count) % 360


WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)


# ---------------------------------------------------------------- shapes

def source(ctx, colour):
    if len(colour) == 3:
        ctx.set_source_rgb(*colour)
    else:
        ctx.set_source_rgba(*colour)


def fill_stroke(ctx, fill=None, stroke=None, width=2.0):
    """Fills and/or strokes the current path, then clears it."""
    if fill is not None:
        source(ctx, fill)
        if stroke is not None:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if stroke is not None:
        source(ctx, stroke)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.new_path()


def ellipse_path(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def ellipse(ctx, cx, cy, rx, ry, fill=None, stroke=None, width=2.0, angle=0.0):
    ellipse_path(ctx, cx, cy, rx, ry, angle)
    fill_stroke(ctx, fill, stroke, width)


def circle(ctx, cx, cy, r, fill=None, stroke=None, width=2.0):
    ellipse(ctx, cx, cy, r, r, fill, stroke, width)


def rounded_rect_path(ctx, x, y, w, h, r):
    """Rectangle with its lower-left corner at (x, y), in y-up space."""
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def rounded_rect(ctx, x, y, w, h, r, fill=None, stroke=None, width=2.0):
    rounded_rect_path(ctx, x, y, w, h, r)
    fill_stroke(ctx, fill, stroke, width)


def polygon(ctx, points, fill=None, stroke=None, width=2.0, close=True):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()
    fill_stroke(ctx, fill, stroke, width)


def star_points(cx, cy, r_out, r_in, count=5, rotation=90.0):
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(ctx, cx, cy, r_out, r_in=None, count=5, fill=None, stroke=None, width=2.0, rotation=90.0):
    polygon(ctx, star_points(cx, cy, r_out, r_in or r_out * 0.45, count, rotation), fill, stroke, width)


def heart_path(ctx, cx, cy, size):
    """Heart with its centre at (cx, cy), about `size` wide, point downwards."""
    s = size / 2.0
    ctx.move_to(cx, cy - s * 0.95)
    ctx.curve_to(cx - s * 0.3, cy - s * 0.55, cx - s * 1.05, cy - s * 0.1, cx - s * 1.0, cy + s * 0.35)
    ctx.curve_to(cx - s * 0.95, cy + s * 0.85, cx - s * 0.2, cy + s * 0.95, cx, cy + s * 0.45)
    ctx.curve_to(cx + s * 0.2, cy + s * 0.95, cx + s * 0.95, cy + s * 0.85, cx + s * 1.0, cy + s * 0.35)
    ctx.curve_to(cx + s * 1.05, cy - s * 0.1, cx + s * 0.3, cy - s * 0.55, cx, cy - s * 0.95)
    ctx.close_path()


def heart(ctx, cx, cy, size, fill=None, stroke=None, width=2.0):
    heart_path(ctx, cx, cy, size)
    fill_stroke(ctx, fill, stroke, width)


def flower(ctx, cx, cy, r, petal, centre, petals=5):
    for i in range(petals):
        a = math.radians(90 + i * 360.0 / petals)
        ellipse(ctx, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.5, r * 0.5, fill=petal)
    circle(ctx, cx, cy, r * 0.38, fill=centre)


def line(ctx, points, colour, width, close=False):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()
    fill_stroke(ctx, stroke=colour, width=width)


def curve(ctx, p0, c1, c2, p1, colour, width):
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    fill_stroke(ctx, stroke=colour, width=width)


def radial(ctx, cx, cy, r, inner, outer):
    """Radial gradient source from `inner` at the centre to `outer` at radius r."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *inner)
    g.add_color_stop_rgba(1, *outer)
    return g


def vertical(ctx, y0, y1, c0, c1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *c0)
    g.add_color_stop_rgba(1, *c1)
    return g


def clear_path(ctx):
    """Erases (makes transparent) the area inside the current path."""
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- text

def text(ctx, x, y, s, size, colour=BLACK, outline=None, outline_width=3.0, bold=True):
    """Upright text centred at (x, y) of the current space, `size` units tall (cap height ~0.72)."""
    ctx.save()
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.translate(x, y)
    ctx.scale(1, -1)  # glyphs are drawn y-down
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(-ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2)
    ctx.text_path(s)
    if outline is not None:
        source(ctx, outline)
        ctx.set_line_width(outline_width)
        ctx.stroke_preserve()
    source(ctx, colour)
    ctx.fill()
    ctx.restore()


def paint_surface(ctx, surface, x, y, w, h):
    """Paints a picture surface into the box with lower-left corner (x, y), w x h, keeping its aspect."""
    sw, sh = surface.get_width(), surface.get_height()
    k = min(w / sw, h / sh)
    ctx.save()
    ctx.translate(x + w / 2, y + h / 2)
    ctx.scale(k, -k)  # surfaces are y-down
    ctx.set_source_surface(surface, -sw / 2, -sh / 2)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()
