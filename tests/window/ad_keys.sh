#!/bin/bash
# Both kinds of ad closed with the keyboard alone, in a real window under Xvfb: Tab rings GIFT,
# Return asks for its rewarded ad, the ad's CLOSE takes the ring, Escape before the ad's end does
# nothing (and opens no pause menu), Return closes it early; then a match played idle ends on the
# end card, Return on NEXT LEVEL asks for the interstitial, and Escape closes it once it has run.
# Every wait is for a condition: a log line, an SDK record, a frame (an F12 screenshot).
set -u
crumble=$1
source "$(dirname "$0")/window_lib.bash"
on_own_display "$@"
start_scratch
export SDL_AUDIODRIVER=dummy CRUMBLE_ADS_DEV_SECONDS=2
ads="$data/ads.jsonl"
show_on_fail=$ads

# Presses KEY and waits for the frame after it (an F12 screenshot written).
key() {
  local shots
  shots=$(count "screenshot written" "$log")
  xdotool key --window "$wid" "$1" F12
  for _ in $(seq 1 600); do
    [ "$(count "screenshot written" "$log")" -gt "$shots" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game exited after $1"
    sleep 0.1
  done
  fail "no frame came after $1"
}
ringed() { [ "$(grep -F "focus on " "$log" | tail -1)" = "[info] focus on $1" ]; }
record() { grep -c "\"call\":\"$1\",\"kind\":\"$2\"" "$ads" 2>/dev/null || true; }

"$crumble" --data-dir "$data" --seed 5 play --size 1280x720 >"$data/out" 2>"$data/err" &
pid=$!
find_window $pid
xdotool windowfocus --sync "$wid" 2>/dev/null
wait_for_line "$log" "first frame shown"

for _ in $(seq 1 30); do ringed GiftButton && break; key Tab; done
ringed GiftButton || fail "Tab never rang GIFT"
key Return
[ "$(record show rewarded)" -ge 1 ] || fail "Return on GIFT showed no rewarded ad"
ringed AdCloseButton || fail "the ad's CLOSE did not take the ring"
key Escape
[ "$(record hidden rewarded)" -eq 0 ] || fail "Escape closed the rewarded ad before its end"
key Return
[ "$(record hidden rewarded)" -eq 1 ] || fail "Return on CLOSE did not close the rewarded ad"
[ "$(record reward rewarded)" -eq 0 ] || fail "an ad closed before its end paid a reward"

# PLAY takes the ring again; the idle player falls and the end card rings NEXT LEVEL.
for _ in $(seq 1 600); do
  [ "$(record show interstitial)" -ge 1 ] && break
  key Return
done
[ "$(record show interstitial)" -ge 1 ] || fail "no interstitial after the match"
for _ in $(seq 1 600); do
  [ "$(record hidden interstitial)" -ge 1 ] && break
  key Escape
done
[ "$(record hidden interstitial)" -eq 1 ] || fail "Escape did not close the interstitial"
[ "$(count "pause menu open" "$log")" -eq 0 ] || fail "Escape opened the pause menu under an ad"

key Escape
wait_for_line "$log" "pause menu open"
xdotool key --window "$wid" Up Return  # Quit to desktop
wait_for_exit "the game did not quit"
wait $pid
code=$?
pid=""
[ $code -eq 0 ] || fail "exit code $code after Quit to desktop"
echo "PASS: a rewarded and an interstitial ad closed with the keyboard, no pause menu under them"
