/*
 * Tests UtilsCopyFile on real files: what a copy keeps of its source, how it replaces a target,
 * what it shows in the cancel box and what is left after a failure. A finished copy must return 1,
 * and a refused, failed or cancelled one 0. The last test runs the copy on a second thread and
 * uses Hold_TextProc, with the events in hold, to stop that thread at its first progress line
 * until a click on Cancel is queued.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "helpers.h"
#include "korvutil.h"

using namespace korvtest;

// True for a directory as well as a file. Any failure to read the attributes counts as not
// existing.
static bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The buffer takes 1023 characters, and a progress text has to fit with both full paths in it.
static std::string BoxText(HWND box)
{
    char text[1024];
    GetDlgItemTextA(box, 399, text, sizeof text);
    return text;
}

struct Times {
    FILETIME created, accessed, written;
};

// A path that cannot be read gives three zero stamps instead of an error. Two such paths would
// compare as equal, so the test makes sure that both files exist before it relies on the result.
static Times TimesOf(const std::string &path)
{
    Times t = {};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        t.created = data.ftCreationTime;
        t.accessed = data.ftLastAccessTime;
        t.written = data.ftLastWriteTime;
    }
    return t;
}

// Compares to the last unit, with no allowance for rounding by the file system.
static bool Same(const FILETIME &a, const FILETIME &b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

TEST(FileCopy, ReadOnlyEmptyFileKeepsTimesAndAttributes)
{
    std::string dir = FreshDir("copyempty");
    std::string source = dir + "\\empty.txt", target = dir + "\\copy.txt";
    const DWORD attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    // Three different stamps, so that a copy that mixed them up would be noticed.
    FILETIME created = Stamp(1998, 3, 5, 9, 7, 3), accessed = Stamp(1999, 1, 2, 3, 4, 5),
             written = Stamp(1997, 6, 7, 8, 9, 10);
    ASSERT_TRUE(MakeFile(source, "", attributes, created, accessed, written));
    // Read back from the file system, because the access and creation times it reports may differ
    // from the ones asked for. Only the write time is compared with its stamp directly.
    Times before = TimesOf(source);

    EXPECT_EQ(UtilsCopyFile(target.c_str(), source.c_str(), 0, NULL, NULL), 1);
    ASSERT_TRUE(Exists(target));
    Times after = TimesOf(target);      /* before reading it moves the access time */
    EXPECT_EQ(ReadFileText(target), "");
    EXPECT_EQ(GetFileAttributesA(target.c_str()), attributes);
    EXPECT_TRUE(Same(after.written, written));
    EXPECT_TRUE(Same(after.accessed, before.accessed));
    /* Wine keeps no creation time of its own on Linux file systems: the
     * creation time it reports follows the other stamps, so it is only
     * compared with the source's as reported. */
    EXPECT_TRUE(Same(after.created, before.created));
}

TEST(FileCopy, ReplacesAReadOnlyTargetWhenAskedToClearIt)
{
    std::string dir = FreshDir("copyclear");
    std::string source = dir + "\\new.txt", target = dir + "\\old.txt";
    FILETIME t = Stamp(2005, 5, 5, 5, 5, 5);
    ASSERT_TRUE(MakeFile(source, "new", FILE_ATTRIBUTE_ARCHIVE, t, t, t));
    // The old text has 14 characters and the new one 3, so a target that was overwritten but not
    // cut short would still show its old tail.
    ASSERT_TRUE(MakeFile(target, "old and longer", FILE_ATTRIBUTE_READONLY, t, t, t));
    EXPECT_EQ(UtilsCopyFile(target.c_str(), source.c_str(), 1, NULL, NULL), 1);
    EXPECT_EQ(ReadFileText(target), "new");
    // The target ends up with the source's attributes; its own read-only attribute is gone.
    EXPECT_EQ(GetFileAttributesA(target.c_str()), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
}

TEST(FileCopy, ShowsItsProgressInTheCancelBox)
{
    std::string dir = FreshDir("copyprogress");
    std::string source = dir + "\\data.bin", target = dir + "\\copy.bin";
    std::string content;
    // The second term shifts each run of 256 bytes by one, so neighbouring runs differ and a lost
    // or repeated block shows: byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a char. The
    // pattern repeats only after 65536 bytes.
    for (int i = 0; i < 100000; i++)
        content += (char)(i * 7 + i / 256);
    ASSERT_TRUE(WriteFileText(source, content));
    int flag = -1;
    HWND box = UtilsCancelBox(NULL, "Copy", "", &flag);
    ASSERT_NE(box, (HWND)NULL);

    EXPECT_EQ(UtilsCopyFile(target.c_str(), source.c_str(), 0, box, &flag), 1);
    EXPECT_EQ(ReadFileText(target), content);
    // 100000 / 1024 is 97.66, shown rounded down. The last progress text stays in the box after
    // the copy has ended.
    EXPECT_EQ(BoxText(box), "Copying " + source + "\r\nto " + target + "\r\n97 Kb written.");
    Screenshot("copy_progress", box);
    UtilsCancelBoxDestroy(box);
}

TEST(FileCopy, FailuresLeaveNoTarget)
{
    std::string dir = FreshDir("copyfail");
    std::string source = dir + "\\here.txt";
    FILETIME t = Stamp(2005, 5, 5, 5, 5, 5);
    // Read-only, so that the copy onto itself at the end has an attribute it could lose.
    ASSERT_TRUE(MakeFile(source, "data", FILE_ATTRIBUTE_READONLY, t, t, t));

    std::string missingTarget = dir + "\\out.txt";
    EXPECT_EQ(UtilsCopyFile(missingTarget.c_str(), (dir + "\\none.txt").c_str(), 0, NULL, NULL), 0);
    EXPECT_FALSE(Exists(missingTarget));
    // Here the source is good, but the directory for the target does not exist.
    EXPECT_EQ(UtilsCopyFile((dir + "\\no dir\\out.txt").c_str(), source.c_str(), 0, NULL, NULL), 0);
    EXPECT_EQ(UtilsCopyFile(missingTarget.c_str(), dir.c_str(), 0, NULL, NULL), 0)
        << "a directory is no file to copy";
    EXPECT_FALSE(Exists(missingTarget));

    // There is no box in this call: the flag alone must stop the copy.
    int flag = CANCEL_BY_USER;      /* cancelled before the first block */
    EXPECT_EQ(UtilsCopyFile(missingTarget.c_str(), source.c_str(), 0, NULL, &flag), 0);
    EXPECT_FALSE(Exists(missingTarget));

    /* Onto itself: refused, and the source keeps its data and attributes
     * although they were to be cleared as the target's. */
    DWORD attributes = GetFileAttributesA(source.c_str());
    // Without this attribute in place, the comparison after the refused copy would prove nothing.
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(UtilsCopyFile(source.c_str(), source.c_str(), 1, NULL, NULL), 0);
    EXPECT_EQ(ReadFileText(source), "data");
    EXPECT_EQ(GetFileAttributesA(source.c_str()), attributes);
}

/* The cancel box's text control, replaced while the test runs: the first
 * progress line holds the copying thread until the test has pressed
 * Cancel, so that the press lands in the middle of the copy. */
static struct {
    // The control's own procedure, which Hold_TextProc calls for each message.
    WNDPROC original;
    // The copying thread sets progressShown and waits for pressed; the test thread does the
    // reverse.
    HANDLE progressShown, pressed;
    // Makes the hold happen once. Only the thread that owns the control uses it, so it needs no
    // lock.
    bool held;
} hold;

// Runs on the copying thread, inside the call that sets the text. The message is tested first
// because lParam points to a string only for WM_SETTEXT. The wait has a time-out, so a test that
// fails before the press does not hold the thread for good. Afterwards the text goes on to the
// control as usual.
static LRESULT CALLBACK Hold_TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETTEXT && !hold.held && strstr((const char *)lParam, "Kb written.")) {
        hold.held = true;
        SetEvent(hold.progressShown);
        WaitForSingleObject(hold.pressed, kTimeout);
    }
    return CallWindowProcA(hold.original, hwnd, msg, wParam, lParam);
}

TEST(FileCopy, CancelButtonStopsALargeCopyAndRemovesThePartialTarget)
{
    std::string dir = FreshDir("copycancel");
    std::string source = dir + "\\large.bin", target = dir + "\\copy.bin";
    HANDLE file = CreateFileA(source.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // 256 times 1048576 is 268435456 bytes. Moving the end of the file gives it this size without
    // writing the data here, and leaves the copy plenty to do after its first progress line.
    size.QuadPart = 256ll << 20;
    ASSERT_TRUE(SetFilePointerEx(file, size, NULL, FILE_BEGIN) && SetEndOfFile(file));
    // The file was opened without sharing, so the copy could not open it while this handle exists.
    CloseHandle(file);
    // Both events start unset and stay set once signalled, so it does not matter which thread gets
    // to its wait first.
    hold.progressShown = CreateEventA(NULL, TRUE, FALSE, NULL);
    hold.pressed = CreateEventA(NULL, TRUE, FALSE, NULL);

    HWND box = NULL;
    int flag = -1, result = -1;
    Thread copier = StartThread([&] {
        // Created on the copying thread, because a window's messages go to the thread that made it
        // and the copy must find the click in its own queue.
        box = UtilsCancelBox(NULL, "Copy", "", &flag);
        HWND text = GetDlgItem(box, 399);
        // The procedure is replaced before the copy starts, so that the first progress line cannot
        // slip past it.
        hold.original = (WNDPROC)SetWindowLongPtrA(text, GWLP_WNDPROC, (LONG_PTR)Hold_TextProc);
        result = UtilsCopyFile(target.c_str(), source.c_str(), 0, box, &flag);
        DWORD stillShown = IsWindowVisible(box);
        UtilsCancelBoxDestroy(box);
        return stillShown;
    });
    // The other thread stores box before it can set this event, so the handle is read only after
    // this wait.
    ASSERT_EQ(WaitForSingleObject(hold.progressShown, kTimeout), WAIT_OBJECT_0);
    /* The copying thread is held inside a message, so the button is
     * clicked by posting, as a mouse would, without asking that thread
     * anything first. */
    HWND cancel = GetDlgItem(box, IDCANCEL);
    ASSERT_NE(cancel, (HWND)NULL);
    PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // Set only after both halves of the click are queued, so the copy finds them when it goes on.
    SetEvent(hold.pressed);

    DWORD stillShown = 0;
    // The thread's return value arrives in stillShown. Its writes to result and flag are read only
    // after it has ended.
    ASSERT_TRUE(Join(copier, &stillShown, 60000));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flag, CANCEL_BY_USER);
    EXPECT_TRUE(stillShown) << "the box stays until its command destroys it";
    EXPECT_FALSE(Exists(target)) << "no partial target is left behind";
    // Removes the large source so that it does not go on filling the disk.
    DeleteFileA(source.c_str());
}
