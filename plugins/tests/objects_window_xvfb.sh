#!/usr/bin/env bash
# knotcube, Brikko and a Vovede web made with the mouse in qvhost's window
# under Xvfb: the knot's Radius segmentation dragged up on its panel, the
# meshes read back by the script that runs when the window closes, and a
# screenshot of the three objects.
#   objects_window_xvfb.sh QVHOST PLUGIN_DIR OUTDIR
# Exit 77 (skipped) when the platform has no X back-end in this build.
set -euo pipefail
qvhost=$1 plugins=$2 out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out/layout" "$out/stdout" "$out/stderr"
export GELVO_DESKTOP_ROOT="$out/root" QVHOST_PLUGINS="$plugins" QVHOST_LAYOUT="$out/layout"
unset GELVO_PLATFORM GELVO_NO_WAIT

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "step: $*"; }

pid= xvfb=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && "$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb" || true
}
trap cleanup EXIT
printf 'mesh knotcube\nmesh Brikko\nmesh Vovede\n' >"$out/then.qvs"

# Starts Xvfb and the window; answers 1 when the display was lost to a
# server started beside ours (the caller tries once more on a new one).
start_window() {
  step "start Xvfb"
  xvfb=$("$(dirname "$0")/../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" \
         -screen 0 1400x900x24 -nolisten tcp) || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$out/display")"
  step "start qvhost window"
  "$qvhost" window --then "$out/then.qvs" >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --name '^qvhost$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && [ -s "$out/layout" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      grep -q 'headless' "$out/stderr" && { echo "SKIP: no X back-end"; exit 77; }
      grep -q 'needs a display' "$out/stderr" && { pid=; "$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb"; xvfb=; return 1; }
      fail "qvhost ended early: $(cat "$out/stderr")"
    fi
    sleep 0.1
  done
  fail "no window within 15 s"
}
start_window || start_window || fail "the display was lost twice"
eval "$(xdotool getwindowgeometry --shell "$win")"

at() { awk -v key="$1" '$1 == key || $6 == key { print int($2 + $4 / 2), int($3 + $5 / 2); exit }' "$out/layout"; }
click_at() { xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1; sleep 0.3; }
press() {
  local bx by
  read -r bx by <<<"$(at "$1")"
  [ -n "${bx:-}" ] || fail "no $1 button in the layout"
  click_at "$bx" "$by"
}
# Waits for a text that only the new object's page shows.
page_shows() {
  for _ in $(seq 50); do grep -q " $1\$" "$out/layout" && return 0; sleep 0.1; done
  fail "no \"$1\" on the panel after creating $2"
}

step "knotcube: two clicks, then drag its Radius segmentation up"
press knotcube
click_at 250 300
for _ in $(seq 5); do xdotool mousemove_relative -- 12 -4; sleep 0.05; done
xdotool click 1
page_shows "Nov 15th, 1997" knotcube
read -r sx sy <<<"$(at 1010)"
xdotool mousemove "$((X + sx))" "$((Y + sy))" mousedown 1
sleep 0.1
for _ in $(seq 4); do xdotool mousemove_relative -- 0 -5; sleep 0.05; done
xdotool mouseup 1
sleep 0.3

step "Brikko: two clicks"
press Brikko
click_at 520 520
for _ in $(seq 5); do xdotool mousemove_relative -- 30 -12; sleep 0.05; done
xdotool click 1
page_shows "v 1.12" Brikko

step "Vovede: a centre, five anchors, a right click"
press Vovede
click_at 600 300
for p in "700 290" "640 220" "540 250" "530 360" "650 380"; do
  read -r px py <<<"$p"; click_at "$px" "$py"
done
xdotool mousemove "$((X + 600))" "$((Y + 300))" click 3
page_shows "Random:" Vovede
sleep 0.5
import -window root "$out/objects.png"

step "close with Escape"
xdotool mousemove "$((X + 900))" "$((Y + 700))"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not close the window"
wait "$pid" && code=0 || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$out/stderr")"

step "check the meshes"
cat "$out/stdout"
count() { sed -n "s/.*\"object\": \"$1\", \"vertices\": \([0-9]*\), \"faces\": \([0-9]*\).*/\1 \2/p" "$out/stdout"; }
read -r kv _ <<<"$(count knotcube)"
read -r bv bf <<<"$(count Brikko)"
read -r wv wf <<<"$(count Vovede)"
[ -n "${kv:-}" ] && [ -n "${bv:-}" ] && [ -n "${wv:-}" ] || fail "a mesh line is missing"
# 18 d (d + 1) vertices: the drag raised d above the default 6 (756).
[ "$kv" -gt 756 ] || fail "knotcube has $kv vertices: the spinner drag did not add sides"
# X Y studs of 6 sides: 12 X Y + 8 vertices and 16 X Y + 12 faces.
[ $(((bv - 8) % 12)) -eq 0 ] && [ $(((bv - 8) / 12 * 16 + 12)) -eq "$bf" ] || fail "Brikko counts $bv, $bf"
[ "$wv" -gt 3 ] && [ "$wf" -gt 1 ] || fail "Vovede is not a web: $wv vertices"
echo "PASS: knotcube $kv, Brikko $bv/$bf, Vovede $wv/$wf"
