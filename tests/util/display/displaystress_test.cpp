#include "displaytest.h"

/* ---- Many boxes filled at once in one process, as the host runs commands ---- */

/* What one command thread of the stress does until the deadline: open a
 * box, add its text in one to three pieces, enable it, check it holds the
 * whole text and close it with OK.  The exit code is 0, or the step that
 * failed; boxes counts the boxes it filled. */
static DWORD Stress_Run(int worker, DWORD deadline, const std::vector<std::string> *texts,
                        LONG *boxes)
{
    std::string title = "Stress " + std::to_string(worker);
    for (int round = 0; (LONG)(deadline - GetTickCount()) > 0; round++) {
        const std::string &text = (*texts)[(worker + round) % texts->size()];
        size_t pieces = 1 + (worker + round) % 3;
        int result = -1;
        HWND box = DisplayBoxModeless(NULL, title.c_str(), NULL, 1, &result);
        if (box == NULL)
            return 1;
        for (size_t piece = 1, at = 0; piece <= pieces; piece++) {
            size_t end =
                piece == pieces ? text.size() : text.find("\r\n", text.size() * piece / pieces) + 2;
            if (!DisplayBoxAddText(box, text.substr(at, end - at).c_str()))
                return 2;
            at = end;
        }
        DisplayBoxModelessEnable(box);
        if ((size_t)TextLength(box) != text.size())
            return 3;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        if (DisplayBoxWait(box) != 1 || result != 1)
            return 4;
        InterlockedIncrement(boxes);
    }
    return 0;
}

/* The process aborted here inside the rich-edit control in most runs, or
 * faulted while wrapping, before boxes took turns at their layout. */
TEST(DisplayBoxStress, TwentyBoxesFilledAtOnceForAMinuteKeepTheProcessWhole)
{
    WriteSettings("");
    const std::vector<std::string> texts = { Block(2000, 100), Block(3000, 8), Block(3, 200),
                                             Block(300, 60) };
    const DWORD minute = 60000;
    DWORD deadline = GetTickCount() + minute;
    LONG boxes = 0;
    std::vector<Thread> workers;
    for (int i = 0; i < 20; i++) {
        workers.push_back(StartThread(
            [i, deadline, &texts, &boxes] { return Stress_Run(i, deadline, &texts, &boxes); }));
        ASSERT_NE(workers.back().handle, nullptr);
    }
    HWND shown = WaitForWindow("DisplayBoxWClass", NULL);
    EXPECT_NE(shown, nullptr);
    Screenshot("displaybox_stress", shown);
    for (size_t i = 0; i < workers.size(); i++) {
        DWORD code = 99;
        /* The last round of each worker starts before the deadline. */
        ASSERT_TRUE(Join(workers[i], &code, minute + 30000)) << "worker " << i << " still running";
        EXPECT_EQ(code, 0u) << "worker " << i << " failed at step " << code;
    }
    RecordProperty("boxes", (int)boxes);
    EXPECT_GE(boxes, 20);
}
