#!/bin/sh
# Installs what the game needs, builds it (build/default) and starts it. Arguments go to
# crumble: `scripts/play.sh simulate --matches 10` runs headless matches instead.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default --target crumble -j "$(nproc)"
exec build/default/crumble "$@"
