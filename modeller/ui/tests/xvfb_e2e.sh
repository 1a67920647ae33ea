#!/usr/bin/env bash
# End to end under Xvfb: open a sample scene, centre all views, press
# "Generar malla", and check in a screenshot that all four panes show the
# grey mesh and no object colours. Usage: xvfb_e2e.sh GELVO3D SCENE OUTDIR
set -u
app=$1 scene=$2 out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
. "$(dirname "$0")/xvfb_session.sh"
require python3
rm -f "$out"/shot*.png
start_xvfb
start_modeller "$scene"

# The desktop gets the program icon.
if command -v xprop >/dev/null; then
  win=$(xdotool search --name "^Gelvo 3D$" | head -1)
  xprop -id "$win" _NET_WM_ICON | grep -q "Icon (32 x 32)" || { echo "no program icon"; exit 1; }
fi

# The toolbar's buttons, from the left: "Centrar todas las vistas" is the
# second, "Generar malla" the twentieth.
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
click 50 56
sleep 1
click 538 56

# Four quadrants of the view window: count mesh grey and object colours.
check() {
  convert "$1" -depth 8 rgb:- | python3 -c '
import sys
w, h = 1280, 900
data = sys.stdin.buffer.read()
ok = True
for (x0, y0, x1, y1) in [(20, 95, 520, 455), (555, 95, 1055, 455), (20, 495, 520, 855), (555, 495, 1055, 855)]:
    grey = coloured = 0
    for y in range(y0, y1, 2):
        row = data[(y * w) * 3:(y * w + w) * 3]
        for x in range(x0, x1, 2):
            r, g, b = row[x * 3], row[x * 3 + 1], row[x * 3 + 2]
            if r == g == b and 90 < r < 250: grey += 1
            elif max(r, g, b) - min(r, g, b) > 80: coloured += 1
    print("pane", x0, y0, "grey", grey, "coloured", coloured)
    ok = ok and grey > 500 and coloured < 50
sys.exit(0 if ok else 1)'
}
for i in $(seq 120); do
  sleep 1
  import -window root "$out/shot.png" 2>/dev/null || continue
  if check "$out/shot.png" >"$out/check.txt"; then
    cat "$out/check.txt"
    echo "mesh shown in all four panes after ${i}s; screenshot $out/shot.png"
    exit 0
  fi
done
cat "$out/check.txt" "$out/app.log"
echo "the four panes did not show the mesh"
exit 1
