#!/usr/bin/env bash
# Draws the program's icon: the kanji 綾 in dark blue, brush-like (a mincho
# face, thickened), inside a red frame, 32 x 32 in 16 colours. Writes
# app/dovrin.png (the window icon) and app/dovrin.ico (the Windows
# executable's icon). Needs ImageMagick and the IPA mincho font; the results
# are kept in the repository, so building does not need either.
set -euo pipefail
cd "$(dirname "$0")/.."

font=$(fc-match -f '%{file}' 'IPAMincho')
out=app/dovrin.png

convert -size 128x128 xc:white \
  -fill none -stroke '#c00000' -strokewidth 8 \
  -draw 'roundrectangle 5,5 122,122 14,14' \
  -stroke '#000080' -strokewidth 3 -fill '#000080' \
  -font "$font" -pointsize 96 -gravity center -annotate +0+2 '綾' \
  -resize 32x32 -colors 16 -type Palette "PNG8:$out"
convert "$out" -colors 16 app/dovrin.ico
echo "wrote $out and app/dovrin.ico"
