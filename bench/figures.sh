#!/usr/bin/env bash
# Prints the figures of the game's performance goals from the benchmark
# results that bench/run.sh saved, plus two measured here with brakkel-sim:
# headless updates per second and the instructions of one play update.
# Usage: bench/figures.sh <build folder> <folder of the programs' JSON output>
set -uo pipefail
build="$1"
results="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"

# Every counter of every benchmark as "<benchmark> <counter> <value>".
values="$(mktemp)"
trap 'rm -f "$values"' EXIT
for json in "$results"/*.json; do
  [ -f "$json" ] || continue
  awk '
    /"benchmarks": \[/ { inside = 1; next }
    !inside { next }
    /^ *"[^"]+": / {
      key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
      val = $0; sub(/^ *"[^"]+": */, "", val); sub(/,$/, "", val); gsub(/"/, "", val)
      if (key == "name") name = val
      else print name, key, val
    }' "$json" >>"$values"
done

# value <counter> [<benchmark name pattern>]: the first match, or "n/a".
value() {
  awk -v key="$1" -v pattern="${2:-.}" '$2 == key && $1 ~ pattern { printf "%.4g", $3; found = 1; exit }
    END { if (!found) printf "n/a" }' "$values"
}

line() { printf '%s: %s\n' "$1" "$2"; }

line update_play_us "$(value update_play_us) us (median; processor time $(value update_play_cpu_us) us; target at most 30)"
line render_play_headless_cpu_us "$(value render_play_headless_cpu_us) us (median processor time of one play render's own work, replaying the draw list without OpenGL)"
line update_menu_us "$(value update_menu_us) us (median; processor time $(value update_menu_cpu_us) us)"
for size in 640/480 1280/720; do
  at="BM_PlayFrameRender/$size/"
  tag="${size/\//x}"
  line "render_play_us_$tag" "$(value render_play_us "$at") us (median; per primitive $(value render_per_primitive_us "$at") us, SDL2 $(value render_sdl2_us "$at") us; $(value draw_records "$at") draw records)"
  line "render_play_cpu_us_$tag" "$(value render_play_cpu_us "$at") us (processor time of the drawing thread; per primitive $(value render_per_primitive_cpu_us "$at") us, SDL2 $(value render_sdl2_cpu_us "$at") us)"
  line "draw_calls_play_$tag" "$(value draw_calls_play "$at") (target at most 12; per primitive $(value draw_calls_per_primitive "$at"))"
  line "render_process_cpu_us_$tag" "$(value render_play_process_cpu_us "$at") us (processor time of all threads, rasteriser included; per primitive $(value render_per_primitive_process_cpu_us "$at") us, SDL2 $(value render_sdl2_process_cpu_us "$at") us)"
  line "render_vs_sdl2_$tag" "$(value render_vs_sdl2 "$at") (target at most 1.0; by processor time of all threads $(value render_vs_sdl2_process_cpu "$at"))"
  line "render_vs_per_primitive_$tag" "$(value render_vs_per_primitive "$at")"
done
line allocs_per_frame_play "$(value allocs_per_frame_play BM_AllocationsPerFrame) (update plus render, headless; target 0)"
line allocs_per_frame_menu "$(value allocs_per_frame_menu BM_AllocationsPerFrame) (target 0)"
line allocs_per_frame_window_play "$(value allocs_per_frame_play BM_AllocationsPerWindowedFrame) (whole frame in the window, OpenGL driver and X library included; C++ allocations $(value new_per_frame_play BM_AllocationsPerWindowedFrame))"
line allocs_per_frame_window_menu "$(value allocs_per_frame_menu BM_AllocationsPerWindowedFrame) (C++ allocations $(value new_per_frame_menu BM_AllocationsPerWindowedFrame))"
line startup_first_frame_ms "$(value startup_first_frame_ms) ms (median; an empty window with an OpenGL context swaps its first frame after $(value startup_floor_first_frame_ms) ms; processor time of all threads $(value startup_first_frame_cpu_ms) ms: $(value startup_before_window_cpu_ms) ms before the window, $(value startup_window_cpu_ms) ms opening the window and its OpenGL context, the rest starting the game and drawing; target at most 100)"
line startup_menu_ms "$(value startup_menu_ms) ms (median; the loader takes 21 updates, about 350 ms)"
line peak_rss_mb_640x480 "$(value peak_rss_mb_640x480) MB (at the menu, loading included; $(value rss_file_mb_640x480) MB of it mapped library files; target at most 120)"
line peak_rss_mb_fullscreen "$(value peak_rss_mb_fullscreen) MB (1280 by 720, in play; $(value rss_file_mb_fullscreen) MB of it mapped library files; resident in play $(value rss_mb_fullscreen_play) MB; target at most 175)"
line peak_rss_mb_loading_fullscreen "$(value peak_rss_mb_loading_fullscreen) MB (the peak when the full-screen loader has run: the 640 by 480 start and both loads with every \"-hd2\" image)"
line worst_frame_ms "$(value worst_frame_ms) ms (processor time of update plus render, swap included; median $(value median_frame_ms) ms; without the swap $(value worst_frame_without_swap_ms) ms, median $(value median_frame_without_swap_ms) ms; target at most 4)"
line worst_frame_ms_1280x720 "$(value worst_frame_ms_1280x720) ms (the same path in a 1280 by 720 window with the -hd2 images; median $(value median_frame_ms_1280x720) ms; without the swap $(value worst_frame_without_swap_ms_1280x720) ms; target at most 4)"
line tune_start_frame_ms "$(value tune_start_frame_ms) ms (processor time of the frames that start the play tune, the longest of $(value tune_starts); wall time $(value tune_start_frame_wall_ms) ms, where the median frame takes $(value median_frame_wall_ms) ms and 99 in 100 frames at most $(value frame_wall_p99_ms) ms)"
line allocations_on_path "$(value allocations_play) in play (C++ allocations along the whole path: game start $(value allocations_game_start), play $(value allocations_play), next tower $(value allocations_next_tower), game over $(value allocations_game_over), back in the menu $(value allocations_menu_again) with the save)"
line replay_record_us "$(value replay_record_us) us (mean cost of recording one update over a five-minute bot game; median $(value replay_record_median_us) us; $(value replay_record_allocs) allocations in all; target under 1)"
line replay_bytes_5min "$(value replay_bytes_5min) bytes (the replay of the bot's five-minute game in mode 2, 18000 updates; target well under 65536)"
line files_opened_in_play "$(value files_opened_play) (during play; at game start $(value files_opened_game_start), next tower $(value files_opened_next_tower), game over $(value files_opened_game_over))"
line window_queries_us "size $(value window_size_query_us) us (read by every render), focus and iconified $(value window_state_query_us) us (read on every pass of the main loop; wall time)"

# Headless updates per second of brakkel-sim's bot play, by processor time
# (and by wall time), in a scratch folder.
scratch="$(mktemp -d)"
ln -s "$root/data" "$scratch/data"
printf '[general]\ndrivers = null\n' >"$scratch/alsoft.conf"
export ALSOFT_CONF="$scratch/alsoft.conf"
sim="$build/brakkel-sim"
updates=20000
TIMEFORMAT='%U %S %R'
times="$( { time (cd "$scratch" && "$sim" play --mode 2 --updates "$updates" >"$scratch/play.txt" 2>/dev/null); } 2>&1)"
played="$(sed -n 's/.*updates=\([0-9]*\).*/\1/p' "$scratch/play.txt")"
if [ -n "$played" ]; then
  read -r user system wall <<<"$times"
  line sim_updates_per_s "$(awk -v n="$played" -v u="$user" -v s="$system" -v w="$wall" \
    'BEGIN { printf "%.0f (processor time; %.0f by wall time; %d updates of bot play with renders)", n / (u + s), n / w, n }')"
else
  line sim_updates_per_s "n/a (brakkel-sim play failed)"
fi

# Instructions of the play screen's part of one update (p_Game and
# p_InGame), counted by callgrind: the same on any machine and any load.
if command -v valgrind >/dev/null; then
  out="$scratch/callgrind.out"
  (cd "$scratch" && valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='c_MyApp::p_Game()' \
    --toggle-collect='c_MyApp::p_InGame()' "$sim" play --mode 2 --updates 1000 >"$scratch/play.txt" 2>/dev/null)
  played="$(sed -n 's/.*updates=\([0-9]*\).*/\1/p' "$scratch/play.txt")"
  total="$(sed -n 's/^summary: *//p' "$out" 2>/dev/null)"
  if [ -n "$played" ] && [ -n "$total" ]; then
    line update_play_instructions "$(awk -v t="$total" -v n="$played" 'BEGIN { printf "%.0f", t / n }') (callgrind, play screen of one update)"
  fi
fi
rm -rf "$scratch"
