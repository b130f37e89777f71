#!/usr/bin/env bash
# Runs the benchmarks and prints one row per benchmark: what was measured,
# the peer it is measured against, and the ratio.  Needs a build (the test
# command makes one); runs in a prefix and on a display of its own.
set -euo pipefail
. "$(dirname "$0")/../scripts/common.sh"

bin=$KORV_BUILD/bin
[ -x "$bin/bench_trivial.exe" ] || korv_build >/dev/null

work=$KORV_BUILD/bench-run
rm -rf "$work"; mkdir -p "$work"
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
    [ -n "${KORV_XVFB_PID:-}" ] && kill "$KORV_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
korv_start_xvfb
template=$KORV_BUILD/wine-template
[ -f "$template/system.reg" ] || korv_make_prefix "$template"
korv_copy_prefix "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
wine "$bin/korvidle.exe" >/dev/null 2>&1 &
wine "$bin/bench_trivial.exe"   # the server is up before timing starts

# Median wall time in milliseconds of N runs of a command.
median_ms() {
    local n=$1; shift
    local t=()
    for _ in $(seq "$n"); do
        local s e
        s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
        t+=($(( (e - s) / 1000 )))
    done
    printf '%s\n' "${t[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'
}

row() { printf '%-52s %-28s %10s %10s %8s\n' "$@"; }
row "benchmark" "peer" "ms" "peer ms" "ratio"

ours=$(median_ms 21 wine "$bin/bench_trivial.exe")
peer=$(median_ms 21 true)
row "cold start of a trivial Win32 program (wine)" "native true" "$ours" "$peer" \
    "$(awk -v a="$ours" -v b="$peer" 'BEGIN {printf "%.1f", a / (b > 0 ? b : 0.001)}')"

# Each benchmark folder's run.sh is sourced here, with median_ms, row, $bin
# and $work at hand.
for suite in "$(dirname "$0")"/*/run.sh; do
    [ -f "$suite" ] && . "$suite"
done
