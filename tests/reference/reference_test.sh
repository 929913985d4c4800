#!/usr/bin/env bash
# Compares what the game shows and writes with references made on purpose:
# the traces of a long visit and of two passes of the intro, every picture
# that tools/make_screens.sh takes, and the eighteen data files. A change that should leave the
# game as it was must leave these hashes as they are. Everything is played a
# second time with the screen's caches off (brax-script --no-cache), which
# must give the same bytes: the caches change no pixel. And once more with
# pixels drawn whatever the script (brax-script --pixels): the visits without
# shots, which the runner plays without drawing, must write the same traces
# and files as when drawn.
#   reference_test.sh BRAX_SCRIPT BRAX_MKDATA
# BRAX_UPDATE_REFERENCES=1 writes the hashes anew (then look at what changed).
set -euo pipefail
runner=$(realpath "$1") mkdata=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
list=$here/references.sha256
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$mkdata" "$work/data" >/dev/null

# shellcheck source=nineteen_dollars.sh
source "$here/nineteen_dollars.sh"
bash "$here/long_visit.sh" 600 > "$work/long-visit.txt"

# collect RUNNER FOLDER: every visit played by RUNNER in FOLDER, and the
# hashes of what it showed and wrote in FOLDER/hashes.
collect() {
  local runner=$1 base=$2
  mkdir -p "$base/out"
  # run NAME SCRIPT [ACCOUNTS-FIXTURE]: the trace lands in $base/out/NAME.jsonl.
  run() {
    local name=$1 script=$2 fixture=${3:-}
    mkdir -p "$base/$name"
    cp "$work"/data/* "$base/$name/"
    if [[ -n $fixture ]]; then "$fixture" "$base/$name"; fi
    "$runner" --dir "$base/$name" --max-seconds 100000 --trace "$base/out/$name.jsonl" "$script"
  }
  run long-visit "$work/long-visit.txt" nineteen_dollars
  run intro-two-passes "$here/intro_two_passes.txt"
  local hands
  hands=$(grep -c '"text":"Hit or Stay(H/S)?"' "$base/out/long-visit.jsonl" || true)
  if ((hands < 300)); then
    echo "the long visit reached only $hands decisions; the script has drifted" >&2
    exit 1
  fi

  BRAX_SCRIPT=$runner BRAX_MKDATA=$mkdata bash "$repo/tools/make_screens.sh" "$base" "$base/out/screens" >/dev/null

  # The data files the generator writes are part of what must not change.
  cp -r "$work/data" "$base/out/data"

  (cd "$base/out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) > "$base/hashes"
}

collect "$runner" "$work/cached"
printf '#!/bin/sh\nexec "%s" --no-cache "$@"\n' "$runner" > "$work/uncached-runner"
chmod +x "$work/uncached-runner"
collect "$work/uncached-runner" "$work/uncached"
if ! diff -u "$work/cached/hashes" "$work/uncached/hashes"; then
  echo "with the caches off the game shows or writes something else (lines above)" >&2
  exit 1
fi
printf '#!/bin/sh\nexec "%s" --pixels "$@"\n' "$runner" > "$work/drawn-runner"
chmod +x "$work/drawn-runner"
collect "$work/drawn-runner" "$work/drawn"
if ! diff -u "$work/cached/hashes" "$work/drawn/hashes"; then
  echo "played without drawing, the game shows or writes something else (lines above)" >&2
  exit 1
fi
cp "$work/cached/hashes" "$work/now.sha256"

if [[ ${BRAX_UPDATE_REFERENCES:-} == 1 ]]; then
  cp "$work/now.sha256" "$list"
  echo "wrote $(wc -l < "$list") references into $list"
  exit 0
fi
if ! diff -u "$list" "$work/now.sha256"; then
  echo "the game no longer shows or writes what the references hold (lines above)" >&2
  exit 1
fi
echo "$(wc -l < "$list") references match"
