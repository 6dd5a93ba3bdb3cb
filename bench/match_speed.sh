#!/usr/bin/env bash
# Headless match speed: plays one match per build and pilot at a fixed seed and prints the
# real-time factor (game time simulated over the process's CPU time) on level 7 next to level 0,
# the cost of a frame with the idle pilot on level 7 over level 0, and a level-7 autopilot frame
# over one physics step of BM_PhysicsStep/2000 measured in the same run.
#
# usage: bench/match_speed.sh [CRUMBLE [CRUMBLE_BENCH]]   (defaults: build/default/...)
# Pin it for steadier figures: taskset -c 3 bench/match_speed.sh
# CPU time counts the whole process, start-up included; the per-frame figures take out the
# start-up by subtracting a short run of the same match.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
crumble=${1:-$root/build/default/crumble}
bench=${2:-$root/build/default/bench/crumble_bench}
seed=${SEED:-1}
reps=${REPS:-3}
fps=60
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# cpu_and_frames ARGS...: median over $reps runs of "cpu_seconds frames"
cpu_and_frames() {
  local runs=()
  for ((r = 0; r < reps; ++r)); do
    rm -rf "$data"/*
    TIMEFORMAT='%U %S'
    { time "$crumble" simulate --data-dir "$data" --seed "$seed" --json "$@" >"$data/out.json" 2>/dev/null || true; } 2>"$data/time"
    read -r user sys <"$data/time"
    frames=$(grep -o '"frames":[0-9]*' "$data/out.json" | head -1 | cut -d: -f2)
    runs+=("$(awk -v u="$user" -v s="$sys" 'BEGIN{printf "%.4f", u + s}') $frames")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n "$(((reps + 1) / 2))p"
}

# per_frame LEVEL PILOT BUILD MAXSECONDS: CPU seconds per frame, start-up taken out
per_frame() {
  local full short
  full=$(cpu_and_frames --level "$1" --pilot "$2" --player "$3" --matches 1 --max-seconds "$4")
  short=$(cpu_and_frames --level "$1" --pilot "$2" --player "$3" --matches 1 --max-seconds 0.5)
  awk -v f="$full" -v s="$short" 'BEGIN{split(f, a, " "); split(s, b, " "); printf "%.3e %d %.4f", (a[1] - b[1]) / (a[2] - b[2]), a[2], a[1]}'
}

# Microseconds of CPU per step (the benchmark reports in us).
step_us=$("$bench" --benchmark_filter='^BM_PhysicsStep/2000$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  grep -A12 '"BM_PhysicsStep/2000_median"' | grep '"cpu_time"' | head -1 | sed 's/.*: *//; s/,//')

# x real: game time over the whole process's CPU time; x real/frame: without the start-up.
printf '%-11s %-10s %6s %8s %10s %8s %13s\n' build pilot level frames "us/frame" "x real" "x real/frame"
for build in controller drag; do
  for level in 0 7; do
    read -r spf frames cpu <<<"$(per_frame "$level" autopilot "$build" 300)"
    rtf=$(awk -v f="$frames" -v c="$cpu" -v fps=$fps 'BEGIN{printf "%.0f", f / fps / c}')
    printf '%-11s %-10s %6s %8s %10.1f %8s %13.0f\n' "$build" autopilot "$level" "$frames" "$(awk -v x="$spf" 'BEGIN{print x * 1e6}')" "$rtf" "$(awk -v x="$spf" -v fps=$fps 'BEGIN{print 1 / (fps * x)}')"
    eval "auto_${build}_${level}=$spf"
  done
  for level in 0 7; do
    read -r spf frames cpu <<<"$(per_frame "$level" idle "$build" 40)"
    printf '%-11s %-10s %6s %8s %10.1f %8s %13s\n' "$build" idle "$level" "$frames" "$(awk -v x="$spf" 'BEGIN{print x * 1e6}')" - -
    eval "idle_${build}_${level}=$spf"
  done
done
echo
printf 'BM_PhysicsStep/2000 (median of 5): %.1f us\n' "$step_us"
for build in controller drag; do
  a7=auto_${build}_7
  i7=idle_${build}_7
  i0=idle_${build}_0
  awk -v b="$build" -v a="${!a7}" -v s="$step_us" -v i7="${!i7}" -v i0="${!i0}" 'BEGIN{
    printf "%-11s level-7 autopilot frame / physics step: %.2f   idle frame level 7 / level 0: %.2f\n", b, a * 1e6 / s, i7 / i0 }'
done
