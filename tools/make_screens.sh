#!/usr/bin/env bash
# Pictures of every screen of the game, in play order, into docs/screens/.
#
#   tools/make_screens.sh BUILD_DIR [OUT_DIR]
#
# OUT_DIR (default docs/screens) receives the pictures; BRAX_SCRIPT and
# BRAX_MKDATA name the programs when they are not in BUILD_DIR.
#
# Plays three short visits with brax-script (the intro; a new player who goes
# broke; a returning player who saves), each from a fixed start time in a
# fresh folder, so the same build always gives the same pictures. Keep
# docs/screens/README.md in step when a picture is added or renamed.
#
# Besides the runner's own lines, the key scripts below know two more:
#   at SECONDS         wait until SECONDS after the first "at" line was reached
#                      (pictures of the animations, timed from the intro's
#                      start; a picture waits for the next frame, up to 1/50 s,
#                      and the times below allow for that adding up)
#   shot NAME | TEXT   the picture NAME, and a check that the last thing the game
#                      drew or printed before it contains TEXT (as the trace
#                      writes it), so a script that drifts off its screen fails
#   shot NAME ~ TEXT   the same, with TEXT anywhere in what was drawn or printed
#                      since the last key was taken
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
  exit 1
fi
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runner=${BRAX_SCRIPT:-$build/brax-script}
mkdata=${BRAX_MKDATA:-$build/brax-mkdata}
out=${2:-$repo/docs/screens}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$mkdata" "$work/data" >/dev/null

# visit NAME START END-REASON [FIXTURE]: plays the key script on standard input.
visit() {
  local name=$1 start=$2 reason=$3 fixture=${4:-}
  local dir=$work/$name
  mkdir -p "$dir/game" "$dir/shots"
  cp "$work"/data/* "$dir/game/"
  if [[ -n $fixture ]]; then "$fixture" "$dir/game"; fi

  awk -v expect="$dir/expect.tsv" '
    /^at / { if (!started) { started = 1; last = 0 }
             printf "wait %.3f\n", $2 - last; last = $2; next }
    /^shot [^ ]+ [|~] / { print "shot " $2; text = $0; sub(/^shot [^ ]+ . /, "", text)
                          print $2 "\t" $3 "\t" text > expect; next }
    { print }' > "$dir/script.txt"

  local status=0
  "$runner" --dir "$dir/game" --start "$start" --trace "$dir/trace.jsonl" \
    --shots "$dir/shots" "$dir/script.txt" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "$name: brax-script exited with $status" >&2
    exit 1
  fi
  if ! grep -q "\"ev\":\"end\",\"reason\":\"$reason\"" "$dir/trace.jsonl"; then
    echo "$name: the visit did not end as \"$reason\":" >&2
    tail -3 "$dir/trace.jsonl" >&2
    exit 1
  fi
  awk -F'\t' -v run="$name" '
    NR == FNR { how[$1] = $2; want[$1] = $3; next }
    /"ev":"key"/ { since = ""; next }
    /"ev":"(text|title|cls|mode)"/ { last = $0; since = since $0; next }
    /"ev":"shot"/ {
      match($0, /"name":"[^"]*"/); shot = substr($0, RSTART + 8, RLENGTH - 9); seen[shot] = 1
      if (!(shot in want)) next
      if (how[shot] == "|" && index(last, want[shot]) == 0) {
        printf "%s: %s was taken after %s, not after \"%s\"\n", run, shot, last, want[shot] > "/dev/stderr"
        bad = 1
      }
      if (how[shot] == "~" && index(since, want[shot]) == 0) {
        printf "%s: %s was taken without \"%s\" since the last key\n", run, shot, want[shot] > "/dev/stderr"
        bad = 1
      }
    }
    END {
      for (shot in want) if (!(shot in seen)) {
        printf "%s: %s was never taken\n", run, shot > "/dev/stderr"; bad = 1
      }
      exit bad
    }' "$dir/expect.tsv" "$dir/trace.jsonl"
}

# A returning player, ACE with password JACK, 20,000 dollars and 3 saves, who
# last saved on 28 May 2026 (day number 2461189): one 36-byte account record.
returning_player() {
  {
    printf '\xff\xff'                                 # InUse -1
    printf 'ACE\xff            '                      # Name, 16 bytes
    printf 'JACK\xff   '                              # Password, 8 bytes
    printf '\x20\x4e\x00\x00'                         # Money 20000
    printf '\x03\x00'                                 # Plays 3
    printf '\x14\x38\x16\x4a'                         # LastDay 2461189.0f
  } > "$1/ACCOUNTS.DAT"
}

# The warning, the intro from start to credits, H for the high scores, the
# login and the quit question.
visit intro "2026-06-01 12:00:00" quit-at-login <<'EOF'
wait 1.3
shot 01-warning-picture | "mode":8
key Enter
wait 0.5
shot 02-warning-text | Brax & Dex
key Enter
at 0
at 0.8
shot 03-intro-p-stars | "cls","page":1
at 3.88
shot 04-intro-p-stars-turn | "cls","page":1
at 6.86
shot 05-intro-p-formed | "cls","page":1
at 7.28
shot 06-intro-burst-out | "cls","page":1
at 7.54
shot 07-intro-burst-out-wide | "cls","page":1
at 7.85
shot 08-intro-burst-in | "cls","page":1
at 8.08
shot 09-intro-sparks-disk | "active":1,"visible":0
at 9.46
shot 10-intro-sparks | "active":1,"visible":0
at 12.04
shot 11-intro-r-begins | "active":1,"visible":0
at 14.32
shot 12-intro-r-morph | "active":1,"visible":0
at 17.05
shot 13-intro-r-formed | "active":1,"visible":0
at 18.78
shot 14-intro-k-motion-in | "active":1,"visible":0
at 21.76
shot 15-intro-k-hold | "active":1,"visible":0
at 25.74
shot 16-intro-k-motion-out | "active":1,"visible":0
at 30.72
shot 17-intro-credits | "row":17,"col":12
type h
wait 1
shot 18-high-scores | Press any key to continue...
key Enter
type dex
wait 0.5
shot 19-login | "text":"x"
key Backspace Backspace Backspace
line
wait 0.5
shot 20-login-quit | Would You Like To Quit?
type y
EOF

# A new player: account creation, the instructions, the betting table with a
# refusal, everything on one hand, and the game over that follows it.
visit new-player "2026-06-01 12:00:00" declined <<'EOF'
key Enter
key Enter
wait 0.5
key Space
wait 1
line dex
wait 0.5
line Dexter The Magnificent
wait 0.5
shot 21-account-name-too-long ~ Thank You.
line dex
line ace
wait 0.5
shot 22-account-confirm | Is this correct(Y/N)?
type y
wait 1
shot 23-account-thanks | Good Luck! Your going to need it!
wait 3
shot 24-instructions-1 | Press any key to continue...
key Enter
wait 0.5
shot 25-instructions-2 | Press any key to begin...
key Enter
wait 0.5
shot 26-betting-table | "text":"> "
line 1000
wait 0.4
shot 27-betting-refused | YOU DONT HAVE THAT MUCH IDIOT
key Space
line 500
wait 0.5
shot 28-betting-the-farm | Brax likes that...
# This wait sets the clock that seeds the shuffle: a hand of 14, a hit to 15,
# and a dealer who draws to 17.
wait 1.4
key Enter
shot 29-shuffle | "mode":8,"active":1,"visible":1
type h
wait 0.5
shot 30-table-player-turn | Hit or Stay(H/S)?
type s
wait 3.5
shot 31-table-dealer-done | "row":4,"col":60,"colour":15,"text":"Score: 17 "
wait 1
shot 32-taunt | "row":10
key Enter
wait 2
shot 33-game-over-drops | Press any key to continue...
key Enter
wait 0.5
shot 34-game-over-farewell | on the way out!
key Enter
wait 0.5
shot 35-game-over-lose-again | Lose Again?(y/n)
type n
EOF

# A returning player: the password, the welcome back four days on, the minimum
# refusal, one hand won, the Esc save into the top row and the last question.
visit returning-player "2026-06-01 12:00:00" declined returning_player <<'EOF'
key Enter
key Enter
wait 0.5
key Space
wait 1
line ace
type jack
wait 0.5
shot 36-login-password | "text":"*"
key Enter
wait 1.5
shot 37-welcome-back | Press Any Key To Play...
key Enter
wait 0.5
line 10
wait 0.3
shot 38-betting-minimum-refused | THERES A MINIMUM SCUMBAG
key Space
line 5000
wait 1
type s
wait 10
key Enter
wait 1
line 2000
wait 1
key Esc
wait 1
shot 39-high-scores-new-leader | Press any key to continue...
key Enter
wait 0.5
shot 40-continue-prompt | Would you like to continue playing(Y/N)?
type n
EOF

mkdir -p "$out"
rm -f "$out"/[0-9][0-9]-*.png
pictures=("$work"/*/shots/*.png)
cp "${pictures[@]}" "$out/"
echo "wrote ${#pictures[@]} pictures into $out"
