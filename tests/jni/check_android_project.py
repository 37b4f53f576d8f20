#!/usr/bin/python3
"""The Android project's files, as far as they can be checked without the Android SDK: the
manifest is well-formed XML that names the host activity (at the build's class path), locks it to
portrait and asks for GL ES 2.0; the Gradle files have balanced brackets and quotes; the app
module builds the top CMakeLists.txt's `main` target, packages assets/ and takes SDL's Java
classes from SDL2's source; the Java host sits in the folder of its package.

usage: check_android_project.py REPOSITORY HOST_ACTIVITY   (e.g. org/salon/game/AppActivity)
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ANDROID = "{http://schemas.android.com/apk/res/android}"


def balanced(text):
    """The first unbalanced bracket or unterminated string outside comments, or None."""
    pairs = {")": "(", "]": "[", "}": "{"}
    stack = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                return f"line {line}: unterminated comment"
            line += text.count("\n", i, end)
            i = end + 2
            continue
        if c in "'\"":
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            if end >= n or text[end] != c:
                return f"line {line}: unterminated string"
            i = end + 1
            continue
        if c in "([{":
            stack.append((c, line))
        elif c in ")]}":
            if not stack or stack[-1][0] != pairs[c]:
                return f"line {line}: unbalanced '{c}'"
            stack.pop()
        i += 1
    return f"line {stack[-1][1]}: '{stack[-1][0]}' never closed" if stack else None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    repo, activity = Path(sys.argv[1]), sys.argv[2]
    android = repo / "android"
    failures = []

    manifest_path = android / "app/src/main/AndroidManifest.xml"
    try:
        manifest = ET.parse(manifest_path).getroot()
    except (ET.ParseError, OSError) as e:
        failures.append(f"{manifest_path}: {e}")
        manifest = None
    if manifest is not None:
        activities = manifest.findall("./application/activity")
        names = [a.get(ANDROID + "name") for a in activities]
        wanted = activity.replace("/", ".")
        if names != [wanted]:
            failures.append(f"the manifest's activities are {names}, expected [{wanted}]")
        for a in activities:
            if a.get(ANDROID + "screenOrientation") != "portrait":
                failures.append("the activity is not locked to portrait")
            actions = [x.get(ANDROID + "name") for x in a.findall("./intent-filter/action")]
            if "android.intent.action.MAIN" not in actions:
                failures.append("the activity is not the launcher's")
        gles = [f.get(ANDROID + "glEsVersion") for f in manifest.findall("./uses-feature")]
        if "0x00020000" not in gles:
            failures.append("the manifest does not ask for GL ES 2.0")

    gradle_files = sorted(android.glob("*.gradle")) + sorted(android.glob("app/*.gradle"))
    if len(gradle_files) < 3:
        failures.append(f"expected settings.gradle, build.gradle and app/build.gradle, found {gradle_files}")
    for f in gradle_files:
        problem = balanced(f.read_text())
        if problem:
            failures.append(f"{f}: {problem}")
    app = (android / "app/build.gradle").read_text() if (android / "app/build.gradle").exists() else ""
    for what, pattern in [
        ("the top CMakeLists.txt", r'path\s+"\$\{repository\}/CMakeLists\.txt"'),
        ("the main target", r"targets\s+'main'"),
        ("the asset pack", r'assets\.srcDirs\s*=\s*\["\$\{repository\}/assets"\]'),
        ("SDL's Java classes", r"SDL2/android-project/app/src/main/java"),
        ("the host activity's class path", r"-DSALON_HOST_ACTIVITY=" + re.escape(activity)),
    ]:
        if not re.search(pattern, app):
            failures.append(f"app/build.gradle does not name {what}")
    if not re.search(r"file\('\.\./\.\.'\)", app) or not (repo / "CMakeLists.txt").is_file():
        failures.append("app/build.gradle's repository is not two folders up")
    if "include ':app'" not in (android / "settings.gradle").read_text():
        failures.append("settings.gradle does not include the app module")
    if not re.search(r"add_library\(main SHARED", (android / "main_library.cmake").read_text()):
        failures.append("android/main_library.cmake does not make libmain.so")

    java = android / "app/src/main/java" / (activity + ".java")
    if not java.is_file():
        failures.append(f"no host activity at {java}")
    else:
        package = activity.rsplit("/", 1)[0].replace("/", ".")
        if f"package {package};" not in java.read_text():
            failures.append(f"{java} is not in package {package}")

    print(*failures, sep="\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
