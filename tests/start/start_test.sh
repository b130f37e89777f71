#!/usr/bin/env bash
# Runs scripts/start.sh as a new user does, with no X display and a home of
# its own: the user's own prefix and settings stay untouched.  Checks what
# it says, that it put the sample settings into the fresh prefix, that the
# commands it prints bring Korvex up on its virtual display and run a
# command there, and that typing exit ends Korvex, the script and its
# display.  Each wait has a limit.
set -euo pipefail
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
}
trap cleanup EXIT

(cd "$work" && exec env -u DISPLAY -u WINEPREFIX HOME="$work/home" KORV_BUILD="$build" \
    timeout 280 "$root/scripts/start.sh") >"$log" 2>&1 &
start=$!

# Waits up to $1 seconds for the command that follows to succeed.
within() {
    local limit=$1
    shift
    timeout "$limit" bash -c "until $*; do sleep 0.2; done" >/dev/null 2>&1
}
within 200 "grep -q 'stays in the foreground' '$log'" || fail "start.sh did not start Korvex in 200 s"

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
visible() { DISPLAY=$display xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
export -f visible
within 60 "visible Notepad" || fail "no Notepad on $display"
visible '^Korvex$' && fail "Korvex showed before the hot key"
# Korvex may still be starting: the key is pressed until it comes up.
within 60 "$hotkey && sleep 1 && visible '^Korvex$'" || fail "the hot key did not bring Korvex up"
within 20 "$run" || fail "the printed command line could not be typed"
within 20 "visible '^Directory'" || fail "dir showed no display box"

# exit ends Korvex; the script then ends too and takes its display with it.
DISPLAY=$display xdotool key Escape
within 20 "$hotkey && sleep 1 && visible '^Korvex$'" || fail "the hot key did not bring Korvex up again"
DISPLAY=$display xdotool type exit
DISPLAY=$display xdotool key Return
timeout 30 tail --pid="$start" -f /dev/null || fail "start.sh went on after exit"
wait "$start" || fail "start.sh ended with status $?"
start=
DISPLAY=$display xdpyinfo >/dev/null 2>&1 && fail "the virtual display $display outlived start.sh"
exit 0
