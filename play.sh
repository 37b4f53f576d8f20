#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the game in a window.
# Extra arguments go to the salon program (for example: ./play.sh --window 1024x768).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
salon_install_deps
salon_build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
    echo "error: there is no display to open the game's window on." >&2
    echo "  run it under a virtual display:   xvfb-run -s '-screen 0 1024x1024x24' ./play.sh" >&2
    echo "  or headless with a script:        $SALON_BUILD_DIR/salon --headless --script FILE" >&2
    exit 1
fi
echo "==> starting the game"
exec "$SALON_BUILD_DIR/salon" "$@"
