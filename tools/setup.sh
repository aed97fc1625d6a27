#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing (apt-get update only when something is missing), then configures
# and builds in build/. Quick when everything is already in place.
set -euo pipefail

BRAKKEL_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libglfw3-dev libgl-dev libgl1-mesa-dri libopenal-dev libopenal1 libstb-dev libpng-dev libvorbis-dev libx11-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils python3
)

brakkel_missing_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]:-}"
}

brakkel_install_packages() {
  local missing
  missing=$(brakkel_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing missing packages: $missing"
  $sudo apt-get update -qq
  # Through env, because sudo drops the caller's environment.
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

brakkel_build() {
  local root="$1" type="${2:-RelWithDebInfo}" dir="${3:-build}"
  if [ ! -f "$root/$dir/build.ninja" ]; then
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
  fi
  cmake --build "$root/$dir" -j "$(nproc)"
}
