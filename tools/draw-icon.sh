#!/bin/bash
# Draws the program icon (a blue rounded square holding a two-by-two grid of white rounded
# squares, in a gentle gradient) at every size the program loads, as PNGs and one ICO.
# Needs ImageMagick. Output: resources/icons/zendrik-<size>.png and resources/zendrik.ico.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/icons
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
M=/usr/bin/convert
# Master at 1024 px (the 256 px geometry times four), then high-quality downscales.
$M -size 1024x1024 gradient:'rgb(59,130,246)-rgb(29,78,216)' \
  \( -size 1024x1024 xc:black -fill white -draw "roundrectangle 32,32,991,991,224,224" \) \
  -alpha off -compose CopyOpacity -composite "$tmp/base.png"
$M "$tmp/base.png" -fill white \
  -draw "roundrectangle 176,176,463,463,72,72" -draw "roundrectangle 560,176,847,463,72,72" \
  -draw "roundrectangle 176,560,463,847,72,72" -draw "roundrectangle 560,560,847,847,72,72" \
  "$tmp/master.png"
sizes=(16 20 24 32 40 48 64 96 128 256)
for s in "${sizes[@]}"; do
  $M "$tmp/master.png" -filter Lanczos -resize ${s}x${s} -define png:color-type=6 "$out/zendrik-$s.png"
done
# The two smallest sizes are drawn on the pixel grid, so the cells stay crisp and apart.
small() {  # SIZE RADIUS CELL-RECTANGLES...
  local s=$1 r=$2; shift 2
  local draw=()
  for c in "$@"; do draw+=(-draw "rectangle $c"); done
  $M -size ${s}x${s} gradient:'rgb(59,130,246)-rgb(29,78,216)' \
    \( -size ${s}x${s} xc:black -fill white -draw "roundrectangle 0,0,$((s - 1)),$((s - 1)),$r,$r" \) \
    -alpha off -compose CopyOpacity -composite -compose over -fill white "${draw[@]}" \
    -define png:color-type=6 "$out/zendrik-$s.png"
}
small 16 2 "3,3,6,6" "9,3,12,6" "3,9,6,12" "9,9,12,12"
small 20 3 "4,4,8,8" "11,4,15,8" "4,11,8,15" "11,11,15,15"
$M $(for s in "${sizes[@]}"; do echo "$out/zendrik-$s.png"; done) resources/zendrik.ico
echo "wrote ${#sizes[@]} sizes to $out and resources/zendrik.ico"
