#!/usr/bin/env bash
# make test-web: builds the browser game if needed, serves it locally and plays it in headless
# chromium through puppeteer-core (web/test/run.mjs). Screenshots land in build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
deps=$(bash scripts/install-web-deps.sh | tail -1)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 web/serve.py build-web "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
python3 - "$port" <<'PY'
import sys, time, urllib.request
for _ in range(100):
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/index.html", timeout=1)
        break
    except OSError:
        time.sleep(0.1)
PY
rm -rf build-web/test
DUSTRUN_WEB_NODE_MODULES=$deps/node/node_modules node web/test/run.mjs "http://127.0.0.1:$port/index.html" build-web/test
