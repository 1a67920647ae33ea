#!/bin/sh
# Clicks through the installer and the uninstaller as a new user would, on a
# private Xvfb display, and saves a screenshot of every step.
#   e2e_xvfb.sh PACK INSTALLER_PROGRAM PACKED_UNINSTALLER LICENCE SCENE OUT_DIR
set -eu
pack=$1 program=$2 uninstaller=$3 licence=$4 scene=$5 out=$6
rm -rf "$out" && mkdir -p "$out/download" "$out/shots"
desk="$out/desk"
printf 'stand-in modeller\n' > "$out/gelvo3d"
"$pack" installer "$out/download/gelvo3d_es" "$program" gelvo3d="$out/gelvo3d" \
    gelvo3d_ui="$uninstaller" licencia.txt="$licence" mano.gvf="$scene"

# The server picks a free display number and writes it to the file; it must
# not reset when the installer, its last client, goes (the uninstaller follows).
xvfb=$("$(dirname "$0")/../../util/xvfb/xvfb-start" "$out/display" /dev/null -noreset -screen 0 1024x768x24) ||
  { echo "Xvfb did not start"; exit 1; }
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")" GELVO_DESKTOP_ROOT="$desk" GELVO_NO_WAIT=1
unset GELVO_PLATFORM

step=0
shot() { step=$((step + 1)); import -window root "$out/shots/$step-$1.png"; }
# Clicks at an offset from the outer corner of the newest window whose name
# matches $1 (a pattern: accented letters are matched with ".*").
click_in() {
    # Up to two minutes: the copy runs in 50-byte blocks and CI machines are slow.
    for _ in $(seq 600); do
        w=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1) && [ -n "$w" ] && break
        sleep 0.2
    done
    [ -n "$w" ] || { echo "no window '$1'"; exit 1; }
    sleep 0.5
    shot "$(echo "$1" | tr -c 'a-zA-Z0-9\n' _ | tr -s _)"
    eval "$(xdotool getwindowgeometry --shell "$w")"
    case $2 in # message boxes: their buttons sit centred near the bottom
        yes) x=$((WIDTH / 2 - 42)) y=$((HEIGHT - 25)) ;;
        ok) x=$((WIDTH / 2)) y=$((HEIGHT - 25)) ;;
        *) x=$2 y=$3 ;;
    esac
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    sleep 0.5
}

(cd "$out/download" && ./gelvo3d_es) &
installer=$!
click_in "Instalaci.*n de Gelvo 3D" yes          # Sí to the welcome question
click_in " Licencia de usuario" 426 353         # Continuar
click_in " Carpeta de destino" 446 183          # Continuar on the proposed folder
click_in " Instalaci.*n completada" 233 183      # Ok
wait $installer
shot installed

target="$desk/Program Files/Gelvo 3D"
for f in gelvo3d gelvo3d_ui licencia.txt modelos/mano.gvf; do
    [ -f "$target/$f" ] || { echo "missing $f"; exit 1; }
done
[ -x "$target/gelvo3d_ui" ] || { echo "gelvo3d_ui is not executable"; exit 1; }
ls "$desk/Windows/Start Menu/Programs/Gelvo 3D/Uninstall/Uninstall Gelvo 3D.LNK" >/dev/null

(cd "$target" && ./gelvo3d_ui)                  # the stub starts the copy in Temp and ends
click_in "Desinstalaci.*n de Gelvo 3D" yes       # Sí to the question
sleep 1
w=$(xdotool search --name "^Desinstalaci.*n de Gelvo 3D\$" | tail -1)
shot continue
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove $((X + 3 + 518 + 45)) $((Y + 22 + 188 + 13)) click 1   # Continuar, box checked
click_in "Completado" ok
sleep 1
shot uninstalled
[ ! -e "$target/gelvo3d" ] && [ ! -e "$target/gelvo3d_ui" ] || { echo "files left"; exit 1; }
[ ! -e "$desk/Windows/Start Menu/Programs/Gelvo 3D" ] || { echo "shortcuts left"; exit 1; }
echo "end-to-end run passed; screenshots in $out/shots"
