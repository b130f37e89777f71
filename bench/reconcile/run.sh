# reconcile with all four actions against rsync -a and rsync -a --delete on
# the same two trees of 10,000 files.  Sourced by bench/run.sh after
# bench/api/run.sh, whose tree, timing and ratio helpers it uses.
if ! declare -F api_tree >/dev/null; then
    echo "bench/reconcile: the helpers of bench/api/run.sh are missing" >&2
    return 0
fi
korv_install rsync
rec_dir=$work/reconcile
rm -rf "$rec_dir"; mkdir -p "$rec_dir"
rec_win="Z:$(echo "$rec_dir" | tr / '\\')"
rec_ms() { win_ms "$1" "$2" "$bin/bench_api_command.exe" "$3" korvrec.dll; }

api_tree "$rec_dir/src" 100 100
cp -a "$rec_dir/src" "$rec_dir/dst"
typed="reconcile -u -x -d -t $rec_win\\src $rec_win\\dst"

ours=$(rec_ms 5 ":" "$typed")
peer=$(peer_ms 5 ":" "rsync -a --delete '$rec_dir/src/' '$rec_dir/dst/'")
peer_plain=$(peer_ms 5 ":" "rsync -a '$rec_dir/src/' '$rec_dir/dst/'")
row "reconcile -u -x -d -t, 10,000 unchanged (<= 3)" "rsync -a --delete" "$ours" "$peer" "$(ratio "$ours" "$peer")"
row "reconcile -u -x -d -t, 10,000 unchanged (<= 3)" "rsync -a" "$ours" "$peer_plain" "$(ratio "$ours" "$peer_plain")"
# What Wine makes the two directory walks alone cost.
floor=$(win_ms 5 ":" "$bin/bench_reconcile_floor.exe" "$rec_win\\src" "$rec_win\\dst")
row "reconcile floor: both trees enumerated once" "rsync -a --delete" "$floor" "$peer" "$(ratio "$floor" "$peer")"
row "reconcile unchanged / its floor" "the floor" "$ours" "$floor" "$(ratio "$ours" "$floor")"

# 1,000 destination files (d1 to d10) made older than their sources before
# each run, so that each run updates them.
older="touch -d '2001-01-01 00:00:00' '$rec_dir'/dst/d{1,2,3,4,5,6,7,8,9,10}/*.txt"
ours=$(rec_ms 5 "$older" "$typed")
# Directories are not stamped: only files count.
left=$(rsync -a --delete --dry-run --itemize-changes "$rec_dir/src/" "$rec_dir/dst/" | grep -vc "^\.d" || true)
[ "$left" -eq 0 ] || echo "reconcile: $left entries still differ after the update run" >&2
peer=$(peer_ms 5 "$older" "rsync -a --delete '$rec_dir/src/' '$rec_dir/dst/'")
row "reconcile -u -x -d -t, 1,000 of 10,000 updated" "rsync -a --delete" "$ours" "$peer" "$(ratio "$ours" "$peer")"
diff -r "$rec_dir/src" "$rec_dir/dst" >/dev/null || echo "reconcile: the trees differ after the runs" >&2
rm -rf "$rec_dir"
