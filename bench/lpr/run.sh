# lpr of a 64 MiB file to LPRng's lpd on loopback, against LPRng's own lpr
# client sending the same file to the same queue.  Both jobs are printed by
# the server to one file, which is emptied between runs once the job is
# there whole, so that no run shares the machine with the last one's
# printing.  Sourced by bench/run.sh.
lpr_dir=$work/lpr
mkdir -p "$lpr_dir"
if korv_start_lprng_lpd "$lpr_dir"; then
    # The server's port in the settings, for this benchmark only.
    lpr_ini=$WINEPREFIX/drive_c/windows/korvex.ini
    [ -f "$lpr_ini" ] && cp "$lpr_ini" "$lpr_dir/korvex.ini.before"
    printf '[Korvex]\r\nLpdPort=%s\r\n' "$KORV_LPD_PORT" > "$lpr_ini"
    head -c $((64 << 20)) /dev/urandom > "$lpr_dir/job.bin"
    lpr_win="Z:$(echo "$lpr_dir" | tr / '\\')"
    lpr_out=$KORV_LPD_DIR/raw.out
    lpr_size=$((64 << 20))

    # Waits until the last job has been printed whole, then empties the output.
    lpr_printed() {
        local n
        for n in $(seq 600); do
            [ "$(stat -c %s "$lpr_out")" -ge "$lpr_size" ] && break
            sleep 0.1
        done
        cmp -s "$lpr_out" "$lpr_dir/job.bin" || echo "lpr: the printed job differs from the file" >&2
        : > "$lpr_out"
    }

    # Median milliseconds of five jobs: ours as the command measures itself,
    # the peer's by the wall clock around its whole run.
    lpr_ours() {
        wine "$bin/bench_lpr_command.exe" "lpr 127.0.0.1 raw $lpr_win\\job.bin" 2>/dev/null | tr -d '\r'
    }
    lpr_peer() {
        local s e
        s=$(date +%s%N)
        korv_lprng lpr -P raw@127.0.0.1 "$lpr_dir/job.bin" >/dev/null 2>&1
        e=$(date +%s%N)
        awk -v n=$(( (e - s) / 1000 )) 'BEGIN {printf "%.3f\n", n / 1000}'
    }
    lpr_median() {
        for _ in $(seq 5); do
            "$1"
            lpr_printed
        done | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
    }
    ours=$(lpr_median lpr_ours)
    peer=$(lpr_median lpr_peer)
    row "lpr, one 64 MiB file to LPRng's lpd: throughput / peer's" "LPRng lpr" "$ours" "$peer" \
        "$(awk -v a="$ours" -v b="$peer" 'BEGIN {printf "%.2f", b / (a > 0 ? a : 0.001)}')"
    rm -f "$lpr_ini"
    [ -f "$lpr_dir/korvex.ini.before" ] && cp "$lpr_dir/korvex.ini.before" "$lpr_ini"
else
    echo "lpr benchmark: LPRng's lpd did not start" >&2
fi
rm -rf "$lpr_dir"
