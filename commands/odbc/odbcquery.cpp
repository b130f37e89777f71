/*
 * The query object: connecting with SQLConnect, executing one statement,
 * describing and fetching its columns, and closing in order.  Wine's
 * odbc32 implements the plain names (SQLConnect) and not the ...A ones,
 * and the plain names are what an ODBC 2.0 program calls anyway.
 */
#include <string.h>
#include "odbcquery.h"
#include <sqlext.h>
#include "korvfmt.h"

/* The window-free code names the ODBC numbers itself. */
static_assert(ODBC_C_CHAR == SQL_C_CHAR && ODBC_C_LONG == SQL_C_LONG && ODBC_C_SHORT == SQL_C_SHORT &&
              ODBC_C_FLOAT == SQL_C_FLOAT && ODBC_C_DOUBLE == SQL_C_DOUBLE && ODBC_C_DATE == SQL_C_DATE &&
              ODBC_C_TIME == SQL_C_TIME && ODBC_C_TIMESTAMP == SQL_C_TIMESTAMP &&
              ODBC_C_TINYINT == SQL_C_TINYINT && ODBC_C_BIT == SQL_C_BIT, "C types");
static_assert(ODBC_SQL_LONGVARCHAR == SQL_LONGVARCHAR && ODBC_SQL_TINYINT == SQL_TINYINT &&
              ODBC_SQL_BIT == SQL_BIT && ODBC_SQL_DATE == SQL_DATE && ODBC_SQL_TIMESTAMP == SQL_TIMESTAMP,
              "SQL types");
static_assert(sizeof(OdbcDate) == sizeof(DATE_STRUCT) && sizeof(OdbcTime) == sizeof(TIME_STRUCT) &&
              sizeof(OdbcTimestamp) == sizeof(TIMESTAMP_STRUCT), "date and time records");

static const char kNoError[] = "<No error message>";

/* The system's short date and its time format, the user's changes left out. */
static bool Odbc_SystemDate(const OdbcDate &date, char *out, size_t size)
{
    SYSTEMTIME t = {};
    t.wYear = (WORD)date.year;
    t.wMonth = date.month;
    t.wDay = date.day;
    return GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &t, NULL, out, (int)size) > 0;
}

static bool Odbc_SystemTime(const OdbcTime &time, char *out, size_t size)
{
    SYSTEMTIME t = {};
    t.wYear = 2000;
    t.wMonth = 1;
    t.wDay = 1;
    t.wHour = time.hour;
    t.wMinute = time.minute;
    t.wSecond = time.second;
    return GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &t, NULL, out, (int)size) > 0;
}

static const OdbcClock kSystemClock = { Odbc_SystemDate, Odbc_SystemTime };

static bool Odbc_Succeeded(SQLRETURN code)
{
    return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO;
}

OdbcQuery::OdbcQuery()
{
    lstrcpynA(sqlState, kNoError, sizeof sqlState);
    lstrcpynA(errorMessage, kNoError, sizeof errorMessage);
}

OdbcQuery::~OdbcQuery()
{
    Close();
    SecureZeroMemory(password, sizeof password);
}

void OdbcQuery::SetSource(const char *text)
{
    lstrcpynA(dsn, text, sizeof dsn);
    hasSource = true;
}

void OdbcQuery::SetLogin(const char *userText, const char *passwordText)
{
    lstrcpynA(user, userText, sizeof user);
    lstrcpynA(password, passwordText, sizeof password);
    hasLogin = true;
}

/* The message of the newest error of the statement, connection or
 * environment, whichever is the innermost that exists. */
void OdbcQuery::FetchError()
{
    lstrcpynA(sqlState, kNoError, sizeof sqlState);
    lstrcpynA(errorMessage, kNoError, sizeof errorMessage);
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLError(environment, connection, statement, (SQLCHAR *)sqlState, &native, (SQLCHAR *)errorMessage,
             sizeof errorMessage, &length);
    errorMessage[sizeof errorMessage - 1] = '\0';
    if (hasLogin)
        Odbc_HideSecret(errorMessage, sizeof errorMessage, password);
}

/* Keeps the code; true (with the error text fetched) when it is a failure. */
bool OdbcQuery::Failed(SQLRETURN code)
{
    lastReturn = code;
    if (Odbc_Succeeded(code))
        return false;
    FetchError();
    return true;
}

bool OdbcQuery::Connect()
{
    Close();
    if (Failed(SQLAllocEnv(&environment))) {
        environment = SQL_NULL_HENV;
        return false;
    }
    if (Failed(SQLAllocConnect(environment, &connection))) {
        connection = SQL_NULL_HDBC;
        Close();
        return false;
    }
    SQLCHAR *userText = hasLogin ? (SQLCHAR *)user : NULL;
    SQLCHAR *passwordText = hasLogin ? (SQLCHAR *)password : NULL;
    if (Failed(SQLConnect(connection, (SQLCHAR *)dsn, (SQLSMALLINT)strlen(dsn),
                          userText, (SQLSMALLINT)(hasLogin ? strlen(user) : 0),
                          passwordText, (SQLSMALLINT)(hasLogin ? strlen(password) : 0)))) {
        /* Never connected: nothing to disconnect. */
        Close();
        return false;
    }
    connected = true;
    return true;
}

bool OdbcQuery::Execute(const char *sql)
{
    if (sql[0] == '\0' || !hasSource) {
        lstrcpynA(errorMessage, kNoError, sizeof errorMessage);
        return false;
    }
    if (!connected && !Connect())
        return false;
    executed = false;
    endOfData = true;
    columnCount = 0;
    if (statement != SQL_NULL_HSTMT) {
        if (Failed(SQLFreeStmt(statement, SQL_DROP)))
            return false;
        statement = SQL_NULL_HSTMT;
    }
    if (Failed(SQLAllocStmt(connection, &statement))) {
        statement = SQL_NULL_HSTMT;
        return false;
    }
    /* A statement that changed no rows answers SQL_NO_DATA: it ran. */
    SQLRETURN ran = SQLExecDirect(statement, (SQLCHAR *)sql, (SQLINTEGER)strlen(sql));
    if (ran != SQL_NO_DATA && Failed(ran))
        return false;
    SQLSMALLINT count = 0;
    if (Failed(SQLNumResultCols(statement, &count)))
        return false;
    count = count < 0 ? 0 : count > ODBC_MAX_COLUMNS ? ODBC_MAX_COLUMNS : count;
    for (int i = 0; i < count; i++) {
        OdbcColumn &c = columns[i];
        SQLSMALLINT nameLength = 0, nullable = 0;
        c.name[0] = '\0';
        c.displayWidth = 0;
        c.scale = 0;
        if (Failed(SQLDescribeCol(statement, (SQLUSMALLINT)(i + 1), (SQLCHAR *)c.name, sizeof c.name,
                                  &nameLength, &c.type, &c.displayWidth, &c.scale, &nullable)))
            return false;
        c.name[sizeof c.name - 1] = '\0';
        c.fetch = Odbc_FetchFor(c.type);
        c.hasValue = false;
    }
    columnCount = count;
    executed = true;
    endOfData = false;
    return true;
}

/* The column's value for the current row; a NULL (its indicator says so)
 * has no value, whatever its type, and shows as "(null)" like a column the
 * listing does not fetch. */
void OdbcQuery::FetchValue(int index)
{
    OdbcColumn &c = columns[index];
    c.hasValue = false;
    if (c.fetch.cType == ODBC_C_NONE)
        return;
    memset(c.value, 0, sizeof c.value);
    c.indicator = 0;
    c.lastReturn = SQLGetData(statement, (SQLUSMALLINT)(index + 1), (SQLSMALLINT)c.fetch.cType, c.value,
                              c.fetch.size, &c.indicator);
    if (!Odbc_Succeeded(c.lastReturn))
        return;
    c.hasValue = c.indicator != SQL_NULL_DATA;
}

bool OdbcQuery::Fetch()
{
    if (!executed || endOfData)
        return false;
    if (Failed(SQLFetch(statement))) {
        endOfData = true;
        return false;
    }
    for (int i = 0; i < columnCount; i++)
        FetchValue(i);
    return true;
}

void OdbcQuery::ValueText(int index, char *out) const
{
    const OdbcColumn &c = columns[index];
    Odbc_ValueText(c.type, c.scale, c.hasValue ? c.value : NULL, kSystemClock, out);
}

void OdbcQuery::Close()
{
    executed = false;
    endOfData = true;
    if (statement != SQL_NULL_HSTMT) {
        if (Failed(SQLFreeStmt(statement, SQL_DROP)))
            return;
        statement = SQL_NULL_HSTMT;
    }
    if (connected) {
        if (Failed(SQLDisconnect(connection)))
            return;
        connected = false;
    }
    if (connection != SQL_NULL_HDBC) {
        if (Failed(SQLFreeConnect(connection)))
            return;
        connection = SQL_NULL_HDBC;
    }
    if (environment != SQL_NULL_HENV) {
        if (Failed(SQLFreeEnv(environment)))
            return;
        environment = SQL_NULL_HENV;
    }
}
