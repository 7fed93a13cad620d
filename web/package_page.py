#!/usr/bin/env python3
"""Turns the linked game (hoophop.js, .wasm, .data) and the page's sources in web/ into the page
that is served, in a folder of its own, written afresh:

- every file but the three a browser asks for by a fixed name (index.html, sw.js and
  manifest.webmanifest) and the pages beside the game that the game opens by name
  (privacy.html) is renamed name.<12 hex of its SHA-256>.ext, so a name always means the
  same bytes and may be cached for good; index.html and the manifest are rewritten to the new
  names, and index.html gets the build's table (the game's files and their sizes, for the
  loading bar) in its <script id="hoophop-build"> element;
- sw.js gets the build's version and the list of files to keep offline: any change to any file
  gives a new version, so a new build is a new worker with a cache of its own;
- every file that shrinks gets brotli (.br) and gzip (.gz) copies beside it (the Debian tools);
- REPORT (JSON) says each file's bytes raw, brotli and gzip, and what a first visit sends.

    package_page.py --game DIR --web DIR --out DIR --report FILE
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = {"js": "hoophop.js", "wasm": "hoophop.wasm", "data": "hoophop.data"}
# Asked for by these names: by the address bar, the worker's registration and the manifest link.
FIXED = ("index.html", "sw.js", "manifest.webmanifest")
# Pages beside the game, copied under their own names: the game opens them by name (the privacy
# statement), so they keep it; the worker keeps them with the build.
BESIDE = ("privacy.html",)
# The page's own sources copied under hashed names: those index.html names, those the manifest does.
PAGE_NAMES = ("loader.js", "icons/favicon-32.png", "icons/apple-touch-icon.png")
MANIFEST_NAMES = ("icons/icon-192.png", "icons/icon-512.png", "icons/maskable-512.png")
BUILD_ELEMENT = '<script id="hoophop-build" type="application/json">{}</script>'
# Images are compressed already; their copies would be bigger or no smaller.
NOT_COMPRESSED = (".png",)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def hashed_name(name, path):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(path)[:12]}{ext}"


def replace_names(text, names, where):
    """Replaces each quoted source name with its hashed one; every name must occur."""
    for source, target in names.items():
        quoted = f'"{source}"'
        if quoted not in text:
            sys.exit(f"package_page: {where} does not name {source}")
        text = text.replace(quoted, f'"{target}"')
    return text


def compress(path):
    """Writes path.br and path.gz when they are smaller than path; returns their sizes."""
    raw = os.path.getsize(path)
    sizes = {"raw": raw, "br": raw, "gzip": raw}
    if path.endswith(NOT_COMPRESSED):
        return sizes
    for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
        target = path + suffix
        if coding == "br":
            subprocess.run(["brotli", "--quality=11", "--force", "--keep", "--output=" + target, "--", path], check=True)
        else:
            with open(path, "rb") as src, open(target, "wb") as dst:
                # -n: no name or time stamp inside, so the same input gives the same bytes.
                subprocess.run(["gzip", "-9", "-n", "-c"], stdin=src, stdout=dst, check=True)
        size = os.path.getsize(target)
        if size < raw:
            sizes[coding] = size
        else:
            os.remove(target)
    return sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True, help="folder holding hoophop.js, .wasm and .data")
    parser.add_argument("--web", required=True, help="the page's sources (web/)")
    parser.add_argument("--out", required=True, help="the page's folder, written afresh")
    parser.add_argument("--report", required=True)
    args = parser.parse_args()

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(os.path.join(args.out, "icons"))

    names = {}  # source name -> name in the page
    for source in PAGE_NAMES + MANIFEST_NAMES:
        path = os.path.join(args.web, source)
        names[source] = hashed_name(source, path)
        shutil.copyfile(path, os.path.join(args.out, names[source]))
    game = {}
    for role, source in GAME_FILES.items():
        path = os.path.join(args.game, source)
        game[role] = hashed_name(source, path)
        shutil.copyfile(path, os.path.join(args.out, game[role]))

    beside = {}
    for source in BESIDE:
        with open(os.path.join(args.web, source), encoding="utf-8") as f:
            beside[source] = f.read()
        with open(os.path.join(args.out, source), "w", encoding="utf-8") as f:
            f.write(beside[source])

    with open(os.path.join(args.web, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = f.read()
    json.loads(manifest)  # a broken manifest fails the build, not a phone
    manifest = replace_names(manifest, {k: names[k] for k in MANIFEST_NAMES}, "manifest.webmanifest")
    with open(os.path.join(args.out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        f.write(manifest)

    with open(os.path.join(args.web, "index.html"), encoding="utf-8") as f:
        page = f.read()
    if page.count(BUILD_ELEMENT) != 1:
        sys.exit(f"package_page: index.html needs exactly one {BUILD_ELEMENT}")
    page = replace_names(page, {k: names[k] for k in PAGE_NAMES}, "index.html")

    # The version covers every byte the page can run: the hashed names, the manifest and the page.
    precache = sorted([*names.values(), *game.values(), *BESIDE, "manifest.webmanifest", "index.html"])
    version_hash = hashlib.sha256("\n".join(precache).encode())
    version_hash.update(manifest.encode())
    for source in BESIDE:
        version_hash.update(beside[source].encode())
    version_hash.update(page.encode())
    version = version_hash.hexdigest()[:16]
    build = {"version": version, "files": game,
             "bytes": {role: os.path.getsize(os.path.join(args.out, name)) for role, name in game.items()}}
    page = page.replace(BUILD_ELEMENT, BUILD_ELEMENT.replace("{}", json.dumps(build, separators=(",", ":"))))
    with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    with open(os.path.join(args.web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write("// Written by the build: this page's version and every file it needs offline.\n")
        f.write("const BUILD = " + json.dumps({"version": version, "precache": precache}) + ";\n")
        f.write(worker)

    report = {"version": version, "files": {}}
    for dirpath, _, files in os.walk(args.out):
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            if name.endswith((".br", ".gz")):
                continue
            report["files"][os.path.relpath(path, args.out)] = compress(path)
    # A first visit fetches every file once: the page, its game files, and the rest when the
    # worker keeps them for offline play (from the browser's cache where the page had them);
    # the page itself twice, as the worker's fetch gets no use of the navigation's copy.
    report["first_visit"] = {coding: sum(s[coding] for s in report["files"].values()) +
                             report["files"]["index.html"][coding] for coding in ("raw", "br", "gzip")}
    with open(args.report, "w", encoding="utf-8") as f:
        json.dump(report, f, indent=1, sort_keys=True)
    visit = report["first_visit"]
    print(f"web: page {version}: a first visit is {visit['raw']} bytes raw, {visit['br']} sent as brotli, "
          f"{visit['gzip']} as gzip")


if __name__ == "__main__":
    main()
