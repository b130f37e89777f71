#!/usr/bin/env bash
# Runs a Win32 test program as the ordinary user of scripts/peers/
# ordinaryuser.sh (used as the program's emulator in place of wine).  On
# first use it makes that user's prefix, a copy of the run's prefix beside
# it owned by the user, and in it the folder C:\korvlocked with keep.txt,
# owned by root: the user may read it but not change it.
set -euo pipefail
. "$(dirname "$0")/../../../scripts/common.sh"
user=${KORV_USER:?KORV_USER is not set: run the tests through scripts/test.sh}
prefix=$(dirname "$WINEPREFIX")/user-prefix
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        rm -rf "$prefix"
        korv_copy_prefix "$WINEPREFIX" "$prefix"
        # Debian's Wine names the running server's folder in the prefix.
        rm -rf "$prefix/drive_c/korvtest" "$prefix/wineserver"
        # The system's libraries are links to the run's own, which the
        # user only reads: they keep their owner.
        find "$prefix" \( -type f -links +1 \) -o -exec chown -h "$user" {} +
        mkdir -p "$prefix/drive_c/korvlocked"
        printf 'keep' >"$prefix/drive_c/korvlocked/keep.txt"
        chown -R root:root "$prefix/drive_c/korvlocked"
        chmod 755 "$prefix/drive_c/korvlocked"
        chmod 644 "$prefix/drive_c/korvlocked/keep.txt"
    fi
) 9>"$prefix.lock"
exec runuser -u "$user" -- env HOME="$prefix" WINEPREFIX="$prefix" WINEARCH=win32 \
    WINEDEBUG=-all DISPLAY="$DISPLAY" KORV_USER="$user" wine "$@"
