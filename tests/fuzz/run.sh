#!/usr/bin/env bash
# Builds the fuzz targets for the WAV reader, the Ogg reader, the text
# decoder, the game's saved-state loader, the PNG decoder and the replay
# reader with libFuzzer
# and AddressSanitizer, and runs each for the given number of seconds
# (default 60); further arguments name the targets to run (wav, ogg, text,
# state, png, replay; default all). Inputs that crash are kept in tests/fuzz/out-<target>/; the
# growing corpora in tests/fuzz/corpus-<target>/. Not part of the normal
# test run.
set -euo pipefail
seconds="${1:-60}"
targets=("${@:2}")
[ ${#targets[@]} -eq 0 ] && targets=(wav ogg text state png replay)
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/fuzz"
build="$root/build-fuzz"
mkdir -p "$build"

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" -I"$here")
clang++ "${flags[@]}" "$here/wav_fuzz.cpp" "$root/audio/wav_reader.cpp" -o "$build/wav_fuzz"
clang++ "${flags[@]}" "$here/text_fuzz.cpp" "$root/base/state_file.cpp" "$root/base/vantel_types.cpp" -o "$build/text_fuzz"
# libvorbisfile is the packaged library, itself fuzzed upstream; the target
# checks what our reader does with whatever it gives back.
clang++ "${flags[@]}" "$here/ogg_fuzz.cpp" "$root/audio/ogg_reader.cpp" $(pkg-config --libs vorbisfile ogg) \
  -o "$build/ogg_fuzz"
# The packaged libpng is not instrumented: the target checks what the
# decoder hands back and every byte of it.
clang++ "${flags[@]}" $(pkg-config --cflags libpng) "$here/png_fuzz.cpp" "$root/graphics/png_decoder.cpp" \
  $(pkg-config --libs libpng) -o "$build/png_fuzz"

# The saved-state loader is a method of the game object, so its target links
# the whole program, built here by CMake with clang and the same sanitizers.
libs="$build/state-libs"
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKKEL_TOOLS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$libs" -j2 --target brakkel_game brakkel_music vantel_host vantel_base vantel_input vantel_graphics vantel_audio \
  brakkel-sim
for target in state replay; do
  clang++ "${flags[@]}" "$here/${target}_fuzz.cpp" -Wl,--start-group "$libs"/lib*.a -Wl,--end-group \
    $(pkg-config --libs glfw3 openal stb vorbisfile ogg libpng zlib) -lGL -lpthread -o "$build/${target}_fuzz"
done

# Seeds: valid files made by the test helpers.
g++ -std=c++20 -I"$root" "$here/make_seeds.cpp" -o "$build/make_seeds" $(pkg-config --libs vorbisenc vorbis ogg)
mkdir -p "$build/seeds-wav" "$build/seeds-ogg" "$build/seeds-state"
"$build/make_seeds" "$build/seeds-wav" "$build/seeds-ogg"
# A fresh save, and one with scores, badges and changed settings.
zeros() { printf '0|%.0s' $(seq "$1"); }
printf '0|0|0|0|0|1|0|0|0|0|64|64|10|0|1|%s1483|%s%s' "$(zeros 10)" "$(zeros 9)" "$(zeros 63)" \
  >"$build/seeds-state/fresh"
printf '0|0|0|0|0|2|0|0|0|0|64|64|10|0|1|%s1488|5|0|0|0|0|0|0|-2147483648|-2147483643|%s' "$(zeros 10)" "$(zeros 21)" \
  >"$build/seeds-state/played"
printf '900|500|500|900|%s12600|%s' "$(zeros 16)" "$(zeros 21)" >>"$build/seeds-state/played"
# Real replays: the bot's games of each mode, recorded by the simulator.
mkdir -p "$build/seeds-replay"
printf '[general]\ndrivers = null\n' >"$build/null-audio.conf"
for seed in "1 300 0" "2 900 0" "3 300 12345"; do
  read -r mode updates clock <<<"$seed"
  (cd "$root" && ALSOFT_CONF="$build/null-audio.conf" "$libs/brakkel-sim" play --mode "$mode" --updates "$updates" \
    --clock "$clock" --record "$build/seeds-replay/mode$mode.brkr" >/dev/null 2>&1)
done

# Small PNGs of every kind the decoder converts, and the game's smallest.
mkdir -p "$build/seeds-png"
for kind in "rgba PNG32:" "rgb -alpha off PNG24:" "grey -alpha off -colorspace Gray PNG8:" \
  "grey-alpha -colorspace Gray -define png:color-type=4 PNG:" "palette -colors 16 PNG8:" "deep PNG64:" \
  "interlaced -interlace PNG PNG32:" "bits -alpha off -colorspace Gray -threshold 50% -define png:bit-depth=1 PNG:"; do
  read -r name options <<<"$kind"
  # shellcheck disable=SC2086
  convert -seed 1 -size 9x5 plasma:fractal -alpha set -region 3x2+0+0 -alpha transparent +region \
    $options"$build/seeds-png/$name.png"
done
cp "$root/data/kessa_font.png" "$root/data/common/icons.png" "$build/seeds-png/"

status=0
for target in "${targets[@]}"; do
  corpus="$here/corpus-$target" out="$here/out-$target" log="$build/$target.log"
  mkdir -p "$corpus" "$out"
  seeds=()
  [ -d "$build/seeds-$target" ] && seeds=("$build/seeds-$target")
  # The Ogg inputs that once crashed or stalled the game stay in every run.
  [ "$target" = ogg ] && seeds+=("$here/findings")
  echo "== $target: $seconds s"
  "$build/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -max_len=65536 \
    -artifact_prefix="$out/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1 || true
  # Where each kept input fails: the first frame in real source (ours or a
  # packaged header's), counted by place. A fault is ours when that frame is
  # in our own sources.
  places=""
  for input in "$out"/*; do
    [ -f "$input" ] || continue
    place=$("$build/${target}_fuzz" "$input" 2>&1 |
      grep -oE "in [^ ]+ ((/usr/include/stb|$root)/[^ ]+|\(/(usr/)?lib/[^ )]+)" | head -1 || true)
    places+="${place:-no failure on re-run}"$'\n'
  done
  if [ -n "$places" ]; then
    printf '%s' "$places" | sort | uniq -c | sed "s|$root/||; s/^/   /"
  fi
  if printf '%s' "$places" | grep -qE " $root/(audio|graphics|host|game|tests)/"; then
    status=1
    echo "!! $target: a fault in our code; see $log and $out/"
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+: cov:.*exec/s" "$log" | tail -1 || true
done
exit $status
