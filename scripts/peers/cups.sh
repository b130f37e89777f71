# A CUPS server on loopback with one PDF queue, "PDF", the default printer:
# each printed document becomes a .pdf file of its own (labelled with its
# job number) in $KORV_PDF_DIR.  /etc stays untouched: cupsd reads its files
# from the run directory, and cups-pdf's fixed configuration path is covered
# by a bind mount in a mount namespace of cupsd's own.  CUPS_SERVER points
# Wine's printing at it; the server ends when the test run does.
KORV_PEER_PACKAGES+=(cups printer-driver-cups-pdf poppler-utils ghostscript libcups2:i386)
KORV_PEER_STARTS+=(korv_start_cups)

korv_start_cups() {
    local dir=$1/cups port=6310
    # Other runs on this machine may hold a port already.
    while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
    mkdir -p "$dir"/{cache,state,spool,spool-pdf,tmp,log,pdf,ppd}
    chown lp:lp "$dir/cache" "$dir/state" "$dir/spool" "$dir/log"
    chmod 1777 "$dir/tmp" "$dir/pdf" "$dir/spool-pdf"

    cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root lpadmin
CONF
    cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
CONF
    cat >"$dir/cups-pdf.conf" <<CONF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/spool-pdf
Grp root
Label 2
CONF

    unshare -m sh -c "mount --bind '$dir/cups-pdf.conf' /etc/cups/cups-pdf.conf &&
        exec cupsd -f -c '$dir/cupsd.conf' -s '$dir/cups-files.conf'" \
        >"$dir/log/cupsd.out" 2>&1 &
    local cupsd=$!
    # Stops the server once the shell that started it has gone.
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill $cupsd) >/dev/null 2>&1 &

    export CUPS_SERVER=127.0.0.1:$port
    local ready=
    for _ in $(seq 100); do
        # A server that answers must be ours: one that lost the port ends.
        kill -0 $cupsd 2>/dev/null || break
        lpstat -r 2>/dev/null | grep -q 'is running' && { ready=1; break; }
        sleep 0.1
    done
    sleep 0.2
    [ -n "$ready" ] && kill -0 $cupsd 2>/dev/null ||
        { echo "cupsd did not start on port $port (see $dir/log)" >&2; return 1; }
    # lpadmin warns that printer drivers are deprecated: kept in the log.
    lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
        >>"$dir/log/lpadmin.out" 2>&1 || { echo "lpadmin failed (see $dir/log)" >&2; return 1; }
    lpadmin -d PDF
    export KORV_PDF_DIR=$dir/pdf
}
