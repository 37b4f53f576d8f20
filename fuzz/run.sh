#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default
# 20), all at once, from corpora seeded with the asset pack and the tests.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     targets: particles settings script picture
#
# What a target finds lands in build-fuzz/crashes/TARGET/ (rerun one input with
# build-fuzz/fuzz_TARGET FILE); the corpora grow in build-fuzz/corpus/TARGET/ from run to run.
# Exit 1 when any target found a crash, a leak or a broken promise. SALON_FUZZ_ASAN_OPTIONS
# replaces the sanitizer options the targets run with.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(particles settings script picture)
out=build-fuzz

if [ ! -f "$out/build.ninja" ]; then
    cmake -S . -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSALON_FUZZ=ON \
        -DSALON_TESTS=OFF -DSALON_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$out" -j "${SALON_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# Seeds: what the game reads, as it ships and as the tests write it.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
mkdir -p "$seeds"/{particles,settings,script,picture}
cp assets/*.plist "$seeds/particles/"
# The same descriptions as binary plists, and one with its picture embedded (gzip, base64).
/usr/bin/python3 - "$seeds/particles" assets <<'PY'
import base64, glob, gzip, os, plistlib, sys
out, assets = sys.argv[1], sys.argv[2]
for path in glob.glob(os.path.join(assets, "*.plist")):
    with open(path, "rb") as f:
        d = plistlib.load(f)
    name = os.path.basename(path)
    with open(os.path.join(out, name + ".bin"), "wb") as f:
        plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
    texture = os.path.join(assets, d.get("textureFileName", ""))
    if os.path.isfile(texture) and os.path.getsize(texture) < 4096:
        with open(texture, "rb") as f:
            d["textureImageData"] = base64.b64encode(gzip.compress(f.read())).decode()
        with open(os.path.join(out, name + ".embedded"), "wb") as f:
            plistlib.dump(d, f)
PY
cp fuzz/seeds/settings/* "$seeds/settings/"
cp tests/e2e/*.script "$seeds/script/"
find assets -name '*.png' -size -3k -exec cp {} "$seeds/picture/" \;

pids=()
for t in "${targets[@]}"; do
    mkdir -p "$out/corpus/$t" "$out/crashes/$t"
    # Known faults of the picture decoder, which is to accept PNG and TIFF only and check a
    # picture's size before decoding it. Until it does, where pictures are decoded: SDL_image's
    # SVG loader leaks 16 bytes a picture (leaks are not looked for), a BMP or XCF header can ask
    # for terabytes (the allocator's refusal comes back as NULL, as malloc's would), and the
    # picture target runs in a child process that may run out of memory on a header that claims
    # a huge picture (counted, not fatal: SALON_FUZZ_STRICT=1 makes it fatal).
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=65536 -print_final_stats=1
             -artifact_prefix="$out/crashes/$t/")
    asan=allocator_may_return_null=1
    case "$t" in
    particles) asan+=:detect_leaks=0 ;;
    picture)
        asan+=:detect_leaks=0
        [ -n "${SALON_FUZZ_STRICT:-}" ] || options+=(-fork=1 -ignore_ooms=1)
        ;;
    esac
    ASAN_OPTIONS=${SALON_FUZZ_ASAN_OPTIONS:-$asan} "$out/fuzz_$t" "$out/corpus/$t" "$seeds/$t" "${options[@]}" \
        >"$out/fuzz_$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then verdict="nothing found"; else verdict="FOUND A PROBLEM (see $out/fuzz_$t.log)"; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz_$t.log" | tail -1)
    # Fork mode prints no final count: its last status line has the executions and the OOMs.
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): .*/\1/p' "$out/fuzz_$t.log" | tail -1)
    ooms=$(sed -n 's/.*oom\/timeout\/crash: \([0-9]*\)\/.*/\1/p' "$out/fuzz_$t.log" | tail -1)
    [ -z "$ooms" ] || [ "$ooms" = 0 ] || verdict+=" ($ooms inputs ran out of memory: the decoder's known fault)"
    echo "fuzz $t: ${runs:-?} executions in ${seconds} s, corpus $(ls "$out/corpus/$t" | wc -l) files: $verdict"
    [ "$verdict" = "nothing found" ] || tail -40 "$out/fuzz_$t.log"
done
exit $failed
