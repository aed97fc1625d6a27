# Debian's source packages for the cross builds (tools/web/build.sh,
# tools/windows/build.sh): sourced by them, which then name their folder.

# use_build_folder <folder> <name>: the build's folder under the checkout
# ($out), its libraries' ($deps) and their install prefix ($prefix); say
# prints a progress line under the build's name.
use_build_folder() {
  out="$root/$1"
  deps="$out/deps"
  prefix="$deps/prefix"
  build_name="$2"
}
say() { echo "$build_name [${SECONDS}s]: $*"; }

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

# Versions skipped because their sources could not be fetched, one
# "package version" a line: the build warns about them at its end.
skipped_sources() { cat "$deps/skipped" 2>/dev/null || true; }

# Starts a build's record of the versions it chose and skipped.
start_source_notes() { rm -f "$deps/skipped" "$deps/built"; }

# Notes the version of a package a build uses, and the release it comes
# from when that is not the configured one.
note_built() { mkdir -p "$deps" && echo "$1 $2${3:+ $3}" >>"$deps/built"; }

# The version of a source package to build, fetched: the newest that can be
# fetched, unless one already built comes first.
pick_source() {
  local package="$1" version
  for version in $(source_versions "$package"); do
    if [ -f "$deps/stamps/$package-$version" ]; then
      note_built "$package" "$version"
      echo "$version"
      return 0
    fi
    say "$package $version: fetching Debian's source package" >&2
    if fetch_source "$package" "$version"; then
      note_built "$package" "$version"
      echo "$version"
      return 0
    fi
    say "$package $version: not to be had, trying an older one" >&2
    mkdir -p "$deps" && echo "$package $version" >>"$deps/skipped"
  done
  echo "no source package of $package could be fetched" >&2
  return 1
}

# Says plainly, at the end of a build, which libraries were built from
# another version than the newest Debian lists (a security update whose
# source the mirror lacks): the library, the newest, the one built. $1
# names the build.
tell_skipped_sources() {
  local package version used release
  skipped_sources | while read -r package version; do
    read -r used release < <(awk -v p="$package" '$1 == p { v = $2; r = $3 } END { print v, r }' "$deps/built" 2>/dev/null)
    [ -n "$release" ] && used="$used, $release's,"
    echo "$1 build: NOTE: $package $version is the newest Debian lists, but its source could not be" \
      "fetched (apt-get source $package=$version): ${used:-another version} was built instead" >&2
  done
}

# zlib, libpng, libogg and libvorbis, which both cross builds compile with
# the small CMake project of tools/web/deps: picks their versions and
# fetches their sources. Sets small_versions (the four, joined by "-"),
# small_missing (those not built yet; empty when all are), small_png_tree,
# and small_trees (the project's options naming the four trees). $1 names
# the build in its messages.
prepare_small_libraries() {
  local zlib png ogg vorbis package
  zlib=$(pick_source zlib) && png=$(pick_source libpng1.6) && ogg=$(pick_source libogg) &&
    vorbis=$(pick_source libvorbis) || return 1
  declare -gA small_chosen=([zlib]=$zlib [libpng1.6]=$png [libogg]=$ogg [libvorbis]=$vorbis)
  small_versions="$zlib-$png-$ogg-$vorbis"
  small_missing=""
  for package in "${!small_chosen[@]}"; do
    [ -f "$deps/stamps/$package-${small_chosen[$package]}" ] || small_missing+=" $package ${small_chosen[$package]}"
  done
  if [ -z "$small_missing" ]; then
    say "zlib $zlib, libpng $png, libogg $ogg, libvorbis $vorbis: already built"
    return 0
  fi
  for package in "${!small_chosen[@]}"; do
    fetch_source "$package" "${small_chosen[$package]}" ||
      { echo "$1 build: $package ${small_chosen[$package]} could not be fetched" >&2; return 1; }
  done
  local tree="$deps/src/%s-%s/tree"
  small_png_tree=$(printf "$tree" libpng1.6 "$png")
  small_trees=(-DZLIB_TREE="$(printf "$tree" zlib "$zlib")" -DPNG_TREE="$small_png_tree"
    -DOGG_TREE="$(printf "$tree" libogg "$ogg")" -DVORBIS_TREE="$(printf "$tree" libvorbis "$vorbis")")
}

# Marks the four as built, each at its version.
stamp_small_libraries() {
  local package
  mkdir -p "$deps/stamps"
  for package in "${!small_chosen[@]}"; do touch "$deps/stamps/$package-${small_chosen[$package]}"; done
}

# The headers the libraries' configure steps would write, for a cross build:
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
