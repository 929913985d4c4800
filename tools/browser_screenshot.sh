#!/usr/bin/env bash
# The page in a Chromium window as a desktop shows it, into
# docs/screens/browser-window.png: a new player at the betting table, in a
# 1280 x 1024 Chromium window on Xvfb.
#
#   tools/browser_screenshot.sh PAGE_DIR [OUT_FILE]
#
# PAGE_DIR is the folder that scripts/play-web --build-only prints last.
# Needs Xvfb, ImageMagick's import, chromium and tests/browser's node_modules
# (npm ci there).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 PAGE_DIR [OUT_FILE]" >&2
  exit 1
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
page=$(cd "$1" && pwd)
out=$(realpath -m "${2:-$repo/docs/screens/browser-window.png}")
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

node "$repo/tools/browser_screenshot.mjs" "$page" "$work/screen.png"
cp "$work/screen.png" "$out"
echo "wrote $out"
