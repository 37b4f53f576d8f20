#!/usr/bin/env bash
# Unpacks the sources the Android build compiles beside the game into build-android/sources/
# (the path android/gradle.properties names): Debian's source packages of SDL2, SDL2_image,
# SDL2_mixer, libtiff, libplist, nlohmann-json and stb, at the versions the desktop build uses,
# through the same private apt configuration as the web build (nothing under /etc changes).
#
# Debian's SDL2 source leaves out SDL's Android project, whose Java classes (org.libsdl.app) the
# app compiles with: take android-project/app/src/main/java from SDL's own 2.26.5 release (the
# same version) and put it at build-android/sources/SDL2/android-project/app/src/main/java.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-android
web/deps.sh --fetch-only "$out" libsdl2 libsdl2-image libsdl2-mixer tiff libplist nlohmann-json3 libstb
mkdir -p "$out/sources"
link() { # link NAME PACKAGE
    local dir
    dir=$(find "$out/deps/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)
    ln -sfn "$(cd "$dir" && pwd)" "$out/sources/$1"
}
link SDL2 libsdl2
link SDL2_image libsdl2-image
link SDL2_mixer libsdl2-mixer
link tiff tiff
link libplist libplist
link nlohmann-json nlohmann-json3
link stb libstb
if [ ! -f "$out/sources/SDL2/android-project/app/src/main/java/org/libsdl/app/SDLActivity.java" ]; then
    echo "note: add SDL 2.26.5's android-project/app/src/main/java to $out/sources/SDL2/ (see above)" >&2
fi
echo "==> the Android build's sources are in $out/sources/; open android/ in Android Studio"
