# Every command of every library 1,000 times in one process (bench_leaks):
# heap bytes and handles before and after, one row per command, against the
# margin the program states.  The peers are the test command's own: the
# scripted LPD server, the HTTP and FTP servers and the SQLite data source.
# Sourced by bench/run.sh; KORV_LEAKS_RUNS sets the number of runs.
leaks_dir=$work/leaks
rm -rf "$leaks_dir"
mkdir -p "$leaks_dir/fixture/sub" "$leaks_dir/fixture/mirror"
for f in a b m1 r1; do printf 'one line with a needle\r\nand %s\r\n' "$f" > "$leaks_dir/fixture/$f.txt"; done
printf 'below\r\n' > "$leaks_dir/fixture/sub/s.txt"
korv_start_lpd_script "$leaks_dir" || echo "leaks benchmark: no LPD peer" >&2
korv_start_inet "$leaks_dir" >/dev/null || echo "leaks benchmark: no HTTP and FTP peers" >&2
korv_start_odbc "$leaks_dir" || echo "leaks benchmark: no ODBC peer" >&2
leaks_ini=$WINEPREFIX/drive_c/windows/korvex.ini
[ -f "$leaks_ini" ] && cp "$leaks_ini" "$leaks_dir/korvex.ini.before"
printf '[Korvex]\r\nLpdPort=%s\r\nLpdTimeout=5\r\n' "${KORV_LPD_SCRIPT_PORT:-1}" > "$leaks_ini"
leaks_win="Z:$(echo "$leaks_dir/fixture" | tr / '\\')"
if wine "$bin/bench_leaks.exe" "$leaks_win" "${KORV_LEAKS_RUNS:-1000}" 2>/dev/null | tr -d '\r' \
        > "$leaks_dir/table.txt"; then
    leaks_verdict="all flat"
else
    leaks_verdict="some grew"
fi
cat "$leaks_dir/table.txt" >&2
row "every command 1,000 times: heap and handles" "its own first runs" "-" "-" "$leaks_verdict"
rm -f "$leaks_ini"
if [ -f "$leaks_dir/korvex.ini.before" ]; then cp "$leaks_dir/korvex.ini.before" "$leaks_ini"; fi
