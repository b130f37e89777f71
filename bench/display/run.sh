# Display boxes: line-by-line fill against one display buffer, and how the
# line-by-line fill grows with the number of lines.

# Median of the milliseconds that N runs of bench_display print.
display_ms() {
    local n=$1; shift
    for _ in $(seq "$n"); do wine "$bin/bench_display.exe" "$@" 2>/dev/null | tr -d '\r'; done |
        sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
display_ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 0.001)}'; }

add1k=$(display_ms 5 addtext 1000)
add2k=$(display_ms 5 addtext 2000)
add4k=$(display_ms 5 addtext 4000)
buf4k=$(display_ms 5 bufset 4000)
row "display box: 4,000 lines by DisplayBoxAddText" "DisplayBufSetText, same text" "$add4k" "$buf4k" \
    "$(display_ratio "$add4k" "$buf4k")"
row "DisplayBoxAddText: 2,000 lines" "1,000 lines (linear: 2.0)" "$add2k" "$add1k" \
    "$(display_ratio "$add2k" "$add1k")"
row "DisplayBoxAddText: 4,000 lines" "2,000 lines (linear: 2.0)" "$add4k" "$add2k" \
    "$(display_ratio "$add4k" "$add2k")"
