#!/bin/bash
# The window as a desktop player meets it, under Xvfb without a window manager: Escape opens the
# pause menu and Resume closes it; losing the focus shows the dimmed "Paused" panel; F11 twice
# goes full screen and back, with F12 screenshots of each size; the arrow keys steer the player
# in a match; a volume set in the menu survives a restart, and so does a window size the player
# gives the window; a window resized to a sliver runs on; Quit to desktop exits with 0. Every
# wait is for a condition: a line in the game's log, a window size, a file's content, an exit.
set -u
crumble=$1
source "$(dirname "$0")/window_lib.bash"
on_own_display "$@"
start_scratch
export SDL_AUDIODRIVER=dummy
settings="$XDG_CONFIG_HOME/crumble/settings.conf"

# Waits for one more occurrence of a log line than there was before the action that follows.
expect_line() { local line=$1 before; before=$(count "$line"); shift; "$@"; wait_for "\"$line\"" test_more "$line" "$before"; }
# Presses a key until a log line comes (a press can land before the screen takes keys, on a
# loaded machine whose game clock runs behind): at most 30 presses, 2 s apart.
press_until() {
  local line=$1 key=$2 before
  before=$(count "$line")
  for _ in $(seq 1 30); do
    key "$key"
    for _ in $(seq 1 20); do test_more "$line" "$before" && return 0; sleep 0.1; done
  done
  fail "pressed $key in vain for \"$line\""
}
geometry_is() { xdotool getwindowgeometry "$wid" | grep -q "Geometry: $1"; }
key() { xdotool key --window "$wid" "$@"; }
start_game() {
  local opened
  opened=$(count "window open")
  "$crumble" --data-dir "$data" --seed 3 play --print-player "$@" >"$data/out" 2>"$data/err" &
  pid=$!
  find_window $pid
  wait_for "the window's first frame" test_more "window open" "$opened"
  xdotool windowfocus --sync "$wid"
}
quit_game() {
  expect_line "pause menu open" key Escape
  key Up Return  # up from Resume wraps round to "Quit to desktop"
  wait $pid
  local code=$?
  [ $code -eq 0 ] || fail "exit code $code after Quit to desktop"
  [ -s "$data/err" ] && fail "the game printed on a successful run: $(cat "$data/err")"
  pid=""
}
# The newest F12 screenshot, after waiting for it to be written.
screenshot() {
  expect_line "screenshot written" key F12
  ls -t "$data"/screenshots/*.png | head -1
}
size_of() { identify -format '%wx%h' "$1"; }
# "r g b" of one pixel.
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2"'}.r)] %[fx:int(255*p{'"$2"'}.g)] %[fx:int(255*p{'"$2"'}.b)]' info:; }
# Takes the keyboard focus away, as another window does, and keeps it until killed.
steal_focus() {
  python3 - <<'PY' &
import ctypes, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0)
x.XMapWindow(d, w)
x.XSync(d, 0)
x.XSetInputFocus(d, w, 1, 0)
x.XSync(d, 0)
time.sleep(120)
PY
  stop_at_exit=$!
}

# --- Escape opens the pause menu, Resume (Return on it) closes it.
start_game --size 640x360  # small: every frame is cheap, also on a loaded machine
expect_line "pause menu open" key Escape
paused=$(screenshot)
expect_line "pause menu closed" key Return
playing=$(screenshot)
# The panel's face, left of the title, is the menu's dark blue; behind it the game shows.
read -r r g b <<<"$(pixel "$paused" 200,105)"
[ "$b" -gt "$r" ] && [ "$r" -lt 70 ] || fail "no pause panel at 200,105 ($r $g $b)"
[ "$(pixel "$playing" 200,105)" != "$r $g $b" ] || fail "the panel stayed after Resume"

# --- Losing the focus pauses under the dimmed "Paused" panel, coming back resumes.
expect_line "window in the background: paused" steal_focus
background=$(screenshot)
read -r r g b <<<"$(pixel "$background" 200,105)"
[ "$b" -gt "$r" ] && [ "$r" -lt 70 ] || fail "no dimmed panel while in the background ($r $g $b)"
kill $stop_at_exit; stop_at_exit=""
expect_line "window in front again" xdotool windowfocus --sync "$wid"

# --- F11 twice: the desktop's size, then the window's own again, and screenshots to match.
key F11
wait_for "a full-screen window" geometry_is 1280x720
shot=$(screenshot)
[ "$(size_of "$shot")" = "1280x720" ] || fail "full screen screenshot is $(size_of "$shot")"
key F11
wait_for "the window's own size" geometry_is 640x360
shot=$(screenshot)
[ "$(size_of "$shot")" = "640x360" ] || fail "screenshot after the second F11 is $(size_of "$shot")"
wait_for "full screen saved off" grep -q '^fullscreen = false$' "$settings"

# --- Return presses the focused TAP TO PLAY; the arrow keys steer the player in the match.
press_until "steering hint shown" Return
expect_line "steering hint gone" xdotool keydown --window "$wid" Right
sleep 1  # the player holds the key for a second
xdotool keyup --window "$wid" Right

# --- A volume set in the menu: saved at once, and read again at the next start.
expect_line "pause menu open" key Escape
key Down Return Right  # Settings, then music up from 80
wait_for "music_volume = 90 in the settings file" grep -q '^music_volume = 90$' "$settings"
expect_line "pause menu closed" key Escape Escape  # back from the settings page, then resume
quit_game

start=$(sed -n 's/^player start: (\(.*\))$/\1/p' "$data/out")
end=$(sed -n 's/^player position: (\(.*\))$/\1/p' "$data/out")
moved=$(awk -v a="$start" -v b="$end" 'BEGIN { split(a, p, ", "); split(b, q, ", ");
  dx = q[1] - p[1]; dz = q[3] - p[3]; print (dx * dx + dz * dz > 0.25) ? "yes" : "no" }')
[ "$moved" = "yes" ] || fail "the arrow key did not move the player: $start -> $end"

# The second start keeps the saved size; a size the player gives the window is kept too.
start_game
wait_for "the saved window size" geometry_is 1280x720
xdotool windowsize "$wid" 800 450
wait_for "window_size = 800x450 in the settings file" grep -q '^window_size = 800x450$' "$settings"
expect_line "pause menu open" key Escape
key Down Return Right  # from the saved 90 up to 100
wait_for "music_volume = 100 in the settings file" grep -q '^music_volume = 100$' "$settings"
expect_line "pause menu closed" key Escape Escape
# A sliver of a window keeps running and draws what fits, the menu and the pause panel alike.
xdotool windowsize "$wid" 100 800
wait_for "a 100x800 window" geometry_is 100x800
shot=$(screenshot)
[ "$(size_of "$shot")" = "100x800" ] || fail "screenshot of the sliver is $(size_of "$shot")"
expect_line "pause menu open" key Escape
shot=$(screenshot)
expect_line "pause menu closed" key Escape
grep -qi "gl error" "$log" "$data/err" && fail "a GL error in a sliver of a window"
quit_game
echo "PASS: pause and resume, dimmed Paused in the background, F11 there and back, keys steer, volume and size kept, a sliver of a window runs on, quit exits 0"
