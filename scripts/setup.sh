#!/bin/sh
# Installs what crumble needs on Debian 12, only what is missing: when every package is there,
# the package manager is not called at all. `scripts/setup.sh` installs what building and playing
# the game needs (scripts/play.sh runs it); `scripts/setup.sh --test` adds what the tests, the
# benchmarks, `crumble report` and the WebAssembly build need (scripts/test.sh runs it); `--web`
# only the WebAssembly build's (scripts/web_libs.sh builds its libraries from Debian's sources).
# Add a package to its list below.
set -eu
play="build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libx11-dev libgl-dev libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libbullet-dev libimgui-dev libstb-dev libglm-dev nlohmann-json3-dev libtomlplusplus-dev
  libsqlite3-dev zlib1g-dev fonts-dejavu-core"
test="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3
  libjs-chart.js chromium parallel"
web="emscripten binaryen nodejs tcl dpkg-dev"

case "${1:-}" in
  "") packages=$play ;;
  --test) packages="$play $test $web" ;;
  --web) packages="$play $web" ;;
  *) echo "usage: scripts/setup.sh [--test | --web]" >&2; exit 2 ;;
esac

missing=""
for package in $packages; do
  status=$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

echo "== installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# Only the missing packages and what they depend on: no recommended extras, and nothing already
# installed is upgraded unless a new package needs a newer version of it.
# shellcheck disable=SC2086  # one word per package
$SUDO apt-get install -y --no-install-recommends --no-upgrade $missing
