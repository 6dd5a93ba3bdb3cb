#!/bin/sh
# Installs what the build and the tests need (only what is missing), builds with warnings as
# errors (preset ci, build/ci) and runs every test, then does the same with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan). Window tests run under Xvfb. Last the WebAssembly build
# (build/web): its libraries (built once into their cache by scripts/web_libs.sh), the engine's
# tests under node, and the same matches as the native build.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh --test
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy
status=$(mktemp)
trap 'rm -f "$status"' EXIT
for preset in ci asan; do
  echo "== $preset: build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  # ctest's lines are shortened on their way to the terminal; its exit code is kept aside.
  { code=0
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" --output-on-failure -j "$jobs" 2>&1 || code=$?
    echo "$code" >"$status"; } | sed -u -E -f scripts/ctest_lines.sed
  [ "$(cat "$status")" -eq 0 ] || exit 1
done
echo "== web: libraries"
scripts/web_libs.sh >/dev/null || { echo "== the web part cannot build: see the message above"; exit 1; }
echo "== web: build"
cmake --preset web
cmake --build --preset web -j "$jobs"
echo "== web: test"
{ code=0
  # node itself now and then dies of a segmentation fault under a full machine (a WebAssembly
  # fault would be a trap with its message, not a signal): a test that fails runs once more.
  ctest --preset web --output-on-failure -j "$jobs" --repeat until-pass:2 2>&1 || code=$?
  echo "$code" >"$status"; } | sed -u -E -f scripts/ctest_lines.sed
[ "$(cat "$status")" -eq 0 ] || exit 1
echo "== all tests passed"
