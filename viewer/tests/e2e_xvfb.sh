#!/usr/bin/env bash
# End-to-end check of meshpeek under Xvfb: the window opens with the counts in
# its title, shows the wire frame, turns under a left drag, closes on Escape
# and leaves Z and the window placement in meshpeek.ini.
#   e2e_xvfb.sh MESHPEEK MODEL.qvx OUTDIR
# Exit 77 (skipped) when the platform has no X back-end in this build.
set -euo pipefail
meshpeek=$1 model=$2 out=$3
mkdir -p "$out"
rm -rf "$out/root" "$out"/*.png
export GELVO_DESKTOP_ROOT="$out/root"
unset GELVO_PLATFORM GELVO_NO_WAIT

. "$(dirname "$0")/../../util/xvfb/steps.sh"
steps_begin 60
steps_shot_dir=$out
step "start Xvfb"
xvfb=$(x 30 "$(dirname "$0")/../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" \
       -screen 0 1024x768x24 -nolisten tcp)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  "$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb"
}
trap cleanup EXIT
export DISPLAY=":$(head -n1 "$out/display")"

fail() { step_fail "$*"; }
white_pixels() { xq 20 convert "$1" -fill black +opaque white -fill white -opaque white -format '%[fx:int(mean*w*h+0.5)]' info:; }
changed_pixels() { xq 20 compare -metric AE "$1" "$2" null: 2>&1 || true; }
shot() { x 20 import -window root "$out/$1.png"; }

step "open the window"
"$meshpeek" "$model" >"$out/stdout" 2>"$out/stderr" &
pid=$!
win=
for _ in $(seq 100); do
  win=$(xq 10 xdotool search --name ' Faces, ' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    grep -q 'headless' "$out/stderr" && { echo "SKIP: no X back-end"; exit 77; }
    fail "meshpeek ended early: $(cat "$out/stderr")"
  fi
  sleep 0.1
done
[ -n "$win" ] || fail "no window"
title=$(x 10 xdotool getwindowname "$win")
[ "$title" = "$(basename "$model") 12 Faces, 8 Points" ] || fail "title '$title'"
echo "title: $title"

step "wire frame on screen"
sleep 0.5
shot open
lit=$(white_pixels "$out/open.png")
echo "white pixels on open: $lit"
[ "$lit" -gt 200 ] || fail "no wire frame on screen"

# A left drag from the window's middle; the pointer is held still before the
# release, which normally stops the model where the drag left it (a starved
# program may see the release as one made while moving, so that is only shown).
step "left drag"
eval "$(x 10 xdotool getwindowgeometry --shell "$win")"
x 10 xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.2
shot before_drag
x 10 xdotool mousedown 1
for _ in $(seq 8); do x 10 xdotool mousemove_relative -- 6 2; sleep 0.05; done
sleep 0.4
x 10 xdotool mouseup 1
sleep 0.3
shot after_drag
sleep 0.3
shot still
turned=$(changed_pixels "$out/before_drag.png" "$out/after_drag.png")
moving=$(changed_pixels "$out/after_drag.png" "$out/still.png")
echo "pixels changed by the drag: $turned, afterwards: $moving"
[ "$turned" -gt 200 ] || fail "the drag did not turn the model"

# Without a window manager the title bar has its three boxes, and dragging
# the right border sizes the window to a width that is a multiple of 4.
step "size by the border"
eval "$(x 10 xdotool getwindowgeometry --shell "$win")"
x 10 xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT / 2)) mousedown 1
for _ in $(seq 6); do x 10 xdotool mousemove_relative -- 7 0; sleep 0.05; done
x 10 xdotool mouseup 1
sleep 0.5
shot sized
eval "$(x 10 xdotool getwindowgeometry --shell "$win")"
echo "width after sizing: $WIDTH"
[ $((WIDTH % 4)) -eq 0 ] || fail "width $WIDTH is not a multiple of 4"
[ "$WIDTH" -gt 420 ] || fail "the border drag did not size the window (width $WIDTH)"

step "Escape closes"
timeout -k 1 5 xdotool windowfocus --sync "$win" 2>/dev/null || true # focus may not be reported
x 10 xdotool key Escape
wait_exit "$pid" 10 && code=0 || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"

step "ini file"
ini="$GELVO_DESKTOP_ROOT/Windows/meshpeek.ini"
[ -f "$ini" ] || fail "no $ini"
cat "$ini"
grep -q '^Z=7100.000000' "$ini" || fail "Z not saved"
grep -Eq '^Window Pos=[0-9A-F]{90}' "$ini" || fail "placement not saved"
echo "e2e ok"
