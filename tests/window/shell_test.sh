#!/usr/bin/env bash
# The window's side of the installed game, in real windows under Xvfb:
#   shell_test.sh CASE BRAX BRAX_SCRIPT BRAX_MKDATA
# CASE: settings, printscreen, nodisplay, nosound, firstwindow, minimised, renderer,
#       lockwait.
set -euo pipefail
case_name=$1
brax=$(realpath "$2") runner=$(realpath "$3") mkdata=$(realpath "$4")
work=$(mktemp -d)
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
trap cleanup EXIT

# settings.ini is written from the window as the player left it, and read at
# the next start: the size, full screen, and the windowed place through it.
test_settings() {
  need Xvfb xdotool xprop xwininfo openbox
  start_display 1280x1024
  start_wm
  new_game
  start_game --window=800x600
  game_window
  wait_geometry "$window" '800x600+*'
  end_game
  echo "after --window=800x600: $(grep -v '^#' "$settings" | tr '\n' ' ')"
  [ "$(setting width)x$(setting height)" = 800x600 ] || { echo "size not kept"; return 1; }
  [ "$(setting fullscreen)" = false ] || return 1
  local place="+$(setting x)+$(setting y)"

  start_game
  game_window
  wait_geometry "$window" "800x600$place" || return 1
  xdotool key F11
  wait_geometry "$window" '1280x1024+0+0' || return 1
  end_game
  echo "after F11: $(grep -v '^#' "$settings" | tr '\n' ' ')"
  [ "$(setting fullscreen)" = true ] || { echo "full screen not kept"; return 1; }
  [ "$(setting width)x$(setting height)+$(setting x)+$(setting y)" = "800x600$place" ] ||
    { echo "the windowed size and place were lost in full screen"; return 1; }

  start_game
  game_window
  wait_geometry "$window" '1280x1024+0+0' || { echo "did not start in full screen"; return 1; }
  xdotool key F11
  wait_geometry "$window" "800x600$place" || { echo "not back where it was"; return 1; }
  end_game
  [ "$(setting fullscreen)" = false ] || return 1
  echo "settings: kept and read back"
}

# PrintScreen saves the runner's very picture of the screen, and a 4:3 one;
# the game never sees the key.
test_printscreen() {
  need Xvfb xdotool xwininfo identify
  start_display 1280x1024
  new_game
  printf 'XDG_PICTURES_DIR="$HOME/Shots"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
  local shots="$HOME/Shots"
  start_game
  game_window
  sleep 1.5
  xdotool key Print                   # the blinking warning picture, mode 8
  sleep 0.5
  xdotool key Return                  # the warning text, mode 12
  sleep 1.5
  xdotool key Print
  sleep 1
  xdotool key Print                   # still the warning text: the game saw no key
  sleep 1
  end_game
  cat "$work/brax.err"
  # In the order taken, as told: "brax: screenshot saved as PICTURE and WIDE".
  local pictures=() wide=()
  mapfile -t pictures < <(sed -n 's/^brax: screenshot saved as \(.*\) and .*$/\1/p' "$work/brax.err")
  mapfile -t wide < <(sed -n 's/^brax: screenshot saved as .* and \(.*\)$/\1/p' "$work/brax.err")
  [ ${#pictures[@]} -eq 3 ] && [ ${#wide[@]} -eq 3 ] || { echo "not three shots told"; return 1; }
  [ "$(ls "$shots" | wc -l)" -eq 6 ] || { echo "not six files: $(ls "$shots")"; return 1; }
  for path in "${pictures[@]}" "${wide[@]}"; do
    [ "$(dirname "$path")" = "$shots" ] || { echo "$path is not in $shots"; return 1; }
    [[ $(basename "$path") =~ ^brax-[0-9]{8}-[0-9]{6}(-[0-9]+)?(-4x3)?\.png$ ]] ||
      { echo "odd name $path"; return 1; }
    [ -s "$path" ] || { echo "$path is missing"; return 1; }
  done
  local sizes
  sizes=$(identify -format '%wx%h ' "${pictures[0]}" "${wide[0]}" "${pictures[1]}" "${wide[1]}" \
          "${pictures[2]}" "${wide[2]}")
  echo "sizes: $sizes"
  [ "$sizes" = "640x200 800x600 640x480 640x480 640x480 640x480 " ] || return 1

  mkdir "$work/runner"
  cp "$work/game"/* "$work/runner/"
  printf 'key Enter\nwait 1\nshot warning\n' >"$work/script.txt"
  "$runner" --dir "$work/runner" --shots "$work/runner" "$work/script.txt"
  cmp "$work/runner/warning.png" "${pictures[1]}" || { echo "not the runner's picture"; return 1; }
  cmp "$work/runner/warning.png" "${pictures[2]}" || return 1
  echo "printscreen: the runner's bytes, and 4:3"
}

# Without a display: one line, at once, and not zero.
test_nodisplay() {
  new_game
  local start end status=0
  start=$(date +%s%N)
  (cd "$work/game" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 "$brax" \
     >"$work/brax.out" 2>"$work/brax.err" </dev/null) || status=$?
  end=$(date +%s%N)
  local ms=$(( (end - start) / 1000000 ))
  echo "status $status after $ms ms; stderr: $(cat "$work/brax.err")"
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "did not end with an error"; return 1; }
  [ "$ms" -lt 1000 ] || { echo "took too long"; return 1; }
  [ "$(wc -l <"$work/brax.err")" -eq 1 ] || { echo "not one line"; return 1; }
  grep -q '^brax: no display' "$work/brax.err" || return 1
  [ ! -s "$work/brax.out" ] || { echo "the game said something first"; return 1; }
}

# A missing data file beeps: without a sound device that is one line of the
# game's own. With no terminal the start-up text shows in a message box, which
# SIGTERM ends, box and all.
test_nosound() {
  need Xvfb xwininfo
  start_display 1280x1024
  new_game
  rm "$work/game/Yousuck.grf"
  export SDL_AUDIODRIVER=alsa
  start_game --data "$work/game"
  local box=""
  for _ in $(seq 100); do
    box=$(xwininfo -root -tree | grep "\"Brax's BlackJack\"" || true)
    [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || { echo "no message box"; return 1; }
  sleep 0.3
  echo "stderr:"
  cat "$work/brax.err"
  local sound
  sound=$(grep -c -i -e sound -e alsa "$work/brax.err" || true)
  [ "$sound" -le 1 ] || { echo "$sound lines about sound"; return 1; }
  if grep -q '^ALSA' "$work/brax.err"; then echo "ALSA's own lines got through"; return 1; fi
  local start end status=0
  start=$(date +%s%N)
  kill -TERM "$game_pid"
  wait "$game_pid" || status=$?
  end=$(date +%s%N)
  game_pid=""
  echo "SIGTERM at the message box: status $status after $(( (end - start) / 1000000 )) ms"
  [ "$status" -eq 143 ] || return 1
  for _ in $(seq 20); do
    xwininfo -root -tree | grep -q "\"Brax's BlackJack\"" || break
    sleep 0.05
  done
  if xwininfo -root -tree | grep -q "\"Brax's BlackJack\""; then echo "the box stayed up"; return 1; fi
}

# The first window on a 4K screen, its icon and its smallest size.
test_firstwindow() {
  need Xvfb xdotool xprop xwininfo openbox
  start_display 3840x2160
  start_wm
  new_game
  start_game
  game_window
  wait_geometry "$window" '2240x1680+*' || return 1
  local icon hints
  icon=$(xprop -id "$window" _NET_WM_ICON | head -1)
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  echo "icon: $icon"
  echo "$hints"
  [[ $icon == *"Icon (32 x 32)"* ]] || { echo "no icon"; return 1; }
  grep -q 'minimum size: 320 by 240' <<<"$hints" || { echo "no minimum size"; return 1; }
  xdotool windowsize "$window" 100 100
  sleep 0.5
  echo "asked for 100x100: $(geometry "$window")"
  wait_geometry "$window" '320x240+*' || return 1
  end_game
  [ "$(setting width)x$(setting height)" = 320x240 ] || return 1
}

# Minimised, the game runs on but draws nothing; restored, it is drawn again.
test_minimised() {
  need Xvfb xdotool xwininfo openbox import convert
  start_display 1280x1024
  start_wm
  new_game
  start_game
  game_window
  sleep 1.5
  xdotool key Return; sleep 1.5        # the warning text
  xdotool key Return; sleep 2          # the intro's animations
  # CPU time of all the game's threads in microseconds: a shown intro costs
  # only a few clock ticks over 3 s on a quick machine, too few to compare.
  # A thread that ends between the listing and the reading is passed over.
  cpu_us() {
    { cat "/proc/$game_pid"/task/*/schedstat 2>/dev/null || true; } |
      awk '{ ns += $1 } END { printf "%d", ns / 1000 }'
  }
  local t0 t1 shown hidden restored
  t0=$(cpu_us); sleep 3; t1=$(cpu_us); shown=$(( t1 - t0 ))
  xdotool windowminimize --sync "$window"
  sleep 0.5
  t0=$(cpu_us); sleep 3; t1=$(cpu_us); hidden=$(( t1 - t0 ))
  xdotool windowmap --sync "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 1
  t0=$(cpu_us); sleep 3; t1=$(cpu_us); restored=$(( t1 - t0 ))
  echo "CPU over 3 s of the intro, in µs: shown $shown, minimised $hidden, restored $restored"
  import -window "$window" "$work/restored.png"
  local lit
  lit=$(convert "$work/restored.png" -threshold 30% -format '%[fx:mean]' info:)
  echo "share of lit pixels after restoring: $lit"
  kill -0 "$game_pid" || { echo "the game ended"; return 1; }
  [ "$shown" -ge 20000 ] || { echo "too little work shown to compare"; return 1; }
  # Minimised it still works out the animation, about a third of what a shown
  # intro costs now that a shown frame is cheap; drawing on would cost as much.
  [ $(( hidden * 2 )) -lt "$shown" ] || { echo "it still draws while minimised"; return 1; }
  [ $(( restored * 3 )) -ge "$shown" ] || { echo "it does not draw after restoring"; return 1; }
  awk -v v="$lit" 'BEGIN { exit !(v > 0.001) }' || { echo "restored window is black"; return 1; }
  end_game
}

# On Xvfb, whose OpenGL can only be a software one, the window draws with
# SDL's software renderer and never loads OpenGL; at twice the mode's size it
# shows the runner's very pixels, each a 2 x 2 block.
test_renderer() {
  need Xvfb xdotool xwininfo import convert compare
  start_display 1280x1024
  new_game
  # Seen when asked for, so that its absence below means something.
  SDL_RENDER_DRIVER=opengl start_game
  game_window
  local gl_libs='libGLX|libGL\.so|libEGL|_dri\.so|libgallium'
  grep -Eq "$gl_libs" "/proc/$game_pid/maps" || { echo "OpenGL not seen when asked for"; return 1; }
  end_game
  rm "$settings"  # centred again, all of it on the screen

  start_game --window=1280x960
  game_window
  wait_geometry "$window" '1280x960+*' || return 1
  local loaded
  loaded=$(grep -Eo "[^/]*($gl_libs)[^ ]*" "/proc/$game_pid/maps" | sort -u | tr '\n' ' ' || true)
  echo "OpenGL libraries loaded: ${loaded:-none}"
  [ -z "$loaded" ] || return 1
  sleep 1.5
  xdotool key Return                  # the warning text, mode 12
  sleep 1.5
  import -window "$window" "$work/window.png"
  end_game

  mkdir "$work/runner"
  cp "$work/game"/* "$work/runner/"
  printf 'key Enter\nwait 1\nshot warning\n' >"$work/script.txt"
  "$runner" --dir "$work/runner" --shots "$work/runner" "$work/script.txt"
  convert "$work/runner/warning.png" -sample 200% "$work/runner/twice.png"
  local differ
  differ=$(compare -metric AE "$work/window.png" "$work/runner/twice.png" null: 2>&1 || true)
  echo "pixels that differ from the runner's picture at twice its size: $differ"
  [ "$differ" = 0 ] || return 1
}

# saving_shown PICTURE: the save's screen at any size, "Saving..." lit at
# row 15, column 1 of mode 12 and the rest dark.
saving_shown() {
  local text rest
  convert "$1" -filter Box -resize '640x480!' -colorspace Gray "$work/small.png"
  text=$(convert "$work/small.png" -crop 72x16+0+224 +repage -format '%[fx:mean]' info:)
  rest=$(convert "$work/small.png" -fill black -draw 'rectangle 0,224 71,239' \
         -format '%[fx:mean]' info:)
  echo "$(basename "$1") ($(identify -format '%wx%h' "$1")): text $text, elsewhere $rest"
  awk -v t="$text" -v r="$rest" 'BEGIN { exit !(t > 0.1 && r < 0.005) }'
}

# A save that waits for another game's lock keeps the window alive (it shows
# "Saving..." and draws itself anew at a new size), and a close then ends the
# game at once, with the accounts as they were.
test_lockwait() {
  need Xvfb xdotool xwininfo import convert identify flock
  start_display 1280x1024
  new_game
  local accounts
  accounts="$(realpath "$work")/game/ACCOUNTS.DAT"
  local waiting="" attempt
  press() { xdotool key --delay 80 "$@"; }
  typed() { xdotool type --delay 80 "$1"; }
  # Whether the game has the lock file open: it waits for the lock.
  lock_open() {
    local fd
    for fd in "/proc/$game_pid"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "$accounts.lock" ] && return 0
    done
    return 1
  }
  # A dealt 21 settles the hand with no prompt to press Esc at, and the deal
  # follows the real clock: then a fresh visit is played.
  for attempt in 1 2 3; do
    rm -f "$work/game/ACCOUNTS.DAT"* "$work/game/BraxHigh.dat"*
    start_game --window=800x600
    game_window
    sleep 1.5; press Return             # the blinking picture
    sleep 1.5; press Return             # the warning text
    sleep 3; press Return               # the intro
    sleep 2; typed dex; press Return    # the login's name
    sleep 1.5; typed dex; press Return  # the creation dialog's name
    typed pw; press Return
    typed y
    sleep 4.8; press Return             # instructions, page 1
    sleep 1; press Return               # page 2
    sleep 1.5; typed 25; press Return
    sleep 1.5                           # the table
    cp "$accounts" "$work/accounts.before"
    # The other game: its lock stays with the open file of this sleep.
    (exec 7<"$accounts.lock" && flock 7 && exec sleep 60) &
    holder_pid=$!
    for _ in $(seq 100); do flock -n "$accounts.lock" true || break; sleep 0.05; done
    press Escape
    for _ in $(seq 60); do lock_open && { waiting=1; break; }; sleep 0.05; done
    [ -n "$waiting" ] && break
    echo "attempt $attempt: no save at the table (a dealt 21?)"
    kill "$holder_pid"; wait "$holder_pid" 2>/dev/null || true
    holder_pid=""
    end_game
  done
  [ -n "$waiting" ] || { echo "the game never waited for the lock"; return 1; }
  sleep 0.5
  import -window "$window" "$work/saving.png"
  saving_shown "$work/saving.png" || { echo "the wait does not show Saving..."; return 1; }
  xdotool windowsize "$window" 1024 768
  sleep 0.5
  import -window "$window" "$work/resized.png"
  [ "$(identify -format '%wx%h' "$work/resized.png")" = 1024x768 ] || return 1
  saving_shown "$work/resized.png" || { echo "not drawn anew at its new size"; return 1; }
  lock_open || { echo "the wait ended before the close"; return 1; }

  local start end status=0
  start=$(date +%s%N)
  kill -TERM "$game_pid"
  wait "$game_pid" || status=$?
  end=$(date +%s%N)
  game_pid=""
  kill "$holder_pid"; wait "$holder_pid" 2>/dev/null || true
  holder_pid=""
  local ms=$(( (end - start) / 1000000 ))
  echo "SIGTERM while the save waited: status $status after $ms ms"
  [ "$status" -eq 0 ] || { echo "not the end of a closed window"; return 1; }
  [ "$ms" -lt 1500 ] || { echo "the close waited for the lock"; return 1; }
  cmp "$work/accounts.before" "$accounts" || { echo "ACCOUNTS.DAT changed"; return 1; }
  if ls "$accounts".tmp-* >/dev/null 2>&1; then echo "a temporary file was left"; return 1; fi
  echo "lockwait: alive while waiting, ended at once, nothing written"
}

"test_$case_name"
