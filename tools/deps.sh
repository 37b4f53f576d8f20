#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Sourced by play.sh and test.sh; safe to run again (it then does nothing).
# `tools/deps.sh --asset-tools` installs what the asset generator needs instead, `--fuzz` what
# the fuzz targets need.
set -euo pipefail

# Everything the build, the tests and the benchmarks need, from Debian 12.
SALON_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libasound2-dev
    libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    libplist-dev nlohmann-json3-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    default-jdk-headless
    xvfb xauth
    libstb-dev libtiff-dev
    python3
)

# The web version (web/build.sh) and its browser test: emscripten, what unpacks and builds
# Debian's source packages, node for the runner, and Chromium.
SALON_WEB_PACKAGES=(emscripten nodejs dpkg-dev autoconf automake libtool pkg-config ninja-build cmake
    chromium)

# The fuzz targets (fuzz/run.sh): clang and its libFuzzer and sanitizer runtimes.
SALON_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Only the asset generator (tools/assets/generate.py) needs these; the build does not.
SALON_ASSET_TOOL_PACKAGES=(python3-cairo python3-pil fonts-dejavu-core lame espeak-ng)

salon_missing_packages() {
    local missing=()
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

# Installs the given packages (default: the build's) that are missing.
salon_install_deps() {
    local missing
    if [ $# -eq 0 ]; then set -- "${SALON_PACKAGES[@]}"; fi
    missing=$(salon_missing_packages "$@")
    if [ -z "$missing" ]; then
        echo "==> all needed packages are installed"
        return 0
    fi
    echo "==> installing missing packages: $missing"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these Debian packages are missing and I am not root (no sudo): $missing" >&2
            echo "       install them with: apt-get install $missing" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get install -y --no-install-recommends $missing; then
        echo "==> apt-get install failed; refreshing the package lists and trying once more"
        "${sudo[@]}" apt-get update -q
        "${sudo[@]}" apt-get install -y --no-install-recommends $missing || {
            echo "error: could not install: $missing" >&2
            return 1
        }
    fi
}

# Configures (once) and builds the build folder: $SALON_BUILD_DIR (default build/), with
# $SALON_CMAKE_ARGS given to cmake when set. Arguments name the targets to build (default: all).
salon_build() {
    SALON_BUILD_DIR=${SALON_BUILD_DIR:-build}
    echo "==> configuring $SALON_BUILD_DIR/"
    if [ ! -f "$SALON_BUILD_DIR/build.ninja" ]; then
        cmake -S . -B "$SALON_BUILD_DIR" -G Ninja ${SALON_CMAKE_ARGS:-}
    elif [ -n "${SALON_CMAKE_ARGS:-}" ]; then
        cmake -S . -B "$SALON_BUILD_DIR" ${SALON_CMAKE_ARGS}
    fi
    echo "==> building${1:+ $*}"
    cmake --build "$SALON_BUILD_DIR" -j "${SALON_JOBS:-$(nproc)}" ${1:+--target "$@"}
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case "${1:-}" in
        --asset-tools) salon_install_deps "${SALON_ASSET_TOOL_PACKAGES[@]}" ;;
        --web) salon_install_deps "${SALON_WEB_PACKAGES[@]}" ;;
        --fuzz) salon_install_deps "${SALON_FUZZ_PACKAGES[@]}" ;;
        *) salon_install_deps ;;
    esac
fi
