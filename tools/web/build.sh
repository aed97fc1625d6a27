#!/usr/bin/env bash
# Builds the game for the web browser into build-web/, and the site to
# publish into build-web/site/: the page, its script (.js), the program
# (.wasm), the game's data (.data and the larger images), the icons, the web
# app manifest and the service worker, pre-compressed.
#
#   tools/web/build.sh
#
# Installs Debian's emscripten when it is missing, builds zlib, libpng,
# libogg and libvorbis from Debian's own source packages once into
# build-web/deps/ (compiled directly, without their configure scripts; a
# second run builds them again only when Debian's version of one changes),
# then configures and builds the game. Serve build-web/site/ from any
# static web server (python3 -m http.server -d build-web/site) to play.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/setup.sh"

out="$root/build-web"
deps="$out/deps"
prefix="$deps/prefix"
say() { echo "web build [${SECONDS}s]: $*"; }

# Debian's emcc runs its tools with the machine's node, which finds the
# packaged node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${EM_CACHE:-$deps/emcache}"

install_tools() {
  say "checking the Debian packages the web build needs"
  brakkel_install_packages "${BRAKKEL_WEB_BUILD_PACKAGES[@]}"
}

# Emscripten's system libraries ship prebuilt in its own cache folder; a
# private copy keeps them writable for the libraries it builds on demand.
prepare_cache() {
  [ -d "$EM_CACHE" ] && return 0
  say "copying emscripten's prebuilt system libraries to $EM_CACHE"
  mkdir -p "$deps"
  cp -r "$(brakkel_emscripten_cache)" "$EM_CACHE"
}

brakkel_emscripten_cache() {
  local cache
  cache=$(em-config CACHE 2>/dev/null || true)
  [ -d "$cache" ] || cache=/usr/share/emscripten/cache
  echo "$cache"
}

# apt-get source needs deb-src lines: the same archives as the configured
# Debian sources, in a file of our own.
enable_sources() {
  local list=/etc/apt/sources.list.d/brakkel-deb-src.sources
  if [ -f "$list" ] || [ -f "${list%.sources}.list" ]; then return 0; fi
  say "adding deb-src lines for Debian's source packages ($list)"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  else
    # The one-line format: the same lines as deb-src, in a .list file.
    list="${list%.sources}.list"
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee "$list" >/dev/null
  fi
  $sudo apt-get update -qq
}

# The versions of a source package the Debian sources list, newest first.
# A mirror may lack the newest (a security update's sources): the first
# version that can be fetched is built.
source_versions() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u -r -V
}

# Fetches and unpacks a version of a source package (Debian's patches
# applied) into $deps/src/<package>-<version>/tree; false when it cannot be
# fetched.
fetch_source() {
  local package="$1" version="$2" place="$deps/src/$1-$2"
  [ -d "$place/tree" ] && return 0
  rm -rf "$place" && mkdir -p "$place"
  if ! (cd "$place" && apt-get source -qq "$package=$version" >fetch.log 2>&1); then
    rm -rf "$place"
    return 1
  fi
  mv "$(find "$place" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$place/tree"
}

# The headers the libraries' configure steps would write, for WebAssembly:
# libpng's prebuilt pnglibconf.h and libogg's fixed-size integer types.
write_generated_headers() {
  local generated="$1" png_tree="$2"
  mkdir -p "$generated/png" "$generated/ogg/ogg"
  cp "$png_tree/scripts/pnglibconf.h.prebuilt" "$generated/png/pnglibconf.h"
  cat >"$generated/ogg/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
}

# The version of a source package to build, fetched: the newest that can be
# fetched, unless one already built comes first.
# A newer version that could not be fetched is noted in $older, said at
# the end of the build.
pick_source() {
  local package="$1" version newest=""
  for version in $(source_versions "$package"); do
    [ -n "$newest" ] || newest="$version"
    if [ -f "$deps/stamps/$package-$version" ] || { say "$package $version: fetching Debian's source package" >&2 &&
      fetch_source "$package" "$version"; }; then
      [ "$version" = "$newest" ] || echo "$package $version $newest" >>"$older"
      echo "$version"
      return 0
    fi
    say "$package $version: not to be had, trying an older one" >&2
  done
  echo "web build: no source package of $package could be fetched" >&2
  return 1
}

# Builds the four libraries with emcc into $prefix, once per set of Debian
# versions: their sources compiled directly by a small CMake project of ours
# (tools/web/deps), in parallel.
build_libraries() {
  local zlib png ogg vorbis package version missing=""
  zlib=$(pick_source zlib) && png=$(pick_source libpng1.6) && ogg=$(pick_source libogg) &&
    vorbis=$(pick_source libvorbis) || return 1
  local -A chosen=([zlib]=$zlib [libpng1.6]=$png [libogg]=$ogg [libvorbis]=$vorbis)
  for package in "${!chosen[@]}"; do
    [ -f "$deps/stamps/$package-${chosen[$package]}" ] || missing+=" $package ${chosen[$package]}"
  done
  if [ -z "$missing" ]; then
    say "zlib $zlib, libpng $png, libogg $ogg, libvorbis $vorbis: already built"
    return 0
  fi
  for package in "${!chosen[@]}"; do
    fetch_source "$package" "${chosen[$package]}" ||
      { echo "web build: $package ${chosen[$package]} could not be fetched" >&2; return 1; }
  done
  local tree="$deps/src/%s-%s/tree" work="$deps/build"
  local zlib_tree png_tree ogg_tree vorbis_tree
  zlib_tree=$(printf "$tree" zlib "$zlib")
  png_tree=$(printf "$tree" libpng1.6 "$png")
  ogg_tree=$(printf "$tree" libogg "$ogg")
  vorbis_tree=$(printf "$tree" libvorbis "$vorbis")
  say "building with emcc:$missing (and the others with them)"
  rm -rf "$work" && mkdir -p "$work"
  write_generated_headers "$work/generated" "$png_tree"
  emcmake cmake -S "$root/tools/web/deps" -B "$work" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZLIB_TREE="$zlib_tree" -DPNG_TREE="$png_tree" -DOGG_TREE="$ogg_tree" -DVORBIS_TREE="$vorbis_tree" \
    -DGENERATED="$work/generated" >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log"; return 1; }
  cmake --build "$work" -j"$(nproc)" >"$work/build.log" 2>&1 && cmake --install "$work" >>"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; return 1; }
  mkdir -p "$deps/stamps"
  for package in "${!chosen[@]}"; do touch "$deps/stamps/$package-${chosen[$package]}"; done
}

# Says plainly which libraries were built from an older version than the
# newest Debian lists (a security update whose source the mirror lacks).
tell_older_sources() {
  local package used newest
  while read -r package used newest; do
    echo "web build: NOTE: $package was built from Debian's $used; the newest, $newest, is listed but its" \
      "source could not be fetched (apt-get source $package=$newest): a security fix it carries is not in this build" >&2
  done <"$older"
}

build_game() {
  if [ ! -f "$out/build.ninja" ]; then
    say "configuring the game (emcmake cmake) in $out"
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$root" -B "$out" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DBRAKKEL_GAME_ONLY=ON -DBRAKKEL_WEB_DEPS="$prefix" >/dev/null
  fi
  say "building the game"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake --build "$out" -j"$(nproc)"
}

install_tools
prepare_cache
enable_sources
mkdir -p "$deps"
older="$deps/older-sources.txt"
: >"$older"
build_libraries
build_game
say "done: $out/site/ is the site to publish (serve that folder over http to play)"
tell_older_sources
