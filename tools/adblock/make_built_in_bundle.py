#!/usr/bin/python3
"""Writes the browser's built-in filter-list bundle ("welm_adblock/lists.zip" of the assets).

The lists are AdGuard's base and tracking-protection filters, taken from the rulesets that
tools/setup unpacked (pinned by SHA-256) into the dependency cache: each ruleset's first rule
carries its list's text. The redirect resources are our own, small and fixed. The archive is
the same bytes for the same input.
"""

import argparse
import base64
import json
import os
import struct
import sys
import zipfile
import zlib

# The ruleset files, the list names the manifest gives them, and the title each text must carry.
LISTS = [
    ("ruleset_2.json", "adguard-base", "AdGuard Base filter"),
    ("ruleset_3.json", "adguard-tracking-protection", "AdGuard Tracking Protection filter"),
]
# The rulesets' release, from the pinned package's version.
CREATED = "20260320"
FIXED_TIME = (2026, 3, 20, 0, 0, 0)


def png(width, height):
    """A fully transparent RGBA image."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\0" + b"\0\0\0\0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


GIF_1X1 = base64.b64decode("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7")

# name, aliases, media type, body.
RESOURCES = [
    ("noopjs", ["noop.js", "blank-js"], "application/javascript", b"(function() {})();\n"),
    ("nooptext", ["noop.txt", "blank-text"], "text/plain", b""),
    ("noopcss", ["noop.css", "blank-css"], "text/css", b""),
    ("noopjson", ["noop.json"], "application/json", b"{}"),
    ("noopframe", ["noop.html", "blank-html"], "text/html",
     b"<!DOCTYPE html><html><head></head><body></body></html>"),
    ("1x1-transparent.gif", ["1x1.gif", "1x1-transparent-gif"], "image/gif", GIF_1X1),
    ("2x2-transparent.png", ["2x2.png", "2x2-transparent-png"], "image/png", png(2, 2)),
    ("32x32-transparent.png", ["32x32.png", "32x32-transparent-png"], "image/png", png(32, 32)),
]


def resources_json():
    return json.dumps([{
        "name": name,
        "aliases": aliases,
        "kind": {"mime": mime},
        "content": base64.b64encode(body).decode("ascii"),
    } for name, aliases, mime, body in RESOURCES], indent=1)


def list_text(path, title):
    try:
        with open(path, encoding="utf-8") as f:
            rules = json.load(f)
    except OSError as e:
        sys.exit("make_built_in_bundle: %s (run tools/setup)" % e)
    text = rules[0].get("metadata", {}).get("rawFilterList") if rules else None
    if not isinstance(text, str) or ("! Title: " + title) not in text:
        sys.exit("make_built_in_bundle: no \"%s\" text in %s" % (title, path))
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rulesets", required=True, help="directory of the unpacked rulesets")
    parser.add_argument("--out", required=True, help="the lists.zip to write")
    args = parser.parse_args()

    manifest = {
        "format": 1,
        "created": CREATED,
        "lists": [{"name": name, "permission": 0} for _, name, _ in LISTS],
    }
    entries = [("manifest.json", json.dumps(manifest, indent=1)),
               ("resources.json", resources_json())]
    for file_name, name, title in LISTS:
        entries.append(("lists/%s.txt" % name,
                        list_text(os.path.join(args.rulesets, file_name), title)))

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    partial = args.out + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for path, content in entries:
            info = zipfile.ZipInfo(path, date_time=FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, content, compresslevel=9)
    os.replace(partial, args.out)


if __name__ == "__main__":
    main()
