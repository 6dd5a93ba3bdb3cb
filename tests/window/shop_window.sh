#!/bin/bash
# The shop in a real window under Xvfb, driven with mouse clicks as a player would: SHOP opens it
# (an F12 screenshot shows its stage behind the panel), the SKINS tab, a skin's BUY, the FACES
# tab, a face's BUY, a turn of the mouse wheel, and the close button; the store then holds the
# purchases, the selections and the balance. Every wait is for a condition: the window, a log
# line, a screenshot, a stored value, an exit.
set -u
crumble=$1
source "$(dirname "$0")/window_lib.bash"
on_own_display "$@"
start_scratch
export SDL_AUDIODRIVER=dummy

# The bots write a start line ("name level  figure tactic") as the scene starts.
bots_started() { [ "$(grep -cE '^\[info\] .+ [A-Za-z]+  [0-9]+ [A-Za-z]+$' "$log")" -ge 8 ]; }
stored_is() { [ "$("$crumble" --data-dir "$data" prefs get "$1" 2>/dev/null)" = "$2" ]; }
# A click at window pixel (x, y), origin top left, on the 1280x720 layout, then an F12 screenshot
# waited for: the click was taken in an earlier frame before the next one comes (the window
# takes a frame's presses before its releases, so two quick clicks in one frame would be lost).
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; settle; }
# An F12 screenshot, waited for; `shot` is its file.
settle() {
  local shots
  shots=$(count "screenshot written")
  xdotool key --window "$wid" F12
  wait_for "a frame after the input" test_more "screenshot written" "$shots"
  shot=$(ls -t "$data"/screenshots/*.png | head -1)
}
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2"'}.r)] %[fx:int(255*p{'"$2"'}.g)] %[fx:int(255*p{'"$2"'}.b)]' info:; }

"$crumble" --data-dir "$data" prefs set Coin int 500 || fail "cannot set the coins"
"$crumble" --data-dir "$data" --seed 3 play --size 1280x720 >"$data/out" 2>"$data/err" &
pid=$!
find_window $pid
wait_for "the window's first frame" test_more "window open" 0
xdotool windowfocus --sync "$wid"

wait_for "the scene's start (the eight bots' start lines)" bots_started
click 120 530                 # SHOP, the round button low on the left
wait_for "the shop" test_more "shop open" 0
click 922 146                 # the SKINS tab
read -r r g b <<<"$(pixel "$shot" 560,130)"
[ "$b" -gt $((r + 15)) ] && [ "$b" -gt $((g + 20)) ] || fail "no shop stage behind the panel at 560,130 ($r $g $b)"

click 946 438                 # BUY on the second skin card (the bunny's Midnight, 40 coins)
wait_for "the bunny's skin 1 bought" stored_is 0Bought1 1
stored_is CurrentSelectedBunnySkin 1 || fail "the bought skin is not selected"
click 1102 146                # the FACES tab
click 946 438                 # BUY on the second face card (Cool, 30 coins)
wait_for "face 1 bought" stored_is BoughtFace1 1
stored_is CurrentSelectedBunnyFace 1 || fail "the bought face is not selected"
stored_is Coin 430 || fail "500 - 40 - 30 coins are not left"
before=$shot
xdotool mousemove --window "$wid" 946 438 click 5 click 5  # the wheel scrolls the panel on
settle
moved=$(compare -metric MAE -extract 560x440+660+200 "$before" "$shot" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$moved" 'BEGIN { exit !(d > 0.02) }' || fail "the wheel did not scroll the panel (difference $moved)"
click 1232 148                # close the shop
wait_for "the shop to close" test_more "shop closed" 0
click 922 146                 # where the tab was: the shop is closed, nothing is bought
stored_is Coin 430 || fail "a click after closing the shop changed the coins"

xdotool key --window "$wid" Escape
wait_for "the pause menu" test_more "pause menu open" 0
xdotool key --window "$wid" Up Return  # Quit to desktop
wait $pid
code=$?
pid=""
[ $code -eq 0 ] || fail "exit code $code after Quit to desktop"
echo "PASS: shop opened, skin and face bought by mouse, shop closed"
