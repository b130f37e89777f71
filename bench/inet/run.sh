# urlget and ftpget of a 512 MiB file from the local HTTP and FTP peers,
# against curl fetching the same URL, and the fewest WinINet calls that do
# the same (the floor) to show what Wine's WinINet itself allows.
# Sourced by bench/run.sh.
korv_install "${KORV_INET_PACKAGES[@]}"
inet_dir=$work/inet-bench
mkdir -p "$inet_dir"
korv_start_inet "$inet_dir" >/dev/null
inet_out=$inet_dir/out.bin
inet_win="Z:$(echo "$inet_out" | tr / '\\')"
inet_size=$((512 << 20))
head -c $inet_size /dev/urandom >"$KORV_INET_DIR/files/big.bin"
ln -f "$KORV_INET_DIR/files/big.bin" "$KORV_INET_DIR/ftp/big.bin"
inet_url=$KORV_HTTP_URL/files/big.bin

# Median of the milliseconds a Win32 program prints over N runs; the output
# file is removed before each run and checked after it.
inet_ms() {
    local n=$1; shift
    for _ in $(seq "$n"); do
        rm -f "$inet_out"
        wine "$@" 2>/dev/null | tr -d '\r'
        cmp -s "$inet_out" "$KORV_INET_DIR/files/big.bin" || echo "inet: $* wrote a different file" >&2
    done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
inet_peer_ms() {
    local n=$1 cmd=$2
    for _ in $(seq "$n"); do
        rm -f "$inet_out"
        local s e; s=$(date +%s%N); eval "$cmd" >/dev/null 2>&1; e=$(date +%s%N)
        echo $(( (e - s) / 1000 ))
    done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'
}
inet_ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 0.001)}'; }

peer=$(inet_peer_ms 3 "curl -s -o '$inet_out' '$inet_url'")
ours=$(inet_ms 3 "$bin/bench_inet_command.exe" "urlget $inet_url $inet_win")
row "urlget, 512 MiB over HTTP: throughput / curl's (>= 0.5)" "curl -o" "$ours" "$peer" "$(inet_ratio "$peer" "$ours")"
# The same fetch in the fewest WinINet calls: 4 KiB reads into WinINet's
# cache as well (how urlget once read), and 256 KiB reads with no cache copy
# (how it reads now).
floor=$(inet_ms 3 "$bin/bench_inet_floor.exe" "$inet_url" "$inet_win" 4096 1)
row "urlget floor: WinINet, 4 KiB reads, cached too" "curl -o" "$floor" "$peer" "$(inet_ratio "$peer" "$floor")"
floor=$(inet_ms 3 "$bin/bench_inet_floor.exe" "$inet_url" "$inet_win" 262144 0)
row "urlget floor: WinINet, 256 KiB reads, no cache" "curl -o" "$floor" "$peer" "$(inet_ratio "$peer" "$floor")"

peer=$(inet_peer_ms 3 "curl -s -P - -o '$inet_out' 'ftp://$KORV_FTP_SERVER/big.bin'")
ours=$(inet_ms 3 "$bin/bench_inet_command.exe" "ftpget $KORV_FTP_SERVER . . big.bin $inet_win")
row "ftpget, 512 MiB over FTP: throughput / curl's (>= 0.5)" "curl -P -" "$ours" "$peer" "$(inet_ratio "$peer" "$ours")"
rm -rf "$inet_dir"
