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
trap 'rm -rf "$work"' EXIT

"$repo/bench/with_xvfb.sh" node "$repo/tools/browser_screenshot.mjs" "$page" "$work/screen.png"
cp "$work/screen.png" "$out"
echo "wrote $out"
