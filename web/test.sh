#!/usr/bin/env bash
# The web version's tests, after ./test.sh (the native build/) and web/build.sh (build-web/):
#   - every end-to-end script of tests/e2e under node, through build-web/salon-node (those that
#     draw with --gl are left out: the browser has no offscreen GL context);
#   - the node runner's traces byte for byte the native runner's, for the same scripts and seed;
#   - the browser test (web/browser_test.mjs) in Debian's Chromium, headless, against the native
#     --gl shot of the same moment.
# Ends with "N passed, N failed"; exit 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
native=${SALON_BUILD_DIR:-build}
web=${SALON_WEB_BUILD_DIR:-build-web}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0
passed=0 failed=0
scratch=$(mktemp -d "${TMPDIR:-/tmp}/salon-web-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

result() { # result NAME STATUS [LOG]
    if [ "$2" -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok - $1"
    else
        failed=$((failed + 1))
        echo "FAILED - $1"
        [ -n "${3:-}" ] && sed 's/^/    /' "$3" | cut -c1-400 | head -40
    fi
}

for script in tests/e2e/*.script; do
    name=$(basename "$script" .script)
    if grep -q '^#> args.*--gl' "$script"; then
        echo "skip - node e2e.$name (draws with --gl)"
        continue
    fi
    python3 tests/e2e/check_trace.py "$web/salon-node" "$script" --assets assets >"$scratch/$name.log" 2>&1
    result "node e2e.$name" $? "$scratch/$name.log"
done

for script in tests/e2e/random_play.script tests/e2e/title_to_photo_shoot.script; do
    name=$(basename "$script" .script)
    for runner in native node; do
        program=$native/salon
        [ $runner = node ] && program=$web/salon-node
        mkdir -p "$scratch/$runner"
        "$program" --headless --seed 7 --settings "$scratch/$runner/settings-$name.json" --assets assets \
            --script "$script" >"$scratch/$runner/$name.trace" 2>/dev/null
    done
    cmp "$scratch/native/$name.trace" "$scratch/node/$name.trace" >"$scratch/$name.cmp" 2>&1 &&
        [ -s "$scratch/native/$name.trace" ]
    result "node and native traces of $name are the same bytes" $? "$scratch/$name.cmp"
done

# Playwright and pngjs for the browser test, into the build folder (once, and again when the
# lock file changes).
if ! cmp -s web/package-lock.json "$web/package-lock.json" || [ ! -d "$web/node_modules/playwright-core" ]; then
    cp web/package.json web/package-lock.json "$web/" &&
        (cd "$web" && npm ci --no-audit --no-fund --loglevel=error) >"$scratch/npm.log" 2>&1
    result "npm ci of the browser test's packages" $? "$scratch/npm.log"
fi

# The native shot of the moment the browser photographs.
(cd "$scratch" && "$OLDPWD/$native/salon" --headless --gl --seed 1 --settings "$scratch/shot-settings.json" \
    --assets "$OLDPWD/assets" --script "$OLDPWD/web/level_selection.script" >/dev/null 2>"$scratch/shot.log")
result "the native --gl shot of level selection" $? "$scratch/shot.log"
if [ -f "$scratch/level-selection.png" ]; then
    node web/browser_test.mjs "$web" "$scratch/level-selection.png" "$web" >"$scratch/browser.log" 2>&1
    status=$?
    grep -v '^#' "$scratch/browser.log" | grep -v 'passed, .* failed' | sed 's/^/    /'
    result "the browser test in Chromium" $status "$scratch/browser.log"
fi

echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
