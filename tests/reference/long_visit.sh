#!/usr/bin/env bash
# Writes the key script of a long visit on standard output: a player with 19
# dollars (whose minimum bet is 0) bets a cent a hand, which rounds away, so
# the money never runs out; every third hand hits once before staying. Keys
# that land on the wrong screen (a dealt 21 has no prompt) cost one refused
# bet and the script is back in step at the next hand.
hands=${1:-600}
printf 'key Enter\nkey Enter\nwait 0.5\nkey Space\nwait 1\nline ace\nline jack\nwait 1.5\nkey Enter\n'
for ((i = 1; i <= hands; i++)); do
  printf 'line 0.01\nwait 1\n'
  if ((i % 3 == 0)); then printf 'type h\nwait 1.5\n'; fi
  printf 'type s\nwait 9\nkey Enter\n'
done
