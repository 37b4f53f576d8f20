#!/usr/bin/python3
"""Writes the placeholder asset pack (pictures, sounds, particle descriptions) from manifest.json.

Run with Debian's Python, which has pycairo and PIL:  /usr/bin/python3 tools/assets/generate.py
The output is the same, byte for byte, on every run. See README.md beside this file.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from salonart import canvas, pictures  # noqa: E402


def load_manifest(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.json"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"), help="output folder (default: assets/)")
    ap.add_argument("--only", action="append", choices=["pictures", "sounds", "particles"],
                    help="make only this kind (may be repeated)")
    ap.add_argument("--name", action="append", help="make only the asset of this file name (may be repeated)")
    args = ap.parse_args(argv)
    manifest = load_manifest(args.manifest)
    out = os.path.normpath(args.out)
    os.makedirs(out, exist_ok=True)
    kinds = args.only or ["pictures", "sounds", "particles"]
    wanted = set(args.name or [])

    def selected(entries):
        return [e for e in entries if not wanted or e["name"] in wanted]

    made = 0
    if "pictures" in kinds:
        for entry in selected(manifest["pictures"]):
            canvas.save_png(pictures.make(entry), os.path.join(out, entry["name"]))
            made += 1
    if "sounds" in kinds:
        from salonart import sounds
        for entry in selected(manifest["sounds"]):
            sounds.make(entry, os.path.join(out, entry["name"]))
            made += 1
    if "particles" in kinds:
        from salonart import particles
        for entry in selected(manifest["particles"]):
            particles.make(entry, os.path.join(out, entry["name"]))
            made += 1
    known = {e["name"] for kind in ("pictures", "sounds", "particles") for e in manifest[kind]}
    strays = sorted(set(os.listdir(out)) - known)
    for name in strays:
        print("note: %s is in %s but not in the manifest" % (name, out), file=sys.stderr)
    print("wrote %d files to %s" % (made, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
