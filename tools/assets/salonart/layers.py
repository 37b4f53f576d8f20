"""Where each character picture sits: its space, its position there and its scale.

These are the positions at which the game's layer stacks place the pictures (sprites
anchored at their centres). A picture is cut from its space around that position, so
everything drawn in one space lines up on screen whatever the frame sizes are.
"""
from . import body, hair, head, spa
from .canvas import Frame

HEAD, BODY = "head", "body"

# art kind -> (space, position, scale, draw(ctx, item))
LAYERS = {
    "head_lower": (HEAD, (346, 406), 1.0, lambda ctx, n: head.draw_shoulders(ctx)),
    "head_base": (HEAD, (333, 592), 1.0, lambda ctx, n: head.draw_head_base(ctx)),
    "eyeballs": (HEAD, (346, 592), 1.0, head.draw_eyeballs),
    "face_over": (HEAD, (338, 530), 0.9, lambda ctx, n: head.draw_face_over(ctx)),
    "eye_shadow": (HEAD, (344, 614), 1.0, head.draw_eye_shadow),
    "eye_lashes": (HEAD, (345, 611), 1.0, head.draw_eye_lashes),
    "eyebrows": (HEAD, (345, 647), 1.0, head.draw_eyebrows),
    "lips_back": (HEAD, (349, 435), 1.0, lambda ctx, n: head.draw_lips_back(ctx)),
    "lips": (HEAD, (350, 434), 1.0, head.draw_lips),
    "blush": (HEAD, (344, 486), 1.0, head.draw_blush),
    "earrings": (HEAD, (348, 449), 1.0, head.draw_earrings),
    "necklace": (HEAD, (332, 169), 1.0, head.draw_necklace),
    "hair": (HEAD, (391, 426), 1.0, hair.draw_hair),
    "body": (BODY, (379, 344), 1.0, lambda ctx, n: body.draw_body(ctx)),
    "dress": (BODY, (349, 348), 1.0, body.draw_dress),
    "shoes": (BODY, (355, -120), 1.0, body.draw_shoes),
    "bag": (BODY, (367, 528), 1.0, body.draw_bag),
    # the spa's own face details, placed on the spa scene layer at head-container coordinates
    "spa_towel": (HEAD, (352, 534), 1.0, lambda ctx, n: spa.draw_towel(ctx)),
    "closed_eyelids": (HEAD, (347, 602), 1.0, lambda ctx, n: spa.draw_closed_eyelids(ctx)),
    "dust": (HEAD, (353, 564), 1.0, lambda ctx, n: spa.draw_dust(ctx)),
    "cheek_blackheads": (HEAD, (330, 541), 1.0, lambda ctx, n: spa.draw_cheek_blackheads(ctx)),
    "nose_blackheads": (HEAD, (352, 501), 1.0, lambda ctx, n: spa.draw_nose_blackheads(ctx)),
    "face_pack": (HEAD, (344, 583), 1.0, spa.draw_face_pack),
}

# Bag 6 hangs at another place in the character layer; cutting its picture there keeps it on the hand.
BAG6_POSITION = (359, 509.5)

# The spa puts its dark circles under the eyes at these places.
DARK_CIRCLES = {1: (248, 568), 2: (448, 564)}


def position(kind, item):
    if kind == "bag" and item == 6:
        return BAG6_POSITION
    if kind == "dark_circle":
        return DARK_CIRCLES[item]
    return LAYERS[kind][1]


def draw_fn(kind):
    if kind == "dark_circle":
        return spa.draw_dark_circle
    return LAYERS[kind][3]


def scale(kind):
    return 1.0 if kind == "dark_circle" else LAYERS[kind][2]


def cut(kind, item, w, h):
    """The picture of `kind` (item `item`): the w x h region of its space around its position."""
    f = Frame(w, h, centre=position(kind, item), scale=scale(kind))
    draw_fn(kind)(f.ctx, item)
    return f


def region(kind, item, centre, span, w, h, under=()):
    """A w x h view of an item around `centre` of its space, `span` points wide (for icons).

    `under` lists other (kind, item) pairs of the same space drawn first, e.g. the face under a hair style."""
    f = Frame(w, h, centre=centre, scale=span / float(w))
    for k, i in list(under) + [(kind, item)]:
        draw_fn(k)(f.ctx, i)
    return f
