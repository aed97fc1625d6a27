#!/usr/bin/env bash
# Builds the game for 64-bit Windows into build-windows/: brakkel.exe and
# brakkel-sim.exe, the Windows tests, and in build-windows/dist/ the zip
# (brakkel-<version>-win64.zip) and the installer
# (brakkel-<version>-win64-setup.exe).
#
#   tools/windows/build.sh
#
# Installs Debian's MinGW-w64, Wine and NSIS when they are missing, builds
# zlib, libpng, libogg, libvorbis, GLFW, OpenAL Soft and GoogleTest from
# Debian's own source packages once, static, into build-windows/deps/ (a
# second run builds one again only when Debian's version of it changes),
# then cross-builds the game with tools/windows/mingw64.cmake and packs it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/setup.sh"
. "$root/tools/debian_sources.sh"

use_build_folder build-windows "windows build"
toolchain="$root/tools/windows/mingw64.cmake"

# The release after Debian's own, whose sources stand in for a package whose
# source files the mirror lacks (OpenAL Soft's, for bookworm).
next_release=trixie

install_tools() {
  say "checking the Debian packages the Windows build needs"
  brakkel_install_packages "${BRAKKEL_WINDOWS_BUILD_PACKAGES[@]}"
}

# Configures, builds and installs one library's CMake project into $prefix
# for Windows, logging into its own folder; the stamp records the version.
cmake_library() {
  local package="$1" version="$2" tree="$3"
  shift 3
  local work="$deps/build/$package"
  rm -rf "$work" && mkdir -p "$work"
  say "building $package $version"
  cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log"; return 1; }
  { cmake --build "$work" -j"$(nproc)" && cmake --install "$work"; } >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; return 1; }
  mkdir -p "$deps/stamps"
  touch "$deps/stamps/$package-$version"
}

# zlib, libpng, libogg and libvorbis, compiled by the web build's small CMake
# project of their sources (tools/web/deps), here with MinGW-w64.
small_libraries() {
  prepare_small_libraries windows || return 1
  [ -n "$small_missing" ] || return 0
  local generated="$deps/build/generated"
  rm -rf "$generated"
  write_generated_headers "$generated" "$small_png_tree"
  cmake_library small-libraries "$small_versions" "$root/tools/web/deps" "${small_trees[@]}" \
    -DGENERATED="$generated" || return 1
  stamp_small_libraries
}

# A library with a CMake project of its own, from Debian's source package.
source_library() {
  local package="$1" version
  shift
  version=$(pick_source "$package") || return 1
  if [ -f "$deps/stamps/$package-$version" ]; then
    say "$package $version: already built"
    return 0
  fi
  fetch_source "$package" "$version" || return 1
  cmake_library "$package" "$version" "$deps/src/$package-$version/tree" "$@"
}

# apt with a state of its own under $deps/apt, reading the next release's
# source lists: the machine's lists and sources stay as they are.
next_release_apt() {
  local state="$deps/apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian" \
    "$next_release main" >"$state/sources.list"
  local command="$1"
  shift
  "$command" -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" "$@"
}

# OpenAL Soft: Debian's own version when its sources can be fetched, else
# the next release's. The mirror may hold only that one's upstream tarball
# (no .dsc): it is unpacked as it is, checked by apt against the signed list.
openal_source() {
  local package=openal-soft version place
  if version=$(pick_source "$package" 2>/dev/null); then
    echo "$version $deps/src/$package-$version/tree"
    return 0
  fi
  [ -d "$deps/apt/lists" ] && [ -n "$(ls "$deps/apt/lists" 2>/dev/null | grep Sources)" ] ||
    next_release_apt apt-get update -qq >&2
  version=$(next_release_apt apt-cache showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -r -V | head -n 1)
  [ -n "$version" ] || { echo "windows build: no source of $package in $next_release" >&2; return 1; }
  note_built "$package" "$version" "$next_release"
  place="$deps/src/$package-$version"
  if [ ! -d "$place/tree" ]; then
    say "$package $version: fetching $next_release's source package" >&2
    rm -rf "$place" && mkdir -p "$place"
    (cd "$place" && next_release_apt apt-get source -qq "$package=$version" >fetch.log 2>&1) || true
    local tarball
    tarball=$(find "$place" -maxdepth 1 -name "*.orig.tar.*" | head -n 1)
    if [ ! -d "$(find "$place" -mindepth 1 -maxdepth 1 -type d | head -n 1)" ]; then
      [ -n "$tarball" ] || { echo "windows build: $package $version could not be fetched" >&2; return 1; }
      tar -xf "$tarball" -C "$place"
    fi
    mv "$(find "$place" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$place/tree"
    # Built static by CMake 3.25: no BUILD_LOCAL_INTERFACE (3.26), and no
    # export of a target that carries its private fmt objects.
    sed -i -e 's/\$<BUILD_LOCAL_INTERFACE:alsoft::fmt>/alsoft::fmt/' \
      -e 's/install(TARGETS OpenAL EXPORT OpenAL/install(TARGETS OpenAL/' \
      -e '/^ *export(TARGETS OpenAL/,/FILE OpenALTargets.cmake)/d' \
      -e '/^ *install(EXPORT OpenAL/,/FILE OpenALTargets.cmake)/d' "$place/tree/CMakeLists.txt"
  fi
  echo "$version $place/tree"
}

openal_library() {
  local version tree
  read -r version tree < <(openal_source) && [ -n "$tree" ] || return 1
  if [ -f "$deps/stamps/openal-soft-$version" ]; then
    say "openal-soft $version: already built"
    return 0
  fi
  cmake_library openal-soft "$version" "$tree" -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
    -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
    -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF \
    -DALSOFT_BACKEND_WAVE=ON
}

build_libraries() {
  mkdir -p "$deps"
  start_source_notes
  small_libraries
  source_library glfw3 -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
  source_library googletest -DBUILD_GMOCK=OFF -Dgtest_force_shared_crt=ON
  openal_library
}

# stb is headers only: Debian's own, read where the machine keeps them.
write_stb_package() {
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'Name: stb\nDescription: stb single-file libraries\nVersion: 0\nCflags: -I/usr/include/stb\n' \
    >"$prefix/lib/pkgconfig/stb.pc"
}

# The game, its simulator and the Windows tests, with the toolchain file;
# the same optimisation as the desktop's build, so that replays are played
# by the same code.
build_game() {
  if [ ! -f "$out/build.ninja" ]; then
    say "configuring the game for Windows in $out"
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRAKKEL_WINDOWS_DEPS="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKKEL_TOOLS=OFF "${launcher[@]}" >/dev/null
  fi
  say "building the game"
  cmake --build "$out" -j"$(nproc)"
}

# Text files for Windows' own editors: CR LF line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

# The zip (a portable game: data\ beside brakkel.exe) and the installer
# (an installed game: bin\brakkel.exe and share\brakkel\data).
make_dist() {
  local version dist="$out/dist" stage
  version=$(sed -n 's/^project(Brakkel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  local name="brakkel-$version-win64"
  rm -rf "$dist" && mkdir -p "$dist"
  stage="$dist/$name"
  mkdir -p "$stage"
  x86_64-w64-mingw32-strip -o "$stage/brakkel.exe" "$out/brakkel.exe"
  cp -r "$root/data" "$stage/data"
  crlf "$root/LICENSE" "$stage/LICENSE.txt"
  sed "s/@VERSION@/$version/" "$root/tools/windows/README.txt" >"$dist/README.txt"
  crlf "$dist/README.txt" "$stage/README.txt"
  (cd "$dist" && zip -q -r -X "$name.zip" "$name")
  say "made $dist/$name.zip"

  local installed="$dist/installer-stage"
  mkdir -p "$installed/bin" "$installed/share/brakkel"
  cp "$stage/brakkel.exe" "$installed/bin/"
  cp -r "$stage/data" "$installed/share/brakkel/data"
  cp "$stage/LICENSE.txt" "$stage/README.txt" "$installed/"
  makensis -V2 -DVERSION="$version" -DSTAGE="$installed" -DOUTFILE="$dist/$name-setup.exe" \
    -DICON="$out/brakkel.ico" "$root/tools/windows/installer.nsi"
  rm -rf "$installed" "$stage" "$dist/README.txt"
  say "made $dist/$name-setup.exe"
}

install_tools
enable_sources
build_libraries
write_stb_package
build_game
make_dist
tell_skipped_sources windows
say "done: $out/brakkel.exe, $out/dist/"
