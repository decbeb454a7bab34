#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need
# and this machine lacks. Runs as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-translations-l10n
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  zlib1g-dev libjpeg-dev libzint-dev libxlsxwriter-dev libcups2-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev unzip poppler-utils xdg-utils qt6-translations-l10n
  # Report designs print in the Liberation fonts; the receipt test reads its barcode back with ZXingReader.
  fonts-liberation2 zxing-cpp-tools
  # the icon library the program's pictures are copied from (app/resources/pictures)
  tango-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
