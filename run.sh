#!/usr/bin/env bash
# Installs what the game needs that is missing, builds the game alone, and
# starts it from this folder (a portable game: data/ and the saved state
# here). Options are passed to the game, e.g. ./run.sh --fullscreen.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
. "$root/tools/setup.sh"
brakkel_install_packages "${BRAKKEL_GAME_PACKAGES[@]}"
brakkel_build "$root" RelWithDebInfo build brakkel
cd "$root"
exec ./build/brakkel "$@"
