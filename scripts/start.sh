#!/usr/bin/env bash
# Builds what Korvex ships (the twelve binaries and korvrun.exe) and starts
# it under Wine, on the user's X display or, when there is none, on a
# virtual one with a Notepad to press the hot key in.  The prefix gets the
# sample settings when its Windows directory has none.  Korvex runs in the
# foreground: the script returns when Korvex ends.
set -euo pipefail
. "$(dirname "$0")/common.sh"

korv_install
korv_build "${KORV_PRODUCT_TARGETS[@]}"

virtual=
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    korv_start_xvfb
    virtual=1
    korv_log "no X display: Korvex runs on the virtual display $DISPLAY (Xvfb, 1280x1024)"
else
    korv_log "Korvex runs on your X display $DISPLAY"
fi
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-korvex}
[ -f "$WINEPREFIX/system.reg" ] || korv_make_prefix "$WINEPREFIX"

windows=$WINEPREFIX/drive_c/windows
settings=$(find "$windows" -maxdepth 1 -iname korvex.ini -print -quit)
if [ -n "$settings" ]; then
    korv_log "settings: $settings"
else
    sed 's/\r*$/\r/' "$KORV_ROOT/docs/Korvex.Ini" >"$windows/Korvex.Ini.new"
    mv "$windows/Korvex.Ini.new" "$windows/Korvex.Ini"
    korv_log "no settings in the prefix: the sample docs/Korvex.Ini is now $windows/Korvex.Ini"
fi

notepad=
cleanup() {
    [ -n "$notepad" ] && kill "$notepad" 2>/dev/null
    # The display is gone when the script returns.
    [ -n "$virtual" ] && kill "$KORV_XVFB_PID" 2>/dev/null && { wait "$KORV_XVFB_PID" 2>/dev/null || true; }
    return 0
}
trap cleanup EXIT

korv_log "starting Korvex (prefix $WINEPREFIX); Ctrl+Alt+Space in any Wine window brings it up"
if [ -n "$virtual" ]; then
    # Nothing else is on a new virtual display: Notepad is the window that
    # the hot key is pressed in.
    wine notepad >/dev/null 2>&1 &
    notepad=$!
    korv_log "Notepad is open on $DISPLAY to press the hot key in; from another terminal:"
    korv_log "  DISPLAY=$DISPLAY xdotool search --sync --name Notepad mousemove --window %1 100 600 click 1 sleep 0.3 key ctrl+alt+space"
    korv_log "  DISPLAY=$DISPLAY xdotool type help; DISPLAY=$DISPLAY xdotool key Return"
    korv_log "to watch it: x11vnc -display $DISPLAY -localhost -nopw -once (apt-get install x11vnc), then a VNC viewer on the port it prints, on this machine or through ssh -L"
fi
korv_log "Korvex stays in the foreground: this terminal is held until Korvex ends (type exit in its box, or press Ctrl+C here)"
wine "$KORV_BUILD/bin/korvex.exe"
