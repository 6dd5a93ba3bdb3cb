#!/bin/bash
# `cmake --install` lays the game out under a prefix (bin/, share/crumble/, the desktop entry and
# the icon), and the installed game runs from wherever the prefix is moved: it finds its assets
# beside its executable, not in the source tree it was built from.
set -u
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for f in bin/crumble share/crumble/levels share/crumble/tunables share/crumble/bot_names.txt \
         share/applications/crumble.desktop share/icons/hicolor/256x256/apps/crumble.png; do
  [ -e "$work/prefix/$f" ] || fail "$f is not installed"
done
grep -q '^Exec=crumble$' "$work/prefix/share/applications/crumble.desktop" || fail "the desktop entry does not start crumble"

mv "$work/prefix" "$work/moved"
unset CRUMBLE_ASSETS
export HOME="$work/home" XDG_DATA_HOME="" XDG_CONFIG_HOME=""
"$work/moved/bin/crumble" screenshot --view menu --out "$work/menu.png" --size 320x320 >"$work/out" 2>"$work/err" ||
  fail "the moved install did not run: $(cat "$work/err")"
[ -s "$work/err" ] && fail "a successful screenshot printed: $(cat "$work/err")"
[ "$(identify -format '%wx%h' "$work/menu.png")" = "320x320" ] || fail "no 320x320 screenshot"

# Installed under ~/.local, the assets land in ~/.local/share/crumble and the saves in save/ below
# it: deleting save/ resets progress and the game still runs; uninstalling leaves the saves.
"$cmake" --install "$build" --prefix "$work/home/.local" >/dev/null || fail "cmake --install to ~/.local failed"
"$work/home/.local/bin/crumble" prefs set Coin int 77 >/dev/null 2>"$work/err" || fail "prefs set: $(cat "$work/err")"
[ -f "$work/home/.local/share/crumble/save/prefs.db" ] || fail "the store is not in share/crumble/save"
[ -e "$work/home/.local/share/crumble/prefs.db" ] && fail "the store lies among the assets"
rm -rf "$work/home/.local/share/crumble/save"
"$work/home/.local/bin/crumble" screenshot --view menu --out "$work/reset.png" --size 320x320 2>"$work/err" ||
  fail "the game did not run after its saves were deleted: $(cat "$work/err")"
"$work/home/.local/bin/crumble" prefs set Coin int 78 >/dev/null 2>&1 || fail "prefs set after the reset"
xargs rm -f < "$build/install_manifest.txt"
[ -f "$work/home/.local/share/crumble/save/prefs.db" ] || fail "uninstalling took the saves"

# Without its assets the game says where it looked and exits with 1.
rm -rf "$work/moved/share/crumble"
"$work/moved/bin/crumble" screenshot --view menu --out "$work/none.png" --size 320x320 >/dev/null 2>"$work/err"
code=$?
[ $code -eq 1 ] || fail "exit code $code without assets"
grep -q "$work/moved/share/crumble" "$work/err" || fail "the message does not name the assets folder: $(cat "$work/err")"
echo "PASS: installed under a prefix, ran after a move, kept its saves apart, named the missing assets folder"
