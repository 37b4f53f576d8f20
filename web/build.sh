#!/usr/bin/env bash
# Builds the web version into build-web/: index.html, salon.js, salon.wasm and salon.data (the
# asset pack), and salon-node.js (the headless runner under node). The libraries come from
# Debian's source packages, built once with emscripten into build-web/deps/ (web/deps.sh).
#   web/build.sh            then serve build-web/ over HTTP, e.g. python3 -m http.server -d build-web
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
salon_install_deps "${SALON_WEB_PACKAGES[@]}"
out=${SALON_WEB_BUILD_DIR:-build-web}
export NODE_PATH=/usr/share/nodejs # emscripten's JavaScript tools need Debian's acorn
web/deps.sh "$out"
echo "==> configuring $out/"
if [ ! -f "$out/build.ninja" ]; then
    emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSALON_TESTS=OFF -DSALON_BENCH=OFF \
        -DSALON_WEB_DEPS="$(cd "$out" && pwd)/deps/prefix" >"$out/configure.log" 2>&1 || {
        cat "$out/configure.log" >&2
        exit 1
    }
fi
echo "==> building the web version"
cmake --build "$out" -j "${SALON_JOBS:-$(nproc)}" --target salon salon-node
echo "==> the web version is in $out/ (index.html); serve that folder over HTTP to play it"
