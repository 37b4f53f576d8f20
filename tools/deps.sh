#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Sourced by play.sh and test.sh; safe to run again (it then does nothing).
set -euo pipefail

# Everything the build, the tests and the benchmarks need, from Debian 12.
SALON_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
    libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    libplist-dev nlohmann-json3-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    default-jdk-headless
    xvfb xauth
    libstb-dev
    python3-cairo python3-pil fonts-dejavu-core lame espeak-ng
)

salon_missing_packages() {
    local missing=()
    for p in "${SALON_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

salon_install_deps() {
    local missing
    missing=$(salon_missing_packages)
    if [ -z "$missing" ]; then
        echo "==> all build packages are installed"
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

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    salon_install_deps
fi
