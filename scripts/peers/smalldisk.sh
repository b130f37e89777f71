# A small disk for the full-disk cases: a tmpfs of 1 MiB mounted in the run
# directory and reached as drive X: of the test prefix.  Tests read the
# drive from KORV_SMALLDISK ("X:").  The mount ends with the run; /etc and
# the machine's other mounts stay untouched.
KORV_PEER_STARTS+=(korv_start_smalldisk)

korv_start_smalldisk() {
    # A name of this run's own: a mount left by a run that has just ended
    # is never the one this run unmounts.
    local dir=$1/smalldisk-$$
    mkdir -p "$dir"
    # Writable by the ordinary user of the user cases too.
    mount -t tmpfs -o size=1m,mode=0777 korvex-smalldisk "$dir" ||
        { echo "cannot mount the small disk on $dir" >&2; return 1; }
    # Unmounted once the shell that mounted it has gone.
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; umount -l "$dir") >/dev/null 2>&1 &
    ln -sfn "$dir" "$WINEPREFIX/dosdevices/x:"
    export KORV_SMALLDISK=X:
}
