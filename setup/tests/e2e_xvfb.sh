#!/usr/bin/env bash
# Clicks through the installer and the uninstaller as a new user would, on a
# private Xvfb display, and saves a screenshot of every step. Every step has
# a time limit and a failure names it.
#   e2e_xvfb.sh PACK INSTALLER_PROGRAM PACKED_UNINSTALLER LICENCE SCENE OUT_DIR
set -eu
pack=$1 program=$2 uninstaller=$3 licence=$4 scene=$5 out=$6
here=$(dirname "$0")
. "$here/../../util/xvfb/steps.sh"
steps_begin 180
rm -rf "$out" && mkdir -p "$out/download" "$out/shots"
steps_shot_dir="$out/shots"
desk="$out/desk"

step "pack the installer"
printf 'stand-in modeller\n' > "$out/gelvo3d"
x 60 "$pack" installer "$out/download/gelvo3d_es" "$program" gelvo3d="$out/gelvo3d" \
    gelvo3d_ui="$uninstaller" licencia.txt="$licence" mano.gvf="$scene"

# The server picks a free display number and writes it to the file; it must
# not reset when the installer, its last client, goes (the uninstaller follows).
step "start Xvfb"
xvfb=$(x 90 "$here/../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" -noreset -nolisten tcp \
       -screen 0 1024x768x24)
installer=
cleanup() {
    [ -z "$installer" ] || kill "$installer" 2>/dev/null || true
    pkill -P $$ 2>/dev/null || true # our own children only
    "$here/../../util/xvfb/xvfb-stop" "$xvfb"
}
trap cleanup EXIT
export DISPLAY=":$(cat "$out/display")" GELVO_DESKTOP_ROOT="$desk" GELVO_NO_WAIT=1
unset GELVO_PLATFORM

n=0
shot() { n=$((n + 1)); x 20 import -window root "$out/shots/$n-$1.png"; }
# The newest window whose name matches $1 (accented letters are matched with
# ".*"), other than $3.
window() { wait_window "^$1\$" "${2:-60}" "${3:-}"; }
# Clicks at an offset from the outer corner of window $1 after a screenshot;
# the window is left in $clicked. Waits $4 seconds at most, for a window
# other than $5.
clicked=
click_in() {
    local w
    w=$(window "$1" "${4:-60}" "${5:-}")
    clicked=$w
    sleep 0.5
    shot "$(echo "$1" | tr -c 'a-zA-Z0-9\n' _ | tr -s _)"
    eval "$(x 10 xdotool getwindowgeometry --shell "$w")"
    case $2 in # message boxes: their buttons sit centred near the bottom
        yes) cx=$((WIDTH / 2 - 42)) cy=$((HEIGHT - 25)) ;;
        ok) cx=$((WIDTH / 2)) cy=$((HEIGHT - 25)) ;;
        *) cx=$2 cy=$3 ;;
    esac
    x 10 xdotool mousemove $((X + cx)) $((Y + cy)) click 1
    sleep 0.5
}

step "start the installer"
(cd "$out/download" && exec ./gelvo3d_es) &
installer=$!
# The backdrop and the welcome question share their name.
step "backdrop";          backdrop=$(window "Instalaci.*n de Gelvo 3D")
step "welcome question";  click_in "Instalaci.*n de Gelvo 3D" yes 60 "$backdrop"
# The wheel scrolls the licence text (its box shows a scroll bar).
step "licence scrolls"
licence=$(window " Licencia de usuario")
sleep 0.5
eval "$(x 10 xdotool getwindowgeometry --shell "$licence")"
crop="440x280+$((X + 20))+$((Y + 40))"
shot licence
x 10 xdotool mousemove $((X + 200)) $((Y + 150)) click 5 click 5 click 5
sleep 0.7
shot licence_scrolled
x 20 convert "$out/shots/$((n - 1))-licence.png" -crop "$crop" +repage "$out/licence_before.png"
x 20 convert "$out/shots/$n-licence_scrolled.png" -crop "$crop" +repage "$out/licence_after.png"
changed=$(xq 20 compare -metric AE "$out/licence_before.png" "$out/licence_after.png" null: 2>&1) || true
[ "${changed%% *}" != 0 ] || step_fail "the wheel did not scroll the licence"
step "licence";           click_in " Licencia de usuario" 426 353         # Continuar
# A relative name opens the "Aviso" box over the folder dialog. Clicks on the
# dialog behind it leave the box on top, and Return answers it.
step "relative folder name"
folder=$(window " Carpeta de destino")
sleep 0.5
eval "$(x 10 xdotool getwindowgeometry --shell "$folder")"
fx=$X fy=$Y
x 10 xdotool type --delay 20 relativo   # replaces the selected proposal
x 10 xdotool mousemove $((fx + 446)) $((fy + 183)) click 1   # Continuar
step "Aviso box"
box=$(window "Aviso" 30)
sleep 0.5
eval "$(x 10 xdotool getwindowgeometry --shell "$box")"
crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
[ $((fy + 30)) -lt "$Y" ] || step_fail "no part of the folder dialog above the box to click"
shot aviso
step "click the dialog behind the box"
x 10 xdotool mousemove $((fx + 200)) $((fy + 10)) click 1   # its title bar
sleep 0.3
x 10 xdotool mousemove $((fx + 20)) $((fy + 30)) click 1    # its client area
sleep 0.7
shot aviso_after_clicks
x 20 convert "$out/shots/$((n - 1))-aviso.png" -crop "$crop" +repage "$out/box_before.png"
x 20 convert "$out/shots/$n-aviso_after_clicks.png" -crop "$crop" +repage "$out/box_after.png"
changed=$(xq 20 compare -metric AE "$out/box_before.png" "$out/box_after.png" null: 2>&1) || true
[ "${changed%% *}" = 0 ] || step_fail "the box is no longer on top ($changed pixels of it changed)"
step "Return answers the box"
x 10 xdotool key Return
for _ in $(seq 50); do
    [ -z "$(xq 10 xdotool search --name '^Aviso$' 2>/dev/null)" ] && break
    sleep 0.2
done
[ -z "$(xq 10 xdotool search --name '^Aviso$' 2>/dev/null)" ] || step_fail "the box did not answer Return"
step "folder"
sleep 0.5
x 10 xdotool mousemove $((fx + 3 + 24 + 100)) $((fy + 22 + 88 + 12)) click 1   # into the name, at its end
x 10 xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
x 10 xdotool type --delay 20 "$desk/Program Files/Gelvo 3D"
click_in " Carpeta de destino" 446 183          # Continuar
# Up to two minutes for the copy: it runs in 50-byte blocks and CI machines are slow.
step "congratulations";   click_in " Instalaci.*n completada" 233 183 120  # Ok
step "installer ends";    wait_exit "$installer" 30 || step_fail "the installer ended with status $?"
installer=
shot installed

step "check the installation"
target="$desk/Program Files/Gelvo 3D"
for f in gelvo3d gelvo3d_ui licencia.txt modelos/mano.gvf; do
    [ -f "$target/$f" ] || step_fail "missing $f"
done
[ -x "$target/gelvo3d_ui" ] || step_fail "gelvo3d_ui is not executable"
[ -f "$desk/Windows/Start Menu/Programs/Gelvo 3D/Uninstall/Uninstall Gelvo 3D.LNK" ] || step_fail "no shortcut"

step "run the stub"  # it starts the copy in Temp and ends
(cd "$target" && x 30 ./gelvo3d_ui)
step "uninstall question"; click_in "Desinstalaci.*n de Gelvo 3D" yes
# The dialog has the question's caption: it is the next window of that name.
step "continue dialog"   # Continuar, box checked
click_in "Desinstalaci.*n de Gelvo 3D" $((3 + 518 + 45)) $((22 + 188 + 13)) 60 "$clicked"
step "completed";          click_in "Completado" ok 60
sleep 1
shot uninstalled
step "check the uninstallation"
[ ! -e "$target/gelvo3d" ] && [ ! -e "$target/gelvo3d_ui" ] || step_fail "files left"
[ ! -e "$desk/Windows/Start Menu/Programs/Gelvo 3D" ] || step_fail "shortcuts left"
echo "end-to-end run passed; screenshots in $out/shots"
