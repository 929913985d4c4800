#!/usr/bin/env bash
# Records visits of the real game in a window under Xvfb (keys from xdotool)
# with --record, replays each recording with brax-script in a fresh copy of
# the files, and checks that the replay ends as the visit did and leaves the
# same saved files. One visit ends with N at the continue question, one is
# stopped with SIGTERM, as closing the window would stop it.
#   record_test.sh BRAX BRAX_SCRIPT BRAX_MKDATA
set -euo pipefail
brax=$(realpath "$1") runner=$(realpath "$2") mkdata=$(realpath "$3")

work=$(mktemp -d)
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$mkdata" "$work/data" >/dev/null
# The settings and any saves elsewhere stay out of the tester's home.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share

# A recording that cannot be written stops the program before any window.
if (cd "$work/data" && DISPLAY= "$brax" --record "$work/no/such/folder/visit.txt" \
      >"$work/refused.log" 2>&1); then
  echo "brax started with a recording it cannot write"; exit 1
fi
if ! grep -q "^brax: cannot write the recording .*visit.txt: No such file or directory$" \
    "$work/refused.log" || [ "$(wc -l <"$work/refused.log")" -ne 1 ]; then
  echo "unexpected start-up message:"; cat "$work/refused.log"; exit 1
fi
echo "an unwritable recording: $(cat "$work/refused.log")"

# Nor does one that would go over the game's own files: the accounts stay whole.
mkdir "$work/own"
cp "$work"/data/* "$work/own/"
printf 'every account' >"$work/own/ACCOUNTS.DAT"
own_status=0
(cd "$work/own" && DISPLAY= WAYLAND_DISPLAY= "$brax" --record ACCOUNTS.DAT \
   >"$work/own.log" 2>&1) || own_status=$?
if [ "$own_status" -ne 1 ] || [ "$(cat "$work/own.log")" != \
    "brax: --record will not write over ACCOUNTS.DAT, one of the game's own files" ]; then
  echo "unexpected start-up (status $own_status):"; cat "$work/own.log"; exit 1
fi
if [ "$(cat "$work/own/ACCOUNTS.DAT")" != "every account" ]; then
  echo "--record changed ACCOUNTS.DAT"; exit 1
fi
echo "a recording over the accounts: $(cat "$work/own.log")"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

press() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$1"; }

# visit NAME ENDING: plays in $work/NAME with the recording $work/NAME.txt;
# ENDING is "n" (answer the continue question) or "term".
visit() {
  local name=$1 ending=$2 dir=$work/$1
  mkdir -p "$dir"
  cp "$work"/data/* "$dir/"
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$brax" --record "$work/$name.txt" \
     >"$work/$name.log" 2>&1) &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "Brax's BlackJack" >/dev/null
  sleep 0.5
  local window
  window=$(xdotool search --onlyvisible --name "Brax's BlackJack" | tail -1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true

  sleep 1.3; press Return            # the blinking picture
  sleep 1.1; press Return            # the warning text
  sleep 3.2; press Return            # the intro
  sleep 1.7; typed dex; press Return # the login's name
  sleep 1.4; typed dex; press Return # the creation dialog's name
  typed pw; press Return
  typed y
  sleep 4.6; press Return            # instructions, page 1
  sleep 0.8; press Return            # page 2
  sleep 1.2; typed 25; press Return
  sleep 2.3; typed s                 # stays (or, after a dealt 21, lands on the next screen)
  if [ "$ending" = n ]; then
    sleep 6.5; press Return
    sleep 1.1; typed 25; press Return
    sleep 1.9; press Escape          # saves at the table
    sleep 2.5; typed n
  else
    sleep 1.7; kill -TERM "$game_pid" 2>/dev/null || true
  fi
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  # Keys that fell on other screens may leave the game at a question: stopped
  # as a closed window, which the recording notes too.
  if kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid"
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  wait "$game_pid" || true
  game_pid=""
}

# replay NAME: the recording's own first line, in a fresh copy of the files.
replay() {
  local name=$1 fresh=$work/$1-replay
  mkdir -p "$fresh"
  cp "$work"/data/* "$fresh/"
  local command
  command=$(head -1 "$work/$name.txt")
  [[ $command == "# brax-script "* ]] || { echo "$name: first line is not the command"; return 1; }
  eval "set -- ${command#\# brax-script }"
  # A later --dir wins: the visit's own folder now holds its saves.
  "$runner" "$@" --dir "$fresh" --trace "$work/$name.jsonl"
}

status=0
for run in "declined n" "stopped term"; do
  set -- $run
  name=$1
  visit "$name" "$2"
  echo "--- $name: $(grep -c '^key \|^type ' "$work/$name.txt") keys," \
       "$(grep -c '^seed ' "$work/$name.txt") seeds; $(tail -1 "$work/$name.txt")"
  replay "$name"
  recorded=$(tail -1 "$work/$name.txt" | sed 's/.*: //; s/ (.*//')
  replayed=$(tail -1 "$work/$name.jsonl" | sed -n 's/.*"reason":"\([^"]*\)".*/\1/p')
  echo "$name: the visit ended $recorded, its replay $replayed"
  [ "$recorded" = "$replayed" ] || status=1
  for file in ACCOUNTS.DAT BraxHigh.dat; do
    if [ -e "$work/$name/$file" ] || [ -e "$work/$name-replay/$file" ]; then
      if cmp -s "$work/$name/$file" "$work/$name-replay/$file"; then
        echo "$name: $file the same"
      else
        echo "$name: $file differs"
        status=1
      fi
    fi
  done
  if [ $status -ne 0 ]; then cat "$work/$name.txt"; fi
done
[ $status -eq 0 ] && echo "every recording replayed to its visit's end"
exit $status
