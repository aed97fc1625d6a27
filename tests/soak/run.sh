#!/usr/bin/env bash
# Soak run: builds the game and brakkel-sim with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-e2e-soak/, then lets the steering bot play
# headless games for SIM_MINUTES (default 60) and plays the real program in a
# window on a private X screen with random input for WINDOW_MINUTES (default
# 10). Fails on a crash, a sanitizer report, growing memory or an invalid
# state file. Not part of the normal test run.
# Usage: tests/soak/run.sh [SIM_MINUTES [WINDOW_MINUTES]]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-e2e-soak"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKKEL_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" -j2 --target brakkel brakkel-sim
exec python3 "$root/tests/soak/soak.py" --build "$build" --source "$root" \
  --sim-minutes "${1:-60}" --window-minutes "${2:-10}"
