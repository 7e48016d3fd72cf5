#!/bin/sh
# Gives a Wine prefix the fonts Wine draws the windows' frames with:
# wine-fonts.sh PREFIX
# Wine writes the caption in Tahoma and draws the caption buttons as the
# letters of Marlett; without Marlett they come out as "0 1 r" in another
# font. Debian's fonts-wine holds both, but this Wine does not look in its
# folder, only in the prefix's C:\windows\Fonts.
set -eu
prefix=${1:?usage: wine-fonts.sh PREFIX}
from=${DOVRIN_WINE_FONTS:-/usr/share/wine/fonts}
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  if [ ! -f "$from/$font" ]; then
    echo "wine-fonts: no $from/$font (the package fonts-wine, scripts/install-deps.sh)" >&2
    exit 1
  fi
  cmp -s "$from/$font" "$fonts/$font" || cp "$from/$font" "$fonts/$font"
done
