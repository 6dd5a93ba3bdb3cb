#!/bin/sh
# One command from simulated matches to the report page: MATCHES autopilot matches for each
# player build at each difficulty (the levels in the game's rotation), on every core, then
# `crumble report` over all of them. Open OUT/report.html; the charts are also OUT/*.png.
#
# usage: scripts/balance.sh [MATCHES [OUT]]   (defaults: 200 and balance-report)
# CRUMBLE=path/to/crumble picks the executable (default: build/default/crumble).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
crumble=${CRUMBLE:-$root/build/default/crumble}
matches=${1:-200}
out=${2:-balance-report}
mkdir -p "$out/runs"
seed=1
for build in controller drag; do
  for difficulty in 0 1 2; do
    echo "$build, Difficult $difficulty: $matches matches" >&2
    "$crumble" simulate --matches "$matches" --seed "$seed" --player "$build" --difficulty "$difficulty" --json \
      >"$out/runs/$build-difficult$difficulty.jsonl"
    seed=$((seed + 1))
  done
done
"$crumble" report "$out"/runs/*.jsonl --out "$out"
