#!/bin/sh
# Runs fixtures/outputs.qvs with qvhost in a scratch folder and compares its
# printed lines, meshes and pictures byte for byte with the fixtures.
# usage: compare_fixtures.sh QVHOST FIXTURE_DIR WORK_DIR [--update]
# --update writes the outputs over the fixtures instead (only for a change
# that is meant to alter them).
set -u
qvhost=$(realpath "$1") fixtures=$(realpath "$2") work=$3 mode=${4:-compare}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || { echo "cannot use $work"; exit 1; }
if ! "$qvhost" run "$fixtures/outputs.qvs" > outputs.jsonl; then
    echo "qvhost run outputs.qvs failed:"
    grep '"error"' outputs.jsonl
    exit 1
fi
status=0
for f in outputs.jsonl *.obj *.png; do
    if [ "$mode" = --update ]; then
        cp "$f" "$fixtures/$f"
    elif ! cmp -s "$f" "$fixtures/$f"; then
        echo "differs from the fixture: $f"
        case $f in *.png) ;; *) diff "$fixtures/$f" "$f" | head -20 ;; esac
        status=1
    fi
done
for f in "$fixtures"/*.obj "$fixtures"/*.png; do
    [ -e "$(basename "$f")" ] || { echo "not written any more: $(basename "$f")"; status=1; }
done
exit $status
