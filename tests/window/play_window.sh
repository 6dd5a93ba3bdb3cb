#!/bin/bash
# The game in a real window under Xvfb, driven as a player would: the start control is clicked,
# a drag steers the player (its position must change), F12 writes a screenshot, and closing the
# window ends the game with exit code 0. Every wait is for a condition (a line in the game's log,
# the process's exit) with a generous bound, so a loaded machine only makes it slower.
set -u
crumble=$1
source "$(dirname "$0")/window_lib.bash"
on_own_display "$@"
start_scratch

# Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
w = int(sys.argv[1])
e = XEvent()
e.xclient.type = 33  # ClientMessage
e.xclient.window = w
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
}

SDL_AUDIODRIVER=dummy "$crumble" --data-dir "$data" --seed 7 play --print-player >"$data/out" 2>"$data/err" &
pid=$!
find_window $pid
xdotool windowfocus --sync "$wid" 2>/dev/null
wait_for_line "$log" "first frame shown"

xdotool mousemove --window "$wid" 640 620 click 1  # the start control (PLAY), bottom middle
wait_for_line "$log" "steering hint gone"                # GO: the hint goes as the match runs
xdotool mousemove --window "$wid" 640 360 mousedown 1
for step in $(seq 1 40); do
  xdotool mousemove --window "$wid" $((640 + step * 3)) $((360 - step * 4))
  sleep 0.05
done
sleep 1  # the player holds the drag for a second
xdotool mouseup 1
xdotool key F12
wait_for_line "$log" "screenshot written"
close_window "$wid"
wait_for_exit "the game did not close within 120 s of its window"
wait $pid
code=$?
[ $code -eq 0 ] || fail "exit code $code after closing the window"

ls "$data"/screenshots/*.png >/dev/null 2>&1 || fail "F12 wrote no screenshot"
size=$(identify -format '%wx%h' "$data"/screenshots/*.png | head -1)
[ "$size" = "1280x720" ] || fail "the screenshot is $size, not the window's 1280x720"

start=$(sed -n 's/^player start: (\(.*\))$/\1/p' "$data/out")
end=$(sed -n 's/^player position: (\(.*\))$/\1/p' "$data/out")
[ -n "$start" ] && [ -n "$end" ] || fail "no player positions printed: $(cat "$data/out")"
moved=$(awk -v a="$start" -v b="$end" 'BEGIN { split(a, p, ", "); split(b, q, ", ");
  dx = q[1] - p[1]; dz = q[3] - p[3]; print (dx * dx + dz * dz > 0.25) ? "yes" : "no" }')
[ "$moved" = "yes" ] || fail "the drag did not move the player: $start -> $end"
echo "PASS: window opened, the drag moved the player ($start -> $end), F12 wrote $size, closing exited 0"
