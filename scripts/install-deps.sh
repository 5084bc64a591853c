#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests, the desktop window and the package (make
# package: CPack's DEB generator, its icon renderer and Debian's checkers) need, or the
# packages named as arguments instead (scripts/install-fuzz-deps.sh uses that).
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ make
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libopenal-dev libkissfft-dev
  nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3
  xvfb xauth libgl1-mesa-dri mesa-utils
  dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "$(basename "$0" .sh): installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
