# Two LPD servers on loopback for the LPR client's tests.
#
# A real one: LPRng's lpd, which insists on a reserved source port (721 to
# 731), with two queues: "raw" prints each job by appending its data to
# $KORV_LPD_DIR/raw.out, "hold" is stopped, so that its jobs stay queued
# for listings and removals (their files in $KORV_LPD_DIR/spool/hold).
# LPRng conflicts with CUPS's client package, so it runs from its unpacked
# package; it reads its configuration from /etc/lprng only, so it runs in a
# mount namespace of its own in which a read-only overlay adds the run's
# files to /etc.  /etc itself stays untouched.
#
# A scripted one (lpdscript.py) for what a real server will not do on
# demand: refusals, early closes and odd replies, chosen by the queue name;
# it keeps what each request sent in $KORV_LPD_SCRIPT_DIR.
#
# Tests read the ports from KORV_LPD_PORT and KORV_LPD_SCRIPT_PORT; both
# servers end with the run.
KORV_PEER_PACKAGES+=(python3)
KORV_PEER_STARTS+=(korv_start_lpd)

# LPRng unpacked once per build directory.
KORV_LPRNG=$KORV_BUILD/peers/lprng

korv_fetch_lprng() {
    [ -x "$KORV_LPRNG/usr/sbin/lpd" ] && return 0
    local tmp
    tmp=$(mktemp -d)
    # apt-get download needs the package lists; a new machine may not have them.
    if ! (cd "$tmp" && apt-get download -qq lprng >/dev/null 2>&1); then
        (flock 9; apt-get update -qq) 9>/var/lock/korvex-install.lock
        (cd "$tmp" && apt-get download -qq lprng >/dev/null 2>&1) ||
            { echo "cannot download lprng" >&2; rm -rf "$tmp"; return 1; }
    fi
    rm -rf "$KORV_LPRNG"
    mkdir -p "$KORV_LPRNG"
    dpkg -x "$tmp"/lprng_*.deb "$KORV_LPRNG"
    rm -rf "$tmp"
}

# Runs an LPRng program (lpd, lpc, lpr, lpq ...) with the configuration of
# the server started in the run directory $KORV_LPD_DIR.
korv_lprng() {
    local program=$1; shift
    local path
    for path in "$KORV_LPRNG/usr/sbin/$program" "$KORV_LPRNG/usr/bin/$program"; do
        [ -x "$path" ] && break
    done
    unshare -m sh -c 'mount -t overlay overlay -o "lowerdir=$0:/etc" /etc && exec "$@"' \
        "$KORV_LPD_DIR/etc" "$path" "$@"
}

# Starts both servers.  One that cannot start is reported and left out:
# the tests that need it then fail on its missing port, the others run.
korv_start_lpd() {
    korv_start_lprng_lpd "$1" || echo "LPD peer: LPRng's lpd is not running" >&2
    korv_start_lpd_script "$1" || echo "LPD peer: the scripted server is not running" >&2
    return 0
}

korv_start_lprng_lpd() {
    local dir=$1/lpd port=5150
    korv_fetch_lprng || return 1
    while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
    rm -rf "$dir"
    mkdir -p "$dir"/etc/lprng "$dir"/spool/raw "$dir"/spool/hold
    touch "$dir/raw.out" "$dir/hold.out" "$dir/lpd.log"
    chown -R daemon:daemon "$dir/spool" "$dir/raw.out" "$dir/hold.out" "$dir/lpd.log"
    export KORV_LPD_DIR=$dir

    cat >"$dir/etc/lprng/lpd.conf" <<CONF
lpd_listen_port=127.0.0.1%$port
lpd_port=127.0.0.1%$port
originate_port=721 731
printcap_path=$dir/printcap
lpd_printcap_path=$dir/printcap
perms_path=$dir/lpd.perms
lockfile=$dir/lpd.lock
unix_socket_path=off
CONF
    cat >"$dir/printcap" <<CONF
raw:sd=$dir/spool/raw:lp=$dir/raw.out:sh:mx=0:
hold:sd=$dir/spool/hold:lp=$dir/hold.out:sh:mx=0:
CONF
    # Connections from other than the reserved ports are refused; a job is
    # removed only for its own user on its own host.
    cat >"$dir/lpd.perms" <<CONF
REJECT SERVICE=X NOT PORT=721-731
ACCEPT SERVICE=M SAMEHOST SAMEUSER
REJECT SERVICE=M
DEFAULT ACCEPT
CONF

    (korv_lprng lpd -F -L "$dir/lpd.log") >"$dir/lpd.out" 2>&1 &
    local lpd=$!
    # Stops the server once the shell that started it has gone: lpd leaves
    # the process that serves the port in a group of its own and names it
    # in its lock file.
    (while kill -0 $$ 2>/dev/null; do sleep 1; done
     kill $(cat "$dir"/lpd.lock.* 2>/dev/null) $lpd) >/dev/null 2>&1 &

    local ready=
    for _ in $(seq 100); do
        kill -0 $lpd 2>/dev/null || break
        (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && { ready=1; break; }
        sleep 0.1
    done
    [ -n "$ready" ] && kill -0 $lpd 2>/dev/null ||
        { echo "lpd did not start on port $port (see $dir)" >&2; return 1; }
    korv_lprng lpc -P hold stop >>"$dir/lpc.out" 2>&1 ||
        { echo "lpc stop hold failed (see $dir/lpc.out)" >&2; return 1; }
    export KORV_LPD_PORT=$port
}

korv_start_lpd_script() {
    local script=$1/lpdscript
    rm -rf "$script"
    mkdir -p "$script"
    /usr/bin/python3 "$KORV_ROOT/scripts/peers/lpdscript.py" "$script" >"$script.log" 2>&1 &
    local scripted=$!
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill $scripted) >/dev/null 2>&1 &
    for _ in $(seq 100); do
        [ -s "$script/port" ] && break
        sleep 0.1
    done
    [ -s "$script/port" ] || { echo "the scripted LPD server did not start (see $script.log)" >&2; return 1; }
    export KORV_LPD_SCRIPT_PORT=$(cat "$script/port")
    export KORV_LPD_SCRIPT_DIR=$script
}
