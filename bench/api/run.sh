# The basic library's dir -d and copy -d against ls -lR, cp -r, the fewest
# Win32 calls that copy the same tree and Wine's own xcopy; the overwrite
# path of copy beside the path of a new target.  Sourced by bench/run.sh.
api_dir=$work/api
mkdir -p "$api_dir"
api_win="Z:$(echo "$api_dir" | tr / '\\')"

# A tree of directories d1..dN holding files f1..fM of a few bytes.
api_tree() {
    local root=$1 dirs=$2 files=$3
    mkdir -p "$root"
    (cd "$root" && for d in $(seq "$dirs"); do
        mkdir "d$d"
        for f in $(seq "$files"); do echo "file $f" > "d$d/f$f.txt"; done
    done)
}
# Median of the milliseconds that N runs of a Win32 program print, with the
# shell preparation "before" run ahead of each.
win_ms() {
    local n=$1 before=$2; shift 2
    for _ in $(seq "$n"); do
        eval "$before"
        wine "$@" 2>/dev/null | tr -d '\r'
    done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
# The same for a typed command.
api_ms() { win_ms "$1" "$2" "$bin/bench_api_command.exe" "$3"; }
# Median wall milliseconds of a shell command, with a preparation before each.
peer_ms() {
    local n=$1 before=$2 cmd=$3
    for _ in $(seq "$n"); do
        eval "$before"
        local s e; s=$(date +%s%N); eval "$cmd" >/dev/null 2>&1; e=$(date +%s%N)
        echo $(( (e - s) / 1000 ))
    done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 0.001)}'; }

api_tree "$api_dir/big" 500 100
ours=$(api_ms 5 ":" "dir -d $api_win\\big")
peer=$(peer_ms 5 ":" "ls -lR '$api_dir/big'")
row "dir -d, 50,000 files in 500 directories (<= 4)" "ls -lR" "$ours" "$peer" "$(ratio "$ours" "$peer")"
# The platform's own listing under the same runtime (process start included).
cmd_dir=$(peer_ms 5 ":" "wine cmd /c dir /s '$api_win\\big'")
row "dir -d, 50,000 files in 500 directories" "cmd /c dir /s" "$ours" "$cmd_dir" "$(ratio "$ours" "$cmd_dir")"
# The least dir -d could take under Wine: one listing of each directory it
# lists (the walk of reconcile's floor; the box is full within the first few
# thousand entries and the walk ends there) and the fewest calls that put
# its full box into a rich-edit control, laid out once.  dir -d below its
# floor is a fault of the benchmark.
listed=$(wine "$bin/bench_search.exe" text "dir -d $api_win\\big" 2>/dev/null | tr -d '\r' |
         sed -n 's/^Directory of \(.*\)\\\*\.\*$/\1/p')
walk=$(win_ms 5 ":" "$bin/bench_reconcile_floor.exe" $listed)
fill=$(win_ms 5 ":" "$bin/bench_display_floor.exe" sampled)
floor=$(awk -v a="$walk" -v b="$fill" 'BEGIN {printf "%.3f", a + b}')
row "dir -d, 50,000 files in 500 directories" "floor: one listing a dir + fill" "$ours" "$floor" "$(ratio "$ours" "$floor")"
# The whole tree walked: with -q the box holds only the headings and totals.
ours=$(api_ms 5 ":" "dir -d -q $api_win\\big")
peer=$(peer_ms 5 ":" "ls -lR '$api_dir/big'")
row "dir -d -q, 50,000 files (every directory listed)" "ls -lR" "$ours" "$peer" "$(ratio "$ours" "$peer")"

api_tree "$api_dir/small" 100 100
small_win="$api_win\\small" out_win="$api_win\\out"
# copy -d (at the default question level, as a user types it), the least
# any Win32 copy does per file (copy_floor.cpp) and the platform's own copy
# under the same runtime (process start included) take turns, round by
# round, so that a change in the machine's load meets all three alike.
ours_t=() floor_t=() xcopy_t=()
for _ in 1 2 3 4 5; do
    rm -rf "$api_dir/out"; ours_t+=("$(win_ms 1 ":" "$bin/bench_api_command.exe" "copy -d -q $small_win $out_win")")
    rm -rf "$api_dir/out"; floor_t+=("$(win_ms 1 ":" "$bin/bench_api_copy_floor.exe" "$small_win" "$out_win")")
    rm -rf "$api_dir/out"; xcopy_t+=("$(peer_ms 1 ":" "wine xcopy /E /I /Q /Y '$small_win' '$out_win'")")
done
api_median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'; }
ours=$(api_median "${ours_t[@]}") floor=$(api_median "${floor_t[@]}") xcopy=$(api_median "${xcopy_t[@]}")
peer=$(peer_ms 3 "rm -rf '$api_dir/out'" "cp -r '$api_dir/small' '$api_dir/out'")
row "copy -d, 10,000 small files" "cp -r" "$ours" "$peer" "$(ratio "$ours" "$peer")"
row "copy -d floor: the Win32 calls alone, 10,000 files" "cp -r" "$floor" "$peer" "$(ratio "$floor" "$peer")"
row "copy -d / its floor (<= 1.1)" "the floor" "$ours" "$floor" "$(ratio "$ours" "$floor")"
row "copy -d / xcopy (< 1)" "xcopy /E /I /Q /Y" "$ours" "$xcopy" "$(ratio "$ours" "$xcopy")"
# The overwrite path: every target is there, so each copy is written beside
# its target and then takes its place.
rm -rf "$api_dir/out"; cp -r "$api_dir/small" "$api_dir/out"
over_t=() xover_t=()
for _ in 1 2 3; do
    over_t+=("$(win_ms 1 ":" "$bin/bench_api_command.exe" "copy -d -q -w0 $small_win\\*.* $out_win")")
    xover_t+=("$(peer_ms 1 ":" "wine xcopy /E /I /Q /Y '$small_win' '$out_win'")")
done
over=$(api_median "${over_t[@]}") xover=$(api_median "${xover_t[@]}")
row "copy -d -w0 over the same tree (overwrite path)" "copy -d, new tree" "$over" "$ours" "$(ratio "$over" "$ours")"
row "copy -d -w0 over the same tree / xcopy over it" "xcopy /E /I /Q /Y" "$over" "$xover" "$(ratio "$over" "$xover")"
rm -rf "$api_dir/out" "$api_dir/big" "$api_dir/small"

head -c $((1 << 30)) /dev/urandom > "$api_dir/large.bin"
ours=$(api_ms 3 "rm -f '$api_dir/out.bin'" "copy -q -w0 $api_win\\large.bin $api_win\\out.bin")
cmp -s "$api_dir/large.bin" "$api_dir/out.bin" || echo "copy: the 1 GiB copy differs from its source" >&2
peer=$(peer_ms 3 "rm -f '$api_dir/out.bin'" "cp '$api_dir/large.bin' '$api_dir/out.bin'")
row "copy, one 1 GiB file (<= 3; throughput >= 0.7 of cp)" "cp" "$ours" "$peer" "$(ratio "$ours" "$peer")"
row "copy, one 1 GiB file: throughput / cp's" "cp" "$ours" "$peer" "$(ratio "$peer" "$ours")"
# Over an existing 1 GiB file: written beside it, then put in its place.
over=$(api_ms 3 ":" "copy -q -w0 $api_win\\large.bin $api_win\\out.bin")
cmp -s "$api_dir/large.bin" "$api_dir/out.bin" || echo "copy: the 1 GiB overwrite differs from its source" >&2
row "copy -w0 over a 1 GiB file (overwrite path)" "copy, new target" "$over" "$ours" "$(ratio "$over" "$ours")"
rm -rf "$api_dir"
