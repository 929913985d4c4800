#!/usr/bin/env bash
# The game's window against a bare SDL2 program (bench/bare/bare_sdl.cpp) on
# a 1280x1024 Xvfb of its own, interleaved, round after round; prints the
# medians and the ratios.
#   compare_window.sh [--quick] [--rounds N] [--seconds S] [--game BRAX] [--bare BARE_SDL]
# --quick is one round of 2-second samples, to see that it works.
#
# start:  from just before exec (bash's $EPOCHREALTIME) to the return of the
#         first SDL_RenderPresent (the program's BRAX_FIRST_FRAME_STAMP line);
#         the game against bare_sdl --once.
# memory: VmHWM of /proc/PID/status just before the program is ended; the
#         game after its intro sample against bare_sdl --fps50 after its own.
# wait:   user + system clock ticks (/proc/PID/stat) over S seconds; the game
#         at the warning text page against bare_sdl --wait.
# intro:  the same during the game's intro against bare_sdl --fps50.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/game/brax"
bare="$root/build/bench/bare_sdl"
rounds=5 seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --quick) rounds=1 seconds=2 ;;
    --rounds) rounds=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --game) game=$2; shift ;;
    --bare) bare=$2; shift ;;
    *) echo "usage: $0 [--quick] [--rounds N] [--seconds S] [--game BRAX] [--bare BARE_SDL]" >&2
       exit 2 ;;
  esac
  shift
done
game=$(realpath "$game") bare=$(realpath "$bare")
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# No settings.ini, no saves: a first start every time.
mkdir -p "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export SDL_AUDIODRIVER=dummy

# launch PROGRAM ARGS...: started in the background as $pid, with the time
# just before exec in $work/t0.
launch() {
  rm -f "$work/stamp" "$work/t0"
  (
    cd "$work/run"
    export BRAX_FIRST_FRAME_STAMP="$work/stamp"
    echo "$EPOCHREALTIME" >"$work/t0"
    exec "$@" >>"$work/programs.log" 2>&1 </dev/null
  ) &
  pid=$!
  pids+=("$pid")
}

# Milliseconds from exec to the first frame.
start_ms() {
  for _ in $(seq 400); do [ -s "$work/stamp" ] && break; sleep 0.025; done
  [ -s "$work/stamp" ] || { echo "no first frame from $pid" >&2; exit 1; }
  local shown
  read -r shown _ <"$work/stamp"
  awk -v a="$(cat "$work/t0")" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# Clock ticks of user and system time so far (fields 14 and 15 of stat).
ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}

# Ticks over the sample.
sample() {
  local before after
  before=$(ticks "$1")
  sleep "$seconds"
  after=$(ticks "$1")
  echo $((after - before))
}

hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

finish() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  wait "$1" 2>/dev/null || true
}

game_window() {
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window from $1" >&2; exit 1; }
  echo "$window"
}

press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --delay 80 Return
}

size=""
declare -a g_start g_hwm g_wait g_intro b_start b_hwm b_wait b_fps
for round in $(seq "$rounds"); do
  # The game: first frame (the blinking warning picture), a key to the
  # warning text page, the sample there, a key to the intro, the sample there.
  launch "$game"
  g_start+=("$(start_ms)")
  window=$(game_window "$pid")
  if [ -z "$size" ]; then
    size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  fi
  sleep 1.5
  # The window may have been made anew once its renderer was chosen.
  press "$(game_window "$pid")"
  sleep 1
  g_wait+=("$(sample "$pid")")
  press "$(game_window "$pid")"
  sleep 1
  g_intro+=("$(sample "$pid")")
  g_hwm+=("$(hwm_kb "$pid")")
  finish "$pid"

  launch "$bare" --once --size "$size"
  b_start+=("$(start_ms)")
  wait "$pid" 2>/dev/null || true

  launch "$bare" --wait --size "$size"
  start_ms >/dev/null
  sleep 1
  b_wait+=("$(sample "$pid")")
  finish "$pid"

  launch "$bare" --fps50 --size "$size"
  start_ms >/dev/null
  sleep 1
  b_fps+=("$(sample "$pid")")
  b_hwm+=("$(hwm_kb "$pid")")
  finish "$pid"
  echo "round $round: game start ${g_start[-1]} ms, ${g_hwm[-1]} kB, wait ${g_wait[-1]}," \
       "intro ${g_intro[-1]} ticks; bare start ${b_start[-1]} ms, ${b_hwm[-1]} kB," \
       "wait ${b_wait[-1]}, 50 fps ${b_fps[-1]} ticks"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

gs=$(median "${g_start[@]}") bs=$(median "${b_start[@]}")
gm=$(median "${g_hwm[@]}") bm=$(median "${b_hwm[@]}")
gw=$(median "${g_wait[@]}") bw=$(median "${b_wait[@]}")
gi=$(median "${g_intro[@]}") bf=$(median "${b_fps[@]}")
hz=$(getconf CLK_TCK)
echo
echo "window ${size} on a 1280x1024 Xvfb; $rounds rounds, samples of $seconds s; medians"
awk -v gs="$gs" -v bs="$bs" -v gm="$gm" -v bm="$bm" -v gw="$gw" -v bw="$bw" -v gi="$gi" \
    -v bf="$bf" -v s="$seconds" -v hz="$hz" 'BEGIN {
  fmt = "%-36s %12s %12s %7s  %s\n"
  printf fmt, "figure", "game", "bare", "ratio", "goal"
  printf fmt, "start to first frame (ms)", gs, bs, sprintf("%.2f", gs / bs),
         (gs <= 1.2 * bs) ? "<= 1.2: met" : "<= 1.2: not met"
  printf fmt, "peak resident memory (MB)", sprintf("%.1f", gm / 1024), sprintf("%.1f", bm / 1024),
         sprintf("%.2f", gm / bm), (gm <= 1.5 * bm) ? "<= 1.5: met" : "<= 1.5: not met"
  printf fmt, "CPU at a key wait (ticks in " s " s)", gw, bw, "-",
         (gw <= bw + 1) ? "<= bare + 1: met" : "<= bare + 1: not met"
  printf fmt, "CPU, intro vs 50 fps (% of a core)", sprintf("%.1f", gi * 100 / hz / s),
         sprintf("%.1f", bf * 100 / hz / s), (bf > 0) ? sprintf("%.2f", gi / bf) : "-",
         (gi <= 1.3 * bf) ? "<= 1.3: met" : "<= 1.3: not met"
}'
