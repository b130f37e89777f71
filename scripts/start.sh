#!/usr/bin/env bash
# Builds Korvex and starts it under Wine, on the user's X display or, when
# there is none, on a virtual one.
set -euo pipefail
. "$(dirname "$0")/common.sh"

korv_install
korv_build

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    korv_start_xvfb
    trap 'kill "$KORV_XVFB_PID" 2>/dev/null' EXIT
    korv_log "no X display: Korvex runs on the virtual display $DISPLAY"
fi
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-korvex}
[ -f "$WINEPREFIX/system.reg" ] || korv_make_prefix "$WINEPREFIX"
korv_log "starting Korvex (prefix $WINEPREFIX); Ctrl+Alt+Space brings it up"
wine "$KORV_BUILD/bin/korvex.exe"
