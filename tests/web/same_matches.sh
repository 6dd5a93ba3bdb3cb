#!/bin/sh
# The native and the WebAssembly builds play the same matches: levels 0, 3 and 7, seeds 1 to 5,
# both player builds, one JSON line each, compared line by line.
#   same_matches.sh NATIVE_CRUMBLE CRUMBLE_JS
set -eu
native="$1"
web="$2"
[ -x "$native" ] || { echo "no native build at $native (build the ci preset first: cmake --build --preset ci)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for level in 0 3 7; do
  for player in controller drag; do
    for seed in 1 2 3 4 5; do
      args="simulate --level $level --hold-level --seed $seed --player $player --json --jobs 1 --quiet"
      # shellcheck disable=SC2086  # the arguments are words
      "$native" $args >>"$dir/native.jsonl"
      # shellcheck disable=SC2086
      node "$web" $args >>"$dir/web.jsonl"
    done
  done
done
lines=$(wc -l <"$dir/native.jsonl")
[ "$lines" -eq 30 ] || { echo "the native build printed $lines lines, not 30"; exit 1; }
if ! cmp -s "$dir/native.jsonl" "$dir/web.jsonl"; then
  echo "the builds play different matches; first differing line (native, then web):"
  diff "$dir/native.jsonl" "$dir/web.jsonl" | sed -n '2p;4p' | cut -c1-2000
  exit 1
fi
echo "30 matches, the same lines in both builds"
