# An ordinary user for the cases that root passes through: as root, Wine
# writes over read-only files and into folders that the user may not
# change.  The account "korvuser" is made when missing; the tests that run
# as that user are started by tests/api/files/as_user.sh in a Wine prefix of that
# user's own.  Tests read the account from KORV_USER.
KORV_PEER_STARTS+=(korv_start_ordinaryuser)

korv_start_ordinaryuser() {
    if ! id korvuser >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin korvuser ||
            { echo "cannot create the user korvuser" >&2; return 1; }
    fi
    export KORV_USER=korvuser
}
