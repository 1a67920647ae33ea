#!/usr/bin/env bash
# Runs PROGRAM on a private Xvfb, killed after 20 s (a hang is a failure).
# Exit 77 (skipped) without Xvfb.
# Usage: x11_run.sh PROGRAM
set -u
command -v Xvfb >/dev/null || { echo "x11_run: Xvfb missing, skipped"; exit 77; }
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "x11_run: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
unset GELVO_PLATFORM
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
timeout 20 "$1"
rc=$?
[ $rc -eq 124 ] && echo "x11_run: $1 hung"
exit $rc
