#!/usr/bin/env bash
# The ad-block list benchmark: our engine and the two peer engines over the same real list and the
# same request set, in one run, with the ratios. Not part of CI (tools/bench runs it).
#   bench/adblock/run.sh [BUILD_DIR]      (default: build/default, configured with its preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-build/default}"

DIR="$(bench/adblock/setup.sh)"
LIST="$DIR/adguard_base.txt"
REQUESTS="$DIR/requests.jsonl"
[ -s "$REQUESTS" ] && [ "$REQUESTS" -nt "$LIST" ] && [ "$REQUESTS" -nt bench/adblock/make_requests.mjs ] \
  || node bench/adblock/make_requests.mjs "$LIST" "$REQUESTS" 120000

[ -f "$BUILD_DIR/build.ninja" ] || cmake --preset default -B "$BUILD_DIR" >/dev/null
ninja -C "$BUILD_DIR" adblock_list_benchmark >/dev/null

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
WELM_ADBLOCK_BENCH_LIST="$LIST" WELM_ADBLOCK_BENCH_REQUESTS="$REQUESTS" \
  "$BUILD_DIR/bench/adblock_list_benchmark" --benchmark_out="$OUT/welm.json" \
  --benchmark_out_format=json >&2
export WELM_ADBLOCK_PEERS="$DIR/peers"
for peer in ghostery ubo; do
  node bench/adblock/peers.mjs compile "$peer" "$LIST" "$OUT/$peer.bin" > "$OUT/$peer.compile.json"
  node --expose-gc bench/adblock/peers.mjs match "$peer" "$OUT/$peer.bin" "$REQUESTS" \
    > "$OUT/$peer.match.json"
done
node bench/adblock/report.mjs "$OUT" "$(wc -l < "$LIST")"
