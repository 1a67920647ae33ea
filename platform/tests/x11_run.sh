#!/usr/bin/env bash
# Runs PROGRAM on a private Xvfb, killed after 20 s (a hang is a failure).
# Exit 77 (skipped) without Xvfb.
# Usage: x11_run.sh PROGRAM
set -u
command -v Xvfb >/dev/null || { echo "x11_run: Xvfb missing, skipped"; exit 77; }
display_file=$(mktemp)
xvfb_pid=$(timeout -k 2 30 "$(dirname "$0")/../../util/xvfb/xvfb-start" "$display_file" /dev/null \
           -screen 0 1024x768x24 -nolisten tcp) || { echo "x11_run: Xvfb did not start within 30 s"; exit 1; }
trap '"$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb_pid"; rm -f "$display_file"' EXIT
export DISPLAY=":$(head -n1 "$display_file")"
unset GELVO_PLATFORM
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
timeout -k 2 20 "$1"
rc=$?
[ $rc -eq 124 ] && echo "x11_run: $1 hung"
exit $rc
