#!/usr/bin/env bash
# Smoke test of the x11 back-end: starts a private Xvfb, runs the gallery,
# opens a menu and chooses an item with the keyboard, presses a button,
# answers the message box, and checks the screenshots are not blank.
# Usage: x11_smoke.sh GALLERY OUTPUT_FOLDER
set -euo pipefail
gallery=$1
out=$2
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "x11_smoke: $tool missing, skipped"; exit 77; }
done
mkdir -p "$out"
rm -f "$out"/*.png "$out"/gallery.log
. "$(dirname "$0")/../../util/xvfb/steps.sh"
steps_begin 60
steps_shot_dir=$out

xvfb_pid=""
gallery_pid=""
cleanup() {
  [ -z "$gallery_pid" ] || kill "$gallery_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || "$(dirname "$0")/../../util/xvfb/xvfb-stop" "$xvfb_pid"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
step "start Xvfb"
xvfb_pid=$(x 30 "$(dirname "$0")/../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" \
           -screen 0 1024x768x24 -nolisten tcp)
export DISPLAY=":$(head -n1 "$out/display")"
unset GELVO_PLATFORM

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
"$gallery" --report >"$out/gallery.log" 2>&1 &
gallery_pid=$!

wait_for() { # pattern in the gallery's output
  for _ in $(seq 150); do grep -q "$1" "$out/gallery.log" && return 0; sleep 0.1; done
  cat "$out/gallery.log"; step_fail "no '$1' from the gallery within 15 s"
}
shot() { x 20 import -window root "$out/$1.png"; }
not_blank() { # a plain screen has one or two colours
  local colours
  colours=$(x 20 convert "$out/$1.png" -format '%k' info:)
  [ "$colours" -gt 50 ] || step_fail "$1.png looks blank ($colours colours)"
}

step "gallery opens"
wait_for '^button-mensaje'
read -r _ menu_x menu_y < <(grep '^menu-archivo' "$out/gallery.log")
read -r _ button_x button_y < <(grep '^button-mensaje' "$out/gallery.log")
read -r _ progress_x progress_y < <(grep '^button-progreso' "$out/gallery.log")
read -r _ tool_x tool_y < <(grep '^tool-501' "$out/gallery.log")
sleep 0.5
shot gallery
not_blank gallery

# Menu: open "Archivo" with the mouse, move to "Vistas", choose its first item.
step "menu"
x 10 xdotool mousemove "$menu_x" "$menu_y" click 1
sleep 0.5
shot menu
x 10 xdotool key Right
sleep 0.3
x 10 xdotool key Down Return
wait_for '^command 807'

# Button: opens a message box; Return answers it with its default button.
step "message box"
x 10 xdotool mousemove "$button_x" "$button_y" click 1
wait_for '^command 25'
sleep 0.5
shot message_box
not_blank message_box
x 10 xdotool key Return
wait_for '^box 1'
sleep 0.3
shot after
not_blank after
# A modal progress dialog whose work runs when its loop goes idle.
step "progress dialog"
x 10 xdotool mousemove "$progress_x" "$progress_y" click 1
sleep 0.4
shot progress
wait_for '^progress 4'

# Resting on a toolbar button shows its tooltip.
step "tooltip"
x 10 xdotool mousemove "$tool_x" "$tool_y"
sleep 0.2
x 10 xdotool mousemove "$((tool_x + 1))" "$tool_y"
sleep 1
shot tooltip
x 10 xdotool mousemove 5 5   # away from the toolbar: the tooltip goes

# Near the right edge of the screen a submenu opens to the left of its menu:
# the gallery is dragged by its title bar until 300 pixels of it are left on
# the screen, "Vistas" is opened and the pointer rests on its submenu item.
step "submenu near the right edge"
dx=$((1024 - 300 - (menu_x - 23)))
x 10 xdotool mousemove $((menu_x + 100)) $((menu_y - 20)) mousedown 1
sleep 0.2
x 10 xdotool mousemove $((menu_x + 100 + dx / 2)) $((menu_y - 20))
sleep 0.2
x 10 xdotool mousemove $((menu_x + 100 + dx)) $((menu_y - 20))
sleep 0.2
x 10 xdotool mouseup 1
sleep 0.5
x 10 xdotool mousemove $((menu_x + dx)) "$menu_y" click 1
sleep 0.3
x 10 xdotool key Right
sleep 0.5
x 10 xdotool mousemove 924 $((menu_y + 10 + 3 + 18 + 18 + 9 + 9))
sleep 0.8
shot submenu_left
x 10 xdotool key Escape Escape Escape
echo "x11_smoke: ok, screenshots in $out"
