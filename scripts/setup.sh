#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs the Debian packages the project needs when
# any is missing, then configures and builds into build/ (assets included).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMARA_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 qcoro-qt6-dev
  libmpv-dev libharfbuzz-dev libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  lame librsvg2-bin xvfb xauth openssl python3
  breeze-icon-theme fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

source_dir="${LUMARA_MUSHAF_SOURCE:-$root/../shared/mushaf-source}"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLUMARA_MUSHAF_SOURCE="$source_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
