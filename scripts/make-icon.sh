#!/usr/bin/env bash
# Draws the program's icon: the kanji 綾 in dark blue, brush-like (a mincho
# face, thickened), inside a red frame, on a 128 x 128 canvas. Writes
#  - app/dovrin.png: 32 x 32 in 16 colours, the window icon, and its pixels
#    as C++ data, app/window_icon_pixels.h (scripts/icon-pixels.py);
#  - app/dovrin.ico: the same for the Windows executable;
#  - app/icons/dovrin-N.png for N = 48, 64, 128, 256: the desktop icon at
#    the larger sizes, in full colour (256 from the drawing at twice the
#    scale, so it is not blown up).
# Needs ImageMagick, python3 and the IPA mincho font (fonts-ipafont-mincho); the
# results are kept in the repository, so building does not need either.
set -euo pipefail
cd "$(dirname "$0")/.."

font=$(fc-match -f '%{file}' 'IPAMincho')
out=app/dovrin.png

# draw SCALE OPTIONS... OUTPUT: the drawing at SCALE times 128 x 128, then
# the given options.
draw() {
  local k=$1
  shift
  convert -size $((128 * k))x$((128 * k)) xc:white \
    -fill none -stroke '#c00000' -strokewidth $((8 * k)) \
    -draw "roundrectangle $((5 * k)),$((5 * k)) $((122 * k + k - 1)),$((122 * k + k - 1)) $((14 * k)),$((14 * k))" \
    -stroke '#000080' -strokewidth $((3 * k)) -fill '#000080' \
    -font "$font" -pointsize $((96 * k)) -gravity center -annotate +0+$((2 * k)) '綾' \
    "$@"
}

draw 1 -resize 32x32 -colors 16 -type Palette "PNG8:$out"
# The same pixels compiled into the program, which then shows its icon
# without reading a PNG file at start.
python3 scripts/icon-pixels.py "$out" app/window_icon_pixels.h
convert "$out" -colors 16 app/dovrin.ico
mkdir -p app/icons
for n in 48 64 128; do
  draw 1 -resize ${n}x${n} "PNG24:app/icons/dovrin-$n.png"
done
draw 2 "PNG24:app/icons/dovrin-256.png"
echo "wrote $out, app/window_icon_pixels.h, app/dovrin.ico and app/icons/dovrin-{48,64,128,256}.png"
