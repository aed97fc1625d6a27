#!/usr/bin/env bash
# Builds the benchmarks in Release in build-bench/ and runs them (under a
# virtual X screen when there is no display), then prints one summary line
# per figure:
#   <benchmark>: <time per iteration> <unit>
#   <benchmark> (cpu): <processor time of the main thread per iteration> <unit>
#   <benchmark>: <counter value> <counter name>
# Arguments are passed to every benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
jobs="${BRAKKEL_BENCH_JOBS:-2}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKEL_TOOLS=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target benchmarks

run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$@"
  else
    "$@"
  fi
}

# Google Benchmark's CSV: name, iterations, real_time, cpu_time, time_unit,
# bytes_per_second, items_per_second, label, error_occurred, error_message,
# then one column per user counter.
summarise() {
  awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) { column[i] = $i; gsub(/"/, "", column[i]) } header = 1; next }
    !header { next }
    {
      name = $1; gsub(/"/, "", name); sub(/\/min_time:[^\/]*/, "", name)
      printf "%s: %s %s\n", name, $3, $5
      printf "%s (cpu): %s %s\n", name, $4, $5
      for (i = 11; i <= NF; i++) if ($i != "") printf "%s: %s %s\n", name, $i, column[i]
    }'
}

cd "$root"
status=0
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  csv="$(mktemp)"
  if run "$program" --benchmark_format=csv "$@" >"$csv"; then
    summarise <"$csv"
  else
    echo "$(basename "$program") failed" >&2
    status=1
  fi
  rm -f "$csv"
done
exit $status
