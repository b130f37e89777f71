/*
 * Odbc: runs one SQL statement against an ODBC data source and lists the
 * result set in a display box, a tab-separated line per row under a header
 * of the column names.  The command's thread does the work and owns the
 * box; the box's buttons are enabled once the listing is complete.
 */
#include <memory>
#include <new>
#include <string>
#include <string.h>
#include "odbcint.h"
#include "odbcquery.h"
#include "korvfmt.h"

static const char kUsage[] = "odbc <DSN> <query> [<user id> <password>]";

#define ODBC_BOX_TEXT_CONTROL 200       /* the display box's text control */

/* The record, wiped before it is freed: its line holds the password. */
struct OdbcRecord : OwnedRecord {
    explicit OdbcRecord(LPVOID record) : OwnedRecord(record) {}
    ~OdbcRecord() { SecureZeroMemory(r, sizeof *r); }
};

/* A login text that fits its 63 characters; else false after the message,
 * which never shows the text itself. */
static bool Odbc_CheckLength(const char *text, const char *what)
{
    if (strlen(text) < ODBC_LOGIN_SIZE)
        return true;
    ShowMessage("Command ODBC: The %s is longer than %d characters.", what, ODBC_LOGIN_SIZE - 1);
    return false;
}

/*
 * The listing's way into the display box: lines go through the kit's box
 * writer, and the thread's windows are served between rows.  A box that
 * would overflow gets what fits in whole lines and a notice instead.
 */
struct OdbcOutput {
    ApiBoxWriter writer;
    size_t held;            /* characters in the box or given to the writer */
    bool stopped = false;   /* the box is full or was closed */

    explicit OdbcOutput(HWND displayBox) : writer(displayBox, BOX_ROWS_BATCH_BYTES)
    {
        held = (size_t)SendDlgItemMessageA(displayBox, ODBC_BOX_TEXT_CONTROL, WM_GETTEXTLENGTH, 0, 0);
    }

    /* false once no more lines are to be listed. */
    bool Line(const char *text)
    {
        static const char notice[] = "\r\n------------------\r\nDisplay box full: the other rows are not listed.\r\n";
        if (stopped)
            return false;
        size_t length = strlen(text);
        if (held + length + (sizeof notice - 1) > DISPLAY_TEXT_LIMIT) {
            writer.Add(notice);
            writer.Flush();
            stopped = true;
            return false;
        }
        writer.Add(text);
        held += length;
        UtilsYield(NULL);
        if (!IsWindow(writer.box))
            stopped = true;
        return !stopped;
    }
};

/* The header line (columns widened to their names) and the rows. */
static void Odbc_List(OdbcQuery &query, HWND box)
{
    OdbcOutput output(box);
    int count = query.ColumnCount();
    std::unique_ptr<int[]> widths(new (std::nothrow) int[count > 0 ? count : 1]);
    if (!widths)
        return;
    OdbcLine header;
    for (int i = 0; i < count; i++) {
        OdbcColumn &c = query.Column(i);
        c.displayWidth = Odbc_HeaderWidth(c.displayWidth, strlen(c.name));
        widths[i] = Odbc_ColumnWidth(c.displayWidth);
        header.Cell(c.name, widths[i]);
    }
    output.Line(header.End());
    /* A statement without a result set has nothing to fetch. */
    while (count > 0 && !output.stopped && query.Fetch()) {
        OdbcLine row;
        char value[ODBC_VALUE_TEXT_SIZE];
        for (int i = 0; i < count; i++) {
            query.ValueText(i, value);
            row.Cell(value, widths[i]);
        }
        output.Line(row.End());
    }
    if (IsWindow(box))
        output.writer.Flush();
}

/* Adds the text to the box, formatted into at most 1023 characters. */
static void Odbc_Add(HWND box, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void Odbc_Add(HWND box, const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    DisplayBoxAddText(box, text);
}

KORV_COMMAND(Odbc)
{
    OdbcRecord command(record);
    CommandRecord *r = command.r;
    std::unique_ptr<OdbcQuery> query(new (std::nothrow) OdbcQuery);
    if (!query) {
        ShowMessage("Cannot allocate memory for the query.");
        return 1;
    }
    int index = 1;
    char letter = UtilsGetFlag(r->argv, r->argc, &index, NULL);
    switch (letter) {
    case 0:
        break;
    case '?':
        ShowMessage("%s", kUsage);
        return 0;
    case 'A':
        DialogBoxParamA(odbcInstance, "AboutBox32", NULL, AboutProc, 0);
        return 0;
    default:
        Odbc_UnknownFlag(letter);
        return 1;
    }
    if (!UtilsCheckArgc(r->argc - 1, 2, 4, "ODBC") || !UtilsCheckArgNull(r->argv[1], 1, "ODBC") ||
        !UtilsCheckArgNull(r->argv[2], 2, "ODBC"))
        return 1;
    const char *dsn = r->argv[1], *sql = r->argv[2];
    /* The user id and password count only together. */
    bool login = r->argc == 5;
    if (!Odbc_CheckLength(dsn, "data source name") ||
        (login && (!Odbc_CheckLength(r->argv[3], "user id") || !Odbc_CheckLength(r->argv[4], "password"))))
        return 1;

    HWND box = DisplayBoxModeless(NULL, "ODBC", NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return 1;
    Odbc_Add(box, "DSN:\t%s\r\nQuery:\t%s\r\n\r\n", dsn, sql);
    query->SetSource(dsn);
    if (login)
        query->SetLogin(r->argv[3], r->argv[4]);
    DWORD result = 0;
    if (!query->Execute(sql)) {
        char error[KORV_MESSAGE_SIZE];
        lstrcpynA(error, query->ErrorText(), sizeof error);
        Odbc_Add(box, "Failed to execute query.  Error was:\r\n%s\r\n", error);
        result = 2;
    } else {
        Odbc_List(*query, box);
    }
    query->Close();
    DisplayBoxModelessEnable(box);
    DisplayBoxWait(box);
    return result;
}
