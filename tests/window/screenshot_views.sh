#!/bin/bash
# `crumble screenshot` renders without a display: each view's pixels are where the game puts
# them (lava low in the match view, tiles across its middle, the player's white bunny near the
# centre; the end panel over the match), and bad sizes or an unwritable file are refused with
# exit code 2.
set -u
crumble=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_AUDIODRIVER=dummy
unset DISPLAY

shot() {  # view file [more options]
  local view=$1 file=$2
  shift 2
  "$crumble" screenshot --view "$view" --out "$file" --size 640x360 "$@" 2>"$dir/err" >/dev/null ||
    fail "screenshot --view $view: $(tail -3 "$dir/err")"
  [ "$(identify -format '%wx%h' "$file")" = "640x360" ] || fail "$view: wrong size"
}

# Counts the pixels of a kind in a box given in percent of the image (x0 y0 x1 y1, top left).
count() {  # file kind x0 y0 x1 y1
  convert "$1" -depth 8 txt:- | awk -v kind="$2" -v x0="$3" -v y0="$4" -v x1="$5" -v y1="$6" -F'[,: ()]+' '
    NR == 1 { next }
    { x = $1; y = $2; r = $3; g = $4; b = $5;
      if (x < x0 * 6.4 || x >= x1 * 6.4 || y < y0 * 3.6 || y >= y1 * 3.6) next;
      if (kind == "lava" && r > 140 && g < r * 0.6 && b < r * 0.3) n++;
      if (kind == "tile" && g > r + 40 && g > b + 40) n++;
      if (kind == "white" && r > 170 && g > 170 && b > 160 && r - b < 40 && b - r < 20) n++; }
    END { print n + 0 }'
}

shot menu "$dir/menu.png"
shot match "$dir/match.png"
shot end "$dir/end.png"
for view in shop shop-animal shop-skins shop-faces; do shot $view "$dir/$view.png"; done

lava=$(count "$dir/match.png" lava 0 35 100 100)
tiles=$(count "$dir/match.png" tile 0 35 100 85)
bunny=$(count "$dir/match.png" white 35 25 65 75)
[ "$lava" -ge 80 ] || fail "match: no lava below the floor ($lava pixels)"
[ "$tiles" -ge 8000 ] || fail "match: no tiles across the middle ($tiles pixels)"
[ "$bunny" -ge 120 ] || fail "match: the player's bunny is not near the centre ($bunny pixels)"

# The shop: the white bunny on its pedestal in the left half, the panel's cards in the right.
preview=$(count "$dir/shop.png" white 10 25 40 80)
[ "$preview" -ge 400 ] || fail "shop: no preview bunny in the left half ($preview pixels)"
for view in shop-animal shop-faces; do
  panels=$(compare -metric MAE -extract 300x280+330+60 "$dir/shop.png" "$dir/$view.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v d="$panels" 'BEGIN { exit !(d > 0.01) }' || fail "$view: its panel looks like the skins' (difference $panels)"
done

# The end panel (640x560 reference pixels in the middle) covers what the match showed there.
panel=$(compare -metric MAE -extract 320x280+160+40 "$dir/match.png" "$dir/end.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$panel" 'BEGIN { exit !(d > 0.1) }' || fail "end: the panel's area is like the match view's (difference $panel)"

for bad in 0x0 319x640 640x319 8193x1024 1024x8193 9000x9000 12x34x5 -5x10 axb; do
  "$crumble" screenshot --view menu --out "$dir/bad.png" --size "$bad" >/dev/null 2>"$dir/err"
  [ $? -eq 2 ] || fail "--size $bad was not refused with exit code 2"
  grep -q "from 320 to 8192" "$dir/err" || fail "--size $bad: the message does not name the limits: $(head -1 "$dir/err")"
done
"$crumble" screenshot --view menu --out /nonexistent/dir/shot.png >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unwritable --out was not refused with exit code 2"
"$crumble" screenshot --view nowhere --out "$dir/x.png" >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown view was not refused with exit code 2"
[ ! -e "$dir/bad.png" ] || fail "a refused run left a file behind"
echo "PASS: shop (preview $preview pixels), menu, match (lava $lava, tiles $tiles, bunny $bunny pixels) and end (panel difference $panel) views"
