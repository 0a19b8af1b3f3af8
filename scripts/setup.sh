#!/usr/bin/env bash
# Installs whatever the build and the tests need from Debian's packages (only what is missing).
# Extra package names given as arguments are installed too (scripts/package.sh adds its tools).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsfml-dev libbox2d-dev libx11-dev libopenal1
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdotool
  clang libclang-rt-dev
  zlib1g-dev
  appstream
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
