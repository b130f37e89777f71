# UtilsCopyFile against cp on the same 256 MiB file, both from the page
# cache to a target that does not exist yet, in the same directory.
# Sourced by bench/run.sh.
copy_dir=$work/copyfile
mkdir -p "$copy_dir"
head -c $((256 << 20)) /dev/urandom > "$copy_dir/source.bin"
win_dir="Z:$(echo "$copy_dir" | tr / '\\')"

ours=$(wine "$bin/bench_copyfile.exe" "$win_dir\\source.bin" "$win_dir\\ours.bin" 11 | tr -d '\r')
cmp -s "$copy_dir/source.bin" "$copy_dir/ours.bin" || echo "bench_copyfile: the copy differs from its source" >&2
rm -f "$copy_dir/ours.bin"

# cp timed the same way: the old target removed outside the timing.
copy_times=()
for _ in $(seq 11); do
    rm -f "$copy_dir/peer.bin"
    s=$(date +%s%N); cp "$copy_dir/source.bin" "$copy_dir/peer.bin"; e=$(date +%s%N)
    copy_times+=($(( (e - s) / 1000 )))
done
peer=$(printf '%s\n' "${copy_times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}')
row "UtilsCopyFile 256 MiB: throughput / cp's (>= 0.9)" "cp (coreutils)" "$ours" "$peer" \
    "$(awk -v a="$ours" -v b="$peer" 'BEGIN {printf "%.2f", b / (a > 0 ? a : 0.001)}')"
rm -rf "$copy_dir"
