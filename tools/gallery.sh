#!/usr/bin/env bash
# Shoots every screen of the game with the headless runner into docs/gallery/, the pictures the
# README shows. Run it again when a screen or the picture pack changes:
#   ./test.sh            # or any build that makes build/salon
#   tools/gallery.sh     # writes docs/gallery/*.png (SALON=path/to/salon, GALLERY=folder to change)
# The shots are half size (a 384 x 512 screen, 192 x 256 for the landscape one), which keeps each
# picture small; the runner draws the design area onto whatever screen it is given.
# Taps are in design points on the portrait screen, where every scene squeezes its layer to 0.8 of
# its height about the middle: a point at layer height y shows at 512 + (y - 512) * 0.8.
set -euo pipefail
cd "$(dirname "$0")/.."
SALON=${SALON:-build/salon}
GALLERY=${GALLERY:-docs/gallery}
[ -x "$SALON" ] || { echo "gallery: no $SALON; build it first (./test.sh)" >&2; exit 1; }
mkdir -p "$GALLERY"
export SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0 SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shoot SCREEN WINDOW NAME: runs the script on standard input from SCREEN; every "shot NAME"
# line writes $GALLERY/NAME.png.
shoot() {
    local start=$1 window=$2 name=$3
    sed "s|^shot \(.*\)|shot $scratch/\1.png|" > "$scratch/$name.script"
    "$SALON" --headless --gl --seed 1 --window "$window" --start "$start" --script "$scratch/$name.script" \
        > "$scratch/$name.trace" 2> "$scratch/$name.log" || { echo "gallery: $name failed; its trace:" >&2; cat "$scratch/$name.trace" "$scratch/$name.log" >&2; exit 1; }
    for png in "$scratch"/*.png; do
        mv "$png" "$GALLERY/"
        echo "wrote $GALLERY/$(basename "$png")"
    done
}

# The title, once the play button has dropped in; the same in a landscape window.
shoot title 384x512 title <<'S'
wait 2.5
shot title
S
shoot title 512x384 title-landscape <<'S'
wait 2.5
shot title-landscape
S

# Level selection: its three pages (the next arrow at (708, 512)).
shoot levels 384x512 levels <<'S'
wait 2.5
shot levels-1-makeup
tap 708 512
wait 1.5
shot levels-2-dressup
tap 708 512
wait 1.5
shot levels-3-photo
S

# Makeup: the hair icon (283, -20) opens the item panel; the first hair (714, 800) goes on; then
# the lips page of the category panel (its next arrow four times) and the first lips.
shoot makeup 384x512 makeup <<'S'
wait 1.5
shot makeup
tap 283 86
wait 1.5
tap 714 742
wait 1.8
shot makeup-hair
tap 708 86
wait 0.5
tap 708 86
wait 0.5
tap 708 86
wait 0.5
tap 708 86
wait 0.5
tap 239 102
wait 1.2
tap 714 742
wait 1.8
shot makeup-lips
S

# Dress-up: the column, then the hair panel open (the hair icon at (104, 718)) with the first hair
# on (its slot at (74, 721)), then the bags (close at (180, 848), the bag icon at (104, 518)).
shoot dressup 384x512 dressup <<'S'
wait 2.5
shot dressup
tap 104 677
wait 1.5
tap 74 679
wait 1.8
shot dressup-hair
tap 180 790
wait 1.0
tap 104 517
wait 1.5
tap 74 679
wait 1.8
shot dressup-bag
S

# The photo shoot: the first backdrop, the next one (the arrow at (708, 512)), and the girl
# mirrored (a tap on her).
shoot photo 384x512 photo <<'S'
wait 2.5
shot photo
tap 708 512
wait 1.5
shot photo-backdrop-2
tap 444 700
wait 0.5
shot photo-mirrored
S

# The spa in a few steps. Its panel lies 280 points below the screen's bottom edge (panel point
# (x, y) is layer point (x, y - 280)); the next arrow is at panel (718, 450). The soap (panel
# (100, 250)) rubbed over the face; the steamer (panel (160, 326), step 2) held over it; the
# cucumber slices (panel (59, 240) and (122, 240), step 5) laid on the dark circles under the eyes;
# the powder (panel (208, 280), step 6) dusted over the face. A shot taken while the finger is down
# shows the tool in the hand.
shoot spa 384x512 spa <<'S'
wait 2.5
shot spa
down 100 78
move 250 560
move 300 640
move 400 640
move 440 560
move 320 480
move 260 460
move 400 460
move 350 420
shot spa-soap
up 350 420
wait 1.5
tap 718 238
wait 1.5
tap 718 238
wait 1.5
down 160 139
move 300 520
move 340 560
wait 0.8
shot spa-steamer
up 340 560
wait 1.5
tap 718 238
wait 1.5
tap 718 238
wait 1.5
tap 718 238
wait 1.5
down 59 70
move 150 300
move 248 522
wait 0.5
up 248 522
wait 1
down 122 70
move 300 300
move 448 519
wait 0.5
up 448 519
wait 1
shot spa-cucumbers
tap 718 238
wait 1.5
down 208 102
move 300 400
move 350 420
move 300 380
wait 0.8
shot spa-powder
up 300 380
S
