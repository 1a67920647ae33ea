# Bounded steps for the window tests under Xvfb (bash; source it). Every X
# client call and every wait has a time limit, and a failure names the step
# that was running, so a test never waits for CTest's timeout.
#   steps_begin SECONDS      whole-test budget, kept well under CTest's timeout
#   step NAME                names what follows
#   x SECONDS CMD...         runs CMD; fails the step when it fails or runs over
#   xq SECONDS CMD...        the same, but returns CMD's exit status (fails only on overrun)
#   wait_window PATTERN SECONDS [OLD]   prints the newest window whose name
#                            matches (other than window OLD, which may be going)
#   wait_exit PID SECONDS    waits for a child of the script to end and returns its status
#   step_fail TEXT           fails the step with TEXT
# A test may set steps_shot_dir to get a screenshot of the moment it failed.

steps_deadline=$((SECONDS + 600))
steps_name="start"
steps_shot_dir=""

steps_begin() { steps_deadline=$((SECONDS + $1)); }
step() { steps_name=$1; }

step_fail() {
    echo "FAIL in step '$steps_name': $*" >&2
    echo "processes:" >&2
    ps -eo pid,ppid,stat,wchan:24,etime,args 2>/dev/null |
        grep -E 'gelvo|meshpeek|gallery|Xvfb|xdotool|import|platform_' | grep -vE 'grep|cc1plus|c\+\+|ninja|cmake' >&2 || true
    if [ -n "$steps_shot_dir" ] && [ -n "${DISPLAY:-}" ]; then
        timeout -k 1 10 import -window root "$steps_shot_dir/failed.png" 2>/dev/null &&
            echo "screen at the failure: $steps_shot_dir/failed.png" >&2
    fi
    exit 1
}

# Seconds a step may still take: its own limit, cut to what the budget has left.
steps_limit() {
    local left=$((steps_deadline - SECONDS))
    [ "$left" -gt 0 ] || step_fail "the test ran out of its time budget"
    [ "$1" -lt "$left" ] && echo "$1" || echo "$left"
}

xq() {
    local limit rc=0
    limit=$(steps_limit "$1")
    shift
    timeout -k 2 "$limit" "$@" || rc=$?
    [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ] && step_fail "'$*' still running after ${limit}s"
    return "$rc"
}

x() {
    local rc=0
    xq "$@" || rc=$?
    [ "$rc" -eq 0 ] || step_fail "'${*:2}' failed with exit status $rc"
}

wait_window() {
    local pattern=$1 end=$((SECONDS + $(steps_limit "$2"))) old=${3:-} w
    while [ "$SECONDS" -lt "$end" ]; do
        w=$(xq 10 xdotool search --name "$pattern" 2>/dev/null | grep -vx "${old:-none}" | tail -1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    step_fail "no window named '$pattern' within $2 s"
}

wait_exit() {
    local pid=$1 end=$((SECONDS + $(steps_limit "$2"))) rc=0
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && step_fail "process $pid still running after $2 s"
    wait "$pid" || rc=$?
    return "$rc"
}
