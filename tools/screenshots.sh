#!/usr/bin/env bash
# Takes the README's screenshots from the real game: the menu, play and the
# pause menu, each the 640 by 480 window, written as small PNGs.
#
#   tools/screenshots.sh [GAME [OUT_DIR]]   # default build/brakkel, docs/screenshots
#
# The game runs on a private Xvfb screen, in a temporary folder that sees
# this repository's data (so no saved state is read or written here), with
# OpenAL Soft's silent null backend.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$root/build/brakkel}")"
out="$(realpath -m "${2:-$root/docs/screenshots}")"
mkdir -p "$out"

work="$(mktemp -d)"
xvfb=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: Xvfb picks a free display and writes its number.
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

ln -s "$root/data" "$work/data"
printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"
(cd "$work" && HOME="$work" ALSOFT_CONF="$work/alsoft.conf" exec "$game" >"$work/game.log" 2>&1) &
game_pid=$!

window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^Brakkel$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }

# One screenshot of the window, reduced to a palette so it stays small.
shot() {
  import -window "$window" -colors 255 "PNG8:$out/$1.png"
  echo "$out/$1.png"
}
key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

sleep 4     # loading, then the menu slides in
shot menu
key Return
sleep 3.5   # READY! and the first bounces
shot play
key Escape
sleep 1     # the pause menu slides in
shot pause
key F4
