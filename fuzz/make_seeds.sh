#!/usr/bin/env bash
# Writes the seed corpus of the fuzz targets into fuzz/corpus/ from files the
# game itself makes: the data files of brax-mkdata, and the accounts and
# high-score files of a scripted visit (a new player who bets once and saves).
#
#   fuzz/make_seeds.sh BUILD_DIR
#
# Each seed starts with the few bytes its target reads first (the layouts are
# at the top of each target's source). Pictures and coordinate files are cut
# down so that the whole corpus stays small.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 1
fi
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
corpus=$repo/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/game"
"$build/brax-mkdata" "$work/game" >/dev/null
"$build/brax-script" --dir "$work/game" - >/dev/null <<'EOF'
key Enter
key Enter
wait 0.5
key Space
wait 1
line dex
wait 0.5
line dex
line ace
wait 0.5
type y
wait 4
key Enter
wait 0.5
key Enter
wait 0.5
line 100
wait 1.4
key Enter
key Esc
wait 1
key Enter
wait 1
type n
EOF
accounts=$work/game/ACCOUNTS.DAT
high=$work/game/BraxHigh.dat
[[ -s $accounts && -s $high ]] || { echo "the visit left no accounts or high scores" >&2; exit 1; }

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
zeros() { head -c "$1" /dev/zero; }
# The bytes of a text, cut or padded with zeros to a width.
padded() { printf %s "$1" | head -c "$2"; zeros $(($2 - ${#1})); }
# A 36-byte account record: in use, name, password, money, plays, last day (raw 4 bytes).
record() {
  le16 "$1"
  printf '%s\xff' "$2"; printf '%*s' $((15 - ${#2})) ''
  printf '%s\xff' "$3"; printf '%*s' $((7 - ${#3})) ''
  le32 "$4"; le16 "$5"; printf "$6"
}

rm -rf "$corpus"
mkdir -p "$corpus"/{accounts_file,high_score_file,block_file,draw_string,bet_number,script_reader}

# accounts_file: choice byte (1 lower-case name, the change in bits 1-2:
# write, save, add, release; 0x18 any slot), the file's kind (0xfd a folder,
# 0xfe huge, 0xff one byte more; anything else the file as it is), slot (16
# bits), 36 change bytes, the file.
a=$corpus/accounts_file
{ printf '\x02\x00'; le16 0; le32 10000; printf '\x24\x38\x16\x4a'; zeros 28; cat "$accounts"; } >"$a/save-slot-1"
{ printf '\x00\x00'; le16 2; record -1 ACE JACK 20000 3 '\x14\x38\x16\x4a'; cat "$accounts"; } >"$a/write-slot-3"
{ printf '\x01\x00'; le16 0; record -1 BRAX DEX 15000 1 '\x00\x00\x00\x00'; cat "$accounts"; } >"$a/write-lower-case-name"
{ printf '\x04\x00'; le16 0; padded DEX 14; padded ACE 7; zeros 15; } >"$a/add-to-empty-file"
{ printf '\x04\x00'; le16 0; padded KING 14; padded QUEEN 7; zeros 15; cat "$accounts"; } >"$a/add-to-game-file"
{ printf '\x06\x00'; le16 0; zeros 36; cat "$accounts"; } >"$a/release-slot-1"
{ printf '\x18\x00'; le16 32767; record -1 LAST SLOT 1 0 '\x00\x00\x00\x00'; cat "$accounts"; } >"$a/write-last-slot"
{ printf '\x18\x00'; le16 -1; record -1 NO SLOT 1 0 '\x00\x00\x00\x00'; cat "$accounts"; } >"$a/write-slot-minus-1"
{ printf '\x00\xfd'; le16 0; zeros 36; } >"$a/folder-in-its-place"
{ printf '\x00\xff'; le16 0; record -1 ACE JACK 20000 3 '\x14\x38\x16\x4a'; record -1 ACE JACK 20000 3 '\x14\x38\x16\x4a'; } >"$a/too-large-to-read"
{ printf '\x02\xfe'; le16 0; le32 777; zeros 32; head -c 40 "$accounts"; } >"$a/at-the-size-limit"

# high_score_file: shape byte (1 lower-case name, 2 folder, 4 missing), money
# (32 bits), saved plays (16 bits), name length, name, the file.
h=$corpus/high_score_file
score() { le32 "$1"; le16 "$2"; printf "\\x$(printf %02x ${#3})%s" "$3"; }
{ printf '\x00'; score 20000 4 DEX; cat "$high"; } >"$h/new-top-row"
{ printf '\x00'; score 5000 9 Dex; cat "$high"; } >"$h/raised-row"
{ printf '\x00'; score 100 2 DEX; cat "$high"; } >"$h/too-poor"
# ACE's row at the bottom, raised past six others.
{ printf '\x00'; score 5500 7 ACE; head -c 198 "$high"; printf 'ACE\xff            '; le32 900; le16 6; } >"$h/raised-past-others"
{ printf '\x01'; score 3000 1 ACE; cat "$high"; printf 'EXTRA'; } >"$h/bytes-after-the-rows"
{ printf '\x00'; score 900 1 ACE; head -c 30 "$high"; } >"$h/short-file"
{ printf '\x00'; score 20000 4 DEX; } >"$h/empty-file"
{ printf '\x04'; score 20000 4 DEX; } >"$h/missing-file"
{ printf '\x02'; score 20000 4 DEX; } >"$h/folder-in-its-place"

# block_file: choice byte (1 game over picture, bits 1-2 the letter K P Z R,
# bits 3-4 which of its files), frame (16 bits), picture length (16 bits),
# the picture, a coordinate file. Pictures keep 12 of their rows.
b=$corpus/block_file
# cut_picture FILE WIDTH FIRST_ROW: the picture's rows FIRST_ROW.. as a block file.
cut_picture() {
  local row_bytes=$((4 * (($2 + 7) / 8)))
  printf '\xfd\x00\xa0\x00\x00'; le16 $((4 + 12 * row_bytes)); le16 "$2"; le16 12
  tail -c +$((12 + $3 * row_bytes)) "$1" | head -c $((12 * row_bytes))
}
cut_picture "$work/game/Warning.grf" 630 48 >"$work/warning"
cut_picture "$work/game/Yousuck.grf" 440 48 >"$work/game-over"
seed_block() {  # NAME CHOICE FRAME PICTURE COORDINATES BYTES
  { printf "\\x$(printf %02x "$2")"; le16 "$3"; le16 "$(stat -c %s "$4")"; cat "$4"
    head -c "$6" "$work/game/$5"; } >"$b/$1"
}
seed_block warning-p-xs 2 0 "$work/warning" PXS.BAS 6000
seed_block game-over-k-xs 1 150 "$work/game-over" KXS.BAS 2000
seed_block warning-z-ys 12 100 "$work/warning" ZYS.BAS 3000
seed_block game-over-r-xe 23 300 "$work/game-over" RXE.BAS 3000
{ printf '\x00'; le16 0; le16 11; printf '\xfd\x00\xa0\x00\x00\x04\x00'; le16 640; le16 1; } >"$b/picture-too-wide"
# More data than the header says: the rest must not be read.
{ cat "$work/warning"; printf '\xff%.0s' {1..16}; } >"$work/warning-long"
seed_block picture-longer-than-its-header 8 7 "$work/warning-long" PXE.BAS 500

# draw_string: choice byte (mode 7, 8, 12 or the character screen in bits
# 0-1, the active page in bits 2-4, 32 for DrawTitle: prefix, line feed,
# text), the draw string.
d=$corpus/draw_string
printf '\x22BM120,30S8C14\nWELCOME TO BRAXS BLACKJACK' >"$d/welcome-title"
printf '\x22S12ta5bm60,300c4\nSORRY DEX YOU HAVE TO BET' >"$d/refusal-title"
printf '\x22C14bm155,85s4\nPLEASE WAIT WHILE BRAX SHUFFLES THE DECK' >"$d/shuffle-title"
printf '\x01C4BM100,150BU60BR4U4E2F2D2NL3D2A0BM150,125HUH2UH2UH2UHU3EUE2R3F2E2R3F2DFD3GDG2DG2DG2DGBU5P4,4' >"$d/card-ace-of-hearts"
printf '\x05A2BM197,140BR3L2HU4ER2FBD2BL3R2FDG' >"$d/card-corner-turned"
printf '\x00TA45M+10,-10 R5 N U20 B D10 C3 P14,15' >"$d/every-command"
printf '\x02M10' >"$d/missing-comma"
printf '\x02S255C15R32767' >"$d/far-off-the-screen"

# bet_number: the typed bet line.
n=$corpus/bet_number
for bet in 25 '&H1F' 1e3 -5 '  100' 0.01 '&O17' '&777' 1.5D2 +7 abc 1e40; do
  printf %s "$bet" >"$n/$(printf %s "$bet" | tr -c 'A-Za-z0-9.+-' _)"
done

# script_reader: brax-script's key scripts.
s=$corpus/script_reader
head -c 600 "$repo/tests/reference/intro_two_passes.txt" >"$s/intro-two-passes"
bash "$repo/tests/reference/long_visit.sh" 3 >"$s/long-visit"
printf 'key Enter Esc f12 0x41 pgdn\nahead yes\ntype a b\n# a comment\n\t\nline\nwait 1.5\r\nshot 01-table\n' >"$s/every-command"
printf 'line dex\nkey Enter\nkey Nope\nline never read\n' >"$s/unknown-key"
printf 'wait -1\n' >"$s/negative-wait"
printf 'shot ../outside\n' >"$s/shot-outside"

du -sh "$corpus"
