#include <gtest/gtest.h>
#include "calc_cases.h"
#include "korvtest.h"

using namespace korvtest;

/* One calculator opened as the host opens it, driven through its window:
 * typing into the entry field, Enter and Escape as keys, the message boxes
 * read and answered with OK. */
struct Calculator {
    Thread thread;
    HWND dialog = NULL, entry = NULL, stackList = NULL, memoryList = NULL, tapeList = NULL;

    explicit Calculator(const char *typed = "calc")
    {
        thread = StartCommand("korvcalc.dll", typed);
        dialog = WaitForWindow("#32770", "Korvex Calculator", thread.id);
        entry = GetDlgItem(dialog, 310);
        stackList = GetDlgItem(dialog, 311);
        memoryList = GetDlgItem(dialog, 312);
        tapeList = GetDlgItem(dialog, 314);
    }
    ~Calculator()
    {
        if (thread.handle && IsWindow(dialog))
            Close();
    }
    Calculator(const Calculator &) = delete;
    Calculator &operator=(const Calculator &) = delete;

    /* Types the text (replacing the selected value) and presses Enter;
     * with no text, Enter re-evaluates what the field shows. */
    void Press(const std::string &typed)
    {
        if (typed.empty()) {
            /* The caret at the end, as End puts it: the evaluation's own
             * selection of the whole text then shows that it is done. */
            int length = GetWindowTextLengthA(entry);
            SendMessageA(entry, EM_SETSEL, length, length);
        } else {
            TypeText(entry, typed.c_str());
        }
        PressKey(dialog, VK_RETURN);
    }

    /* Answers the message boxes until the line is evaluated (the field
     * holds the top value, selected) or the window has gone; their texts. */
    std::vector<std::string> Answer()
    {
        std::vector<std::string> texts;
        bool done = WaitUntil([&] {
            if (HWND box = WaitForMsgBox(thread.id, 0)) {
                MsgBoxInfo info = ReadMsgBox(box);
                EXPECT_EQ(info.caption, "Korvex Calculator");
                EXPECT_EQ(info.icon, "warning");
                EXPECT_EQ(info.buttons, std::vector<std::string>{ "OK" });
                texts.push_back(info.text);
                PressButton(box, "OK");
                WaitGone(box);
                return false;
            }
            /* EXIT and QUIT hide the window at once; it goes when the rest
             * of the line has run. */
            if (!IsWindow(dialog))
                return true;
            if (!IsWindowVisible(dialog))
                return false;
            DWORD start = 1, end = 0;
            SendMessageA(entry, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            return start == 0 && end == (DWORD)GetWindowTextLengthA(entry);
        });
        EXPECT_TRUE(done) << "the line was not evaluated";
        return texts;
    }

    std::vector<std::string> Enter(const std::string &typed)
    {
        /* Enter on an empty field with an empty stack does nothing that
         * could be waited for. */
        if (typed.empty() && GetWindowTextLengthA(entry) == 0)
            return {};
        Press(typed);
        return Answer();
    }

    /* Every line of a table row, Enter after each; all the messages. */
    std::vector<std::string> EnterLines(const std::string &typed)
    {
        std::vector<std::string> texts;
        size_t start = 0;
        for (;;) {
            size_t end = typed.find('\n', start);
            for (const std::string &text :
                 Enter(typed.substr(start, end == std::string::npos ? std::string::npos : end - start)))
                texts.push_back(text);
            if (end == std::string::npos)
                return texts;
            start = end + 1;
        }
    }

    std::string Entry() { return WindowText(entry); }

    static std::vector<std::string> Lines(HWND list)
    {
        std::vector<std::string> lines;
        int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; i++) {
            std::string line(SendMessageA(list, LB_GETTEXTLEN, i, 0) + 1, '\0');
            line.resize(SendMessageA(list, LB_GETTEXT, i, (LPARAM)&line[0]));
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> Stack() { return Lines(stackList); }
    std::vector<std::string> Memory() { return Lines(memoryList); }

    /* Waits for the window to go and the command to end; its exit code,
     * or 0xDEAD when it did not end. */
    DWORD Exit()
    {
        WaitGone(dialog);
        DWORD code = 0xDEAD;
        if (!Join(thread, &code))
            return 0xDEAD;
        return code;
    }
    DWORD Close()
    {
        PressKey(dialog, VK_ESCAPE);
        return Exit();
    }

    RECT Rect()
    {
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        return rect;
    }
};

class CalcWindowLines : public testing::TestWithParam<CalcCase> {};

TEST_P(CalcWindowLines, ShowWhatTheUserSees)
{
    WriteSettings("");
    const CalcCase &c = GetParam();
    Calculator calc;
    ASSERT_NE(calc.dialog, nullptr);
    EXPECT_EQ(calc.EnterLines(c.typed), c.messages);
    EXPECT_EQ(FocusOf(calc.dialog), calc.entry) << "typing goes on in the entry field";
    EXPECT_EQ(calc.Entry(), c.entry);
    EXPECT_EQ(calc.Stack(), c.stack);
    EXPECT_EQ(calc.Memory(), CalcMemoryList(c.memory));
    EXPECT_EQ(calc.Close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(CalcWindow, CalcWindowLines, testing::ValuesIn(kCalcCases),
                         [](const testing::TestParamInfo<CalcCase> &info) { return info.param.name; });

TEST(CalcWindow, EveryCommandWordOpensAnEmptyCalculatorThatEscapeClosesUnevaluated)
{
    WriteSettings("");
    for (const char *word : { "calculator", "Calc", "HP" }) {
        Calculator calc(word);
        ASSERT_NE(calc.dialog, nullptr) << word;
        EXPECT_EQ(FocusOf(calc.dialog), calc.entry) << word;
        EXPECT_EQ(calc.Entry(), "") << word;
        EXPECT_NE(FindChild(calc.dialog, "Static", "Stack"), nullptr) << word;
        EXPECT_NE(FindChild(calc.dialog, "Static", "Memory"), nullptr) << word;
        EXPECT_EQ(ClassName(calc.stackList), "ListBox") << word;
        EXPECT_TRUE(calc.Stack().empty()) << word;
        EXPECT_EQ(calc.Memory(), CalcMemoryList({})) << word;
        Screenshot(std::string("calc_open_") + word, calc.dialog);

        /* Escape does not evaluate: a division by zero would wait in its
         * message box and the command would not end. */
        TypeText(calc.entry, "1 0 /");
        EXPECT_EQ(calc.Close(), 0u) << word;
    }
}

TEST(CalcWindow, ExitQuitAndTheCloseBoxEndTheWindow)
{
    WriteSettings("");
    {
        Calculator calc;
        EXPECT_EQ(calc.Enter("3 exit foo"), std::vector<std::string>{ "Unrecognised command \"FOO\"" })
            << "the rest of the line runs before the window goes";
        EXPECT_EQ(calc.Exit(), 0u);
    }
    {
        Calculator calc;
        EXPECT_TRUE(calc.Enter("QUIT").empty());
        EXPECT_EQ(calc.Exit(), 0u);
    }
    {
        Calculator calc;
        PostMessageA(calc.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(calc.Exit(), 0u);
    }
}

TEST(CalcWindow, TwoCalculatorsKeepTheirOwnStacksAndMemoriesAndWorkAtOnce)
{
    WriteSettings("");
    Calculator a, b;
    ASSERT_NE(a.dialog, nullptr);
    ASSERT_NE(b.dialog, nullptr);
    EXPECT_TRUE(a.Enter("1 2 3 0 STO").empty());
    EXPECT_TRUE(b.Enter("9").empty());

    /* a waits in its message box while b evaluates. */
    a.Press("1 0 /");
    ASSERT_NE(WaitForMsgBox(a.thread.id), nullptr);
    EXPECT_TRUE(b.Enter("5 +").empty());
    EXPECT_EQ(b.Entry(), "14");
    EXPECT_EQ(a.Answer(), std::vector<std::string>{ "Division by zero in routine \"/\"" });

    EXPECT_EQ(a.Stack(), (std::vector<std::string>{ "0", "1", "3", "2", "1" }));
    EXPECT_EQ(a.Memory(), CalcMemoryList({ "0:  3" }));
    EXPECT_EQ(b.Stack(), std::vector<std::string>{ "14" });
    EXPECT_EQ(b.Memory(), CalcMemoryList({}));
    EXPECT_EQ(a.Close(), 0u);
    EXPECT_EQ(b.Close(), 0u);
}

static int Calc_Setting(const char *key)
{
    return (int)GetPrivateProfileIntA("KorvCalculator", key, -1, "korvex.ini");
}

/* Moves the window as a user drags it (the move reaches the window's own
 * thread) and waits until both keys say so. */
static bool Calc_MoveTo(Calculator &calc, int left, int top)
{
    SetWindowPos(calc.dialog, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return WaitUntil([&] { return Calc_Setting("Left") == left && Calc_Setting("Top") == top; });
}

TEST(CalcWindow, EveryMoveIsSavedAndAPositionAboveZeroIsWhereTheNextOneOpens)
{
    WriteSettings("");
    RECT templatePlace;
    {
        Calculator calc;
        templatePlace = calc.Rect();
        ASSERT_TRUE(Calc_MoveTo(calc, 200, 150));
        ASSERT_TRUE(Calc_MoveTo(calc, 210, 160));
    }
    {
        Calculator calc;
        EXPECT_EQ(calc.Rect().left, 210);
        EXPECT_EQ(calc.Rect().top, 160);
        ASSERT_TRUE(Calc_MoveTo(calc, 0, 160));
    }
    {
        Calculator calc;
        EXPECT_EQ(calc.Rect().left, templatePlace.left) << "a saved 0 does not count";
        EXPECT_EQ(calc.Rect().top, templatePlace.top);
    }

    /* Opening does not overwrite a saved position with the template's. */
    WriteSettings("[KorvCalculator]\r\nLeft=300\r\nTop=250\r\n");
    {
        Calculator calc;
        EXPECT_EQ(calc.Rect().left, 300);
        EXPECT_EQ(calc.Rect().top, 250);
    }
    EXPECT_EQ(Calc_Setting("Left"), 300);
    EXPECT_EQ(Calc_Setting("Top"), 250);
}

/* Copy and Ctrl+C give the top of the stack in full, without the ten
 * digits of the list (a whole number in the base shown); text the user
 * typed and selected is copied as the field copies it. */
TEST(CalcWindow, CopyAndCtrlCPutTheTopOfTheStackOnTheClipboardAsAPlainNumber)
{
    WriteSettings("");
    Calculator calc;
    ASSERT_NE(calc.dialog, nullptr);
    EXPECT_TRUE(calc.Enter("0.1 3 /").empty());
    EXPECT_EQ(calc.Entry(), "0.03333333333");
    ClearClipboard();
    ASSERT_TRUE(PressButton(calc.dialog, "&Copy"));
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == "0.03333333333333333"; })) << ClipboardText();
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(calc.dialog) == calc.entry; })) << "typing goes on in the entry field";

    EXPECT_TRUE(calc.Enter("1E20 255 HEX").empty());
    ClearClipboard();
    TypeText(calc.entry, "\x03");     /* Ctrl+C, as the field receives it */
    EXPECT_EQ(ClipboardText(), "0xFF");
    EXPECT_TRUE(calc.Enter("POP").empty());
    ClearClipboard();
    TypeText(calc.entry, "\x03");
    EXPECT_EQ(ClipboardText(), "1e+020");

    TypeText(calc.entry, "12 34");
    SendMessageA(calc.entry, EM_SETSEL, 0, 2);
    TypeText(calc.entry, "\x03");
    EXPECT_EQ(ClipboardText(), "12");
}

/* The lines typed and what they left are listed, kept beside the settings
 * across restarts, and Up and Down bring them back into the entry field. */
TEST(CalcWindow, TheTapeSurvivesARestartAndTheArrowKeysRecallIt)
{
    WriteSettings("");
    std::string path = WindowsDir() + "\\korvcalc.tap";
    DeleteFileA(path.c_str());
    const std::vector<std::string> listed = { "1 2 + = 3", "0xFF hex = 0xFF" };
    {
        Calculator calc;
        ASSERT_NE(calc.dialog, nullptr);
        EXPECT_TRUE(calc.Enter("1 2 +").empty());
        EXPECT_TRUE(calc.Enter("0xFF hex").empty());
        EXPECT_EQ(Calculator::Lines(calc.tapeList), listed);
        Screenshot("calc_tape", calc.dialog);
    }
    EXPECT_EQ(ReadFileText(path), "1 2 +\t3\r\n0xFF hex\t0xFF\r\n");

    Calculator calc;
    ASSERT_NE(calc.dialog, nullptr);
    EXPECT_EQ(Calculator::Lines(calc.tapeList), listed);
    const struct {
        UINT key;
        const char *entry;
    } steps[] = {
        { VK_UP, "0xFF hex" }, { VK_UP, "1 2 +" }, { VK_UP, "1 2 +" }, { VK_DOWN, "0xFF hex" },
        { VK_DOWN, "" }, { VK_UP, "0xFF hex" }, { VK_UP, "1 2 +" },
    };
    for (const auto &step : steps) {
        PressKey(calc.dialog, step.key);
        EXPECT_TRUE(WaitUntil([&] { return calc.Entry() == step.entry; })) << step.entry << ": " << calc.Entry();
    }
    PressKey(calc.dialog, VK_RETURN);
    EXPECT_TRUE(calc.Answer().empty());
    EXPECT_EQ(calc.Entry(), "3");
    EXPECT_EQ(Calculator::Lines(calc.tapeList).back(), "1 2 + = 3");
}
