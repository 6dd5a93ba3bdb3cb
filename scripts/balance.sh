#!/bin/sh
# One command from simulated matches to the report page: MATCHES matches for each player build,
# difficulty and pilot of the grid (the levels in the game's rotation, every match seed the same
# for every run, so the runs meet the same matches), on every core, then `crumble report` over
# all of them: one series per configuration. Open OUT/report.html; the charts are also OUT/*.png.
#
# usage: scripts/balance.sh [MATCHES [OUT]] [OPTIONS]   (defaults: 200 and balance-report)
#   --player B,B...      the builds of the grid (default controller,drag)
#   --difficulty D,D...  the stored Difficult of the grid (default 0,1,2)
#   --pilot P,P...       who steers (default autopilot)
#   --seed S             the runs' seed (default 1)
#   --jobs N, --set FILE.KEY=V, --pref KEY=V, --sweep NAME=VALUES, --level N, --hold-level,
#   --frames-per-second F, --max-seconds T
#                        passed on to every `crumble simulate` run (--set and --pref again for more)
# CRUMBLE=path/to/crumble picks the executable (default: build/default/crumble).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
crumble=${CRUMBLE:-$root/build/default/crumble}
help() { sed -n '/^# usage:/,/^# CRUMBLE/p' "$0" | sed 's/^# \{0,1\}//'; }
usage() {
  help >&2
  exit 2
}
case "${1:-}" in -h|--help) help; exit 0 ;; esac
matches=200
out=balance-report
case "${1:-}" in --*|"") ;; *) matches=$1; shift ;; esac
case "${1:-}" in --*|"") ;; *) out=$1; shift ;; esac
case "$matches" in ''|*[!0-9]*) echo "balance.sh: MATCHES is a whole number, not \"$matches\"" >&2; usage ;; esac
builds=controller,drag
difficulties=0,1,2
pilots=autopilot
seed=1
passed=""
# Every value passed on is quoted for the shell, so it reaches crumble as one word.
quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
while [ $# -gt 0 ]; do
  case "$1" in
    --hold-level) passed="$passed --hold-level"; shift; continue ;;
    --player|--difficulty|--pilot|--seed|--jobs|--set|--pref|--sweep|--level|--frames-per-second|--max-seconds)
      [ $# -ge 2 ] || { echo "balance.sh: $1 takes a value" >&2; usage; } ;;
    *) echo "balance.sh: unknown option $1" >&2; usage ;;
  esac
  case "$1" in
    --player) builds=$2 ;;
    --difficulty) difficulties=$2 ;;
    --pilot) pilots=$2 ;;
    --seed) seed=$2 ;;
    *) passed="$passed $1 $(quote "$2")" ;;
  esac
  shift 2
done

mkdir -p "$out/runs"
rm -f "$out"/runs/*.jsonl
for build in $(echo "$builds" | tr ',' ' '); do
  for difficulty in $(echo "$difficulties" | tr ',' ' '); do
    for pilot in $(echo "$pilots" | tr ',' ' '); do
      file="$out/runs/$build-$pilot-difficult$difficulty.jsonl"
      echo "$build, $pilot, Difficult $difficulty: $matches matches$passed" >&2
      eval "\"\$crumble\" simulate --matches \"\$matches\" --seed \"\$seed\" --player \"\$build\" \
        --pilot \"\$pilot\" --difficulty \"\$difficulty\" --json $passed" >"$file"
      set -- "$@" "$file"  # the report's series in the grid's order: the first is A
    done
  done
done
"$crumble" report "$@" --out "$out"
