#!/usr/bin/env bash
# Times brax-script over long scripted visits (tests/reference/long_visit.sh:
# the 19-dollar player betting a cent a hand), with and without a trace.
#   bench/long_visits.sh [--runs N] [--sizes "100 1000 10000"] [--callgrind] [--pre REV] BUILD
# BUILD is a build folder with brax-script and brax-mkdata. Prints, for each
# size, the median wall time of N runs (default 5), hands a second, and the
# cost of a hand past the start-up, against that of the size before: about 1
# when the cost grows linearly.
#   --callgrind  also counts instructions under valgrind: (visit of 1,000 hands
#                - visit of 100) / 900, traced and untraced, a figure that
#                does not drift with the machine.
#   --pre REV    also builds brax-script at REV (git archive into a scratch
#                folder, nothing of the repository changes) and times both
#                builds in one interleaved run, giving the ratio (with
#                --callgrind, also REV's instructions a hand).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
runs=5 sizes="100 1000 10000" callgrind=0 pre=""
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --callgrind) callgrind=1; shift ;;
    --pre) pre=$2; shift 2 ;;
    -*) echo "long_visits.sh: unknown option $1" >&2; exit 1 ;;
    *) break ;;
  esac
done
(($# == 1)) || { sed -n '2,16p' "$0" >&2; exit 1; }
build=$(realpath "$1")
runner=$build/brax-script
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/brax-mkdata" "$work/data" >/dev/null

# shellcheck source=../tests/reference/nineteen_dollars.sh
source "$repo/tests/reference/nineteen_dollars.sh"

for n in 0 $sizes 100 1000; do
  [[ -f $work/visit-$n.txt ]] || bash "$repo/tests/reference/long_visit.sh" "$n" > "$work/visit-$n.txt"
done

# fresh: a folder with the data files and the fixture, as each run starts.
fresh() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$work"/data/* "$work/run/"
  nineteen_dollars "$work/run"
}

# seconds RUNNER N TRACED: wall seconds of one run (the set-up not counted).
seconds() {
  local runner=$1 n=$2 traced=$3 start end
  local args=(--dir "$work/run" --max-seconds 1000000)
  if ((traced)); then args+=(--trace "$work/run/trace.jsonl"); fi
  fresh
  start=$(date +%s%N)
  "$runner" "${args[@]}" "$work/visit-$n.txt"
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# The traces of both builds must be the same, or the comparison means nothing.
same_trace() {
  local a=$1 b=$2 n=$3
  fresh
  "$a" --dir "$work/run" --max-seconds 1000000 --trace "$work/a.jsonl" "$work/visit-$n.txt"
  fresh
  "$b" --dir "$work/run" --max-seconds 1000000 --trace "$work/b.jsonl" "$work/visit-$n.txt"
  cmp -s "$work/a.jsonl" "$work/b.jsonl"
}

echo "brax-script over long visits: median of $runs runs, wall time; a hand's cost is"
echo "the time past that of a visit of no hands (start-up, login, the first bet), per hand"
printf '%-8s %-9s %9s %9s %12s %16s\n' hands trace seconds hands/s "us a hand" "vs the one above"
for traced in 1 0; do
  label=$( ((traced)) && echo traced || echo untraced)
  times=""
  for ((r = 0; r < runs; r++)); do times+=" $(seconds "$runner" 0 "$traced")"; done
  t0=$(echo "$times" | median)
  printf '%-8s %-9s %9.3f\n' 0 "$label" "$t0"
  last=""
  for n in $sizes; do
    times=""
    for ((r = 0; r < runs; r++)); do times+=" $(seconds "$runner" "$n" "$traced")"; done
    t=$(echo "$times" | median)
    per=$(echo "($t - $t0) * 1000000 / $n" | bc -l)
    ratio=$([[ -n $last ]] && printf '%.2f' "$(echo "$per / $last" | bc -l)" || echo -)
    printf '%-8s %-9s %9.3f %9.0f %12.1f %16s\n' "$n" "$label" "$t" "$(echo "$n / $t" | bc -l)" \
      "$per" "$ratio"
    last=$per
  done
done

# instructions RUNNER N TRACED: instructions of one run under callgrind.
instructions() {
  local runner=$1 n=$2 traced=$3
  local args=(--dir "$work/run" --max-seconds 1000000)
  if ((traced)); then args+=(--trace "$work/run/trace.jsonl"); fi
  fresh
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$runner" "${args[@]}" \
    "$work/visit-$n.txt" 2> "$work/cg.log"
  sed -n 's/.*Collected : //p' "$work/cg.log"
}

# per_hand RUNNER LABEL: the instructions of a hand, traced and untraced.
per_hand() {
  local runner=$1 label=$2 traced small large
  for traced in 1 0; do
    small=$(instructions "$runner" 100 "$traced")
    large=$(instructions "$runner" 1000 "$traced")
    printf '%-10s %-9s %14s %14s %12d\n' "$label" "$( ((traced)) && echo traced || echo untraced)" \
      "$small" "$large" $(((large - small) / 900))
  done
}

if ((callgrind)); then
  echo
  echo "instructions (valgrind --tool=callgrind); a hand = (1,000 hands - 100 hands) / 900"
  printf '%-10s %-9s %14s %14s %12s\n' build trace "100 hands" "1,000 hands" "a hand"
  per_hand "$runner" this
fi

if [[ -n $pre ]]; then
  echo
  echo "against the build at $pre (RelWithDebInfo, brax-script only), interleaved runs:"
  mkdir -p "$work/pre"
  git -C "$repo" archive "$pre" | tar -x -C "$work/pre"
  cmake -S "$work/pre" -B "$work/pre/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAX_TESTS=OFF \
    -DBRAX_BENCH=OFF -DBRAX_SDL=OFF > "$work/pre.log" 2>&1
  cmake --build "$work/pre/build" -j "$(nproc)" --target brax-script >> "$work/pre.log" 2>&1
  old=$work/pre/build/brax-script
  n=$(echo $sizes | awk '{print $NF}')
  if ! same_trace "$old" "$runner" "$n"; then
    echo "the two builds write different traces for the $n-hand visit" >&2
    exit 1
  fi
  printf '%-8s %-9s %12s %12s %8s\n' hands trace "$pre s" "this s" ratio
  for traced in 1 0; do
    label=$( ((traced)) && echo traced || echo untraced)
    old_times="" new_times=""
    for ((r = 0; r < runs; r++)); do
      old_times+=" $(seconds "$old" "$n" "$traced")"
      new_times+=" $(seconds "$runner" "$n" "$traced")"
    done
    to=$(echo "$old_times" | median) tn=$(echo "$new_times" | median)
    printf '%-8s %-9s %12.3f %12.3f %8.2f\n' "$n" "$label" "$to" "$tn" "$(echo "$to / $tn" | bc -l)"
  done
  if ((callgrind)); then
    printf '%-10s %-9s %14s %14s %12s\n' build trace "100 hands" "1,000 hands" "a hand"
    per_hand "$old" "$pre"
  fi
fi
