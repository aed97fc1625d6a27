#!/usr/bin/env bash
# Regenerates every data file into a temporary folder and compares it with
# the committed data/; then makes a contact sheet from the fresh files.
set -euo pipefail
tool="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" --out "$work/data" --music "$root/tools/music"
diff -r "$root/data" "$work/data"
"$tool" --contact-sheet "$work/sheet.png" --data "$work/data" --factor 1
test -s "$work/sheet.png"
echo "data/ matches the generators"
