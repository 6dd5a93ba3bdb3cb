# Shared by the window tests (sourced; not a test itself): a display of the test's own, finding
# the game's window, waiting for a line in its log.

# Runs the sourcing test again under an Xvfb of its own (unless it already is): window tests
# running side by side must not find each other's windows. Call with the test's arguments.
# The server picks a free display itself and names it once it takes connections (-displayfd):
# `xvfb-run -a` guesses a free number first, and two tests starting together can guess the same.
on_own_display() {
  [ -n "${CRUMBLE_OWN_DISPLAY:-}" ] && return 0
  local dir xvfb number rc
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 600); do
    number=$(head -1 "$dir/display" 2>/dev/null)
    [ -n "$number" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "FAIL: Xvfb did not start"; cat "$dir/xvfb.log"; rm -rf "$dir"; exit 1
    fi
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "FAIL: Xvfb named no display within 60 s"; kill "$xvfb"; rm -rf "$dir"; exit 1
  fi
  CRUMBLE_OWN_DISPLAY=1 DISPLAY=":$number" bash "$0" "$@"
  rc=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
  exit "$rc"
}

# The test's scratch folder `data`, holding the desktop settings of this run only and the game's
# `log`; at exit the game (`pid`) and any process in `stop_at_exit` are stopped and it is removed.
start_scratch() {
  data=$(mktemp -d)
  pid="" stop_at_exit=""
  trap 'kill $pid $stop_at_exit 2>/dev/null; rm -rf "$data"' EXIT
  export XDG_CONFIG_HOME="$data/config"
  log="$data/crumble.log"
}

# Fails the test, showing the end of the game's error output, its log and any files in `show_on_fail`.
fail() { echo "FAIL: $*"; tail -20 "$data/err" "$log" ${show_on_fail:-} 2>/dev/null; exit 1; }

# Waits up to 60 s for a command to succeed (a loaded machine running the sanitizer build is slow).
wait_for() {
  local what=$1; shift
  for _ in $(seq 1 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "waited in vain for $what"
}

# How many lines of FILE (the game's log unless named) hold TEXT.
count() { local n; n=$(grep -cF -- "$1" "${2:-$log}" 2>/dev/null); echo "${n:-0}"; }
# Whether the log holds TEXT more than N times.
test_more() { [ "$(count "$1")" -gt "$2" ]; }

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

# Waits up to 60 s for LINE in the log file LOG of the game running as `pid`; fails when the
# game exits first or the line never comes.
wait_for_line() {
  local log=$1 line=$2
  for _ in $(seq 1 600); do
    grep -qF -- "$line" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game exited while waiting for \"$line\""
    sleep 0.1
  done
  fail "waited 60 s in vain for \"$line\""
}

# Waits up to 120 s for the game running as `pid` to exit; fails (and stops it) when it does not.
wait_for_exit() {
  for _ in $(seq 1 1200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill "$pid"
  fail "$1"
}
