#!/usr/bin/env bash
# Builds the benchmarks in Release in build-bench/ and runs them (under a
# virtual X screen when there is no display), then prints one summary line
# per figure:
#   <benchmark>: <time per iteration> <unit>
#   <benchmark> (cpu): <processor time of the main thread per iteration> <unit>
#   <benchmark>: <counter value> <counter name>
# and finally the figures of the game's performance goals, one per line:
#   <figure>: <value> <unit> (<comparison or target>)
# Arguments are passed to every benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
jobs="${BRAKKEL_BENCH_JOBS:-2}"

# SDL2 is the render benchmark's peer renderer; valgrind counts instructions.
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
brakkel_install_packages "${BRAKKEL_PACKAGES[@]}" libsdl2-dev valgrind >&2

# Configured every time, so that SDL2 installed since the last run is found.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKEL_TOOLS=OFF \
  -U '*BENCH_SDL2*' >/dev/null
cmake --build "$build" -j "$jobs" --target benchmarks brakkel-sim >&2
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"

run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" "$@"
  else
    "$@"
  fi
}

# Google Benchmark's JSON output has one "key": value per line; inside each
# benchmark object every key that is not one of its standard fields is a
# user counter.
summarise() {
  awk '
    function flush() {
      if (name == "") return
      printf "%s: %.4g %s\n", name, real, unit
      printf "%s (cpu): %.4g %s\n", name, cpu, unit
      for (i = 1; i <= n; i++) printf "%s: %.4g %s\n", name, value[i], counter[i]
      name = ""; n = 0
    }
    /"benchmarks": \[/ { inside = 1; next }
    !inside { next }
    /^ *\{/ { flush(); next }
    /^ *"[^"]+": / {
      key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
      val = $0; sub(/^ *"[^"]+": */, "", val); sub(/,$/, "", val); gsub(/"/, "", val)
      if (key == "name") { name = val; sub(/\/min_time:[0-9.]+/, "", name) }
      else if (key == "real_time") real = val
      else if (key == "cpu_time") cpu = val
      else if (key == "time_unit") unit = val
      else if (key !~ /^(family_index|per_family_instance_index|run_name|run_type|repetitions|repetition_index|threads|iterations|aggregate_name|aggregate_unit|bytes_per_second|items_per_second|label|error_occurred|error_message)$/) {
        counter[++n] = key; value[n] = val
      }
    }
    END { flush() }'
}

cd "$root"
status=0
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  json="$results/$(basename "$program").json"
  # The usual console table goes to standard error; the summary to standard output.
  if run "$program" --benchmark_out="$json" --benchmark_out_format=json "$@" >&2; then
    summarise <"$json"
  else
    echo "$(basename "$program") failed" >&2
    status=1
  fi
done

echo "== figures"
"$root/bench/figures.sh" "$build" "$results" || status=1
exit $status
