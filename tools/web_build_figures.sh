#!/usr/bin/env bash
# The browser build's figures in docs/browser.md: the page built at -O2 and at
# -Os, each file's size after gzip -9, the eighteen data files after gzip -9,
# and the data generator's time in headless Chromium (median of 5 starts).
#
#   tools/web_build_figures.sh
#
# Needs emscripten, chromium and node (scripts/setup web), brax-mkdata from a
# native build (BRAX_MKDATA, default build/brax-mkdata) and playwright-core
# (BRAX_PLAYWRIGHT_DIR, a folder whose node_modules holds it; else npm puts it
# into a temporary folder).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
export NODE_PATH=/usr/share/nodejs
mkdata=${BRAX_MKDATA:-$repo/build/brax-mkdata}
work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT

gz() { gzip -9c "$1" | wc -c; }

if [[ -n ${BRAX_PLAYWRIGHT_DIR:-} ]]; then
  playwright=$BRAX_PLAYWRIGHT_DIR
else
  playwright=$work/npm
  npm install --silent --prefix "$playwright" playwright-core >/dev/null
fi

"$mkdata" "$work/data" >/dev/null
raw=0 packed=0
for f in "$work"/data/*; do
  raw=$((raw + $(stat -c %s "$f")))
  packed=$((packed + $(gz "$f")))
done
echo "data files: $(ls "$work/data" | wc -l) files, $raw bytes, $packed bytes after gzip -9 each"

for level in Release MinSizeRel; do
  build=$repo/build-web-$level
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=$level -DBRAX_WEB=ON >/dev/null
  cmake --build "$build" -j "${BRAX_JOBS:-$(nproc)}" --target brax >/dev/null
  total=0
  line="$level:"
  for f in "$build"/page/*; do
    size=$(gz "$f")
    total=$((total + size))
    line+=" $(basename "$f") $size"
  done
  echo "$line; total $total bytes after gzip -9"

  python3 -m http.server 0 --bind 127.0.0.1 --directory "$build/page" >"$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 50); do grep -q "port" "$work/server.log" && break; sleep 0.1; done
  port=$(grep -o 'port [0-9]*' "$work/server.log" | head -1 | cut -d' ' -f2)
  NODE_PATH=$playwright/node_modules node "$repo/tools/web_data_time.js" "http://127.0.0.1:$port/" \
    | sed "s/^/$level: /"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
done
