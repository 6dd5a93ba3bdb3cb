# Shared by the window tests (sourced; not a test itself): finding the game's window.

# Waits for the window of the game running as `pid` and sets `wid`; fails (the test's own
# `fail`) when the game exits first or no window comes within 60 s (a loaded machine running the sanitizer
# build is slow to start).
find_window() {
  local pid=$1
  wid=""
  for _ in $(seq 1 600); do
    wid=$(xdotool search --name '^crumble$' 2>/dev/null | head -1)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game exited before its window opened"
    sleep 0.1
  done
  fail "no window appeared"
}
