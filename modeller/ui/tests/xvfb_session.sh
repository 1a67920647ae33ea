# Shared by the modeller's Xvfb tests (sourced): a private X server, the
# modeller started on it, and both stopped on exit. The caller sets $app
# (the gelvo3d program) and $out (an absolute output folder) first.

xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && "$(dirname "${BASH_SOURCE[0]}")/../../../util/xvfb/xvfb-stop" "$xvfb_pid"
  wait 2>/dev/null
}
trap cleanup EXIT

# Exits 77 (skipped) when a tool or the program is missing.
require() {
  for tool in Xvfb xdotool import convert "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool missing"; exit 77; }
  done
  [ -x "$app" ] || { echo "skipped: $app not built"; exit 77; }
}

# The server picks a free display itself, so tests may run side by side.
start_xvfb() {
  xvfb_pid=$("$(dirname "${BASH_SOURCE[0]}")/../../../util/xvfb/xvfb-start" "$out/display" "$out/xvfb.log" \
             -screen 0 1280x900x24 -nolisten tcp) || exit 1
  export DISPLAY=":$(head -n1 "$out/display")" GELVO_NO_WAIT=1 GELVO_DESKTOP_ROOT="$out/desktop"
  unset GELVO_PLATFORM
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# Waits up to 20 s for a window whose title matches the pattern.
wait_window() {
  for _ in $(seq 100); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "no window '$1'"
  return 1
}

# Starts the modeller with the given arguments and waits for its window.
start_modeller() {
  "$app" "$@" >"$out/app.log" 2>&1 &
  app_pid=$!
  wait_window "^Gelvo 3D$" || return 1
  sleep 1
}
