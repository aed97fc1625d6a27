#!/usr/bin/env bash
# Builds the game for the web browser into build-web/: a page (index.html),
# its script (.js), the program (.wasm) and the game's data/ (.data).
#
#   tools/web/build.sh
#
# Installs Debian's emscripten when it is missing, builds zlib, libpng,
# libogg and libvorbis from Debian's own source packages once into
# build-web/deps/ (a second run rebuilds a library only when Debian's version
# of it changes), then configures and builds the game. Serve build-web/ from
# any static web server (python3 -m http.server -d build-web) to play.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/setup.sh"

out="$root/build-web"
deps="$out/deps"
prefix="$deps/prefix"
say() { echo "web build: $*"; }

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

autotools_build() {
  emconfigure ./configure --host=wasm32 --disable-shared --enable-static --prefix="$prefix" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$@" \
    >configure.log 2>&1 || { tail -n 30 configure.log; return 1; }
  emmake make -j"$(nproc)" install >make.log 2>&1 || { tail -n 30 make.log; return 1; }
}

build_zlib() {
  CC=emcc AR=emar RANLIB=emranlib ./configure --static --prefix="$prefix" >configure.log 2>&1 ||
    { tail -n 30 configure.log; return 1; }
  emmake make -j"$(nproc)" libz.a >make.log 2>&1 && emmake make install >>make.log 2>&1 ||
    { tail -n 30 make.log; return 1; }
}
build_libpng() { autotools_build; }
build_libogg() { autotools_build; }
build_libvorbis() { autotools_build --disable-examples --disable-docs --disable-oggtest; }

# Builds one library once per Debian version of it: the newest version
# that can be fetched, unless one already built comes first.
build_dependency() {
  local package="$1" builder="$2" version
  for version in $(source_versions "$package"); do
    if [ -f "$deps/stamps/$package-$version" ]; then
      say "$package $version: already built"
      return 0
    fi
    say "$package $version: fetching Debian's source package"
    fetch_source "$package" "$version" || { say "$package $version: not to be had, trying an older one"; continue; }
    say "$package $version: building with emcc"
    (cd "$deps/src/$package-$version/tree" && "$builder")
    mkdir -p "$deps/stamps" && touch "$deps/stamps/$package-$version"
    return 0
  done
  echo "web build: no source package of $package could be fetched" >&2
  return 1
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
build_dependency zlib build_zlib
build_dependency libpng1.6 build_libpng
build_dependency libogg build_libogg
build_dependency libvorbis build_libvorbis
build_game
say "done: $out/index.html (serve the folder over http to play)"
