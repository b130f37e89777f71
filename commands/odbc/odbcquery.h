/*
 * One query against an ODBC data source: the three handles, the columns
 * of the current result set and the current row's values.  Every call goes
 * to the system's driver manager through the plain ODBC 2.0 names.
 */
#ifndef ODBCQUERY_H
#define ODBCQUERY_H

#include <windows.h>
#include <sql.h>
#include "odbctext.h"

#define ODBC_MAX_COLUMNS 256
#define ODBC_LOGIN_SIZE 64          /* a DSN, user id or password: 63 characters */
#define ODBC_SQL_SIZE 512
#define ODBC_ERROR_SIZE 512

struct OdbcColumn {
    char name[ODBC_NAME_SIZE];
    SQLSMALLINT type;
    OdbcFetch fetch;                /* ODBC_C_NONE: unsupported, never fetched */
    SQLULEN displayWidth;           /* the precision, widened to the name */
    SQLSMALLINT scale;
    bool hasValue;                  /* the current row's value was fetched */
    SQLLEN indicator;
    SQLRETURN lastReturn;
    alignas(8) unsigned char value[ODBC_CHAR_FETCH_SIZE];
};

class OdbcQuery {
public:
    OdbcQuery();
    ~OdbcQuery();
    OdbcQuery(const OdbcQuery &) = delete;
    OdbcQuery &operator=(const OdbcQuery &) = delete;

    /* The data source, and the user id and password used with it.  Texts
     * longer than 63 characters are the caller's to refuse. */
    void SetSource(const char *dsn);
    void SetLogin(const char *user, const char *password);

    /* Connects when not connected, runs the statement and describes its
     * result columns; false with ErrorText() set when a step failed. */
    bool Execute(const char *sql);
    /* The next row into the columns' values; false at the end of the data
     * or when the fetch failed. */
    bool Fetch();
    /* Drops the statement, disconnects and frees the handles, in that
     * order; a failing call stops it there. */
    void Close();

    int ColumnCount() const { return columnCount; }
    OdbcColumn &Column(int index) { return columns[index]; }
    /* The text of the last failure: SQLError's message, or
     * "<No error message>". */
    const char *ErrorText() const { return errorMessage; }
    /* The text shown for the column's current value. */
    void ValueText(int index, char *out) const;

private:
    bool Connect();
    bool Failed(SQLRETURN code);
    void FetchError();
    void FetchValue(int index);

    char dsn[ODBC_LOGIN_SIZE] = "";
    char user[ODBC_LOGIN_SIZE] = "";
    char password[ODBC_LOGIN_SIZE] = "";
    bool hasSource = false, hasLogin = false;
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLRETURN lastReturn = SQL_SUCCESS;
    OdbcColumn columns[ODBC_MAX_COLUMNS];
    int columnCount = 0;
    bool connected = false, executed = false, endOfData = true;
    char sqlState[ODBC_ERROR_SIZE];
    char errorMessage[ODBC_ERROR_SIZE];
};

#endif
