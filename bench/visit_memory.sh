#!/usr/bin/env bash
# Peak memory of brax-script over one long scripted visit (tests/reference/
# long_visit.sh: the 19-dollar player betting a cent a hand), as
# /usr/bin/time -v reports it: untraced, traced (the trace to /dev/null, which
# is written all the same), and with the script on standard input.
#   bench/visit_memory.sh [--hands N] BUILD
# BUILD is a build folder with brax-script and brax-mkdata; N defaults to
# 1,000,000 (a script of 46 MB; each run takes some 20 seconds).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
hands=1000000
while (($#)); do
  case $1 in
    --hands) hands=$2; shift 2 ;;
    -*) echo "visit_memory.sh: unknown option $1" >&2; exit 1 ;;
    *) break ;;
  esac
done
(($# == 1)) || { sed -n '2,8p' "$0" >&2; exit 1; }
build=$(realpath "$1")
[[ -x /usr/bin/time ]] || { echo "visit_memory.sh: needs /usr/bin/time (GNU time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/brax-mkdata" "$work/data" >/dev/null
# shellcheck source=../tests/reference/nineteen_dollars.sh
source "$repo/tests/reference/nineteen_dollars.sh"
bash "$repo/tests/reference/long_visit.sh" "$hands" > "$work/visit.txt"

# measure LABEL ARGS...: one run in a fresh folder; its peak memory and time.
measure() {
  local label=$1 rss seconds
  shift
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$work"/data/* "$work/run/"
  nineteen_dollars "$work/run"
  /usr/bin/time -v -o "$work/time.txt" "$build/brax-script" --dir "$work/run" \
    --max-seconds 1000000000 "$@"
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  printf '%-10s %12.1f %12s\n' "$label" "$(echo "$rss / 1024" | bc -l)" "$seconds"
}

echo "brax-script over a visit of $hands hands ($(wc -c < "$work/visit.txt") bytes of script)"
printf '%-10s %12s %12s\n' run "peak MB" "wall time"
measure untraced "$work/visit.txt"
measure traced --trace /dev/null "$work/visit.txt"
measure stdin - < "$work/visit.txt"
