#!/bin/sh
# Installs what the build needs (only what is missing), builds with warnings as errors
# (preset ci, build/ci) and runs every test, then does the same with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan). Window tests run under Xvfb.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy
for preset in ci asan; do
  echo "== $preset: build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" --output-on-failure -j "$jobs"
done
echo "== all tests passed"
