#!/usr/bin/env bash
# Installs what is missing, builds, and starts Brakkel from this folder.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
. "$root/tools/setup.sh"
brakkel_install_packages "${BRAKKEL_PACKAGES[@]}"
brakkel_build "$root"
cd "$root"
exec ./build/brakkel
