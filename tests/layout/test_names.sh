#!/usr/bin/env bash
# The tests' names as ctest lists them (test_names.sh CTEST BUILD): readable,
# the same in every build and none twice, so that a name found in a report
# finds its test. A parameterised case with no name generator shows as its
# index ("/3"); one whose value is printed into its name can hold raw bytes
# and addresses ("32-byte object <20-06 F3-6A ...>"), which change from build
# to build.
set -euo pipefail
ctest=$1 build=$2

names=$("$ctest" --test-dir "$build" -N | sed -n -E 's/^ *Test +#[0-9]+: //p')
if [[ -z $names ]]; then
  echo "no tests listed in $build"
  exit 1
fi
status=0
unreadable=$(grep -E -e '/[0-9]+$' -e '[^A-Za-z0-9_./]' <<<"$names" || true)
if [[ -n $unreadable ]]; then
  echo "names that are an index or hold more than letters, digits, '_', '.' and '/':"
  echo "$unreadable"
  status=1
fi
twice=$(sort <<<"$names" | uniq -d)
if [[ -n $twice ]]; then
  echo "names given to more than one test:"
  echo "$twice"
  status=1
fi
echo "$(wc -l <<<"$names") names checked"
exit $status
