#!/usr/bin/env bash
# qvhost's window mode under Xvfb: a twistloop made by two clicks in the
# viewport, its LenSegs spinner dragged up, the new vertex count read back
# by the script that runs when the window closes, and a screenshot that
# shows the object and the panel.
#   window_xvfb.sh QVHOST PLUGIN_DIR OUTDIR
# Exit 77 (skipped) when the platform has no X back-end in this build.
set -euo pipefail
qvhost=$1 plugins=$2 out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out/layout" "$out/stdout" "$out/stderr"
export GELVO_DESKTOP_ROOT="$out/root" QVHOST_PLUGINS="$plugins" QVHOST_LAYOUT="$out/layout"
unset GELVO_PLATFORM GELVO_NO_WAIT

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "step: $*"; }

step "start Xvfb"
xvfb=$("$(dirname "$0")/../../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" \
       -screen 0 1400x900x24 -nolisten tcp) || fail "Xvfb did not start"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  "$(dirname "$0")/../../../util/xvfb/xvfb-stop" "$xvfb" || true
}
trap cleanup EXIT
export DISPLAY=":$(head -n1 "$out/display")"

printf 'mesh twistloop\n' >"$out/then.qvs"
step "start qvhost window"
"$qvhost" window --then "$out/then.qvs" >"$out/stdout" 2>"$out/stderr" &
pid=$!
win=
for _ in $(seq 150); do
  win=$(xdotool search --name '^qvhost$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && [ -s "$out/layout" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    grep -q 'headless' "$out/stderr" && { echo "SKIP: no X back-end"; exit 77; }
    fail "qvhost ended early: $(cat "$out/stderr")"
  fi
  sleep 0.1
done
[ -n "$win" ] || fail "no window within 15 s"
eval "$(xdotool getwindowgeometry --shell "$win")"

# The middle of a control named in the layout file by id or by text.
at() { awk -v key="$1" '$1 == key || $6 == key { print int($2 + $4 / 2), int($3 + $5 / 2); exit }' "$out/layout"; }
click_at() { xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1; sleep 0.3; }

step "press the twistloop create button"
read -r bx by <<<"$(at twistloop)"
[ -n "${bx:-}" ] || fail "no twistloop button in the layout"
click_at "$bx" "$by"

step "two clicks in the viewport"
click_at 400 450
for _ in $(seq 5); do xdotool mousemove_relative -- 10 -4; sleep 0.05; done
xdotool click 1
for _ in $(seq 50); do grep -q '^1010 ' "$out/layout" && break; sleep 0.1; done
grep -q '^1010 ' "$out/layout" || fail "no Parameters page after creation"

step "drag the LenSegs spinner up by 20 pixels"
read -r sx sy <<<"$(at 1010)"
xdotool mousemove "$((X + sx))" "$((Y + sy))" mousedown 1
sleep 0.1
for _ in $(seq 4); do xdotool mousemove_relative -- 0 -5; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
import -window root "$out/window.png"

step "check the screenshot"
count() { convert "$out/window.png" -crop "$1" +repage -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
# The lit loop is pale yellow in the viewport; the panel's spinner boxes are white.
object=$(convert "$out/window.png" -crop "900x700+$((X + 40))+$((Y + 60))" +repage -fx 'r>0.5 && g>0.5 && b<0.6 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:)
panel=$(count "300x300+$((X + 965))+$((Y + 100))" white)
echo "object pixels: $object, white panel pixels: $panel"
[ "$object" -gt 200 ] || fail "no object in the viewport"
[ "$panel" -gt 1000 ] || fail "no spinner boxes in the panel"

step "close with Escape"
xdotool mousemove "$((X + 600))" "$((Y + 200))" click 1
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not close the window"
wait "$pid" && code=0 || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$out/stderr")"

step "check the vertex count"
cat "$out/stdout"
# LenSegs 24 -> 44: (44 + 1) * 3 vertices... read the count and compare with the default 150.
verts=$(sed -n 's/.*"vertices": \([0-9]*\).*/\1/p' "$out/stdout" | tail -n1)
[ -n "$verts" ] || fail "no mesh line after closing"
[ "$verts" -gt 150 ] || fail "vertex count $verts: the spinner drag did not add segments"
echo "PASS: $verts vertices"
