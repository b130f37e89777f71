# The peers of the internet fetch commands, all on loopback, each on a port
# of its own choosing: an HTTP server with fixed answers (basic
# authorisation, NUL bytes, a 404 body, a slow body, bodies that stall or
# are cut short, a redirect loop), tinyproxy in front of it, a pyftpdlib
# FTP server with anonymous and user logins, a small user@host FTP proxy
# and an FTP server that fails on purpose.  State lives in the run directory; every server ends
# when the test run does.  Tests find them through:
#   KORV_HTTP_URL      http://127.0.0.1:<port>
#   KORV_HTTP_PROXY    127.0.0.1:<tinyproxy port>
#   KORV_FTP_SERVER    127.0.0.1:<port> (the FTP server)
#   KORV_FTP_PROXY     127.0.0.1:<port> (the user@host proxy)
#   KORV_FTP_PROXY_LOG the proxy's record of the logins it relayed
#   KORV_FTP_FAULTS    127.0.0.1:<port> (an FTP server that stalls, drops
#                      and refuses on purpose: scripts/peers/inet/ftp_faults.py)
#   KORV_INET_DIR      the peers' folder (files/ served over HTTP, ftp/ over FTP)
KORV_INET_PACKAGES=(tinyproxy python3-pyftpdlib curl)
KORV_PEER_PACKAGES+=("${KORV_INET_PACKAGES[@]}")
KORV_PEER_STARTS+=(korv_start_inet)

KORV_INET_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/inet

# Starts a Python server of scripts/peers/inet and waits for the port it
# writes to <dir>/<name>.port; prints the port.
korv_inet_python() {
    local dir=$1 name=$2 script=$3 port=
    rm -f "$dir/$name.port"
    /usr/bin/python3 "$KORV_INET_SCRIPTS/$script" "$dir" >"$dir/log/$name.out" 2>&1 &
    local pid=$!
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill $pid) >/dev/null 2>&1 &
    for _ in $(seq 100); do
        [ -f "$dir/$name.port" ] && { port=$(cat "$dir/$name.port"); break; }
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "$name did not start (see $dir/log/$name.out)" >&2; return 1; }
    echo "$port"
}

korv_inet_pattern() {   # <bytes> <file>: a file of a repeating printable run
    /usr/bin/python3 -c "import sys; u=bytes(range(32,127))+b'\n'; n=int(sys.argv[1]); open(sys.argv[2],'wb').write((u*(n//len(u)+1))[:n])" "$1" "$2"
}

korv_start_inet() {
    local dir=$1/inet
    mkdir -p "$dir"/{log,files,ftp/pub}
    export KORV_INET_DIR=$dir
    korv_inet_pattern 10000 "$dir/ftp/ten.bin"
    korv_inet_pattern $((2 << 20)) "$dir/ftp/two-mib.bin"
    printf 'read me\n' >"$dir/ftp/pub/readme.txt"

    local http ftp ftpproxy ftpfaults
    http=$(korv_inet_python "$dir" http http_server.py) || return 1
    ftp=$(korv_inet_python "$dir" ftp ftp_server.py) || return 1
    ftpproxy=$(korv_inet_python "$dir" ftpproxy ftp_proxy.py) || return 1
    ftpfaults=$(korv_inet_python "$dir" ftpfaults ftp_faults.py) || return 1
    export KORV_HTTP_URL=http://127.0.0.1:$http
    export KORV_FTP_SERVER=127.0.0.1:$ftp
    export KORV_FTP_PROXY=127.0.0.1:$ftpproxy
    export KORV_FTP_PROXY_LOG=$dir/ftpproxy.log
    export KORV_FTP_FAULTS=127.0.0.1:$ftpfaults

    # tinyproxy takes its port from its configuration: the first free one.
    local port=8888
    while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
    chown nobody:nogroup "$dir/log"
    cat >"$dir/tinyproxy.conf" <<CONF
User nobody
Group nogroup
Port $port
Listen 127.0.0.1
Timeout 60
LogFile "$dir/log/tinyproxy.log"
LogLevel Warning
MaxClients 20
Allow 127.0.0.1
ViaProxyName "tinyproxy"
CONF
    tinyproxy -d -c "$dir/tinyproxy.conf" >"$dir/log/tinyproxy.out" 2>&1 &
    local tp=$!
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill $tp) >/dev/null 2>&1 &
    local ready=
    for _ in $(seq 100); do
        kill -0 $tp 2>/dev/null || break
        (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && { ready=1; break; }
        sleep 0.1
    done
    # A proxy that answers must be ours: one that lost the port ends.
    sleep 0.2
    [ -n "$ready" ] && kill -0 $tp 2>/dev/null ||
        { echo "tinyproxy did not start on port $port (see $dir/log)" >&2; return 1; }
    export KORV_HTTP_PROXY=127.0.0.1:$port
}
