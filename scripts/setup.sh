#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs the Debian packages the build needs when any is
# missing (LUMARA_SKIP_PACKAGES=1: not), then configures and builds into build/ (assets
# included; LUMARA_BUILD_DIR names another folder).
#   setup.sh reader   the reader, its maintainers' tool and the page assets
#   setup.sh tests    the same and every test, with the tools the tests call
set -euo pipefail

mode="${1:?usage: setup.sh reader|tests}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMARA_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 libqt6sql6-sqlite qcoro-qt6-dev qt6-tools-dev qt6-l10n-tools
  libmpv-dev libharfbuzz-dev libfreetype-dev zlib1g-dev
  fonts-dejavu-core
)
case "$mode" in
  reader) testing=OFF ;;
  tests)
    testing=ON
    # GoogleTest; lame makes the tone files; openssl makes the local HTTPS server's
    # certificates; rsvg-convert draws pages for the typesetter's comparison; dbus-daemon and
    # dbus-send give the media-player test a private session bus and a real client;
    # clang-format (14) checks the style of the C++ files; desktop-file-validate and appstreamcli
    # check the desktop entry and the AppStream metainfo.
    packages+=(libgtest-dev libgmock-dev googletest lame openssl librsvg2-bin dbus-daemon dbus-bin clang-format
      desktop-file-utils appstream)
    ;;
  *) echo "usage: setup.sh reader|tests" >&2; exit 2 ;;
esac

# The packages are Debian's. LUMARA_SKIP_PACKAGES=1 leaves them alone (they are installed
# already, or by other means); without apt and dpkg the list is printed, for installing their
# equivalents with the system's own package manager.
if [ "${LUMARA_SKIP_PACKAGES:-0}" = 1 ]; then
  :
elif ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  echo "This system has no apt: install the equivalents of these Debian 12 packages with its own" >&2
  echo "package manager, then run again with LUMARA_SKIP_PACKAGES=1:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
else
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
fi

# The mushaf source: LUMARA_MUSHAF_SOURCE when set, else what the build was configured with
# (by default ../shared/mushaf-source).
source_option=()
[ -n "${LUMARA_MUSHAF_SOURCE:-}" ] && source_option=(-DLUMARA_MUSHAF_SOURCE="$LUMARA_MUSHAF_SOURCE")
# A new build folder gets Ninja and Release; an existing one keeps the generator and build type
# it was configured with.
configure_options=()
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  configure_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
fi
cmake -S "$root" -B "$build_dir" "${configure_options[@]}" -DBUILD_TESTING="$testing" "${source_option[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
