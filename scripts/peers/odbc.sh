# An ODBC data source for the query library's tests: Debian's SQLite
# driver, reached through Wine's odbc32 and the 32-bit unixODBC (the
# driver needs libodbcinst2:i386 to read a data source's keys).  The driver
# list and the data sources are written into the run directory, which
# ODBCSYSINI names; nothing in /etc is touched.
#
# Data sources:
#   KorvexTypes  a database with the table "types": one column for each SQL
#                type the listing formats and one it does not (a blob), a
#                row of known values, a row of NULLs, a row with a value
#                longer than its column and a row with dates before 1601,
#                ordered by the column "n".
#   KorvexBroken a data source whose driver library does not exist.
# Tests read the names from KORV_ODBC_DSN and KORV_ODBC_BROKEN_DSN, the
# database's path from KORV_ODBC_DB.
KORV_ODBC_PACKAGES=(unixodbc odbcinst libodbc2:i386 libodbcinst2:i386 libsqliteodbc:i386 sqlite3)
KORV_PEER_PACKAGES+=("${KORV_ODBC_PACKAGES[@]}")
KORV_PEER_STARTS+=(korv_start_odbc)

korv_start_odbc() {
    local dir=$1/odbc
    rm -rf "$dir"
    mkdir -p "$dir"
    cat >"$dir/odbcinst.ini" <<INI
[SQLite3]
Description=SQLite 3
Driver=/usr/lib/i386-linux-gnu/odbc/libsqlite3odbc.so

[Missing]
Description=A driver that is not installed
Driver=$dir/no-such-driver.so
INI
    cat >"$dir/odbc.ini" <<INI
[KorvexTypes]
Driver=SQLite3
Database=$dir/types.db

[KorvexBroken]
Driver=Missing
INI
    # The declared type names choose the ODBC types the driver reports.
    sqlite3 "$dir/types.db" <<'SQL' ||
CREATE TABLE types (
    n INTEGER,
    ch CHAR(4),
    vc VARCHAR(20),
    lv TEXT,
    si SMALLINT,
    ti TINYINT,
    fl FLOAT,
    db DOUBLE,
    dt DATE,
    tm TIME,
    ts TIMESTAMP,
    bt BIT,
    bl BLOB
);
INSERT INTO types VALUES (1, 'abcd', 'Hello world', 'a long text value', -12, 200,
    1.5, 1e20, '1998-03-05', '14:07:09', '1998-03-05 14:07:09', 1, x'0102');
INSERT INTO types VALUES (2, NULL, NULL, NULL, NULL, NULL,
    NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO types VALUES (3, 'wxyz', 'a value far longer than twenty characters', '', 0, 0,
    -0.25, 0.000001, '2024-12-31', '00:00:00', '2024-12-31 23:59:58', 0, NULL);
INSERT INTO types VALUES (4, NULL, NULL, NULL, NULL, NULL,
    NULL, NULL, '1500-06-15', '23:59:59', '1500-06-15 08:30:00', NULL, NULL);
SQL
        { echo "cannot make the ODBC test database in $dir" >&2; return 1; }
    export ODBCSYSINI=$dir
    export KORV_ODBC_DSN=KorvexTypes KORV_ODBC_BROKEN_DSN=KorvexBroken KORV_ODBC_DB=$dir/types.db
}
