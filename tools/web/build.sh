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
. "$root/tools/debian_sources.sh"

use_build_folder build-web "web build"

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

# Builds the four libraries with emcc into $prefix, once per set of Debian
# versions: their sources compiled directly by a small CMake project of ours
# (tools/web/deps), in parallel.
build_libraries() {
  prepare_small_libraries web || return 1
  [ -n "$small_missing" ] || return 0
  local work="$deps/build"
  say "building with emcc:$small_missing (and the others with them)"
  rm -rf "$work" && mkdir -p "$work"
  write_generated_headers "$work/generated" "$small_png_tree"
  emcmake cmake -S "$root/tools/web/deps" -B "$work" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${small_trees[@]}" -DGENERATED="$work/generated" >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log"; return 1; }
  cmake --build "$work" -j"$(nproc)" >"$work/build.log" 2>&1 && cmake --install "$work" >>"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; return 1; }
  stamp_small_libraries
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
start_source_notes
build_libraries
build_game
say "done: $out/site/ is the site to publish (serve that folder over http to play)"
tell_skipped_sources web
