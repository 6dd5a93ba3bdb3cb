#!/bin/sh
# Installs everything the build, the tests and the visual checks need (Debian 12).
set -eu
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends build-essential cmake ninja-build pkg-config \
  libsdl2-dev libsdl2-mixer-dev libx11-dev libgl-dev libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 \
  libbullet-dev libimgui-dev libstb-dev libglm-dev nlohmann-json3-dev libtomlplusplus-dev \
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool imagemagick python3 \
  libjs-chart.js chromium
