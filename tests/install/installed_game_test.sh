#!/usr/bin/env bash
# The game as installed: a DESTDIR install finds its data beside itself, keeps
# the saves in the XDG folder (also when the data are read-only), and the
# build folder's game keeps them beside its data. Start-up troubles stop it
# with a message and a non-zero exit.
#   installed_game_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1") version=$2

work=$(realpath "$(mktemp -d)")
chmod 755 "$work"  # the read-only case plays as another user when we are root
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
brax="$work/root/usr/games/brax"
data="$work/root/usr/share/games/brax-blackjack"
desktop=$(echo "$work"/root/usr/share/applications/*.desktop)
mkdir "$work/no-xdg"  # XDG_DATA_DIRS: a game installed on this machine is not ours to find

# A player of one's own: home, XDG folders and an empty current folder.
new_player() {
  local p="$work/$1"
  mkdir -p "$p/home" "$p/share" "$p/config" "$p/cwd"
  echo "$p"
}
# Runs a command as that player would start brax.
as_player() {
  local p=$1
  shift
  env HOME="$p/home" XDG_DATA_HOME="$p/share" XDG_CONFIG_HOME="$p/config" \
    XDG_DATA_DIRS="$work/no-xdg" SDL_AUDIODRIVER=dummy "$@"
}
nothing_in() { [ -z "$(find "$1" -mindepth 1 -print -quit)" ] || fail "$2: $(find "$1" -mindepth 1)"; }

# --- Without a window ------------------------------------------------------
p=$(new_player cli)
out=$(cd "$p/cwd" && as_player "$p" env -u DISPLAY "$brax" --version)
[ "$out" = "brax $version" ] || fail "--version says '$out', the project is $version"
out=$(cd "$p/cwd" && as_player "$p" env -u DISPLAY "$brax" --help)
[[ "$out" == "Usage: brax [OPTION]..."* ]] || fail "--help says: $out"
grep -q -- "--portable" <<<"$out" || fail "--help lacks --portable"
status=0
(cd "$p/cwd" && as_player "$p" env -u DISPLAY "$brax" --portabel >"$work/out" 2>"$work/err") ||
  status=$?
[ $status -ne 0 ] || fail "an unknown option was taken"
grep -q "unknown option --portabel (did you mean --portable?)" "$work/err" ||
  fail "no hint for an unknown option: $(cat "$work/err")"
echo "ok: --version, --help, an unknown option"

# A save folder that cannot be made stops brax before the warning, naming it
# (with no display, a game that went on would fail otherwise).
touch "$work/a-file"
for saves in "$work/a-file" "$work/a-file/below"; do
  status=0
  (cd "$p/cwd" && as_player "$p" env -u DISPLAY timeout 20 "$brax" --saves "$saves" \
     >"$work/out" 2>"$work/err") || status=$?
  [ $status -eq 1 ] || fail "--saves $saves: status $status"
  grep -qF "cannot keep the saves in $saves" "$work/err" ||
    fail "--saves $saves: $(cat "$work/err")"
done
echo "ok: an unusable save folder stops the start"

# --- In a window -----------------------------------------------------------
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
# The read-only case gets an install of its own: the others watch theirs for
# changes.
DESTDIR="$work/ro" cmake --install "$build" --prefix /usr >/dev/null
chmod -R a-w "$work/ro/usr/share"

# A display of this case's own (-displayfd: parallel runs never share one).
# Sets DISPLAY and xvfb_pid.
own_display() {
  local file="$work/display-$1"
  exec 5>"$file"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$file.log" 2>&1 &
  xvfb_pid=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "Xvfb did not start: $(cat "$file.log")"
  export DISPLAY=":$(cat "$file")"
}

# Plays a new account to a saved hand: the warning, the intro, the login, a
# new account, the instructions, a bet of 25, then Esc at "Hit or Stay" and
# N at the question. Succeeds when the game ended by itself. A dealt 21 has no
# prompt (the Esc goes to the next hand), so the caller tries again.
#   play_a_hand PLAYER_FOLDER CURRENT_FOLDER BRAX [as another user: setpriv ...]
play_a_hand() {
  local p=$1 cwd=$2 program=$3
  shift 3
  (cd "$cwd" && as_player "$p" "$@" "$program" >"$p/brax.log" 2>&1) &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "Brax's BlackJack" >/dev/null ||
    { kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=""; return 1; }
  sleep 0.5  # the window may be made anew once its renderer is chosen
  window=$(xdotool search --onlyvisible --name "Brax's BlackJack" | tail -1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  press() { xdotool key --delay 80 "$@"; }
  typed() { xdotool type --delay 80 "$1"; }
  sleep 1.5; press Return            # the blinking picture
  sleep 1.5; press Return            # the warning text
  sleep 3; press Return              # the intro
  sleep 2; typed dex; press Return   # the login's name
  sleep 1.5; typed dex; press Return # the creation dialog's name
  typed pw; press Return
  typed y
  sleep 5; press Return              # instructions, page 1
  sleep 1; press Return              # page 2
  sleep 1.5; typed 25; press Return
  sleep 2; press Escape              # at "Hit or Stay": save and leave the table
  sleep 2; typed n                   # "Would you like to continue playing(Y/N)?"
  local status=1
  for _ in $(seq 50); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid" && status=0
      break
    fi
    sleep 0.2
  done
  if [ $status -ne 0 ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null || true
  fi
  game_pid=""
  return $status
}

# One save of the 500 dollars from before the hand, in the named folder.
saved_hand_in() {
  local file="$1/ACCOUNTS.DAT"
  [ -f "$file" ] || return 1
  [ "$(od -An -t d4 -j 26 -N 4 "$file" | tr -d ' ')" = 500 ] &&
    [ "$(od -An -t d2 -j 30 -N 2 "$file" | tr -d ' ')" = 1 ]
}

# Plays until a hand is saved, three times at most (a dealt 21, or a key that
# a busy machine let pass), each time as a new player. CWD and SAVES are
# folders of the player's; `fill_cwd` may stock CWD first. Sets `player`.
#   played NAME CWD SAVES BRAX [as another user: setpriv ...]
fill_cwd() { :; }
owner=""
played() {
  local name=$1 cwd=$2 saves=$3 program=$4
  shift 4
  for attempt in 1 2 3; do
    player=$(new_player "$name-$attempt")
    mkdir -p "$player/$cwd"
    fill_cwd "$player/$cwd"
    [ -z "$owner" ] || chown -R "$owner" "$player"
    if play_a_hand "$player" "$player/$cwd" "$program" "$@" && saved_hand_in "$player/$saves"; then
      echo "ok: $name (attempt $attempt)"
      return 0
    fi
    echo "$name: attempt $attempt saved no hand (accounts files: $(find "$player" "$data" \
      -name ACCOUNTS.DAT | tr '\n' ' ')); the game said:"
    sed 's/^/  /' "$player/brax.log"
  done
  fail "$name: no hand was saved in three attempts"
}
listing() { (cd "$1" && ls -la --time-style=full-iso); }

# The installed game, started in an empty folder: its data through the path
# beside the program, its saves and settings in the XDG folders; and its
# window is the one that the desktop entry names.
installed() {
  local before
  before=$(listing "$data")
  played installed cwd share/brax-blackjack "$brax"
  nothing_in "$player/cwd" "the current folder got files"
  [ -f "$player/config/brax-blackjack/settings.ini" ] || fail "no settings.ini in XDG_CONFIG_HOME"
  [ "$(listing "$data")" = "$before" ] || fail "the data folder changed"
  local class
  class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  (cd "$player/cwd" && as_player "$player" "$brax" >/dev/null 2>&1) &
  game_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "Brax's BlackJack" >/dev/null
  sleep 0.5
  window=$(xdotool search --onlyvisible --name "Brax's BlackJack" | tail -1)
  xprop -id "$window" WM_CLASS | grep -qF "\"$class\"" ||
    fail "the window's class is $(xprop -id "$window" WM_CLASS), the desktop entry says $class"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "ok: the window's class is the desktop entry's StartupWMClass ($class)"
}

# The build folder's game, started in its own folder, keeps its files there.
build_folder() {
  fill_cwd() {
    cp "$build/game/brax" "$1/"
    for f in "$data"/*; do cp "$build/game/$(basename "$f")" "$1/"; done
  }
  played build-folder game game ./brax
  nothing_in "$player/share" "the build folder's game saved into XDG_DATA_HOME"
}

# Read-only data: the saves go to the XDG folder all the same. Root writes
# through mode bits, so as root the game plays as nobody.
read_only() {
  local before as_other=()
  before=$(listing "$work/ro/usr/share/games/brax-blackjack")
  if [ "$(id -u)" -eq 0 ]; then
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    owner=65534:65534
  fi
  played read-only-data cwd share/brax-blackjack "$work/ro/usr/games/brax" "${as_other[@]}"
  [ "$(listing "$work/ro/usr/share/games/brax-blackjack")" = "$before" ] ||
    fail "the read-only data folder changed"
}

# A data file missing: the game's own message, then the folders looked in on
# standard error. On a terminal, since without one the lines also go to a
# message box that waits for a click.
missing_file() {
  local p
  p=$(new_player missing)
  mkdir "$p/lonely"
  cp "$data"/* "$brax" "$p/lonely/"
  rm "$p/lonely/ZYS.BAS"
  for how in current-folder --data; do
    local command="./brax" cwd="$p/lonely" status=0
    if [ "$how" = --data ]; then command="$brax --data $p/lonely" cwd=$p/cwd; fi
    (cd "$cwd" && as_player "$p" timeout 20 script -qec "$command 2>$p/err" /dev/null \
       >"$p/out" </dev/null) || status=$?
    [ $status -eq 1 ] || fail "$how: a missing file ended with status $status: $(cat "$p/err")"
    grep -q "ZYS.BAS.* is missing!" "$p/out" || fail "$how: $(cat "$p/out")"
    grep -q "looked in:" "$p/err" || fail "$how: $(cat "$p/err")"
    grep -qx "  $p/lonely" "$p/err" || fail "$how: the folder is not named: $(cat "$p/err")"
    # Started there, every candidate is named: the installed folder beside it too.
    if [ "$how" = current-folder ]; then
      grep -qx "  $p/share/games/brax-blackjack" "$p/err" ||
        fail "the installed folder is not named: $(cat "$p/err")"
    fi
  done
  [ -z "$(find "$p/share" -type f)" ] || fail "files were saved without a game"
  echo "ok: a missing data file names the folders looked in"
}

# The cases at once, each on its own display, each with its own log.
pids=()
for case in installed build_folder read_only missing_file; do
  (
    game_pid="" xvfb_pid=""
    trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid"' EXIT
    own_display "$case"
    "$case"
  ) >"$work/$case.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for case in installed build_folder read_only missing_file; do cat "$work/$case.log"; done
[ $status -eq 0 ] || fail "a case in a window failed"
echo "all installed-game checks passed"
