# How grep, findtext, dir -d, copy -d and reconcile grow: each at 1x, 4x and
# 16x its work, with the fixed cost and the cost per unit of work from a
# least-squares line through the three points, and how far the 16x point
# lies off that line.  Sourced by bench/run.sh after bench/api/run.sh,
# whose tree and timing helpers it uses.
if ! declare -F api_tree >/dev/null; then
    echo "bench/scaling: the helpers of bench/api/run.sh are missing" >&2
    return 0
fi
scale_dir=$work/scaling
rm -rf "$scale_dir"; mkdir -p "$scale_dir"
scale_win="Z:$(echo "$scale_dir" | tr / '\\')"

# Text files of 76-character lines, one line holding the needle.
scale_text() {
    local dir=$1 files=$2 bytes=$3
    mkdir -p "$dir"
    for i in $(seq "$files"); do
        { head -c "$bytes" /dev/urandom | base64 -w 76; echo "the NEEDLE_in_a_haystack line"; } > "$dir/f$i.txt"
    done
}
# "label unit: a b c" with the milliseconds at 1x, 4x and 16x, and units
# the amount of work at 1x: prints a row with the fit.
scale_row() {
    local label=$1 unit=$2 units=$3 t1=$4 t4=$5 t16=$6
    awk -v l="$label" -v u="$unit" -v n="$units" -v a="$t1" -v b="$t4" -v c="$t16" 'BEGIN {
        x[1] = n; x[2] = 4 * n; x[3] = 16 * n; y[1] = a; y[2] = b; y[3] = c
        for (i = 1; i <= 3; i++) { sx += x[i]; sy += y[i]; sxx += x[i] * x[i]; sxy += x[i] * y[i] }
        slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx); fixed = (sy - slope * sx) / 3
        off = c > 0 ? (c - (fixed + slope * x[3])) / c * 100 : 0
        printf "%-30s %9.1f %9.1f %9.1f %10.1f %12.4f %-10s %7.1f%%\n", l, a, b, c, fixed, slope, "ms/" u, off
    }'
}
printf '%-30s %9s %9s %9s %10s %12s %-10s %8s\n' "scaling (ms)" "1x" "4x" "16x" "fixed" "per unit" "unit" "16x off"

# dir -d and copy -d: 1x is 20 directories of 100 small files.
for k in 1 4 16; do api_tree "$scale_dir/tree$k" $((20 * k)) 100; done
# dir -d -q: without -q the box is full at 4x and the walk ends there.
t=(); for k in 1 4 16; do t+=("$(api_ms 3 ":" "dir -d -q $scale_win\\tree$k")"); done
scale_row "dir -d -q" file 2000 "${t[@]}"
t=(); for k in 1 4 16; do
    t+=("$(win_ms 3 "rm -rf '$scale_dir/out'" "$bin/bench_api_command.exe" "copy -d -q $scale_win\\tree$k $scale_win\\out")")
done
scale_row "copy -d" file 2000 "${t[@]}"
# reconcile: the same trees against a copy whose first tenth is older.
t=(); for k in 1 4 16; do
    rm -rf "$scale_dir/dst"; cp -a "$scale_dir/tree$k" "$scale_dir/dst"
    older="touch -d '2001-01-01 00:00:00' '$scale_dir'/dst/d{1,2}/*.txt"
    t+=("$(win_ms 3 "$older" "$bin/bench_api_command.exe" "reconcile -u -x -d -t $scale_win\\tree$k $scale_win\\dst" korvrec.dll)")
done
scale_row "reconcile, 200 updated" file 2000 "${t[@]}"
rm -rf "$scale_dir"/tree* "$scale_dir/out" "$scale_dir/dst"

# findtext and grep: 1x is 10 files of 1 MB.
for k in 1 4 16; do scale_text "$scale_dir/text$k" $((10 * k)) 750000; done
cat "$scale_dir"/text*/*.txt > /dev/null
t=(); for k in 1 4 16; do t+=("$(api_ms 3 ":" "ft NEEDLE_in_a_haystack $scale_win\\text$k\\*.txt")"); done
scale_row "findtext" MB 10 "${t[@]}"
t=(); for k in 1 4 16; do
    t+=("$(for _ in 1 2 3; do wine "$bin/bench_grep_command.exe" "grep NEEDLE_in_a_haystack $scale_win\\text$k\\*.txt" 2>/dev/null | tr -d '\r'; done |
           awk '{print $1}' | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[2]}')")
done
scale_row "grep, a literal" MB 10 "${t[@]}"
rm -rf "$scale_dir"
