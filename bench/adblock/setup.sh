#!/usr/bin/env bash
# Fetches what the ad-block list benchmark needs into the dependency cache (never into the tree):
# the AdGuard base filter text, taken from the data of the npm package @adguard/dnr-rulesets, and
# the two peer engines it is compared with. A second run on a ready machine downloads nothing.
# Prints the directory.
set -euo pipefail

DEPS_DIR="${WELM_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/welm-deps}"
DIR="$DEPS_DIR/adblock-bench"
RULESETS="@adguard/dnr-rulesets@3.3.20260320140136"
RULESETS_SHA256="e33d0ca941cf87ad801d837b9ede97cfe79a00812919fbc8b64882590d9f0927"
PEERS=("@ghostery/adblocker@2.20.1" "@gorhill/ubo-core@0.1.30")

die() { printf 'adblock bench setup: error: %s\n' "$*" >&2; exit 1; }
mkdir -p "$DIR"

# tools/setup already unpacks the base filter's ruleset from the same pinned tarball.
UNPACKED="$DEPS_DIR/adguard-filters/ruleset_2.json"
if [ ! -s "$DIR/adguard_base.txt" ] && [ -s "$UNPACKED" ]; then
  node -e '
    const fs = require("fs");
    const text = JSON.parse(fs.readFileSync(process.argv[1], "utf8"))[0].metadata.rawFilterList;
    if (typeof text !== "string" || !text.includes("AdGuard Base filter")) process.exit(1);
    fs.writeFileSync(process.argv[2], text);
  ' "$UNPACKED" "$DIR/adguard_base.txt.part" && mv "$DIR/adguard_base.txt.part" "$DIR/adguard_base.txt"
fi
if [ ! -s "$DIR/adguard_base.txt" ]; then
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent "$RULESETS" >/dev/null) || die "npm pack $RULESETS failed"
  tarball="$(ls "$tmp"/*.tgz)"
  echo "$RULESETS_SHA256  $tarball" | sha256sum -c --quiet - || die "$RULESETS: checksum mismatch"
  # The base filter is ruleset 2; its first rule's metadata carries the list's text.
  tar xzf "$tarball" -C "$tmp" package/dist/filters/declarative/ruleset_2/ruleset_2.json
  node -e '
    const fs = require("fs");
    const rules = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
    const text = rules[0].metadata.rawFilterList;
    if (typeof text !== "string" || !text.includes("AdGuard Base filter")) process.exit(1);
    fs.writeFileSync(process.argv[2], text);
  ' "$tmp/package/dist/filters/declarative/ruleset_2/ruleset_2.json" "$DIR/adguard_base.txt.part" \
    || die "no base filter text in $RULESETS"
  mv "$DIR/adguard_base.txt.part" "$DIR/adguard_base.txt"
fi

if [ ! -d "$DIR/peers/node_modules/@gorhill/ubo-core" ] ||
   [ ! -d "$DIR/peers/node_modules/@ghostery/adblocker" ]; then
  npm install --silent --no-audit --no-fund --ignore-scripts --prefix "$DIR/peers" "${PEERS[@]}" \
    >/dev/null || die "npm install ${PEERS[*]} failed"
fi
echo "$DIR"
