#!/usr/bin/env bash
# Builds Korvex and runs every test: the Win32 build under Wine on a virtual
# display in a prefix of its own, and the window-free logic natively with
# the address and undefined-behaviour sanitizers.
# Extra arguments go to ctest (for example -R MsgBox).  KORV_FONTS=plain or
# common runs it with none or all of the common font packages (common.sh).
set -euo pipefail
. "$(dirname "$0")/common.sh"
korv_choose_fonts "$0" "$@"

# clang and its libFuzzer runtime build the fuzz targets.
korv_install "${KORV_PEER_PACKAGES[@]}" clang libclang-rt-14-dev
korv_build

korv_log "native build of the window-free logic"
cmake -S "$KORV_ROOT" -B "$KORV_BUILD-native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$KORV_BUILD-native" -j"$(nproc)"

korv_log "fuzz build of the window-free logic (clang, libFuzzer)"
cmake -S "$KORV_ROOT" -B "$KORV_BUILD-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$KORV_BUILD-fuzz" -j"$(nproc)" --target korv_fuzz

# A template prefix is made once; every run starts from a fresh copy of it,
# so no run sees what an earlier one left behind.
template=$KORV_BUILD/wine-template
run=$KORV_BUILD/test-run
export KORV_TEST_OUTPUT=$KORV_BUILD/test-output
rm -rf "$run" "$KORV_TEST_OUTPUT"
mkdir -p "$run" "$KORV_TEST_OUTPUT"

cleanup() {
    WINEPREFIX=$run/prefix wineserver -k >/dev/null 2>&1 || true
    [ -n "${KORV_XVFB_PID:-}" ] && kill "$KORV_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

korv_start_xvfb
if [ ! -f "$template/system.reg" ]; then
    korv_log "making the template Wine prefix"
    rm -rf "$template"
    korv_make_prefix "$template"
fi
korv_copy_prefix "$template" "$run/prefix"
export WINEPREFIX=$run/prefix

# One idle Wine program keeps the prefix's server alive for the whole run,
# so that each test program starts in milliseconds.
wine "$KORV_BUILD/bin/korvidle.exe" >/dev/null 2>&1 &

for start in "${KORV_PEER_STARTS[@]}"; do
    "$start" "$run"
done

status=0
korv_log "native tests"
ctest --test-dir "$KORV_BUILD-native" --output-on-failure "$@" || status=1
korv_log "fuzz targets, a few seconds each over their seed corpora"
ctest --test-dir "$KORV_BUILD-fuzz" --output-on-failure "$@" || status=1
korv_log "Win32 tests under Wine ($DISPLAY, $WINEPREFIX)"
ctest --test-dir "$KORV_BUILD" --output-on-failure "$@" || status=1
korv_log "screenshots and other test output: $KORV_TEST_OUTPUT"
exit $status
