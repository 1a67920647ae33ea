#!/usr/bin/env bash
# End to end under Xvfb, driven only by the mouse and keyboard as a new user
# would: create a Gelsphere and a Gelspline in the Front pane, save them with
# "Guardar como..." through the file dialog, rename the Gelsphere in the scene
# tree, leave with Archivo > Salir answering "Sí" to the save question, then
# load the file in batch mode and check the objects, the new name and the
# sizes that were dragged. Each step names itself when it fails; a watchdog
# ends a step that hangs.
# Usage: xvfb_editing_e2e.sh GELVO3D OUTDIR
set -u
app=$(realpath "$1") out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
. "$(dirname "$0")/xvfb_session.sh"
require python3
rm -rf "$out"/shot*.png "$out"/criatura.gvf "$out/desktop"

current_step="start"
step() { current_step=$1; echo "step: $1"; }
fail() {
  echo "FAIL in step '$current_step': $*"
  [ -f "$out/app.log" ] && cat "$out/app.log"
  exit 1
}
# Well before CTest's timeout, a step that hangs fails with its name.
trap 'fail "timed out"' USR1
(for _ in $(seq 150); do sleep 1; done; kill -USR1 $$ 2>/dev/null) &
watchdog_pid=$!
trap 'kill $watchdog_pid 2>/dev/null; cleanup' EXIT

move() { xdotool mousemove "$1" "$2" || fail "xdotool mousemove"; sleep 0.3; }
press() { xdotool mousedown 1 && sleep 0.1 && xdotool mouseup 1 || fail "xdotool click"; sleep 0.4; }
click() { move "$1" "$2"; press; }
right_click() { move "$1" "$2"; xdotool click 3 || fail "xdotool right click"; sleep 0.5; }
shot() { sleep 0.5; import -window root "$out/$1.png" 2>/dev/null; }
# Waits up to 10 s for a condition (a command line).
wait_for() { for _ in $(seq 50); do eval "$1" && return 0; sleep 0.2; done; return 1; }
app_running() { kill -0 "$app_pid" 2>/dev/null; }

step "start the X server and the modeller"
start_xvfb
# The file dialog opens in the working folder.
cd "$out" || fail "no output folder"
start_modeller || fail "the main window did not appear"

step "create a Gelsphere"
# Toolbar, from the left: "Crear Gelsphere" is the ninth button, "Crear
# Gelspline" the tenth. The Front pane is the top-left quadrant.
click 226 56
click 200 270            # centre
move 230 270
move 260 270             # 60 pixels to the right: the radius
shot shot1_sphere_dragging
press
shot shot2_sphere

step "create a Gelspline"
click 250 56
click 350 150            # three control points; the third by double click
# While the Gelspline is being made the pointer cannot leave the Front pane.
move 1200 850
read -r px py < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
[ "$px" -le 540 ] && [ "$py" -le 470 ] || fail "the pointer left the pane during a drag: $px,$py"
move 400 200
click 430 260
move 400 300
move 350 370
xdotool click --repeat 2 --delay 80 1
sleep 0.5
shot shot3_spline_points
move 365 370; move 380 370; press    # first radius: 30 pixels
move 395 370; move 410 370; press    # second: 30 pixels
move 420 370; move 430 370           # third: 20 pixels
shot shot4_spline_last_radius
press
shot shot5_spline

step "save with Archivo > Guardar como..."
click 33 31
click 70 89
wait_window "^Guardar como$" || fail "no save dialog"
shot shot6_save_dialog
xdotool type --delay 60 "criatura"
xdotool key Return
wait_for '[ -s "$out/criatura.gvf" ]' || fail "the scene was not saved"
shot shot7_saved

step "rename the Gelsphere in the scene tree"
# The first entry of the tree; its popup's second item is "Cambiar nombre".
right_click 1160 81
shot shot8_tree_popup
click 1190 111
sleep 0.5
xdotool type --delay 60 "Cabeza" || fail "typing the name"
shot shot9_renaming
xdotool key Return
sleep 0.5
shot shot10_renamed

step "leave with Archivo > Salir"
click 33 31
shot shot11_file_menu
click 40 170
wait_window "^Aviso$" || fail "no question about saving the changes"
shot shot12_save_question

step "answer Sí to the save question"
xdotool key Return
wait_for '! app_running' || fail "the modeller is still running"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" = 0 ] || fail "the modeller ended with status $status"
grep -qa "Cabeza" "$out/criatura.gvf" || fail "the scene was not saved again with the new name"

step "load the saved scene in batch mode"
"$app" --batch "$out/criatura.gvf" --json >"$out/scene.json" 2>"$out/batch.log" || fail "batch load: $(cat "$out/batch.log")"
python3 - "$out/scene.json" <<'EOF' || fail "the saved scene does not hold what was made"
import json, sys
scene = json.load(open(sys.argv[1]))["scene"]
objects = scene["objects"]
kinds = [o["kind"] for o in objects]
print("objects:", [(o["kind"], o["name"]) for o in objects])
assert kinds == ["Gelsphere", "Gelspline"], kinds
sphere, spline = objects
assert sphere["name"] == "Cabeza", sphere["name"]
assert spline["name"] == "Gelspline0002", spline["name"]
points = spline["control_points"]
assert len(points) == 3, points
# World units per pixel, from the two first clicks: 150 pixels apart across, 120 up.
s = (points[0][0] - sphere["centre"][0]) / 150
assert s > 0 and abs((points[0][1] - sphere["centre"][1]) / 120 - s) < 0.05 * s, (s, sphere, points)
n = spline["samples_per_segment"]
samples = spline["samples"]
assert len(samples) == 2 * n + 6, len(samples)
radii = [sphere["radius"], samples[3][3], samples[3 + n][3], samples[2 * n + 2][3]]
pixels = [r / s for r in radii]
print("radii in pixels:", ["%.1f" % p for p in pixels])
for got, want in zip(pixels, [60, 30, 30, 20]):
    assert abs(got - want) < 2, (pixels, s)
EOF
echo "one Gelsphere and one Gelspline saved with the dragged sizes, renamed and saved on leaving; screenshots in $out"
