#!/usr/bin/env bash
# Installs, on Debian 12, every package that building, running and testing
# Dovrin needs and that is not installed yet. A second run installs nothing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  # make format-check, which CI runs
  clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fontconfig
  qt6-translations-l10n  # Qt's own dialogs and menus in Japanese
  xvfb xauth xdotool x11-utils twm xfonts-base
  # the end-to-end tests paste Japanese text through the clipboard
  xclip
  # make package: the Debian package, its dependencies read by dpkg-shlibdeps
  dpkg-dev file
  # the install test validates the desktop entry
  desktop-file-utils
  # man renders dovrin-batch.1 in the manual page test
  man-db groff-base
  # the cmd.exe end-to-end test: Wine, mingw-w64, and glibc's locale sources
  wine wine64 g++-mingw-w64-x86-64-posix locales
  # Wine's caption font (Tahoma) and the glyphs of its caption buttons
  # (Marlett), which the Windows tests' prefix is given
  fonts-wine
  # GoogleTest's sources, built with mingw-w64 for the Windows tests
  googletest
  # the static Qt for Windows, built from Debian's qt6-base source
  gcc-mingw-w64-x86-64-posix ninja-build xz-utils patch
  # the Windows zip: made with zip, unpacked by its test
  zip unzip
  # make fuzz: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
