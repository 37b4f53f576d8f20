#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with ctest.
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
salon_install_deps

BUILD_DIR=${SALON_BUILD_DIR:-build}
echo "==> configuring $BUILD_DIR/"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja ${SALON_CMAKE_ARGS:-}
elif [ -n "${SALON_CMAKE_ARGS:-}" ]; then
    cmake -S . -B "$BUILD_DIR" ${SALON_CMAKE_ARGS}
fi
echo "==> building"
cmake --build "$BUILD_DIR" -j "${SALON_JOBS:-$(nproc)}"
echo "==> running the tests"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${SALON_JOBS:-$(nproc)}" "$@"
