#!/usr/bin/env bash
# Installs every package Quorvane needs to build, test and run (Debian packages only).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  libhivex-dev libhivex-bin libwin-hivex-perl
  nlohmann-json3-dev
  libsodium-dev
  xvfb xauth iproute2
  samba-dev libsmbclient-dev samba libnss-wrapper
  libxlsxwriter-dev python3-openpyxl
  poppler-utils
  libcurl4-openssl-dev libssl-dev openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
