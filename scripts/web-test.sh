#!/usr/bin/env bash
# Plays the browser build in headless chromium (web/web-test.mjs): serves $WEB_BUILD on a free port
# of 127.0.0.1, installs the test's npm packages when missing (never a browser: Debian's chromium,
# found on PATH, is the one used), and saves its screenshots in $WEB_BUILD/shots.
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
WEB_BUILD="${WEB_BUILD:-$root_dir/build-web}"
[ -f "$WEB_BUILD/spinfall.wasm" ] || { echo "web-test: no build in $WEB_BUILD; run make web" >&2; exit 1; }
command -v chromium >/dev/null 2>&1 || [ -n "${CHROMIUM:-}" ] ||
  { echo "web-test: no chromium on PATH; run scripts/web-deps.sh" >&2; exit 1; }

cd "$root_dir/web"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$WEB_BUILD" >"$WEB_BUILD/web-test-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
node web-test.mjs "http://127.0.0.1:$port/" "$WEB_BUILD/shots"
