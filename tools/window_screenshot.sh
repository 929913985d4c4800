#!/usr/bin/env bash
# The game's window as a desktop shows it, title bar and icon included, into
# docs/screens/window-with-icon.png: a hand at the table in an 800 x 600
# window under Openbox on Xvfb (the window tests' configuration).
#
#   tools/window_screenshot.sh BUILD_DIR [OUT_FILE]
#
# Needs Xvfb, xdotool, x11-utils, openbox and ImageMagick. The cards follow
# the real clock, so every run deals another hand.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [OUT_FILE]" >&2
  exit 1
fi
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$repo/docs/screens/window-with-icon.png}
brax=$build/game/brax mkdata=$build/brax-mkdata
work=$(mktemp -d)
# shellcheck source=../tests/window/window_lib.sh
source "$repo/tests/window/window_lib.sh"
trap cleanup EXIT
need Xvfb xdotool xprop xwininfo openbox import convert

start_display 1000x760
start_wm
new_game
start_game --window=800x600
game_window
press() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }
sleep 1.5; press Return             # the blinking picture
sleep 1.5; press Return             # the warning text
sleep 3; press Return               # the intro
sleep 2; typed dex; press Return    # a new player
sleep 1.5; typed dex; press Return; typed pw; press Return; typed y
sleep 4.8; press Return             # instructions, page 1
sleep 1; press Return               # page 2
sleep 1.5; typed 25; press Return   # the bet
sleep 2.5
import -window root "$work/screen.png"

# The window with its frame, on a plain desktop colour.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
g=$(geometry "$window")
w=${g%%x*} rest=${g#*x}
h=${rest%%+*} xy=${rest#*+}
x=${xy%%+*} y=${xy#*+}
convert "$work/screen.png" \
  -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage \
  -bordercolor '#5f7f8f' -border 16 "$out"
echo "wrote $out"
