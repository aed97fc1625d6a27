#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test under a
# virtual X screen. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
. "$root/tools/setup.sh"
brakkel_install_packages "${BRAKKEL_PACKAGES[@]}"
# A build folder run.sh made before the test packages were here has no tests.
[ -f "$root/build/tests/CTestTestfile.cmake" ] || brakkel_configure "$root"
brakkel_build "$root"
# The browser build, and the driver of Chromium its tests use (tests/web).
"$root/tools/web/build.sh"
# The Windows build, whose programs the windows tests run under Wine.
"$root/tools/windows/build.sh"
brakkel_install_npm
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
cd "$root"
# -noreset: a server that resets when its last client leaves refuses every
# connection meanwhile, so a test starting at that moment could not open its window.
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" \
  ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)" "$@"
