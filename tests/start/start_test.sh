#!/usr/bin/env bash
# Runs scripts/start.sh as a new user does, with no X display and a home of
# its own: the user's own prefix and settings stay untouched.  Checks what
# it says, that it put the sample settings into the fresh prefix, that the
# commands it prints bring Korvex up on its virtual display and run a
# command there, and that typing exit ends Korvex, the script and its
# display.  A second start, on the run's display, names that display and
# leaves the settings it finds as they are.  Each wait has a limit.
set -eEuo pipefail
# A step that fails outside the checks below still says which it was.
trap 'echo "start_test.sh line $LINENO: $BASH_COMMAND failed" >&2' ERR
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$build/start-test
rm -rf "$work"
mkdir -p "$work/home"
prefix=$work/home/.wine-korvex
log=$work/start.log

fail() {
    echo "$*" >&2
    echo "--- start.sh printed:" >&2
    cat "$log" >&2
    exit 1
}
start=
cleanup() {
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    [ -n "$start" ] && kill "$start" 2>/dev/null || true
    # The fresh prefix is half a gigabyte; the log stays.
    rm -rf "$prefix"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command that follows to succeed.
within() {
    local limit=$1
    shift
    timeout "$limit" bash -c "until $*; do sleep 0.2; done" >/dev/null 2>&1
}
# Runs start.sh in the background on the display given (none: no DISPLAY)
# and waits until it has started Korvex.
start_korvex() {
    local screen=(-u DISPLAY)
    [ -n "${1:-}" ] && screen=("DISPLAY=$1")
    (cd "$work" && exec env -u WINEPREFIX "${screen[@]}" HOME="$work/home" KORV_BUILD="$build" \
        timeout 280 "$root/scripts/start.sh") >"$log" 2>&1 &
    start=$!
    within 200 "grep -q 'stays in the foreground' '$log' || ! kill -0 $start" &&
        grep -q 'stays in the foreground' "$log" || fail "start.sh did not start Korvex within 200 s"
}
# Waits for start.sh to end once Korvex has; gives its status.
ended() {
    timeout 30 tail --pid="$start" -f /dev/null || fail "start.sh went on after Korvex ended"
    local status=0
    wait "$start" || status=$?
    start=
    return $status
}
outer=${DISPLAY:?the test runs on a display of its own}
start_korvex

# The commands the script printed, as a user would copy them.
display=$(sed -n 's/.*the virtual display \(:[0-9]*\) .*/\1/p' "$log")
[ -n "$display" ] || fail "start.sh did not name its virtual display"
hotkey=$(sed -n 's/^==   \(DISPLAY=.*ctrl+alt+space\)$/\1/p' "$log")
run=$(sed -n 's/^==   \(DISPLAY=.*Return\)$/\1/p' "$log")
for said in "no X display: Korvex runs on the virtual display $display" \
    "no settings in the prefix: the sample docs/Korvex.Ini is now $prefix/drive_c/windows/Korvex.Ini" \
    "Notepad is open on $display to press the hot key in" "x11vnc -display $display" \
    "this terminal is held until Korvex ends"; do
    grep -qF "$said" "$log" || fail "start.sh did not say: $said"
done
[ -n "$hotkey" ] && [ -n "$run" ] || fail "start.sh printed no commands to press the hot key and run a command"

# The sample settings, with Windows line ends; the list of libraries to load
# is what the extension libraries need.
cmp -s <(sed 's/\r*$/\r/' "$root/docs/Korvex.Ini") "$prefix/drive_c/windows/Korvex.Ini" ||
    fail "the prefix's Korvex.Ini is not the sample"

export display
# The virtual display's server is the Xvfb process that start.sh started:
# once it has gone, the display's number may be another program's.
xvfb=
for proc in /proc/[0-9]*; do
    [ "$(cat "$proc/comm" 2>/dev/null)" = Xvfb ] || continue
    parent=${proc#/proc/}
    while [ -n "$parent" ] && [ "$parent" -gt 1 ] && [ "$parent" != "$start" ]; do
        parent=$(awk '{print $4}' "/proc/$parent/stat" 2>/dev/null || true)
    done
    [ "$parent" = "$start" ] && xvfb=${proc#/proc/}
done
[ -n "$xvfb" ] || fail "start.sh started no Xvfb for the virtual display $display"
visible() { DISPLAY=$display xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# What is typed goes to the window with the X focus, which on a loaded
# machine may come a little after the window shows.
focused() { [ "$(DISPLAY=$display xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
export -f visible focused
within 60 "visible Notepad" || fail "no Notepad on $display"
visible '^Korvex$' && fail "Korvex showed before the hot key"
# Korvex may still be starting: the key is pressed until it comes up.
within 60 "$hotkey && sleep 1 && visible '^Korvex$'" || fail "the hot key did not bring Korvex up"
within 20 "$run" || fail "the printed command line could not be typed"
within 20 "visible '^Korvex Help$'" || fail "help showed no display box"

# exit ends Korvex; the script then ends too and takes its display with it.
# Escape closes the help box once it has the focus, which on a loaded
# machine may come after it shows.
within 20 "DISPLAY=$display xdotool key Escape; sleep 0.5; ! visible '^Korvex Help$'" ||
    fail "Escape did not close the help box"
within 20 "$hotkey && sleep 1 && visible '^Korvex$' && focused Korvex" ||
    fail "the hot key did not bring Korvex up again"
# Korvex may end, and its display with it, before xdotool has let go.
DISPLAY=$display xdotool type exit && DISPLAY=$display xdotool key Return || true
ended || fail "start.sh ended with status $? after exit"
kill -0 "$xvfb" 2>/dev/null && fail "the virtual display $display outlived start.sh"

# Settings that are there already stay as they are.
settings=$prefix/drive_c/windows/Korvex.Ini
printf '[Abbreviations]\r\nl=dir -d\r\n' >>"$settings"
cp "$settings" "$work/settings.before"
start_korvex "$outer"
grep -qF "Korvex runs on your X display $outer" "$log" || fail "start.sh did not name the display $outer"
grep -qF "settings: $settings" "$log" || fail "start.sh did not name the settings it found"
grep -q 'Notepad' "$log" && fail "start.sh opened Notepad on the user's display"
cmp -s "$settings" "$work/settings.before" || fail "start.sh changed the settings it found"
WINEPREFIX=$prefix wineserver -k
ended || true
exit 0
