/*
 * The fewest ODBC calls that read a statement's rows as the odbc command
 * does: connect, execute, describe, then SQLFetch and one SQLGetData per
 * column, no window.  Prints the milliseconds from connecting to the last
 * row.  With "box", each row's values also go, tab-separated and padded to
 * 16, into a display box in blocks of 8 KiB, as the command adds its lines.
 * Usage: bench_odbc_floor <DSN> <statement> [box]
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include "korvutil.h"

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    HWND box = argc == 4 ? DisplayBoxModeless(NULL, "Benchmark", NULL, 1, NULL) : NULL;
    std::string text;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    if (SQLAllocEnv(&env) != SQL_SUCCESS || SQLAllocConnect(env, &dbc) != SQL_SUCCESS)
        return 1;
    SQLRETURN rc = SQLConnect(dbc, (SQLCHAR *)argv[1], (SQLSMALLINT)strlen(argv[1]), NULL, 0, NULL, 0);
    if ((rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) || SQLAllocStmt(dbc, &stmt) != SQL_SUCCESS)
        return 1;
    rc = SQLExecDirect(stmt, (SQLCHAR *)argv[2], (SQLINTEGER)strlen(argv[2]));
    SQLSMALLINT columns = 0;
    if ((rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) || SQLNumResultCols(stmt, &columns) != SQL_SUCCESS)
        return 1;
    for (SQLSMALLINT i = 1; i <= columns; i++) {
        char name[256];
        SQLSMALLINT length, type, scale, nullable;
        SQLULEN precision;
        SQLDescribeCol(stmt, (SQLUSMALLINT)i, (SQLCHAR *)name, sizeof name, &length, &type, &precision, &scale,
                       &nullable);
    }
    long rows = 0;
    while ((rc = SQLFetch(stmt)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        for (SQLSMALLINT i = 1; i <= columns; i++) {
            char value[1024];
            SQLLEN indicator;
            SQLGetData(stmt, (SQLUSMALLINT)i, SQL_C_CHAR, value, sizeof value, &indicator);
            if (box) {
                char cell[1100];
                _snprintf(cell, sizeof cell, i < columns ? "%-16s\t" : "%-16s\r\n", value);
                cell[sizeof cell - 1] = '\0';
                text += cell;
            }
        }
        if (box && text.size() >= 8192) {
            DisplayBoxAddText(box, text.c_str());
            text.clear();
        }
        rows++;
    }
    if (box && !text.empty())
        DisplayBoxAddText(box, text.c_str());
    SQLFreeStmt(stmt, SQL_DROP);
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
    QueryPerformanceCounter(&end);
    if (rows == 0)
        return 1;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
