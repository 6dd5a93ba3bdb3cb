#!/bin/sh
# Installs everything the build, the tests and the visual checks need (Debian 12). Only what is
# missing is installed: when every package is there, the package manager is not called at all.
# scripts/test.sh and scripts/play.sh run this first; add a package to the list below.
set -eu
packages="build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libx11-dev libgl-dev libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libbullet-dev libimgui-dev libstb-dev libglm-dev nlohmann-json3-dev libtomlplusplus-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool imagemagick python3
  libjs-chart.js chromium"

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
# shellcheck disable=SC2086  # one word per package
$SUDO apt-get install -y --no-install-recommends $missing
