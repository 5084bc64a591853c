#!/usr/bin/env bash
# make web: the browser build in build-web/ (index.html, dustrun.js, dustrun.wasm, dustrun.data).
# The libraries come from scripts/install-web-deps.sh's cache; the native build is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(bash scripts/install-web-deps.sh | tail -1)
export NODE_PATH=/usr/share/nodejs EM_CONFIG=$deps/em-config
out=${WEB_BUILD:-build-web}
emcmake cmake -S web -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSTRUN_WEB_DEPS="$deps" >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}"
python3 web/finish_page.py "$out"
