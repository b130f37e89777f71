# odbc listing 2,000 rows of three columns from the SQLite data source,
# against the sqlite3 shell printing the same rows natively, and the fewest
# ODBC calls that read them under Wine (the floor: Wine's odbc32, unixODBC
# and the driver without a window, then with the rows put into a display
# box, which is where the time goes).  Sourced by bench/run.sh.
korv_install "${KORV_ODBC_PACKAGES[@]}"
odbc_dir=$work/odbc-bench
mkdir -p "$odbc_dir"
korv_start_odbc "$odbc_dir"
# 2,000 lines of about 90 characters stay within a display box.
sqlite3 "$KORV_ODBC_DB" "CREATE TABLE rows (n INTEGER, name VARCHAR(20), amount DOUBLE);
    WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 2000)
    INSERT INTO rows SELECT i, 'name ' || i, i * 1.25 FROM r;"
odbc_sql="SELECT n, name, amount FROM rows ORDER BY n"

odbc_win_ms() {
    for _ in $(seq "$1"); do wine "${@:2}" 2>/dev/null | tr -d '\r'; done |
        sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
odbc_ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 0.001)}'; }

peer=$(median_ms 5 sqlite3 -separator "$(printf '\t')" "$KORV_ODBC_DB" "$odbc_sql")
ours=$(odbc_win_ms 5 "$bin/bench_api_command.exe" "odbc $KORV_ODBC_DSN \"$odbc_sql\"" korvodbc.dll)
row "odbc, 2,000 rows of 3 columns into its box" "sqlite3 shell (native)" "$ours" "$peer" "$(odbc_ratio "$ours" "$peer")"
floor=$(odbc_win_ms 5 "$bin/bench_odbc_floor.exe" "$KORV_ODBC_DSN" "$odbc_sql")
row "odbc floor: the same ODBC calls, no window" "sqlite3 shell (native)" "$floor" "$peer" "$(odbc_ratio "$floor" "$peer")"
# The rich-edit control's own cost: the same rows as padded, tabbed lines
# into a display box in blocks, as the command adds them.
floor=$(odbc_win_ms 5 "$bin/bench_odbc_floor.exe" "$KORV_ODBC_DSN" "$odbc_sql" box)
row "odbc floor: the same ODBC calls into a box" "odbc command" "$floor" "$ours" "$(odbc_ratio "$ours" "$floor")"
rm -rf "$odbc_dir"
