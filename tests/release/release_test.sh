#!/usr/bin/env bash
# Packs the release from the build given, checks what the zip holds, unpacks
# it into the Windows directory of a fresh Wine prefix (a copy of the run's
# untouched template) and runs release_tests.exe there, on the run's display.
set -euo pipefail
build=$1
export KORV_BUILD=$build
. "$(dirname "$0")/../../scripts/common.sh"

work=$build/release-test
rm -rf "$work"
mkdir -p "$work"
"$KORV_ROOT/scripts/release.sh" --no-build "$work/korvex.zip"

expected="EXTENDING.TXT KORVEX.TXT Korvex.Ini korvapi.dll korvcalc.dll korvex.exe korvgrep.dll korvhook.dll
korvinet.dll korvlpr.dll korvnet.dll korvodbc.dll korvproc.dll korvrec.dll korvrun.exe korvutil.dll
sdk/ sdk/CMakeLists.txt sdk/EXTENDING.TXT sdk/cmake/ sdk/cmake/mingw-i686.cmake sdk/include/
sdk/include/korvcmd.h sdk/include/korvutil.h sdk/lib/ sdk/lib/libkorvutil.a sdk/sample/
sdk/sample/hello.cpp sdk/sample/hello.def sdk/sample/hello.rc sdk/sample/hello_res.h"
listed=$(unzip -Z1 "$work/korvex.zip" | LC_ALL=C sort | tr '\n' ' ')
if [ "$listed" != "$(echo $expected | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')" ]; then
    echo "the zip holds: $listed" >&2
    exit 1
fi
if ! unzip -p "$work/korvex.zip" KORVEX.TXT | head -1 | grep -q $'\r$'; then
    echo "KORVEX.TXT in the zip has no Windows line ends" >&2
    exit 1
fi

prefix=$work/prefix
if [ -f "$build/wine-template/system.reg" ]; then
    korv_copy_prefix "$build/wine-template" "$prefix"
else
    korv_make_prefix "$prefix"
fi
export WINEPREFIX=$prefix
windows=$prefix/drive_c/windows
unzip -q "$work/korvex.zip" -d "$windows"

status=0
wine "$build/bin/release_tests.exe" || status=$?
wineserver -k >/dev/null 2>&1 || true
rm -rf "$prefix"
exit $status
