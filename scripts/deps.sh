#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only the missing
# ones are installed, so running it again is cheap.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache mold
  libgtest-dev libgmock-dev
  libsqlite3-dev
  bison flex
  qt6-base-dev libfontconfig-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
  libespeak-ng-dev espeak-ng-data libpcaudio-dev
  libxml2-dev libzip-dev
  poppler-utils xdotool openbox x11-utils
  libreoffice-writer-nogui pandoc unzip
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y "${missing[@]}"
fi
