#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libjbig-dev jbigkit-bin
  libpoppler-dev libpoppler-private-dev poppler-utils
  libfreetype-dev libfontconfig-dev libharfbuzz-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-wqy-zenhei
  netpbm
  ghostscript nettle-dev time  # the whole-document benchmark: Ghostscript, a real manual, peak memory
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
