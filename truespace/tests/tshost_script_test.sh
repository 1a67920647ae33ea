#!/bin/sh
# Runs a tshost script headless and compares what it prints with the
# expected text; then loads the written mesh again and checks its measures.
# usage: tshost_script_test.sh TSHOST FIXTURES WORKDIR
set -eu
tshost=$1 fixtures=$2 work=$3
mkdir -p "$work"
cd "$fixtures"
"$tshost" --headless cube.obj --scale 2 --script measure.tsh -e "write $work/scaled.obj" > "$work/got.txt"
diff -u measure.expected "$work/got.txt"
# The written mesh is in world space: read back, it is the 4 m^2 cube.
"$tshost" --headless "$work/scaled.obj" -e left-click -e print > "$work/again.txt"
grep -qx "Surface Area: 4" "$work/again.txt"
grep -qx "Volume: 0.544331" "$work/again.txt"
# A host older than 3.1 is refused with the plug-in's message.
if "$tshost" --headless --host-version 3.0 cube.obj > "$work/old.txt" 2>&1; then
    echo "an old host was accepted"; exit 1
fi
grep -q "box: polytally: Sorry, polytally requires trueSpace 3.1 or higher." "$work/old.txt"
# A broken mesh file is reported, not loaded.
printf 'v 0 0 0\nf 1 2 3\n' > "$work/bad.obj"
if "$tshost" --headless "$work/bad.obj" 2> "$work/bad.txt"; then
    echo "a bad mesh was accepted"; exit 1
fi
grep -q 'line 2: corner "2" names no vertex' "$work/bad.txt"
echo "tshost script test passed"
