#!/bin/sh
# tshost under Xvfb, driven by xdotool like a user: the dialog shows the
# measures of a 2 m cube, "Feet" converts them, "Set Volume" with a target of
# 2 cubic feet scales the cube, and the mesh written at exit has that volume.
# Exit 77 (skipped) without Xvfb, xdotool or a working x11 back-end.
# usage: x11_end_to_end.sh TSHOST FIXTURES WORKDIR
set -u
tshost=$1 fixtures=$2 work=$3
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
# Xvfb picks a free display and writes its number to fd 3.
xvfb=$("$(dirname "$0")/../../util/xvfb/xvfb-start" "$work/display" "$work/xvfb.log" \
       -screen 0 1024x768x24 -nolisten tcp) || { echo "FAILED: Xvfb did not start"; exit 1; }
tpid=
cleanup() { [ -n "$tpid" ] && kill "$tpid" 2>/dev/null; "$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb"; }
trap cleanup EXIT
n=
for i in $(seq 100); do n=$(cat "$work/display" 2>/dev/null); [ -n "$n" ] && break; sleep 0.1; done
[ -n "$n" ] || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$n"
unset GELVO_PLATFORM

fail() { echo "FAILED: $*"; echo "--- stdout"; cat "$work/out.txt"; echo "--- stderr"; cat "$work/err.txt"; exit 1; }
fields() { grep '^fields: ' "$work/out.txt" | tail -1; }
wait_fields() { # waits until the last printed fields contain $1
    for i in $(seq 50); do fields | grep -qF "$1" && return 0; sleep 0.1; done
    fail "fields never showed \"$1\" (last: $(fields))"
}

"$tshost" "$fixtures/cube.obj" --scale 2 --echo-fields \
    --write-on-exit "$work/scaled.obj" >"$work/out.txt" 2>"$work/err.txt" &
tpid=$!
# Windows of the layer: client area at (3, 21) inside the X window.
main=
for i in $(seq 50); do
    main=$(xdotool search --name '^tshost$' 2>/dev/null | head -1)
    [ -n "$main" ] && break
    if ! kill -0 "$tpid" 2>/dev/null; then
        wait "$tpid"; rc=$?; tpid=
        [ $rc -eq 4 ] && { echo "skipped: no x11 back-end ($(cat "$work/err.txt"))"; exit 77; }
        fail "tshost ended with $rc"
    fi
    sleep 0.1
done
[ -n "$main" ] || fail "the host window never appeared"
sleep 0.5
# Left click on the plug-in's button (client 10,40 size 100x60).
xdotool mousemove --window "$main" 63 91 click 1
for i in $(seq 50); do
    dlg=$(xdotool search --name '^polytally$' 2>/dev/null | head -1)
    [ -n "$dlg" ] && break
    sleep 0.1
done
[ -n "$dlg" ] || fail "the dialog never appeared"
wait_fields "Surface Area: 24; Volume: 8; Target Size: 1; Units: Meters;"

# Units list (client 100,108 size 100x22): drop it, pick "Feet" (row 5 of 16 px).
xdotool mousemove --window "$dlg" 153 140 click 1
sleep 0.3
xdotool mousemove --window "$dlg" 153 $((21 + 130 + 1 + 5 * 16 + 8)) click 1
wait_fields "Surface Area: 258.334; Volume: 282.517; Target Size: 1; Units: Feet;"

# Target Size (client 100,76): replace the text with 2, then "Set Volume".
xdotool mousemove --window "$dlg" 153 108 click 1
xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 2
xdotool mousemove --window "$dlg" 270 109 click 1
wait_fields "Volume: 2; Target Size: 2; Units: Feet;"
if command -v import >/dev/null 2>&1; then
    import -window root "$work/screen.png" 2>/dev/null || echo "note: no screenshot"
fi

# "Close" ends the dialog; Escape in the host window ends tshost.
xdotool mousemove --window "$dlg" 270 141 click 1
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --window "$main" Escape 2>/dev/null
for i in $(seq 50); do kill -0 "$tpid" 2>/dev/null || break; sleep 0.1; done
wait "$tpid"; rc=$?; tpid=
[ $rc -eq 0 ] || fail "tshost ended with $rc"

# Read back headless, the written cube holds 2 cubic feet.
GELVO_PLATFORM=headless "$tshost" --headless "$work/scaled.obj" -e left-click -e "unit Feet" -e print \
    >"$work/check.txt" 2>&1 || fail "cannot read the written mesh"
grep -qx "Volume: 2" "$work/check.txt" || fail "written mesh: $(cat "$work/check.txt")"
echo "end-to-end passed; screenshot in $work/screen.png"
