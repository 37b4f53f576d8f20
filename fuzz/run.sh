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
cp fuzz/seeds/picture/* "$seeds/picture/"

pids=()
for t in "${targets[@]}"; do
    mkdir -p "$out/corpus/$t" "$out/crashes/$t"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
             -artifact_prefix="$out/crashes/$t/")
    asan=detect_leaks=1
    ASAN_OPTIONS=${SALON_FUZZ_ASAN_OPTIONS:-$asan} "$out/fuzz_$t" "$out/corpus/$t" "$seeds/$t" "${options[@]}" \
        >"$out/fuzz_$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then verdict="nothing found"; else verdict="FOUND A PROBLEM (see $out/fuzz_$t.log)"; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz_$t.log" | tail -1)
    echo "fuzz $t: ${runs:-?} executions in ${seconds} s, corpus $(ls "$out/corpus/$t" | wc -l) files: $verdict"
    [ "$verdict" = "nothing found" ] || tail -40 "$out/fuzz_$t.log"
done
exit $failed
