# The resident host: its working set against the least resident Win32
# program (one hidden window), the time from an X key press of the hot key
# to the host window in front, and jobs over 20 running commands.  Sourced
# by bench/run.sh.
host_dir=$work/host
mkdir -p "$host_dir"
for f in korvex.exe korvhook.dll korvutil.dll; do cp "$bin/$f" "$host_dir/"; done
# A quiet stand-in for the basic library: its command "quiet" runs on a
# thread of its own and returns at once.
cp "$bin/hostapi.dll" "$host_dir/korvapi.dll"
printf '[Korvex]\r\n' > "$WINEPREFIX/drive_c/windows/korvex.ini"

probe() { wine "$bin/bench_hostprobe.exe" "$@" | tr -d '\r'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / (b > 0 ? b : 1)}'; }

host_pids=()
wine "$bin/bench_hidden.exe" >/dev/null 2>&1 & host_pids+=($!)
wine "$bin/bench_hidden.exe" "$(echo "Z:$host_dir/korvutil.dll" | tr / '\\')" >/dev/null 2>&1 & host_pids+=($!)
wine "$host_dir/korvex.exe" >/dev/null 2>&1 & host_pids+=($!)
for class in BenchHiddenClass BenchHiddenWithLibrary KorvexMainClass; do
    for _ in $(seq 200); do probe ws "$class" >/dev/null 2>&1 && break; sleep 0.05; done
done
sleep 1    # all three settle after start-up
peer_ws=$(probe ws BenchHiddenClass)
util_ws=$(probe ws BenchHiddenWithLibrary)
start_ws=$(probe ws KorvexMainClass)
probe enter "quiet after start" >/dev/null
sleep 1
used_ws=$(probe ws KorvexMainClass)
row "host working set after start-up, KiB (<= 1.5)" "hidden-window program" "$start_ws" "$peer_ws" \
    "$(ratio "$start_ws" "$peer_ws")"
row "host working set after a command, KiB (<= 1.5)" "hidden-window program" "$used_ws" "$peer_ws" \
    "$(ratio "$used_ws" "$peer_ws")"
row "host working set after a command, KiB" "the same with korvutil.dll" "$used_ws" "$util_ws" \
    "$(ratio "$used_ws" "$util_ws")"

# The way the key came: the host's system hot key ("system"), or only
# its hook when another program holds the combination ("hook").
read -r hot plain path < <(probe latency 50)     # medians of 50 presses
row "hot key ($path) to host in front, median ms (< 50)" "plain key to a Wine window" \
    "$hot" "$plain" "$(ratio "$hot" "$plain")"
# The host's own part: what the chord takes beyond a plain key sent alike.
row "hot key, the host's own part, ms (chord - plain key)" "" \
    "$(awk -v a="$hot" -v b="$plain" 'BEGIN {printf "%.3f", a - b}')" "" ""

# Tab over a directory of 10,000 entries against one FindFirstFile /
# FindNextFile pass over it: the pass is what Wine charges for reading
# the directory, which any completion pays.
tab_dir=$WINEPREFIX/drive_c/bench-tab
mkdir -p "$tab_dir"
(cd "$tab_dir" && seq -f 'entry%05g.txt' 10000 | xargs touch)
read -r tab pass < <(probe complete 'C:\bench-tab' 21)
row "Tab over 10,000 entries, ms median of 21 (< 100)" "FindFirst/NextFile pass" "$tab" "$pass" \
    "$(ratio "$tab" "$pass")"
rm -rf "$tab_dir"

for class in KorvexMainClass BenchHiddenClass BenchHiddenWithLibrary; do probe close "$class"; done
wait "${host_pids[@]}" 2>/dev/null || true

# A host of its own with the real basic library.  It starts while another
# program holds Ctrl+Alt+Space, which lets it go once the host has said
# so: the key then comes through the hook alone, the way of every key
# before the system hot key, for the same presses as above.  Then jobs over
# 20 running commands against jobs over one: each command is shell of a
# program that waits (korvidle.exe).  Closing the host ends them and their
# programs.
jobs_dir=$work/host-jobs
mkdir -p "$jobs_dir"
for f in korvex.exe korvhook.dll korvutil.dll korvapi.dll korvidle.exe; do cp "$bin/$f" "$jobs_dir/"; done
# The host inherits the probe's output: none that a pipe would wait on.
wine "$bin/bench_hostprobe.exe" hookstart "$(echo "Z:$jobs_dir/korvex.exe" | tr / '\\')" \
    >/dev/null 2>&1 || echo "the host did not start with the key held elsewhere" >&2
read -r hook_hot hook_plain hook_path < <(probe latency 50)
row "hot key ($hook_path) to host in front, median ms (< 50)" "plain key to a Wine window" \
    "$hook_hot" "$hook_plain" "$(ratio "$hook_hot" "$hook_plain")"
probe enter "shell korvidle.exe" >/dev/null
jobs_one=$(probe jobs 1 21)
for _ in $(seq 19); do probe enter "shell korvidle.exe" >/dev/null; done
jobs_twenty=$(probe jobs 20 21)
row "jobs over 20 running commands, ms median of 21" "jobs over 1 running command" \
    "$jobs_twenty" "$jobs_one" "$(ratio "$jobs_twenty" "$jobs_one")"
probe close KorvexMainClass
for _ in $(seq 200); do probe ws KorvexMainClass >/dev/null 2>&1 || break; sleep 0.05; done
