#!/bin/sh
# The batch mode's picture reading: good BMP and TGA files come out as PNGs
# with ImageMagick's pixels; a broken file gives the reader's message and a
# non-zero exit.
#   read_image_check.sh GELVO3D CORPUS_ROOT WORK_DIR
# Exits 77 (skipped) when ImageMagick is not installed.
set -eu
gelvo=$1 corpus=$2 work=$3
command -v compare >/dev/null 2>&1 || { echo "ImageMagick not installed"; exit 77; }
mkdir -p "$work"
status=0
for file in "$corpus"/bmp/corpus/pal8.bmp "$corpus"/bmp/corpus/v5_argb32.bmp "$corpus"/tga/corpus/mapped_rle.tga \
            "$corpus"/tga/corpus/topdown_rle.tga; do
    png="$work/$(basename "$file").png"
    if ! "$gelvo" --batch --read-image "$file" --png "$png" >/dev/null; then
        echo "FAIL $file: refused"; status=1; continue
    fi
    convert "$file" -auto-orient -alpha off "$png.ref.png"
    diff=$(compare -metric AE "$png" "$png.ref.png" null: 2>&1 || true)
    [ "$diff" = "0" ] || { echo "FAIL $file: $diff pixels differ"; status=1; }
done
head -c 30 "$corpus"/tga/corpus/rgb24.tga > "$work/cut.tga"
if "$gelvo" --batch --read-image "$work/cut.tga" --png "$work/cut.png" 2>"$work/cut.err"; then
    echo "FAIL a truncated file was accepted"; status=1
fi
grep -q "Ha ocurrido un error al leer el archivo" "$work/cut.err" || { echo "FAIL no read-error message"; status=1; }
exit $status
