#!/usr/bin/python3
"""Writes the spa's end-to-end scripts (spa_*.script beside this file): the finger's moves that
use each tool to its end, worked out from the tools' places and the committed pack's picture
sizes. Layer points become screen points through the tall-screen squeeze (0.8 along the long
side, about the middle) and the 130-point top offset that every launch switches on.

usage: spa_scripts.py [ASSETS [OUT]]   (defaults: the repository's assets/ and this folder)
Run it again when a spa picture changes size or a tool moves.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")

def size(name):
    with open(os.path.join(ASSETS, name), "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])

TOP = 130.0
LIFT = TOP / 3
BUBBLES = [(264, 710), (358, 707), (445, 718), (342, 672), (245, 501), (346, 526), (434, 501), (322, 496),
           (411, 469), (373, 420), (333, 402), (281, 448)]
TOOLS = {  # index: (panel picture, panel place landscape, portrait x, held picture, grip)
    0: ("SV_SpaBrush1_Panel.png", (168, 284), 168, "SV_SpaBrush1_PanelUsed.png", "corner"),
    1: ("SV_PanelShower.png", (622, 298), 622, "SV_UseShower.png", "corner"),
    2: ("SV_PanelTowel.png", (389, 239), 389, "SV_UseTowel.png", "centre"),
    3: ("SV_SpaBrush2_Panel.png", (134, 286), 134, "SV_SpaBrush2_Panel.png", "corner"),
    6: ("SV_PanelStimmer.png", (160, 326), 160, "SV_PanelStimmer.png", "centre"),
    7: ("SV_panelPimplerRemover.png", (400, 219), 400, "SV_usePimpleRemover.png", "corner"),
    8: ("SV_PanelEyebrow.png", (630, 231), 630, "SV_tweezerUse_1.png", "tweezers"),
    9: ("SV_SoapPanel.png", (100, 250), 100, "SV_SoapPanel.png", "corner"),
    12: ("SV_cucumberPlate.png", (59, 240), 59, "SV_use-cucumber.png", "centre"),
    13: ("SV_cucumberPlate.png", (122, 240), 122, "SV_use-cucumber.png", "centre"),
    16: ("SV_PowderUsedpanel.png", (208, 280), 208, "SV_PowderUsedpanel.png", "above"),
    17: ("SV_ShinerUsedPanel.png", (550, 280), 550, "SV_ShinerUsedPanel.png", "above"),
    18: ("SV_NoseMaskPanel.png", (512, 234), 384, "SV_NoseToolUse.png", "above"),
}
for same, like in ((4, 1), (10, 1), (14, 1), (5, 2), (11, 2), (15, 2)):
    TOOLS[same] = TOOLS[like]

class Shape:
    def __init__(self, landscape):
        self.landscape = landscape
        self.mid = 512.0

    def screen(self, p):
        x, y = p
        if self.landscape:
            return (self.mid + (x - self.mid) * 0.8, y)
        return (x, self.mid + (y - self.mid) * 0.8)

    def panel_tool(self, i):
        """The middle of the part of the tool's box that lies on the screen (in a landscape
        window the panel's lower part is below the bottom edge)."""
        pw, ph = size("panel.png")
        picture, place, px, _, _ = TOOLS[i]
        _, h = size(picture)
        cx = 512 if self.landscape else 384
        x = (place[0] if self.landscape else px) + cx - pw / 2
        y = place[1] - 150 - TOP
        # The screen's bottom edge in the layer: the squeeze moves it down in portrait.
        edge = 0.0 if self.landscape else self.mid - self.mid / 0.8
        bottom, top = max(y - h / 2, edge), y + h / 2
        return self.screen((x, (bottom + top) / 2))

    def arrow(self, nxt):
        pw, ph = size("panel.png")
        cx = 512 if self.landscape else 384
        x = cx - pw / 2 + (pw - 50 if nxt else 50)
        return self.screen((x, ph + 50 - 150 - TOP))

    def adjust(self, i):
        w, h = size(TOOLS[i][3])
        grip = TOOLS[i][4]
        off = {"corner": (-w / 2, h / 2), "tweezers": (-w / 2 + 20, h / 2 + 30), "centre": (0, 0), "above": (0, 100)}[grip]
        return (off[0], off[1] + LIFT)

def fmt(p):
    return f"{p[0]:.1f} {p[1]:.1f}"

class Script:
    def __init__(self, shape):
        self.s = shape
        self.lines = []

    def say(self, text):
        self.lines.append(f"# {text}")

    def wait(self, t):
        self.lines.append(f"wait {t:g}")

    def arrow_to(self, step_from, step_to):
        while step_from != step_to:
            self.lines.append(f"tap {fmt(self.s.arrow(True))}")
            self.wait(1.05)
            step_from = (step_from + 1) % 7

    def down(self, tool):
        self.lines.append(f"down {fmt(self.s.panel_tool(tool))}")

    def held_to(self, tool, layer_point, extra=(0, 0)):
        a = self.s.adjust(tool)
        finger = (layer_point[0] - a[0] - extra[0], layer_point[1] - a[1] - extra[1])
        self.lines.append(f"move {fmt(self.s.screen(finger))}")

    def up(self, at=(384, 300)):
        self.lines.append(f"up {fmt(self.s.screen(at))}")

    def settle(self):
        self.up()
        self.wait(1.1)

    def brush(self, tool, points):
        w, h = size(TOOLS[tool][3])
        stamp = (-w / 2 + (25 if tool == 0 else 35), h / 2 - 25)
        self.down(tool)
        for p in points + [(points[-1][0] + 8, points[-1][1])]:
            self.held_to(tool, p, stamp)

    def over(self, tool, points, shift=(0, 0)):
        self.down(tool)
        for p in points:
            self.held_to(tool, (p[0] + shift[0], p[1] + shift[1]))

PIMPLES = [(351, 701), (303, 691), (353, 646), (397, 712), (462, 691), (212, 527), (276, 440), (395, 530),
           (442, 728), (214, 519), (303, 518), (262, 428), (343, 390), (407, 519), (476, 517), (431, 464)]
HAIRS = [(498, 639), (461, 658), (437, 639), (410, 614), (233, 633), (274, 651), (289, 636), (321, 625)]
CIRCLES = [(248, 568), (448, 564)]
FACE = (344, 583)
NOSE = (346, 521)

def cycle(sc, first, shower, towel, brush):
    if brush:
        sc.say(f"the brush {first} over every marker, then its shower and towel")
        sc.brush(first, BUBBLES)
    else:
        sc.say("the soap over every marker, then its shower and towel")
        sc.over(first, BUBBLES)
    sc.wait(1.1); sc.settle()
    sc.over(shower, BUBBLES, (100, 25)); sc.wait(1.1); sc.settle()
    sc.over(towel, BUBBLES); sc.wait(1.1); sc.settle()

def full_visit(shape):
    sc = Script(shape)
    sc.wait(2.1)
    cycle(sc, 9, 10, 11, False)
    sc.arrow_to(0, 1); cycle(sc, 0, 1, 2, True)
    sc.arrow_to(1, 2)
    sc.say("the steamer over the face for 2 s")
    sc.over(6, [FACE]); sc.wait(2.1); sc.settle()
    sc.say("the pimple remover's tip over the pimples of either layout")
    w, h = size(TOOLS[7][3])
    sc.over(7, [(x + w / 2, y - h / 2) for x, y in PIMPLES]); sc.wait(1.1); sc.settle()
    sc.say("the tweezers' tip on six hairs, a pinch apart")
    hw, hh = size("SV_Eyebrow1.png")
    tw, th = size(TOOLS[8][3])
    sc.down(8)
    for x, y in HAIRS[:6]:
        sc.held_to(8, (x - hw / 2 - (-tw / 2 + 30), y + hh / 2 - (th / 2 + 20)))
        sc.wait(0.25)
    sc.wait(1.1); sc.settle()
    sc.arrow_to(2, 3); cycle(sc, 3, 4, 5, True)
    sc.arrow_to(3, 4)
    sc.say("the nose strip onto the nose")
    sc.over(18, [NOSE]); sc.wait(1.1); sc.settle(); sc.wait(2)
    sc.arrow_to(4, 5)
    sc.say("a cucumber on each eye, then the shower and the towel")
    for i in (0, 1):
        sc.over(12 + i, [CIRCLES[i]]); sc.settle()
    sc.over(14, BUBBLES, (100, 25)); sc.wait(1.1); sc.settle()
    sc.over(15, BUBBLES); sc.wait(1.1); sc.settle()
    sc.arrow_to(5, 6)
    sc.say("the powder over a marker for 1 s, the shiner over the face for 2 s")
    sc.over(16, [BUBBLES[5]]); sc.wait(1.1); sc.settle()
    sc.over(17, [FACE]); sc.wait(2.1); sc.settle()
    return sc

HEADER_FULL = """# The whole spa on the {shape} screen, through every panel step in turn: each tool used to
# its end by the finger (the soap, brushes, showers and towels over the twelve markers; the
# steamer, powder and shiner held over the face; the pimple remover and the tweezers on the
# blemishes; the nose strip on the nose; the cucumbers on the eyes), the one celebration after
# the nineteenth tool, then the next button and the makeup scene. Generated by spa_scripts.py.
#> args --start spa --window {window}
#> line 0\\.000 scene SpaView$
#> count 18 \\S+ sfx \\d+ Sparkle_\\d\\.mp3$
#> count 8 \\S+ sfx \\d+ Pimple push\\.mp3$
#> count 6 \\S+ sfx \\d+ Eye brow hair pick\\.mp3$
#> count 2 \\S+ sfx \\d+ Color fill tap\\.mp3$
#> line \\S+ log 19$
#> line \\S+ sfx \\d+ ViewDone\\.mp3$
#> line \\S+ host ShowFullScreenAd$
#> line \\S+ log 20$
#> line \\S+ scene MakeupView$
#> count 1 \\S+ sfx \\d+ ViewDone\\.mp3$
"""

def next_button(shape):
    return shape.screen((954 if shape.landscape else 698, (698 if shape.landscape else 954) + TOP))

def menu_button(shape):
    return shape.screen((70, (698 if shape.landscape else 954) + TOP))

def write(path, text):
    with open(path, "w") as f:
        f.write(text)

def main_scripts(out):
    for name, landscape, window in (("spa_full_visit", False, "768x1024"), ("spa_full_visit_landscape", True, "1024x768")):
        shape = Shape(landscape)
        sc = full_visit(shape)
        header = HEADER_FULL.format(shape="landscape" if landscape else "portrait", window=window)
        if landscape:
            # The top bar lies above a landscape window's top edge: no finger reaches the next
            # button there.
            header = header.replace(", then the next button and the makeup scene", "")
            header = "\n".join(line for line in header.splitlines()
                                if "ShowFullScreenAd" not in line and "MakeupView" not in line and "log 20" not in line) + "\n"
        else:
            sc.say("the next button, grown into view: makeup 0.5 s later, through a 1.0 s fade")
            sc.lines.append(f"tap {fmt(next_button(shape))}")
            sc.wait(2)
        write(f"{out}/{name}.script", header + "\n".join(sc.lines) + "\n")

    shape = Shape(False)
    sc = Script(shape)
    sc.wait(2.1)
    cycle(sc, 9, 10, 11, False)
    sc.arrow_to(0, 1)
    sc.say("the first brush halfway, let go; then the menu")
    sc.brush(0, BUBBLES[:5]); sc.settle()
    sc.lines.append(f"tap {fmt(menu_button(shape))}")
    sc.wait(2)
    write(f"{out}/spa_left_by_menu.script", """# A spa visit left half-done by the menu: the soap's cycle done, the first brush halfway,
# then level selection 0.5 s after the tap through a 1.0 s fade; no celebration.
# Generated by spa_scripts.py.
#> args --start spa
#> line 0\\.000 scene SpaView$
#> count 3 \\S+ sfx \\d+ Sparkle_\\d\\.mp3$
#> line \\S+ log 3$
#> line \\S+ sfx \\d+ TapButton\\.mp3$
#> line \\S+ scene LevelScreen$
#> count 0 \\S+ sfx \\d+ ViewDone\\.mp3$
""" + "\n".join(sc.lines) + "\n")

    sc = Script(shape)
    sc.wait(2.1)
    sc.arrow_to(0, 2)
    sc.say("the pimple remover on the pimples of either layout")
    w, h = size(TOOLS[7][3])
    sc.over(7, [(x + w / 2, y - h / 2) for x, y in PIMPLES]); sc.wait(1.1); sc.settle()
    sc.say("the steamer let go before its time, then the back key")
    sc.over(6, [FACE]); sc.wait(1.0); sc.settle()
    sc.lines.append("back")
    sc.wait(3.5)
    write(f"{out}/spa_left_by_back.script", """# A spa visit left half-done by the back key: the pimple remover done, the steamer let go
# before its time, then the back key: level selection 2.0 s later through a 1.0 s fade.
# Generated by spa_scripts.py.
#> args --start spa
#> line 0\\.000 scene SpaView$
#> count 1 \\S+ sfx \\d+ Sparkle_\\d\\.mp3$
#> count 8 \\S+ sfx \\d+ Pimple push\\.mp3$
#> line \\S+ sfx \\d+ Blower\\.mp3 loop$
#> line \\S+ sfx-stop \\d+$
#> line \\S+ scene LevelScreen$
#> count 1 \\S+ scene LevelScreen$
#> count 0 \\S+ sfx \\d+ ViewDone\\.mp3$
""" + "\n".join(sc.lines) + "\n")

if __name__ == "__main__":
    main_scripts(sys.argv[2] if len(sys.argv) > 2 else HERE)
