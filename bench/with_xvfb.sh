#!/usr/bin/env bash
# Runs a command on a 1280x1024 Xvfb of its own (-displayfd, so runs side by
# side never share one):   with_xvfb.sh COMMAND [ARGS...]
# XVFB_SCREEN=WxHxDEPTH gives the screen another size.
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
"$@"
