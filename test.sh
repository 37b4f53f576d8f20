#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with ctest.
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
salon_install_deps
salon_build
echo "==> running the tests"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0
ctest --test-dir "$SALON_BUILD_DIR" --output-on-failure -j "${SALON_JOBS:-$(nproc)}" "$@"
