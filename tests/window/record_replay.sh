#!/bin/bash
# A match played in a real window under Xvfb and recorded (`play --record`), driven as a player
# would with the mouse and the keys, plays again headless (`replay`) to the same end state and
# state hash, for both player builds. A recording cut short, edited, or made by another build is
# refused with its file and line named. Every wait is for a condition (a line in the game's log,
# the process's exit) with a generous bound.
set -u
crumble=$1
source "$(dirname "$0")/window_lib.bash"
on_own_display "$@"
start_scratch

# Plays one recorded session with the given build; leaves $data/$1.jsonl and its output.
record() {
  local build=$1
  SDL_AUDIODRIVER=dummy "$crumble" --data-dir "$data/$build" --seed 11 play --player "$build" \
    --record "$data/$build.jsonl" >"$data/$build.out" 2>"$data/err" &
  local pid=$! log="$data/$build/crumble.log"
  find_window $pid
  xdotool windowfocus --sync "$wid" 2>/dev/null
  wait_for_line "$log" "first frame shown"
  # The player's input, paced as a player would: the start control, the countdown, a drag that
  # turns, then the arrow keys.
  xdotool mousemove --window "$wid" 640 620 click 1  # PLAY, bottom middle
  wait_for_line "$log" "steering hint gone"         # GO: the hint goes as the match runs
  xdotool mousemove --window "$wid" 640 360 mousedown 1
  for step in $(seq 1 30); do
    xdotool mousemove --window "$wid" $((640 + step * 4)) $((360 - step * 3))
    sleep 0.04
  done
  xdotool mouseup 1
  xdotool keydown Left
  sleep 0.8
  xdotool keyup Left keydown Up
  sleep 0.8
  xdotool keyup Up
  xdotool key Escape   # the pause menu, then Quit to desktop (its last entry)
  wait_for_line "$log" "pause menu open"
  xdotool key Up Return
  wait_for_exit "$build: the game did not quit from its pause menu within 120 s"
  wait $pid || fail "$build: exit code $? from the recorded session"
}

for build in controller drag; do
  record "$build"
  recorded=$(sed -n 's/^recorded into [^:]*: //p' "$data/$build.out")
  [ -n "$recorded" ] || fail "$build: no end state printed: $(cat "$data/$build.out")"
  case "$recorded" in *"match clock 00:00"*) fail "$build: the match never started: $recorded";; esac
  "$crumble" replay "$data/$build.jsonl" >"$data/replay.out" 2>"$data/err" || fail "$build: replay failed: $(cat "$data/replay.out")"
  replayed=$(sed -n 's/^replayed:  //p' "$data/replay.out")
  [ "$replayed" = "$recorded" ] || fail "$build: replayed '$replayed', recorded '$recorded'"
  echo "$build: $recorded"
done

# Damaged recordings: a message that names the file and line, exit code 1.
rec="$data/controller.jsonl"
lines=$(wc -l <"$rec")
expect_refused() {  # FILE PATTERN
  "$crumble" replay "$1" >/dev/null 2>"$data/err" && fail "$1 was replayed"
  [ $? -eq 1 ] || fail "$1: exit code not 1"
  grep -q -- "$2" "$data/err" || fail "$1: no '$2' in: $(cat "$data/err")"
}
head -n $((lines - 1)) "$rec" >"$data/cut.jsonl"
expect_refused "$data/cut.jsonl" "cut.jsonl:$lines: the recording ends without its end line"
# Half the file, cut through a line: a cut just after a line's end would leave whole lines, and
# one just before it a last line that is whole but for its newline.
half=$(( $(stat -c %s "$rec") / 2 ))
byte_at() { tail -c +"$(($1 + 1))" "$rec" | head -c 1 | od -An -tx1 | tr -d ' '; }  # 0-based
while [ "$(byte_at $((half - 1)))" = 0a ] || [ "$(byte_at "$half")" = 0a ]; do half=$((half - 1)); done
head -c "$half" "$rec" >"$data/half.jsonl"
expect_refused "$data/half.jsonl" "half.jsonl:[0-9]*: not valid JSON"
sed '5s/"stick":\[[^]]*\]/"stick":"soon"/' "$rec" >"$data/edited.jsonl"
expect_refused "$data/edited.jsonl" "edited.jsonl:5: stick is not a pair of numbers"
sed '7s/"keys_down":\[[0-9,]*\]/"keys_down":[99999]/' "$rec" >"$data/key.jsonl"
expect_refused "$data/key.jsonl" "key.jsonl:7: keys_down holds 99999"
sed '1s/"build":"[0-9a-f]*"/"build":"0123456789abcdef"/' "$rec" >"$data/other.jsonl"
expect_refused "$data/other.jsonl" "other.jsonl was recorded by another version of crumble"
echo "record and replay: ok"
