#!/usr/bin/env bash
# Plays the real game in a window under Xvfb with xdotool, and the same keys
# through brax-script, and checks that the window shows the runner's pictures.
#   window_test.sh BRAX BRAX_SCRIPT BRAX_MKDATA
set -euo pipefail
brax=$(realpath "$1") runner=$(realpath "$2") mkdata=$(realpath "$3")
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/window" "$work/runner" "$work/shots"
"$mkdata" "$work/window" >/dev/null
cp "$work/window"/* "$work/runner/"

# A display of our own.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

(cd "$work/window" && SDL_AUDIODRIVER=dummy exec "$brax" >"$work/brax.log" 2>&1) &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "Brax's BlackJack" >/dev/null
sleep 0.5  # the window may be made anew once its renderer is chosen
window=$(xdotool search --onlyvisible --name "Brax's BlackJack" | tail -1)
[ -n "$window" ] || { echo "no window"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Real key events (XTEST), as a player's keyboard sends them.
press() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }
shot() { sleep "${2:-1}"; import -window "$window" "$work/shots/$1.png"; }

# The same keys, paced the same way, for both.
sleep 1.5; press Return            # the blinking picture
shot warning 1.5
press Return                        # the warning text
sleep 3; press Return               # the intro
shot login 2
typed dex; press Return             # the login's name
sleep 1.5
typed dex; press Return             # the creation dialog's name
typed pw; press Return
typed y
shot thanks 0.8
sleep 4; press Return               # instructions, page 1
sleep 1; press Return               # page 2
shot betting 1.5
typed 25; press Return
# Early enough that the table is still up even when the deal is a 21 (the
# real game seeds its shuffle from the real clock).
shot table 1.5
press q
sleep 2
# Q ends the game at the hit-or-stay prompt; after a dealt 21 there is no
# prompt, and SIGTERM must end it as well, saving nothing.
kill -0 "$game_pid" 2>/dev/null && kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not end"; exit 1; fi
game_pid=""
money=$(od -An -t d4 -j 26 -N 4 "$work/window/ACCOUNTS.DAT" | tr -d ' ')
plays=$(od -An -t d2 -j 30 -N 2 "$work/window/ACCOUNTS.DAT" | tr -d ' ')
echo "account after the end: money $money, plays $plays"
if [ "$money" != 500 ] || [ "$plays" != 0 ]; then echo "the end saved something"; exit 1; fi

cat >"$work/script.txt" <<'SCRIPT'
key Enter
wait 1
shot warning
key Enter
wait 2
key Enter
wait 1
shot login
line dex
line dex
line pw
type y
shot thanks
wait 4
key Enter
wait 1
key Enter
wait 1
shot betting
line 25
wait 2
shot table
type q
SCRIPT
"$runner" --dir "$work/runner" --shots "$work/runner" "$work/script.txt"

status=0
for name in warning login thanks betting; do
  size=$(identify -format '%wx%h' "$work/runner/$name.png")
  # The window shows the page at 4:3; bring it back to the mode's pixels.
  convert "$work/shots/$name.png" -filter Box -resize "${size}!" "$work/shots/$name-small.png"
  # Share of pixels that differ by more than a third of full scale.
  differ=$(compare -metric AE -fuzz 33% "$work/shots/$name-small.png" "$work/runner/$name.png" \
           null: 2>&1 || true)
  total=$(( ${size%x*} * ${size#*x} ))
  echo "$name: $differ of $total pixels differ"
  if [ "$differ" -gt $(( total / 200 )) ]; then status=1; fi
done

# The table: the cards follow the real clock, so only the frame is compared.
convert "$work/shots/table.png" -filter Box -resize '640x200!' -crop '640x4+0+0' +repage \
  -format '%[fx:mean.r>0.8 && mean.g>0.8 && mean.b<0.5 ? 1 : 0]' info: >"$work/frame"
echo "table frame yellow: $(cat "$work/frame")"
[ "$(cat "$work/frame")" = 1 ] || status=1
[ $status -eq 0 ] && echo "window matches runner"
exit $status
