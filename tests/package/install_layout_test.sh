#!/usr/bin/env bash
# `make install PREFIX=...` lays out the same files as the package does under /usr, and the game
# installed there runs on the assets installed beside it.
# Usage: install_layout_test.sh BUILD_FOLDER PACKAGE_FOLDER
set -euo pipefail
build=$1 packages=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . -type f | sort)
packaged=$(dpkg-deb --fsys-tarfile "$packages"/dustrun_*.deb | tar -t | sed -n 's|^\./usr/|./|p' |
    grep -v '/$' | sort)
if [ "$installed" != "$packaged" ]; then
    echo "FAILED: make install and the package differ:"
    diff <(echo "$packaged") <(echo "$installed") || true
    exit 1
fi
"$prefix/games/dustrun" --headless --frames 2 --save-dir "$work/saves"
[ -n "$(ls -A "$work/saves")" ] || { echo "FAILED: nothing saved"; exit 1; }
echo "ok: $(echo "$installed" | wc -l) files, the same as the package's; the game runs from there"
