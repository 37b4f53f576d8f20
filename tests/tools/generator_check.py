#!/usr/bin/python3
"""The asset generator writes the committed pack byte for byte: it is deterministic (the pack in
assets/ was written by an earlier run) and the pack is up to date with the generator and the
manifest. Skipped (exit 77) where the generator's Debian packages are not installed
(tools/deps.sh --asset-tools).

Usage: generator_check.py REPOSITORY
"""
import filecmp
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def main(repo):
    missing = [m for m in ("cairo", "PIL") if importlib.util.find_spec(m) is None]
    missing += [p for p in ("lame", "espeak-ng") if shutil.which(p) is None]
    if missing:
        print("skipped: the asset generator needs %s (tools/deps.sh --asset-tools)" % ", ".join(missing))
        return SKIP
    committed = os.path.join(repo, "assets")
    with tempfile.TemporaryDirectory(prefix="salon-generator-") as out:
        run = subprocess.run([sys.executable, os.path.join(repo, "tools", "assets", "generate.py"), "--out", out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("the generator failed:\n" + run.stdout + run.stderr)
            return 1
        made = sorted(os.listdir(out))
        kept = sorted(n for n in os.listdir(committed) if not n.startswith("."))
        _, differ, errors = filecmp.cmpfiles(out, committed, made, shallow=False)
        only_made = sorted(set(made) - set(kept))
        only_kept = sorted(set(kept) - set(made))
        for name in differ:
            print("differs from the committed pack: %s" % name)
        for name in errors + only_made:
            print("not in the committed pack: %s" % name)
        for name in only_kept:
            print("in the committed pack but not written: %s" % name)
        if differ or errors or only_made or only_kept:
            print("regenerate with /usr/bin/python3 tools/assets/generate.py and commit assets/")
            return 1
        print("the generator wrote the %d committed files byte for byte" % len(made))
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
