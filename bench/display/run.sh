# Display boxes: line-by-line fill against one display buffer, how the
# line-by-line fill grows with the number of lines, and a full box of dir -d.

# Median of the milliseconds that N runs of a benchmark program print.
display_run() {
    local exe=$1 n=$2; shift 2
    for _ in $(seq "$n"); do wine "$bin/$exe.exe" "$@" 2>/dev/null | tr -d '\r'; done |
        sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
display_ms() { display_run bench_display "$@"; }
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

# The report dir -d shows for 50,000 files (a full box, 262,143 characters
# with the notice) into a display box as dir -d puts it there, against the
# fewest calls that put the same text into a bare rich-edit control of the
# box's size and lay it out once (a sample that brings both scroll bars,
# then the text, drawing off); then the other ways of putting it into that
# control.
floor_ms() { display_run bench_display_floor 5 "$1"; }
list=$(display_ms 5 listing)
floor=$(floor_ms sampled)
row "display box: dir -d's full box, DisplayBufSetText" "floor: sample + WM_SETTEXT" "$list" "$floor" \
    "$(display_ratio "$list" "$floor")"
for way in settext streamin replacesel noredraw hidden wide; do
    ms=$(floor_ms "$way")
    row "bare rich-edit control, dir -d's full box: $way" "floor: sample + WM_SETTEXT" "$ms" "$floor" \
        "$(display_ratio "$ms" "$floor")"
done
