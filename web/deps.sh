#!/usr/bin/env bash
# Builds the web version's libraries with emscripten, from Debian's own source packages: SDL2,
# SDL2_image (its stb backend), SDL2_mixer (its bundled MP3 decoder), libplist and zlib; the
# header-only nlohmann-json and stb come from the installed Debian packages. Nothing comes from
# emscripten's download ports.
#
#   web/deps.sh BUILD_DIR     -> BUILD_DIR/deps/prefix (include/, lib/, lib/pkgconfig, lib/cmake)
#   web/deps.sh --fetch-only BUILD_DIR PACKAGE...   only unpacks those source packages into
#                             BUILD_DIR/deps/src (android/fetch_sources.sh uses it)
#
# The sources arrive through a private apt configuration under BUILD_DIR/deps/apt that adds the
# deb-src lines of this machine's Debian sources, so nothing under /etc changes. Each library is
# built once: a stamp file holding the source package's version marks it done, so a second run
# does nothing (delete BUILD_DIR/deps to start again).
set -euo pipefail

fetch_only=false
if [ "${1:-}" = --fetch-only ]; then
    fetch_only=true
    shift
fi
build=${1:?usage: web/deps.sh [--fetch-only] BUILD_DIR [PACKAGE...]}
shift
mkdir -p "$build"
build=$(cd "$build" && pwd)
deps=$build/deps
prefix=$deps/prefix
apt_dir=$deps/apt
jobs=${SALON_JOBS:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$deps/src" "$apt_dir"
export NODE_PATH=/usr/share/nodejs # emscripten's JavaScript tools need Debian's acorn

# Debian source package, for each library built here, and the binary package whose installed
# version it takes (the same code as the native build's).
packages=(zlib libplist tiff libsdl2 libsdl2-image libsdl2-mixer)
declare -A binary_of=([zlib]=zlib1g-dev [libplist]=libplist-dev [tiff]=libtiff-dev [libsdl2]=libsdl2-dev
    [libsdl2-image]=libsdl2-image-dev [libsdl2-mixer]=libsdl2-mixer-dev [nlohmann-json3]=nlohmann-json3-dev
    [libstb]=libstb-dev)
if $fetch_only; then packages=("$@"); fi

say() { echo "==> web deps: $*"; }

# --- the private apt configuration ------------------------------------------------------------
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")

write_apt_sources() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    # The same archives as the machine's own, as deb-src.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
    done
}

version_of() { # the source version of the installed binary package
    dpkg-query -W -f='${source:Version}' "${binary_of[$1]}" 2>/dev/null
}

fetch_sources() {
    local need=()
    for p in "${packages[@]}"; do
        [ -f "$deps/stamp-$p" ] || [ -n "$(src_of "$p")" ] || need+=("$p")
    done
    [ ${#need[@]} -eq 0 ] && return 0
    if [ ! -f "$apt_dir/updated" ]; then
        write_apt_sources
        say "reading the source package lists"
        apt-get "${apt_options[@]}" -q update >"$apt_dir/update.log" 2>&1 || {
            cat "$apt_dir/update.log" >&2
            echo "error: apt-get update of the source lists failed" >&2
            return 1
        }
        touch "$apt_dir/updated"
    fi
    for p in "${need[@]}"; do
        local dir
        dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$p-[0-9]*" | head -1)
        if [ -z "$dir" ]; then
            say "fetching the source of $p"
            # The installed version first; where the archive does not serve that source (a
            # security update's, say), the other versions it lists, newest first.
            local version got=
            for version in $(version_of "$p") $(apt-cache "${apt_options[@]}" showsrc "$p" 2>/dev/null |
                sed -n 's/^Version: //p' | sort -urV); do
                if (cd "$deps/src" && apt-get "${apt_options[@]}" -q source "$p=$version" >"$deps/src/$p.log" 2>&1); then
                    got=$version
                    break
                fi
            done
            if [ -z "$got" ]; then
                cat "$deps/src/$p.log" >&2
                echo "error: apt-get source $p failed (dpkg-dev is needed to unpack it)" >&2
                return 1
            fi
            [ "$got" = "$(version_of "$p")" ] || say "$p: the source of $got stands in for the installed $(version_of "$p")"
        fi
    done
}

src_of() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

done_with() { version_of "$1" >"$deps/stamp-$1"; }

cmake_build() { # cmake_build NAME SOURCE_DIR ARGS...
    local name=$1 src=$2
    shift 2
    emcmake cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$deps/build-$name.log" 2>&1 || {
        tail -40 "$deps/build-$name.log" >&2
        return 1
    }
    cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 &&
        cmake --install "$deps/build-$name" >>"$deps/build-$name.log" 2>&1 || {
        tail -40 "$deps/build-$name.log" >&2
        return 1
    }
}

# Builds an autotools-style package in a copy of its source (the tree stays as unpacked).
in_copy() { # in_copy NAME COMMANDS...
    local name=$1 out=$deps/build-$1
    shift
    rm -rf "$out" && cp -a "$(src_of "$name")" "$out"
    (cd "$out" && "$@") >"$deps/build-$name.log" 2>&1 || {
        tail -40 "$deps/build-$name.log" >&2
        return 1
    }
}

zlib_steps() {
    emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$jobs" libz.a &&
        emmake make install
}
build_zlib() { in_copy zlib zlib_steps; }

libplist_steps() {
    { [ -x configure ] || NOCONFIGURE=1 ./autogen.sh; } &&
        emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared \
            --enable-static --without-cython &&
        emmake make -j "$jobs" -C libcnary &&
        emmake make -j "$jobs" -C src &&
        emmake make -C src install &&
        emmake make -C include install
}
build_libplist() { in_copy libplist libplist_steps; }

# libtiff for the pictures inside particle descriptions: zlib's deflate, none of the codecs
# that would need further libraries.
tiff_steps() {
    { [ -x configure ] || autoreconf -fi; } &&
        emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared \
            --enable-static --disable-cxx --disable-jpeg --disable-old-jpeg --disable-jbig --disable-lerc \
            --disable-lzma --disable-zstd --disable-webp --disable-libdeflate --disable-tools --disable-tests \
            --disable-contrib --disable-docs --with-zlib-include-dir="$prefix/include" \
            --with-zlib-lib-dir="$prefix/lib" &&
        emmake make -j "$jobs" -C port &&
        emmake make -j "$jobs" -C libtiff &&
        emmake make -C libtiff install &&
        cp libtiff-4.pc "$prefix/lib/pkgconfig/"
}
build_tiff() { in_copy tiff tiff_steps; }

build_libsdl2() {
    cmake_build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

build_libsdl2-image() {
    cmake_build sdl2-image "$(src_of libsdl2-image)" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}

build_libsdl2-mixer() {
    cmake_build sdl2-mixer "$(src_of libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF
}

# nlohmann-json and stb, from the installed Debian packages, so the build never reads
# /usr/include: the headers are copied, and stb's implementation is compiled here as Debian's
# libstb is.
install_headers() {
    mkdir -p "$prefix/include/stb" "$prefix/share/cmake" "$deps/build-stb"
    cp -a /usr/include/nlohmann "$prefix/include/"
    cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/" 2>/dev/null ||
        cp -a /usr/lib/cmake/nlohmann_json "$prefix/share/cmake/"
    cp -a /usr/include/stb/. "$prefix/include/stb/"
    # Every stb library the code includes, implemented once (as Debian's libstb does).
    local repo headers
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    headers=$(grep -rhoE '#include <stb_[a-z_]+\.h>' "$repo/engine" "$repo/Classes" "$repo/sdl_host" | sort -u |
        sed -E 's/#include <(stb_[a-z_]+)\.h>/\1/')
    : >"$deps/build-stb/stb.c.new"
    for h in $headers; do
        printf '#define %s_IMPLEMENTATION\n#include <%s.h>\n' "$(echo "$h" | tr a-z A-Z)" "$h" >>"$deps/build-stb/stb.c.new"
    done
    if [ ! -f "$prefix/lib/libstb.a" ] || ! cmp -s "$deps/build-stb/stb.c.new" "$deps/build-stb/stb.c"; then
        mv "$deps/build-stb/stb.c.new" "$deps/build-stb/stb.c"
        emcc -O2 -I"$prefix/include/stb" -c "$deps/build-stb/stb.c" -o "$deps/build-stb/stb.o" &&
            rm -f "$prefix/lib/libstb.a" && emar rcs "$prefix/lib/libstb.a" "$deps/build-stb/stb.o"
    fi
    cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: single-file public domain libraries (Debian's libstb-dev, built for the web)
Version: 0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb
EOF
}

fetch_sources
if $fetch_only; then
    say "sources in $deps/src"
    exit 0
fi
command -v emcmake >/dev/null || {
    echo "error: emscripten is not installed (tools/deps.sh --web installs it)" >&2
    exit 1
}
for p in "${packages[@]}"; do
    if [ -f "$deps/stamp-$p" ]; then continue; fi
    say "building $p"
    start=$(date +%s)
    "build_$p"
    done_with "$p"
    say "$p built in $(($(date +%s) - start)) s"
done
install_headers
say "ready in $prefix"
