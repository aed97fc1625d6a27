#!/usr/bin/env bash
# Prints the web build's figures, one per line, beside the desktop's:
#   - the transfer size (gzip -9, each file on its own) of the page
#     (index.html, page.css, page.js), the script, the program and the data;
#   - what the page fetched before the menu, as the published site's
#     pre-compressed files (build-web/site/);
#   - start-up in headless Chromium, from the start of the page's navigation
#     to the first frame and to the menu (median of 5 loads, each with a new
#     profile; the page is clicked at its first frame, as an eager player
#     does; the game loads behind the start card either way), beside the
#     desktop program's own start-up probe (median of 5 starts,
#     bench/startup_bench.cpp) in the same run;
#   - one play update (the bot steering, no drawing) in WebAssembly under
#     node beside native, and their ratio; both must end on the same score.
#
#   tools/web/figures.sh
#
# Uses build-web/ (built by tools/web/build.sh when missing) and the desktop
# build in build/ (or BRAKKEL_DESKTOP_BUILD), configured with the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="$root/build-web"
desktop="${BRAKKEL_DESKTOP_BUILD:-$root/build}"
updates="${BRAKKEL_FIGURE_UPDATES:-20000}"
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${EM_CACHE:-$web/deps/emcache}"

[ -f "$web/brakkel.wasm" ] || "$root/tools/web/build.sh" >&2
cmake --build "$web" --target play_updates >&2
cmake --build "$desktop" --target play_updates startup_bench >&2
[ -d "$root/tests/web/node_modules" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund >&2)

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
ln -s "$root/data" "$scratch/data"

run_on_screen() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" "$@"
  else
    "$@"
  fi
}

kib() { awk -v bytes="$1" 'BEGIN { printf "%.1f KiB", bytes / 1024 }'; }

# size <name> <file>...: raw and gzip bytes of the files together.
size() {
  local name="$1" raw=0 packed=0 file
  shift
  for file in "$@"; do
    raw=$((raw + $(wc -c <"$web/$file")))
    packed=$((packed + $(gzip -9 -c "$web/$file" | wc -c)))
  done
  echo "web_transfer_$name: $(kib "$packed") gzip ($(kib "$raw") raw; $*)"
}

size page index.html page.css page.js
size script brakkel.js
size program brakkel.wasm
size data brakkel.data

# The desktop's start-up probe: its medians, as Google Benchmark reports them.
desktop_json="$scratch/startup.json"
run_on_screen "$desktop/bench/startup_bench" --benchmark_filter='^BM_StartUp/' --benchmark_format=json \
  >"$desktop_json" 2>/dev/null
counter() { python3 -c 'import json,sys; print("%.0f" % json.load(open(sys.argv[1]))["benchmarks"][0][sys.argv[2]])' \
  "$desktop_json" "$1"; }
browser="$(node "$root/tools/web/startup_figures.mjs" 5)"
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$browser"; }
echo "startup_first_frame_ms: web $(field first_frame_ms), desktop $(counter startup_first_frame_ms) (median of 5)"
echo "startup_menu_ms: web $(field menu_ms) (the page clicked at its first frame; the menu $(field menu_after_click_ms) after the click), desktop $(counter startup_menu_ms) (median of 5)"
echo "web_fetched_before_menu: $(kib "$(field menu_fetch_gzip_bytes)") as the site's pre-compressed files (median of 5)"

# One play update: the same game, the same number of updates, both builds.
native="$(cd "$scratch" && ALSOFT_DRIVERS=null "$desktop/bench/play_updates" "$updates")"
wasm="$(cd "$scratch" && node --no-experimental-fetch "$web/play_updates.js" "$updates" 2>/dev/null)"
ns() { sed -n 's/.*ns_per_update=\([0-9]*\).*/\1/p' <<<"$1"; }
end() { sed -n 's/.*\(score=[0-9]* level=[0-9]*\).*/\1/p' <<<"$1"; }
same="the same game: $(end "$native")"
[ "$(end "$native")" = "$(end "$wasm")" ] || same="DIFFERENT games: native $(end "$native"), wasm $(end "$wasm")"
echo "play_update_ns: wasm $(ns "$wasm"), native $(ns "$native"), ratio $(awk -v w="$(ns "$wasm")" \
  -v n="$(ns "$native")" 'BEGIN { printf "%.2f", w / n }') ($updates updates of mode 2 by the bot; $same)"
