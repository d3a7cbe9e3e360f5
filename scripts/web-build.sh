#!/usr/bin/env bash
# Builds the browser version into $WEB_BUILD (default build-web): the libraries first, once
# (scripts/web-deps.sh), then the game with emcmake.
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
WEB_BUILD="${WEB_BUILD:-$root_dir/build-web}"
export WEB_BUILD
"$root_dir/scripts/web-deps.sh"
# Debian's emscripten finds its node modules there; a node that is not Debian's does not look there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
if [ ! -f "$WEB_BUILD/CMakeCache.txt" ] || ! grep -q Emscripten.cmake "$WEB_BUILD/CMakeCache.txt"; then
  emcmake cmake -S "$root_dir" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$WEB_BUILD" -j "${JOBS:-$(nproc)}"
