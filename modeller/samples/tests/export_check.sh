#!/bin/sh
# Exports each sample scene through the batch mode in every format and has
# assimp read back the formats it imports: counts must match the batch's.
#   export_check.sh GELVO3D SAMPLES_DIR WORK_DIR
# Exits 77 (skipped) when assimp is not installed.
set -eu
gelvo=$1 samples=$2 work=$3
command -v assimp >/dev/null 2>&1 || { echo "assimp not installed"; exit 77; }
mkdir -p "$work"
status=0
for scene in mano dino alien; do
    counts=$("$gelvo" --batch "$samples/$scene.gvf" --resolution 12)
    faces=$(echo "$counts" | awk '$1 == "faces" { print $2 }')
    vertices=$(echo "$counts" | awk '$1 == "vertices" { print $2 }')
    for format in obj pov dxf x asc lwo cob c4d qvx; do
        out="$work/$scene.$format"
        rm -f "$out"
        if ! "$gelvo" --batch "$samples/$scene.gvf" --resolution 12 --export "$format" "$out" >/dev/null; then
            echo "FAIL $scene $format: export failed"; status=1; continue
        fi
        case $format in obj|dxf|x|lwo|cob|c4d) ;; *) continue ;; esac
        info=$(assimp info "$out" 2>&1)
        got_v=$(echo "$info" | awk '$1 == "Vertices:" { print $2; exit }')
        got_f=$(echo "$info" | awk '$1 == "Faces:" { print $2; exit }')
        if [ "$got_v" != "$vertices" ] || [ "$got_f" != "$faces" ]; then
            echo "FAIL $scene $format: assimp reads $got_v vertices, $got_f faces; made $vertices, $faces"
            status=1
        fi
    done
done
exit $status
