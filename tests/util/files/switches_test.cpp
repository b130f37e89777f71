#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "helpers.h"
#include "korvutil.h"

using namespace korvtest;

struct FlagStep {
    char letter;
    const char *value;      /* null: no value expected (letter 0) */
    int index;              /* after the call */
};

struct FlagCase {
    const char *name;
    std::vector<const char *> argv;
    std::vector<FlagStep> steps;
};

static void PrintTo(const FlagCase &c, std::ostream *os)
{
    *os << c.name;
}

class GetFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(GetFlag, ReadsSwitchesUntilTheFirstOperand)
{
    const FlagCase &c = GetParam();
    std::vector<std::string> texts(c.argv.begin(), c.argv.end());
    std::vector<char *> argv;
    for (std::string &t : texts)
        argv.push_back(&t[0]);
    int index = 1;
    for (const FlagStep &step : c.steps) {
        char *value = (char *)"untouched";
        char letter = UtilsGetFlag(argv.data(), (int)argv.size(), &index, &value);
        EXPECT_EQ(letter, step.letter);
        EXPECT_EQ(index, step.index);
        EXPECT_STREQ(value, step.value ? step.value : "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GetFlag, testing::Values(
    FlagCase{ "SwitchesThenOperands", { "copy", "-v", "-w80", "a", "b" },
              { { 'V', "", 2 }, { 'W', "80", 3 }, { 0, nullptr, 3 } } },
    FlagCase{ "SwitchAfterOperandIsOperand", { "dir", "a", "-s" }, { { 0, nullptr, 1 } } },
    FlagCase{ "MinusAloneIsNoSwitch", { "del", "-", "x" }, { { 0, nullptr, 1 } } },
    FlagCase{ "LowerAndUpperAreOne", { "dir", "-s", "-S" }, { { 'S', "", 2 }, { 'S', "", 3 }, { 0, nullptr, 3 } } },
    FlagCase{ "QuestionAndDoubleMinus", { "dir", "-?", "--" }, { { '?', "", 2 }, { '-', "", 3 } } },
    FlagCase{ "ValueWithPath", { "dir", "-dC:\\TEMP" }, { { 'D', "C:\\TEMP", 2 } } },
    FlagCase{ "EmptyArgument", { "dir", "" }, { { 0, nullptr, 1 } } },
    FlagCase{ "NoArguments", { "dir" }, { { 0, nullptr, 1 } } }),
    [](const testing::TestParamInfo<FlagCase> &info) { return std::string(info.param.name); });

TEST(GetFlag, NullArgumentAndNoValuePointer)
{
    char first[] = "-x";
    char *argv[] = { (char *)"cmd", first, NULL };
    int index = 1;
    EXPECT_EQ(UtilsGetFlag(argv, 3, &index, NULL), 'X');
    EXPECT_EQ(UtilsGetFlag(argv, 3, &index, NULL), 0);
    EXPECT_EQ(index, 2);
}

struct CheckCase {
    const char *name;
    std::function<int()> call;
    const char *message;    /* null: passes silently */
};

static void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class ArgumentChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(ArgumentChecks, ShowTheirMessageInTheRealBox)
{
    const CheckCase &c = GetParam();
    WriteSettings("");
    int result = -1;
    if (c.message == nullptr) {
        ASSERT_TRUE(EndsSilently(c.call, &result));
        EXPECT_EQ(result, 1);
        return;
    }
    MsgBoxInfo info = MessageOf(c.call, &result);
    EXPECT_EQ(info.caption, "Korvex");
    EXPECT_EQ(info.text, c.message);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ArgumentChecks, testing::Values(
    CheckCase{ "RangeTooMany", [] { return UtilsCheckArgc(3, 1, 2, "copy"); },
               "Command copy requires from 1 to 2 arguments." },
    CheckCase{ "RangeTooFew", [] { return UtilsCheckArgc(0, 1, 2, "copy"); },
               "Command copy requires from 1 to 2 arguments." },
    CheckCase{ "Exact", [] { return UtilsCheckArgc(1, 2, 2, "rename"); },
               "Command rename requires 2 arguments." },
    CheckCase{ "None", [] { return UtilsCheckArgc(1, 0, 0, "memory"); },
               "Command memory takes no arguments." },
    CheckCase{ "NoneGiven", [] { return UtilsCheckArgc(0, 0, 0, "memory"); }, nullptr },
    CheckCase{ "InRange", [] { return UtilsCheckArgc(2, 1, 2, "copy"); }, nullptr },
    CheckCase{ "NullString", [] { return UtilsCheckArgNull("", 2, "copy"); },
               "Command copy: argument 2 may not be a null string." },
    CheckCase{ "NotNull", [] { return UtilsCheckArgNull("a", 1, "copy"); }, nullptr },
    CheckCase{ "PathMissing", [] {
                   FreshDir("validpath");
                   return UtilsIsValidPath("C:\\korvtest\\validpath\\no such dir\\file.txt"); },
               "The path \"C:\\korvtest\\validpath\\no such dir\" does not exist." },
    CheckCase{ "PathWithoutDirectory", [] { return UtilsIsValidPath("file.txt"); }, nullptr },
    CheckCase{ "PathInRoot", [] { return UtilsIsValidPath("\\file.txt"); }, nullptr },
    CheckCase{ "PathExists", [] {
                   FreshDir("validpath");
                   return UtilsIsValidPath("C:\\korvtest\\validpath\\new.txt"); }, nullptr },
    CheckCase{ "DirectoryPartIsAFile", [] {
                   std::string dir = FreshDir("validpath");
                   WriteFileText(dir + "\\plain", "x");
                   return UtilsIsValidPath("C:\\korvtest\\validpath\\plain\\new.txt"); }, nullptr }),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST(TextHelpers, StripOneLineEndOrOneBackslash)
{
    const struct {
        int (WINAPI *strip)(char *);
        const char *in, *out;
    } cases[] = {
        { UtilsStripTrailingCRLF, "abc\r\n", "abc" },
        { UtilsStripTrailingCRLF, "abc\n", "abc" },
        { UtilsStripTrailingCRLF, "abc\r", "abc\r" },
        { UtilsStripTrailingCRLF, "abc\n\n", "abc\n" },
        { UtilsStripTrailingCRLF, "\r\n", "" },
        { UtilsStripTrailingCRLF, "", "" },
        { UtilsStripTrailingSlash, "c:\\", "c:" },
        { UtilsStripTrailingSlash, "a\\\\", "a\\" },
        { UtilsStripTrailingSlash, "a\\b", "a\\b" },
        { UtilsStripTrailingSlash, "", "" },
    };
    for (const auto &c : cases) {
        char text[16];
        strcpy(text, c.in);
        EXPECT_EQ(c.strip(text), 1);
        EXPECT_STREQ(text, c.out) << "from \"" << c.in << "\"";
    }
}

TEST(TextHelpers, DriveNames)
{
    const struct {
        const char *text;
        int drive;
    } cases[] = {
        { "c:", 1 }, { "Z:", 1 }, { "c:\\", 0 }, { "1:", 0 }, { "cd", 0 }, { "c", 0 }, { "", 0 }, { "[:", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilsIsDriveName(c.text), c.drive) << c.text;
}

TEST(AddCurPath, PutsTheCurrentDirectoryInFrontOfARelativePath)
{
    std::string dir = FreshDir("curpath");
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    const struct {
        const char *in, *out;
    } cases[] = {
        { "file.txt", "C:\\korvtest\\curpath\\file.txt" },
        { "sub\\file.txt", "C:\\korvtest\\curpath\\sub\\file.txt" },
        { "\\file.txt", "\\file.txt" },
        { "d:file.txt", "d:file.txt" },
        { "", "C:\\korvtest\\curpath\\" },
    };
    for (const auto &c : cases) {
        char path[UTILS_PATH_SIZE];
        strcpy(path, c.in);
        EXPECT_EQ(UtilsAddCurPath(path), 1);
        EXPECT_STREQ(path, c.out);
    }
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    char path[UTILS_PATH_SIZE] = "file.txt";
    UtilsAddCurPath(path);
    EXPECT_STREQ(path, "C:\\\\file.txt") << "the root keeps its own backslash";
}

TEST(AddCurPath, PathTooLongForTheBufferIsLeftAsItWas)
{
    std::string dir = FreshDir("curpath");     /* C:\korvtest\curpath: 19 characters */
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    /* The result fills the buffer exactly: directory, backslash, name and
     * terminator make 260. */
    std::string fits(UTILS_PATH_SIZE - 1 - dir.size() - 1, 'f');
    std::string tooLong = fits + "g";
    struct Guarded {
        char path[UTILS_PATH_SIZE];
        char guard[32];
    } buffer;

    memset(&buffer, '#', sizeof buffer);
    strcpy(buffer.path, fits.c_str());
    EXPECT_EQ(UtilsAddCurPath(buffer.path), 1);
    EXPECT_EQ(std::string(buffer.path), dir + "\\" + fits);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, '#'));

    memset(&buffer, '#', sizeof buffer);
    strcpy(buffer.path, tooLong.c_str());
    EXPECT_EQ(UtilsAddCurPath(buffer.path), 0);
    EXPECT_EQ(std::string(buffer.path), tooLong);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, '#'));
}

static LRESULT CALLBACK Plain_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(KorvexWnd, FindsTheHostWindowByItsClass)
{
    EXPECT_EQ(UtilsKorvexWnd(), (HWND)NULL);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Plain_WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "KorvexMainClass";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND host = CreateWindowA("KorvexMainClass", "Korvex", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(host, (HWND)NULL);
    EXPECT_EQ(UtilsKorvexWnd(), host);
    DestroyWindow(host);
}
