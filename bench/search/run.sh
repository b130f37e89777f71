# findtext over 200 MB of text (many files, one large file) against grep -c
# -F and grep -c -b -F (and -i in the large file against grep -c -i -F),
# and against ripgrep on one thread and on all,
# compare -b of two equal 256 MiB files against cmp, and type and shell
# against the same text put into a display box in one call.  Sourced by
# bench/run.sh.
search_dir=$work/search
mkdir -p "$search_dir/many"
search_win="Z:$(echo "$search_dir" | tr / '\\')"
korv_install ripgrep

# Median of N numbers printed by a command (milliseconds).
search_median() {
    local n=$1; shift
    for _ in $(seq "$n"); do "$@" 2>/dev/null | tr -d '\r'; done |
        sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
# Milliseconds of one run of a shell command.
search_wall() {
    local s e; s=$(date +%s%N); eval "$1" >/dev/null 2>&1; e=$(date +%s%N)
    awk -v d=$(( (e - s) / 1000 )) 'BEGIN {printf "%.3f", d / 1000}'
}
search_ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 0.001)}'; }
# The command's milliseconds until its box is ready.
search_command() { search_median "$1" wine "$bin/bench_api_command.exe" "$2"; }
search_peer() { search_median "$1" search_wall "$2"; }
# Rows of findtext against ripgrep with the same switches, on one thread and
# on all of them.
search_rg_rows() {
    local what=$1 ours=$2 switches=$3 pattern=$4 files=$5
    for threads in "-j1" ""; do
        local peer; peer=$(search_peer 3 "rg -c $threads $switches $pattern $files")
        row "$what" "rg -c $switches ${threads:-(all threads)}" "$ours" "$peer" "$(search_ratio "$peer" "$ours")"
    done
}

# Text lines of 76 characters; one line holding the text near each end.
search_text() { head -c "$1" /dev/urandom | base64 -w 76; echo "the NEEDLE_in_a_haystack line"; }
for i in $(seq 200); do search_text 750000 > "$search_dir/many/f$i.txt"; done
search_text 150000000 > "$search_dir/large.txt"
cat "$search_dir"/many/*.txt "$search_dir/large.txt" > /dev/null     # into the page cache

for what in "many|$search_win\\many\\*.txt|$search_dir/many/*.txt" "large|$search_win\\large.txt|$search_dir/large.txt"; do
    IFS='|' read -r label winpat unixpat <<<"$what"
    desc=$([ "$label" = many ] && echo "200 files" || echo "one file")
    ours=$(search_command 3 "ft NEEDLE_in_a_haystack $winpat")
    peer=$(search_peer 3 "grep -c -F NEEDLE_in_a_haystack $unixpat")
    row "findtext, 200 MB text, $desc (throughput >= 0.25)" "grep -c -F" "$ours" "$peer" "$(search_ratio "$peer" "$ours")"
    search_rg_rows "findtext, 200 MB text, $desc (throughput)" "$ours" -F NEEDLE_in_a_haystack "$unixpat"
    ours=$(search_command 3 "ft -b NEEDLE_in_a_haystack $winpat")
    peer=$(search_peer 3 "grep -c -b -F NEEDLE_in_a_haystack $unixpat")
    row "findtext -b, 200 MB, $desc (throughput >= 0.5)" "grep -c -b -F" "$ours" "$peer" "$(search_ratio "$peer" "$ours")"
    [ "$label" = large ] || continue
    ours=$(search_command 3 "ft -i needle_IN_a_haystack $winpat")
    peer=$(search_peer 3 "grep -c -i -F needle_IN_a_haystack $unixpat")
    row "findtext -i, 200 MB text, $desc (throughput >= 0.25)" "grep -c -i -F" "$ours" "$peer" "$(search_ratio "$peer" "$ours")"
    search_rg_rows "findtext -i, 200 MB text, $desc (throughput)" "$ours" "-i -F" needle_IN_a_haystack "$unixpat"
done
rm -rf "$search_dir/many" "$search_dir/large.txt"

head -c $((256 << 20)) /dev/urandom > "$search_dir/a.bin"
cp "$search_dir/a.bin" "$search_dir/b.bin"
ours=$(search_command 3 "comp $search_win\\a.bin $search_win\\b.bin")
peer=$(search_peer 3 "cmp '$search_dir/a.bin' '$search_dir/b.bin'")
row "compare, two equal 256 MiB files (throughput >= 0.5)" "cmp" "$ours" "$peer" "$(search_ratio "$peer" "$ours")"
rm -f "$search_dir/a.bin" "$search_dir/b.bin"

for i in $(seq 4000); do echo "line $i of a quarter megabyte file for the type command"; done |
    sed 's/$/\r/' | head -c 250000 > "$search_dir/quarter.txt"
ours=$(search_command 5 "type $search_win\\quarter.txt")
peer=$(search_median 5 wine "$bin/bench_search.exe" onecall "$search_win\\quarter.txt")
row "type, a 250 KB file into its box" "one DisplayBoxAddText" "$ours" "$peer" "$(search_ratio "$ours" "$peer")"
# The least any command that shows the file takes: a box opened, the text
# in one addition, the box enabled and drawn.
floor=$(search_median 5 wine "$bin/bench_display.exe" opened "$search_win\\quarter.txt")
row "type, a 250 KB file into its box" "floor: box opened, one addition" "$ours" "$floor" "$(search_ratio "$ours" "$floor")"

wine "$bin/korvtalk.exe" lines 10000 > "$search_dir/lines.txt" 2>/dev/null
ours=$(search_median 5 wine "$bin/bench_search.exe" shell "shell korvtalk lines 10000" "$search_win\\lines.txt")
peer=$(search_median 5 wine "$bin/bench_search.exe" onecall "$search_win\\lines.txt")
row "shell, a program writing 10,000 lines" "one DisplayBoxAddText" "$ours" "$peer" "$(search_ratio "$ours" "$peer")"
# The program's own writes through the pipe, read as fast as they come.
floor=$(search_median 5 wine "$bin/bench_search.exe" pipe "korvtalk lines 10000")
row "shell, a program writing 10,000 lines" "floor: its pipe alone" "$ours" "$floor" "$(search_ratio "$ours" "$floor")"
rm -rf "$search_dir"
