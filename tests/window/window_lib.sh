# Shared by the window tests (sourced): a display of our own, a window
# manager when asked, and the game in a folder and a home of its own.
#   needs: $work (a fresh folder), $brax, $mkdata

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Skips (77) when a tool is missing, as ctest expects.
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
  done
}

cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${holder_pid:-}" ] && kill "$holder_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# start_display [WIDTHxHEIGHT]: Xvfb picks a free display number itself, so
# that parallel runs never share one.
start_display() {
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}

# A plain Openbox that leaves every key to the game, with icons in its title bars.
start_wm() {
  openbox --config-file "$here/openbox-rc.xml" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  echo "the window manager did not start"
  exit 1
}

# A data folder, and a home whose XDG folders are all inside $work.
new_game() {
  mkdir -p "$work/game" "$work/home" "$work/config" "$work/data"
  "$mkdata" "$work/game" >/dev/null
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export SDL_AUDIODRIVER=dummy
  settings="$work/config/brax-blackjack/settings.ini"
}

# start_game [OPTIONS...]: in the data folder, output kept in $work.
start_game() {
  (cd "$work/game" && exec "$brax" "$@" >"$work/brax.out" 2>"$work/brax.err" </dev/null) &
  game_pid=$!
}

# The game's window, once it shows.
game_window() {
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window"; exit 1; }
  sleep 0.5  # the window may be made anew once its renderer is chosen
  window=$(xdotool search --onlyvisible --pid "$game_pid" | tail -1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# "WIDTHxHEIGHT+X+Y" of a window's inside, in screen coordinates.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

# wait_geometry WINDOW PATTERN: until the geometry matches (the window manager
# takes a moment), or prints what it is.
wait_geometry() {
  local now=""
  for _ in $(seq 100); do
    now=$(geometry "$1")
    # shellcheck disable=SC2053
    [[ $now == $2 ]] && return 0
    sleep 0.05
  done
  echo "window is $now, not $2"
  return 1
}

# Ends the game as the desktop does at log-out; fails when it lingers.
end_game() {
  kill -TERM "$game_pid"
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not end"; exit 1; fi
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# setting KEY: its value in settings.ini.
setting() { sed -n "s/^$1=//p" "$settings"; }
