#!/usr/bin/env bash
# Runs gelvo3d --batch on scenes written by an independent writer
# (make_fixtures.py) and checks counts, field values, JSON and messages.
set -euo pipefail
exe=$1
out=$2
data=$(cd "$(dirname "$0")/data" && pwd)
mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

# field value at a point, from the text output
field_at() { awk -v p="field $2" 'index($0, p " ") == 1 { print $NF }' <<<"$1"; }
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 1e-8) }'; }

text=$("$exe" --batch "$data/one_sphere.gvf" --field 0 0 0 --field 10 0 0 --field 20 0 0 --obj "$out/s.obj")
grep -qx "objects 1" <<<"$text" || fail "object count: $text"
grep -qx "faces 248" <<<"$text" || fail "face count: $text"
grep -qx "vertices 126" <<<"$text" || fail "vertex count: $text"
near "$(field_at "$text" "0 0 0")" 1 || fail "field at centre"
near "$(field_at "$text" "10 0 0")" 0.5 || fail "field at the radius"
near "$(field_at "$text" "20 0 0")" 0 || fail "field at the reach"
[ "$(grep -c '^f ' "$out/s.obj")" = 248 ] || fail "obj faces"

# Groups meet by maximum; the free negative sphere carves; member 77 is inert.
text=$("$exe" --batch "$data/two_groups.gvf" --resolution 20 --smooth 2 --field 10 0 0 --dump)
grep -q '^object 1 Gelsphere "Pelota ñ" number 9 memberships 1' <<<"$text" || fail "dump: $text"
grep -qx 'group "Grupo0002" number 2 members 9 77' <<<"$text" || fail "group dump"
near "$(field_at "$text" "10 0 0")" 0.65754034056119415 || fail "group field"

# Version 1.0 files convert their fusion types.
json=$("$exe" --batch "$data/version1.gvf" --json)
grep -q '"fusion": 706, "strength": 1.29999995' <<<"$json" || fail "v1 conversion: $json"
for key in objects groups cells faces vertices field scene; do
  grep -q "\"$key\": " <<<"$json" || fail "json key $key"
done

# Help is a request, not a mistake: usage on stdout and exit 0, for both forms.
for args in "--help" "--batch --help"; do
  # shellcheck disable=SC2086
  "$exe" $args >"$out/help" 2>&1 || fail "$args exit code"
  grep -q -- '--snapshot OUT.png' "$out/help" || fail "$args text"
done

# Without a display the window program says what to use instead and fails.
if env -u DISPLAY -u GELVO_PLATFORM "$exe" >/dev/null 2>"$out/nodisplay"; then fail "ran without a display"; fi
grep -q -- '--batch' "$out/nodisplay" || fail "no advice without a display: $(cat "$out/nodisplay")"

# Failures are reported as "caption: text" with a non-zero exit code.
printf 'Gelvo 3D V.9.0 and more bytes' >"$out/newer.gvf"
if "$exe" --batch "$out/newer.gvf" >/dev/null 2>"$out/err"; then fail "newer version accepted"; fi
grep -q '^Error de formato.: Este archivo ha sido creado con una versión de Gelvo 3D superior' "$out/err" ||
  fail "newer-version message: $(cat "$out/err")"
if "$exe" --batch "$data/one_sphere.gvf" --resolution 5 2>/dev/null; then fail "resolution 5 accepted"; fi

# A failed load reports only the error: no counts as if a result existed.
if "$exe" --batch "$out/missing.gvf" >"$out/stdout" 2>"$out/err"; then fail "missing file accepted"; fi
[ ! -s "$out/stdout" ] || fail "a failed load printed a result: $(cat "$out/stdout")"
grep -q 'error al abrir el archivo' "$out/err" || fail "missing-file message: $(cat "$out/err")"
head -c 100 "$data/one_sphere.gvf" >"$out/short.gvf"
if json=$("$exe" --batch "$out/short.gvf" --json 2>/dev/null); then fail "short file accepted"; fi
[ "$json" = '{"error": "¡¡¡ Ha ocurrido un error al leer el archivo !!!"}' ] || fail "json after a failed load: $json"

# The descriptions of the options start in one column.
columns=$("$exe" --batch --help | awk '/^  --/ { match($0, /^  --[^ ]+( [^ ]+)*  +/); print RLENGTH }' | sort -u)
[ "$(wc -l <<<"$columns")" = 1 ] || fail "help columns not aligned: $columns" 
echo "batch smoke: ok"
