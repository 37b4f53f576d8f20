#!/usr/bin/env bash
# Installs what is missing, builds the game (only the salon program) into build/ and starts it
# in a window, portrait as on a phone. Extra arguments go to the salon program (for example:
# ./play.sh --start spa; ./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
salon_install_deps
salon_build salon

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
    echo "error: there is no display to open the game's window on." >&2
    echo "  run it under a virtual display:   xvfb-run -s '-screen 0 1024x1024x24' ./play.sh" >&2
    echo "  or headless with a script:        $SALON_BUILD_DIR/salon --headless --script FILE" >&2
    exit 1
fi
echo "==> starting the game"
exec "$SALON_BUILD_DIR/salon" "$@"
