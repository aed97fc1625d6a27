#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing (apt-get update only when something is missing), then configures
# and builds in build/. Quick when everything is already in place.
set -euo pipefail

# What building and running the game needs: run.sh installs only these.
BRAKKEL_GAME_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libglfw3-dev libgl-dev libgl1-mesa-dri libopenal-dev libopenal1 libstb-dev libpng-dev libvorbis-dev
  libogg-dev zlib1g-dev
)
# What the tests, the benchmarks and the asset tools need besides.
BRAKKEL_TEST_PACKAGES=(
  libx11-dev libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils python3
  desktop-file-utils appstream
  dpkg-dev debhelper fakeroot lintian
)
# What the web build (tools/web/build.sh) needs: the compiler, brotli for the
# published site's pre-compressed files, and the tools that fetch and build
# Debian's source packages of the libraries.
BRAKKEL_WEB_BUILD_PACKAGES=(emscripten nodejs brotli dpkg-dev autoconf automake libtool make pkg-config cmake ninja-build)
# What the browser tests need besides: Chromium (their driver comes from npm,
# which Node's own packages may already hold: brakkel_install_npm).
BRAKKEL_WEB_TEST_PACKAGES=(chromium)
# What the Windows build (tools/windows/build.sh) needs: MinGW-w64 with posix
# threads, the tools that fetch and build Debian's source packages, NSIS and
# zip for the packages; its tests run the programs under Wine.
BRAKKEL_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  dpkg-dev cmake ninja-build pkg-config nsis zip)
BRAKKEL_WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xdotool imagemagick)
BRAKKEL_PACKAGES=("${BRAKKEL_GAME_PACKAGES[@]}" "${BRAKKEL_TEST_PACKAGES[@]}"
  "${BRAKKEL_WEB_BUILD_PACKAGES[@]}" "${BRAKKEL_WEB_TEST_PACKAGES[@]}"
  "${BRAKKEL_WINDOWS_BUILD_PACKAGES[@]}" "${BRAKKEL_WINDOWS_TEST_PACKAGES[@]}")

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

brakkel_configure() {
  local root="$1" type="${2:-RelWithDebInfo}" dir="${3:-build}"
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
}

# Configures once, then builds the given targets (everything when none is
# given).
brakkel_build() {
  local root="$1" type="${2:-RelWithDebInfo}" dir="${3:-build}"
  shift $(($# < 3 ? $# : 3))
  if [ ! -f "$root/$dir/build.ninja" ]; then
    brakkel_configure "$root" "$type" "$dir"
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$root/$dir" -j "$(nproc)" "${targets[@]}"
}

# npm, from Debian's package unless the installed Node carries its own.
brakkel_install_npm() {
  command -v npm >/dev/null 2>&1 || brakkel_install_packages npm
}
