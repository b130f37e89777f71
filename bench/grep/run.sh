# Grep against GNU grep and Debian's ripgrep (on one thread, -j1, and on
# all) on the same 200 MB of text (twenty 10 MB files of CR LF lines), for
# six kinds of pattern; then the fewest Win32 calls that
# read the same files, and the slowest pattern of the fuzzing corpus on a
# 1023-character line.  Sourced by bench/run.sh.  Both greps list at most
# 64 lines a file (GNU grep -m 64), and the numbers of lines they list
# must agree.
korv_install ripgrep
grep_dir=$work/grep
mkdir -p "$grep_dir"
grep_win="Z:$(echo "$grep_dir" | tr / '\\')"

# Words drawn at random, with rare lines that the patterns look for.
awk -v dir="$grep_dir" 'BEGIN {
    srand(7)
    n = split("the of and to in is that it was for on are with as his they be at one have this " \
              "from or had by word but what some we can out other were all there when up use your " \
              "how said an each she which do their time if will way about many then them write " \
              "would like so these her long make thing see him two has look more day could go " \
              "come did number sound no most people my over know water than call first who may " \
              "down side been now find any new work part take get place made live where after " \
              "back little only round man year came show every good me give our under name very " \
              "through just form sentence great think say help low line differ turn cause much " \
              "mean before move right boy old too same tell does set three want air well also", w, " ")
    for (f = 1; f <= 20; f++) {
        file = sprintf("%s/text%02d.txt", dir, f)
        for (bytes = 0; bytes < 10485760; ) {
            i++
            line = ""
            for (k = 8 + int(rand() * 7); k > 0; k--)
                line = line w[1 + int(rand() * n)] " "
            if (i % 9973 == 0) line = line "quizzical "
            if (i % 11003 == 0) line = line (i % 2 ? "Quizzical " : "QUIZZICAL ")
            if (i % 12007 == 0) line = line (i % 3 ? "zephyr7 " : "Zephyr ")
            if (i % 15013 == 0) line = line "jigsaw "
            if (i % 14009 == 0) line = "vortex " line
            if (i % 16001 == 0) line = line "vortex "
            if (i % 10007 == 0) line = line int(1000 + rand() * 9000) " "
            printf "%s\r\n", line > file
            bytes += length(line) + 2
        }
        close(file)
    }
}'

# Median milliseconds and the lines listed, of N runs of a grep command.
grep_ours() {
    local n=$1 typed=$2
    for _ in $(seq "$n"); do
        wine "$bin/bench_grep_command.exe" "$typed" 2>/dev/null | tr -d '\r'
    done | sort -n | awk '{t[NR]=$1; l[NR]=$2} END {m=int((NR+1)/2); printf "%.3f %s", t[m], l[m]}'
}
grep_mb() { awk -v ms="$1" 'BEGIN {printf "%.0f", 200 * 1.048576 / (ms / 1000)}'; }

grep_row() {
    local label=$1 typed=$2; shift 2
    local got ours lines peer peer_lines
    got=$(grep_ours 3 "$typed")
    ours=${got% *}; lines=${got#* }
    # To a file: GNU grep stops at the first match when its output is /dev/null.
    peer=$(peer_ms 3 ":" "LC_ALL=C grep -n -m 64 $* '$grep_dir'/*.txt > '$grep_dir.out'")
    peer_lines=$(eval "LC_ALL=C grep -n -m 64 $* '$grep_dir'/*.txt" | wc -l)
    [ "$lines" = "$peer_lines" ] ||
        echo "grep $label: $lines lines listed, GNU grep lists $peer_lines" >&2
    row "grep $label: $(grep_mb "$ours") MB/s" "GNU grep: $(grep_mb "$peer") MB/s" "$ours" "$peer" \
        "$(ratio "$peer" "$ours")"
    # ripgrep takes the same switches but -E (its regular expressions are
    # extended already).
    local switches="$*"
    local rg_args=${switches#-E }
    for threads in "-j1" ""; do
        peer=$(peer_ms 3 ":" "rg -n -m 64 --no-heading $threads $rg_args '$grep_dir'/*.txt > '$grep_dir.out'")
        peer_lines=$(eval "rg -n -m 64 --no-heading $threads $rg_args '$grep_dir'/*.txt" | wc -l)
        [ "$lines" = "$peer_lines" ] ||
            echo "grep $label: $lines lines listed, rg $threads lists $peer_lines" >&2
        row "grep $label" "rg ${threads:-(all threads)}: $(grep_mb "$peer") MB/s" "$ours" "$peer" \
            "$(ratio "$peer" "$ours")"
    done
}

grep_row "literal (>= 0.5 of rg -j1)" "grep quizzical $grep_win\\*" -e quizzical
grep_row "-i literal (>= 0.5)" "grep -i QUIZZICAL $grep_win\\*" -i -e QUIZZICAL
grep_row "four words (>= 0.5)" "grep zephyr|jigsaw|quizzical|vortex $grep_win\\*" -E -e "'zephyr|jigsaw|quizzical|vortex'"
grep_row "class, literal, class (>= 0.5)" "grep [Zz]ephyr[0-9] $grep_win\\*" -e "'[Zz]ephyr[0-9]'"
grep_row "anchored (>= 1.0 of GNU grep)" "grep ^vortex $grep_win\\*" -e "'^vortex'"
grep_row "no literal (>= 0.2)" "grep [0-9][0-9][0-9][0-9] $grep_win\\*" -e "'[0-9][0-9][0-9][0-9]'"

floor=$(win_ms 3 ":" "$bin/bench_grep_read_floor.exe" "$grep_win\\*")
peer=$(peer_ms 3 ":" "cat '$grep_dir'/*.txt")
row "grep floor: find, open, read 256 KiB blocks, 200 MB" "cat: $(grep_mb "$peer") MB/s" "$floor" "$peer" \
    "$(ratio "$peer" "$floor")"

corpus="Z:$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/fuzz/corpus/regex" && pwd | tr / '\\')"
worst=$(wine "$bin/bench_grep_worst_line.exe" "$corpus" 2>/dev/null | tr -d '\r')
row "slowest corpus pattern on a 1023-char line (<= 100)" "${worst#* }" "${worst%% *}" "100" \
    "$(ratio "${worst%% *}" 100)"
rm -rf "$grep_dir" "$grep_dir.out"
