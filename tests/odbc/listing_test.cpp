#include <gtest/gtest.h>
#include "odbctest.h"

using namespace korvtest;
using namespace odbctest;

/* The listing of one statement against the types database: its text once
 * the box is ready, and the command's exit code. */
struct Listed {
    std::string text;
    DWORD exit;
};

static Listed List(const std::string &sql, const std::string &dsn = Source())
{
    WriteSettings("");
    Odbc run("odbc " + dsn + " \"" + sql + "\"");
    Listed listed;
    listed.text = run.Listing();
    listed.exit = run.Exit();
    return listed;
}

/* The widths are the precisions the SQLite driver reports (INTEGER 10,
 * CHAR(4) 4, VARCHAR(20) 20, SMALLINT 6, TINYINT 4, FLOAT and DOUBLE 54,
 * DATE 10, TIME 8, TIMESTAMP 32, BLOB 255), TEXT's 65536 becoming 16 and
 * BIT's 1 widened to the name "bt".  Dates and times are the system's own
 * texts for the same values.  A NULL of every type is "(null)", the one
 * marker, as is the blob, a type the listing does not fetch; the empty text,
 * 0 and FALSE of row 3 are values. */
TEST(OdbcListing, EveryTypeOfTheTableInItsFormatUnderItsPaddedName)
{
    const std::string sql = "SELECT * FROM types ORDER BY n";
    Listed listed = List(sql);
    EXPECT_EQ(listed.exit, 0u);

    const std::vector<int> widths = { 10, 4, 20, 16, 6, 4, 54, 54, 10, 8, 32, 2, 255 };
    std::string oldDate = SystemDate(1500, 6, 15);
    if (oldDate.empty())
        oldDate = "1500-06-15";     /* before 1601 the system has no text: the listing writes its own */
    std::string expected = Heading(Source(), sql) +
        Row({ "n", "ch", "vc", "lv", "si", "ti", "fl", "db", "dt", "tm", "ts", "bt", "bl" }, widths) +
        Row({ "1", "abcd", "Hello world", "a long text value", "-12", "200", "1.5", "1e+020",
              SystemDate(1998, 3, 5), SystemTime(14, 7, 9), SystemDate(1998, 3, 5) + " " + SystemTime(14, 7, 9),
              "TRUE", "(null)" }, widths) +
        Row({ "2", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)",
              "(null)", "(null)", "(null)" }, widths) +
        Row({ "3", "wxyz", "a value far longer than twenty characters", "", "0", "0", "-0.25", "1e-006",
              SystemDate(2024, 12, 31), SystemTime(0, 0, 0), SystemDate(2024, 12, 31) + " " + SystemTime(23, 59, 58),
              "FALSE", "(null)" }, widths) +
        Row({ "4", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", oldDate,
              SystemTime(23, 59, 59), oldDate + " " + SystemTime(8, 30, 0), "(null)", "(null)" }, widths);
    EXPECT_EQ(listed.text, expected);

    /* A value longer than its column is written whole: the next cell starts
     * after the tab, later than in the other lines. */
    std::vector<std::string> lines = Lines(listed.text);
    ASSERT_EQ(lines.size(), 8u);
    const size_t widthsBefore = 10 + 1 + 4 + 1 + 20 + 1 + 16;     /* n, ch, vc and lv at their widths */
    EXPECT_EQ(lines[6].find("\t0     \t"), widthsBefore + 21) << lines[6];
}

/* A name longer than its column's width widens the column; a precision
 * outside 1 to 255 gives 16. */
TEST(OdbcListing, ColumnsWidenToTheirNamesAndOtherwiseKeepTheirWidths)
{
    const std::string sql = "SELECT ch AS c, bt AS a_rather_long_bit_name, lv AS x, "
                            "lv AS a_name_longer_than_sixteen FROM types WHERE n = 1";
    Listed listed = List(sql);
    const std::vector<int> widths = { 4, 22, 16, 26 };
    EXPECT_EQ(listed.text, Heading(Source(), sql) +
                           Row({ "c", "a_rather_long_bit_name", "x", "a_name_longer_than_sixteen" }, widths) +
                           Row({ "abcd", "TRUE", "a long text value", "a long text value" }, widths));
}

/* A value is cut to 254 characters, a line to the 16383 of its buffer
 * (still ending the line), and no more than 256 columns are listed. */
TEST(OdbcListing, ValuesLinesAndColumnsStopAtTheirLimits)
{
    Listed value = List("SELECT replace(printf('%300d', 0), ' ', 'a') AS long");
    std::vector<std::string> lines = Lines(value.text);
    ASSERT_EQ(lines.size(), 5u) << value.text;
    EXPECT_EQ(lines[4], std::string(254, 'a') + " ") << "cut to 254, padded to the column's 255";

    /* Ten columns of a table expression, crossed with itself under aliases. */
    auto crossed = [](const std::string &columns, int copies) {
        std::string sql = "WITH t AS (SELECT " + columns + ") SELECT * FROM t t0";
        for (int i = 1; i < copies; i++)
            sql += ",t t" + std::to_string(i);
        return sql;
    };
    const std::string wideValues = "p a, p b, p c, p d, p e, p f, p g, p h, p i, p j FROM (SELECT printf('%0200d', 7) p)";
    Listed wide = List(crossed(wideValues, 10));
    lines = Lines(wide.text);
    ASSERT_EQ(lines.size(), 5u) << "one header and one row after the heading";
    for (int i : { 3, 4 }) {
        EXPECT_EQ(lines[i].size(), 16381u) << "line " << i;
        EXPECT_EQ(Cells(lines[i]).size(), 64u) << "line " << i << ": 64 cells of 256 characters fit";
    }
    EXPECT_EQ(Cells(lines[4])[0], std::string(199, '0') + "7" + std::string(55, ' '));
    EXPECT_EQ(wide.text.substr(wide.text.size() - 2), "\r\n");

    Listed many = List(crossed("0 a, 1 b, 2 c, 3 d, 4 e, 5 f, 6 g, 7 h, 8 i, 9 j", 30));
    lines = Lines(many.text);
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::string> header = Cells(lines[3]), row = Cells(lines[4]);
    ASSERT_EQ(header.size(), 256u) << "300 columns, the first 256 listed";
    ASSERT_EQ(row.size(), 256u);
    EXPECT_EQ(header[255].substr(0, 2), "f ");
    EXPECT_EQ(row[255].substr(0, 2), "5 ");
}

/* Statements that give no result set (one of them changes no row, which
 * the driver answers with "no data") list an empty header and no rows. */
TEST(OdbcListing, StatementsWithoutAResultSetListAnEmptyHeaderLine)
{
    for (const char *sql : { "CREATE TEMP TABLE scratch (a INTEGER)", "UPDATE types SET n = n WHERE 0",
                             "DELETE FROM types WHERE n < 0" }) {
        Listed listed = List(sql);
        EXPECT_EQ(listed.exit, 0u) << sql;
        EXPECT_EQ(listed.text, Heading(Source(), sql) + "\r\n") << sql;
    }
}

struct FailureCase {
    std::string dsn;
    const char *sql;
    std::string message;        /* the driver's or driver manager's text */
};

/* A connection or statement that fails shows the driver's text, and the
 * command's result is 2. */
TEST(OdbcListing, FailuresShowTheDriversMessage)
{
    const std::string notFound = "[unixODBC][Driver Manager]Data source name not found and no default driver specified";
    const FailureCase cases[] = {
        { Source(), "SELECT * FROM missing_table", "[SQLite]no such table: missing_table (1)" },
        { Source(), "SELEC n FROM types", "[SQLite]near \"SELEC\": syntax error (1)" },
        { "NoSuchSource", "SELECT 1", notFound },
        /* The longest name the command tries; unixODBC itself takes 32. */
        { std::string(63, 'x'), "SELECT 1", "[unixODBC][Driver Manager]Invalid string or buffer length" },
        { Source("KORV_ODBC_BROKEN_DSN"), "SELECT 1", "[unixODBC][Driver Manager]Can't open lib '" },
    };
    for (const FailureCase &c : cases) {
        Listed listed = List(c.sql, c.dsn);
        EXPECT_EQ(listed.exit, 2u) << c.dsn << ": " << c.sql;
        std::string failed = Heading(c.dsn, c.sql) + "Failed to execute query.  Error was:\r\n";
        EXPECT_EQ(listed.text.substr(0, failed.size()), failed) << listed.text;
        EXPECT_EQ(listed.text.substr(failed.size(), c.message.size()), c.message) << listed.text;
        EXPECT_EQ(listed.text.substr(listed.text.size() - 2), "\r\n");
    }
}

/* More rows than a display box holds: whole lines up to the box's limit,
 * then a notice; the rows listed are the first ones, in order. */
TEST(OdbcListing, AFullBoxEndsWithANoticeAfterWholeRows)
{
    const std::string sql =
        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 100000) SELECT i FROM r";
    Listed listed = List(sql);
    EXPECT_EQ(listed.exit, 0u);
    EXPECT_LE(listed.text.size(), 262144u);
    EXPECT_GT(listed.text.size(), 262144u - 300);
    const std::string notice = "\r\n------------------\r\nDisplay box full: the other rows are not listed.\r\n";
    ASSERT_GT(listed.text.size(), notice.size());
    EXPECT_EQ(listed.text.substr(listed.text.size() - notice.size()), notice);
    std::vector<std::string> lines = Lines(listed.text.substr(0, listed.text.size() - notice.size()));
    ASSERT_GT(lines.size(), 1000u);
    for (size_t row = 4; row < lines.size(); row++) {
        std::string cell = Cells(lines[row])[0];
        ASSERT_EQ(std::stoi(cell), (int)row - 3) << "line " << row << ": " << cell;
        ASSERT_EQ(cell.size(), lines[3].size()) << "line " << row << " is whole";
    }
    /* The last row that fits with the notice is there: one more would not. */
    EXPECT_GT(listed.text.size() + lines[3].size() + 2, 262144u);
}

/* Rows that come slowly reach the box as they come, in order and whole,
 * and closing the box (the user's Close, or the host's stop) ends the
 * listing and the command. */
TEST(OdbcListing, SlowRowsComeInOrderAndClosingTheBoxEndsTheListing)
{
    /* Each row makes a blob of 400 KB: milliseconds of the driver's. */
    const std::string sql =
        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 5000) "
        "SELECT i, length(zeroblob(400000) || randomblob(1)) FROM r";
    WriteSettings("");
    Odbc run("odbc " + Source() + " \"" + sql + "\"");
    HWND box = WaitForWindow("DisplayBoxWClass", "ODBC", run.thread.id);
    ASSERT_NE(box, nullptr);
    std::string text;
    ASSERT_TRUE(WaitUntil([&] {
        text = DisplayBoxText(box);
        return Lines(text).size() >= 40;
    }));
    std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "whole lines only";
    for (size_t row = 4; row < lines.size(); row++) {
        std::vector<std::string> cells = Cells(lines[row]);
        ASSERT_EQ(cells.size(), 2u) << lines[row];
        ASSERT_EQ(std::stoi(cells[0]), (int)row - 3) << "line " << row;
    }
    EXPECT_LT(lines.size(), 5000u) << "the rows were shown while they came";
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 0xDEAD;
    EXPECT_TRUE(Join(run.thread, &code, 5000)) << "the command ends once its box is closed";
    EXPECT_EQ(code, 0u);
}
