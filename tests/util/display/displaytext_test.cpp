/*
 * Tests display boxes and buffers from the outside: the text limit, the caret, Find, Save, the 3-D
 * controls and the size of new boxes. Tests of plain calls open a modeless box on their own
 * thread. Those that press buttons use a CommandBox, whose command thread runs the box, or a
 * PeerProcess where a second process matters. Since these boxes work at their own pace, the tests
 * poll for a result before they check it. Each test writes its settings before it opens a box, and
 * most end by closing the box with OK and checking the result 1.
 */
#include "displaytest.h"

/* ---- The text limit of a box ---- */

struct LimitCase {
    const char *name;
    size_t held;        /* characters added first */
    size_t added;       /* then these */
    // What DisplayBoxAddText must return for the second text: 1 when it is taken whole, 0 when it
    // is refused.
    int accepted;
};

// GoogleTest finds this by the argument's type and prints the case name in its messages; without
// it the raw bytes of the structure would appear.
static void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayBoxLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(DisplayBoxLimit, AddTextTakesTheWholeTextOrNothing)
{
    const LimitCase &c = GetParam();
    WriteSettings("");
    HWND box = DisplayBoxModeless(NULL, "Limit", NULL, 1, NULL);
    ASSERT_NE(box, nullptr);
    std::string first = Lines(c.held), second = std::string(c.added, 'y');
    // With held 0 this adds an empty text, which must be accepted as well.
    ASSERT_EQ(DisplayBoxAddText(box, first.c_str()), 1);
    EXPECT_EQ(DisplayBoxAddText(box, second.c_str()), c.accepted);
    std::string shown = DisplayBoxText(box);
    EXPECT_EQ(shown.size(), c.accepted ? c.held + c.added : c.held);
    // A refused text leaves no part behind: with 262143 held and 2 added, the sum 262145 is one
    // too many, so the box still holds 262143 characters and no 'y'.
    EXPECT_EQ(shown, c.accepted ? first + second : first);
    DestroyWindow(box);
}

// The limit itself is allowed: 262143 + 1 = 262144 is taken, 262145 is not. An empty text needs no
// room, so even a full box accepts it.
INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxLimit, testing::Values(
    LimitCase{ "ExactlyTheLimitInOne", 0, 262144, 1 },
    LimitCase{ "OneMoreThanTheLimitInOne", 0, 262145, 0 },
    LimitCase{ "LastCharacterFits", 262143, 1, 1 },
    LimitCase{ "TwoWhereOneFits", 262143, 2, 0 },
    LimitCase{ "NothingFitsAFullBox", 262144, 1, 0 },
    LimitCase{ "EmptyTextToAFullBox", 262144, 0, 1 }),
    [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

TEST(DisplayBoxSetText, CutsAtTheLimitAndPutsTheCaretAtTheStart)
{
    WriteSettings("");
    HWND box = DisplayBoxModeless(NULL, "Set", "replaced\r\n", 1, NULL);
    ASSERT_NE(box, nullptr);
    std::string text = Lines(262144 + 500);
    // Unlike DisplayBoxAddText, which refuses a text that is too long, setting one cuts it and
    // still reports 1: of 262644 characters the first 262144 stay, and the text the box opened
    // with is gone.
    EXPECT_EQ(DisplayBoxSetText(box, text.c_str()), 1);
    EXPECT_EQ(DisplayBoxText(box), text.substr(0, 262144));
    CHARRANGE caret = Selection(box);
    EXPECT_EQ(caret.cpMin, 0);
    EXPECT_EQ(caret.cpMax, 0);
    DestroyWindow(box);
}

TEST(DisplayBoxText, AddTextShowsTheStartOfWhatWasAdded)
{
    WriteSettings("");
    HWND box = DisplayBoxModeless(NULL, "Caret", "first line\r\n", 1, NULL);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DisplayBoxAddText(box, "second line\r\n"), 1);
    CHARRANGE caret = Selection(box);
    // Positions count CR and LF as a character each: "first line" is 10, its line end 2, so the
    // added text starts at 12.
    EXPECT_EQ(caret.cpMin, 12);
    EXPECT_EQ(caret.cpMax, 12);
    EXPECT_EQ(DisplayBoxText(box), "first line\r\nsecond line\r\n");

    /* After 300 lines more, the view has followed to line 2. */
    HWND text = GetDlgItem(box, 200);
    // Each line from Lines is 64 characters, so this length ends exactly on a line end and the
    // marker starts a line of its own.
    EXPECT_EQ(DisplayBoxAddText(box, Lines(300 * 64).c_str()), 1);
    EXPECT_EQ(DisplayBoxAddText(box, "marker\r\n"), 1);
    LRESULT marker = SendMessageA(text, EM_LINEFROMCHAR, Selection(box).cpMin, 0);
    // Line numbers start at 0: the two lines from before and these 300 take 0 to 301, so the
    // marker is on 302.
    EXPECT_EQ(marker, 302);
    RECT client;
    GetClientRect(text, &client);
    // A rich-edit control takes the point for EM_CHARFROMPOS by address, in client coordinates.
    // The character found on the lowest pixel row gives the last line in view, and the marker must
    // lie between the first and that one.
    POINTL bottom = { 0, client.bottom - 1 };
    LRESULT first = SendMessageA(text, EM_GETFIRSTVISIBLELINE, 0, 0);
    LRESULT last = SendMessageA(text, EM_LINEFROMCHAR, SendMessageA(text, EM_CHARFROMPOS, 0, (LPARAM)&bottom), 0);
    EXPECT_LE(first, marker);
    EXPECT_GE(last, marker);
    Screenshot("displaybox_after_many_lines", box);
    DestroyWindow(box);
}

TEST(DisplayBoxText, AClosedBoxTakesNothing)
{
    WriteSettings("");
    HWND box = DisplayBoxModeless(NULL, "Gone", "text\r\n", 1, NULL);
    ASSERT_NE(box, nullptr);
    // From here on the handle is stale, and the calls below must refuse it by their return value,
    // just as they refuse NULL.
    DestroyWindow(box);
    DisplayBuf *buf = DisplayBufAllocate();
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(DisplayBufAddText(buf, "kept"), 1);
    EXPECT_EQ(DisplayBoxAddText(box, "more"), 0);
    EXPECT_EQ(DisplayBoxSetText(box, "more"), 0);
    // The 1 would give the buffer up on success. As the call is refused, the test still owns it,
    // reads its text and frees it at the end.
    EXPECT_EQ(DisplayBufSetText(box, buf, 1), 0);
    EXPECT_STREQ(buf->text, "kept") << "the buffer stays the caller's";
    EXPECT_EQ(DisplayBoxModelessEnable(box), 0);
    EXPECT_EQ(DisplayBoxWait(box), 0);
    EXPECT_EQ(DisplayBoxWait(NULL), 0);
    EXPECT_EQ(DisplayBoxAddText(NULL, "more"), 0);
    EXPECT_EQ(DisplayBufFree(buf), 1);
}

/* ---- Display buffers ---- */

TEST(DisplayBuf, OverfullBufferShowsTheNoticeAtItsEnd)
{
    WriteSettings("");
    DisplayBuf *buf = DisplayBufAllocate();
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->length, 0u);
    EXPECT_EQ(buf->capacity, 32768u);
    EXPECT_STREQ(buf->text, "");

    std::string line = Lines(1000), expected;
    int added;
    // The buffer takes 262 pieces of 1000 characters, 262000 in all; the next would make 263000
    // and is refused whole, which ends the loop.
    while ((added = DisplayBufAddText(buf, line.c_str())) == 1)
        expected += line;
    EXPECT_EQ(expected.size(), 262000u);
    // The refusal sets length to the limit although only 262000 characters are stored, so from
    // then on length is a mark and not the size of the text. That is why even the single "x" below
    // no longer fits.
    EXPECT_EQ(buf->length, 262144u) << "marked full";
    EXPECT_EQ(DisplayBufAddText(buf, "x"), 0) << "a full buffer refuses everything";

    HWND box = DisplayBoxModeless(NULL, "Buffer", "gone\r\n", 1, NULL);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DisplayBufSetText(box, buf, 1), 1);
    // The notice comes after the last piece that fitted: 262000 characters of text, then kNotice.
    EXPECT_EQ(DisplayBoxText(box), expected + kNotice);
    DestroyWindow(box);
}

TEST(DisplayBuf, BufferBelowTheLimitIsShownAsItStands)
{
    WriteSettings("");
    DisplayBuf *buf = DisplayBufAllocate();
    ASSERT_NE(buf, nullptr);
    // One below the limit is the longest text whose length does not look like the full mark, so no
    // notice may appear.
    std::string text = Lines(262143);
    // 40000 characters are more than the 32768 a new buffer holds, so this first call already has
    // to enlarge it.
    EXPECT_EQ(DisplayBufAddText(buf, text.substr(0, 40000).c_str()), 1);
    EXPECT_EQ(DisplayBufAddText(buf, text.substr(40000).c_str()), 1);
    EXPECT_EQ(buf->length, 262143u);
    HWND box = DisplayBoxModeless(NULL, "Buffer", NULL, 1, NULL);
    ASSERT_NE(box, nullptr);
    // With 0 the buffer stays with the caller, who frees it below.
    EXPECT_EQ(DisplayBufSetText(box, buf, 0), 1);
    EXPECT_EQ(DisplayBoxText(box), text);
    CHARRANGE caret = Selection(box);
    EXPECT_EQ(caret.cpMax, 0);
    EXPECT_EQ(DisplayBufFree(buf), 1);
    DestroyWindow(box);
}

/* ---- Find, through the system's Find dialog ---- */

/* Opens the box's Find dialog with its button; null when none opened. */
static HWND OpenFind(CommandBox &open)
{
    EXPECT_TRUE(PressButton(open.box, "Find"));
    // The thread id keeps a Find dialog of another box or process from being taken for this one.
    return WaitForWindow("#32770", "Find", open.thread.id);
}

/* Types the pattern as a user would, ticks or clears Match case, and
 * presses Find Next. */
static void FindNext(HWND find, const char *pattern, bool matchCase)
{
    HWND edit = GetDlgItem(find, 0x480);
    // A null pattern leaves the edit as it is, so the search goes on with the pattern typed
    // before.
    if (pattern) {
        SendMessageA(edit, EM_SETSEL, 0, -1);
        TypeText(edit, pattern);
    }
    HWND check = GetDlgItem(find, 0x411);     /* Match case */
    // A failed ASSERT leaves only this helper and not the test that called it, which is also why
    // the helper must return void.
    ASSERT_NE(check, nullptr);
    // Pressing the check box toggles it, so it is pressed only when its state differs from the
    // wanted one. The wait makes sure the new state is in before Find Next is pressed.
    if ((SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED) != matchCase) {
        PressButton(find, WindowText(check).c_str());
        EXPECT_TRUE(WaitUntil([&] { return (SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED) == matchCase; }));
    }
    // The button is looked up by its id and pressed by the caption it has, so the test does not
    // depend on the system's wording.
    EXPECT_TRUE(PressButton(find, WindowText(GetDlgItem(find, IDOK)).c_str()));
}

/* Waits for the "not found" box of the pattern and answers it. */
static void ExpectNotFound(CommandBox &open, const char *pattern)
{
    HWND message = WaitForMsgBox(open.thread.id);
    ASSERT_NE(message, nullptr);
    MsgBoxInfo info = ReadMsgBox(message);
    EXPECT_EQ(info.caption, "Find");
    EXPECT_EQ(info.text, std::string("\"") + pattern + "\" not found");
    EXPECT_EQ(info.icon, "warning");
    PressKey(message, VK_RETURN);
    // Waiting until the box is gone keeps a later wait for a message box from finding this one
    // again.
    EXPECT_TRUE(WaitGone(message));
}

static void CloseFindAndBox(CommandBox &open, HWND find)
{
    PressButton(find, "Cancel");
    EXPECT_TRUE(WaitGone(find));
    PressButton(open.box, "OK");
    // The command thread ends with the box's result, and OK gives 1.
    EXPECT_EQ(open.Finish(), 1u);
}

struct FindCase {
    const char *name;
    const char *text;
    const char *pattern;
    bool matchCase;
    long found;         /* -1: not found */
};

static void PrintTo(const FindCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayBoxFind : public testing::TestWithParam<FindCase> {};

TEST_P(DisplayBoxFind, SelectsTheMatchOrSaysItIsNotThere)
{
    const FindCase &c = GetParam();
    WriteSettings("");
    CommandBox open(c.text);
    HWND find = OpenFind(open);
    ASSERT_NE(find, nullptr);
    FindNext(find, c.pattern, c.matchCase);
    if (c.found < 0) {
        ExpectNotFound(open, c.pattern);
        // A search that finds nothing must leave the caret at the start, where it was when the box
        // opened.
        EXPECT_EQ(Selection(open.box).cpMax, 0);
    } else {
        // The match is selected from its first character to just past its last: for OnALaterLine
        // that is 15 to 18, as "first" with its line end takes 7 characters and "second x" 8 more.
        long end = c.found + (long)strlen(c.pattern);
        // The search runs on the box's thread, so the selection may change some time after the
        // button press.
        EXPECT_TRUE(WaitUntil([&] { return Selection(open.box).cpMax == end; }));
        EXPECT_EQ(Selection(open.box).cpMin, c.found);
    }
    CloseFindAndBox(open, find);
}

// The last case holds an upper-case and a lower-case accented e, as bytes of the Windows ANSI code
// page, so ignoring case must work beyond the plain letters A to Z.
INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxFind, testing::Values(
    FindCase{ "AnyCase", "xABCx", "abc", false, 1 },
    FindCase{ "MatchCaseMisses", "xABCx", "abc", true, -1 },
    FindCase{ "MatchCaseHits", "xabcABCx", "ABC", true, 4 },
    FindCase{ "OnALaterLine", "first\r\nsecond xABCx\r\n", "abc", false, 15 },
    FindCase{ "LastCharacters", "one two", "TWO", false, 4 },
    FindCase{ "AccentedLettersAnyCase", "caf\xc9 au lait", "caf\xe9", false, 0 }),
    [](const testing::TestParamInfo<FindCase> &info) { return std::string(info.param.name); });

TEST(DisplayBoxFindNext, ContinuesAfterTheMatchAndSearchesTheTextAsItWasOpened)
{
    WriteSettings("");
    CommandBox open("abc and ABC\r\n");
    HWND find = OpenFind(open);
    ASSERT_NE(find, nullptr);
    FindNext(find, "abc", false);
    EXPECT_TRUE(WaitUntil([&] { return Selection(open.box).cpMax == 3; }));
    // The first match was 0 to 3; the search goes on behind it and finds the capitals at 8 to 11.
    FindNext(find, NULL, false);
    EXPECT_TRUE(WaitUntil([&] { return Selection(open.box).cpMax == 11; }));
    EXPECT_EQ(Selection(open.box).cpMin, 8);
    Screenshot("displaybox_find_next", open.box);

    EXPECT_EQ(DisplayBoxAddText(open.box, "abc added later\r\n"), 1);
    // Adding text moves the caret to the start of the addition, at 13. It is put back behind the
    // last match, so a search that did see the new text would find its "abc"; the message below
    // shows that it does not.
    SendMessageA(GetDlgItem(open.box, 200), EM_SETSEL, 11, 11);
    FindNext(find, NULL, false);
    ExpectNotFound(open, "abc");
    CloseFindAndBox(open, find);
}

TEST(DisplayBoxFindNext, OnlyOneFindDialogIsOpenAtATime)
{
    WriteSettings("");
    CommandBox first("first abc\r\n", 1, true, "First");
    CommandBox second("second abc\r\n", 1, true, "Second");
    HWND find = OpenFind(first);
    ASSERT_NE(find, nullptr);
    /* The second box's Find, then its Save: once the Save dialog is up,
     * the Find command has been handled. */
    PressButton(second.box, "Find");
    PressButton(second.box, "Save");
    HWND save = WaitForWindow("#32770", "Save As", second.thread.id);
    ASSERT_NE(save, nullptr);
    // No waiting is needed: the Save dialog is up, so a Find dialog would have opened before it.
    EXPECT_EQ(WaitForWindow("#32770", "Find", second.thread.id, 0), nullptr);
    PressButton(save, "Cancel");
    EXPECT_TRUE(WaitGone(save));

    /* Once the first dialog has closed, the second box may search. */
    PressButton(find, "Cancel");
    EXPECT_TRUE(WaitGone(find));
    // The second box was refused only while the first had its dialog open, and must not stay shut
    // out.
    HWND again = OpenFind(second);
    ASSERT_NE(again, nullptr);
    CloseFindAndBox(second, again);
    PressButton(first.box, "OK");
    EXPECT_EQ(first.Finish(), 1u);
}

TEST(DisplayBoxFindNext, ClosingTheBoxEndsItsFind)
{
    WriteSettings("");
    CommandBox first("first abc\r\n", 1, true, "First");
    HWND find = OpenFind(first);
    ASSERT_NE(find, nullptr);
    PressButton(first.box, "OK");
    EXPECT_EQ(first.Finish(), 1u);
    // Checked without waiting: the command thread has ended, and no window outlives the thread
    // that created it.
    EXPECT_FALSE(IsWindow(find));

    // A box closed with its Find dialog still open must give up its claim too, or no later box
    // could search.
    CommandBox second("second abc\r\n", 1, true, "Second");
    HWND again = OpenFind(second);
    ASSERT_NE(again, nullptr);
    CloseFindAndBox(second, again);
}

TEST(DisplayBoxFindNext, OneFindDialogOnTheWholeDesktop)
{
    WriteSettings("");
    CommandBox mine("mine abc\r\n", 1, true, "Mine");
    HWND find = OpenFind(mine);
    ASSERT_NE(find, nullptr);

    /* The other process's Find does nothing while ours is open (its Save
     * dialog shows that the Find command has been handled). */
    PeerProcess peer;
    ASSERT_NE(peer.box, nullptr);
    PressButton(peer.box, "Find");
    PressButton(peer.box, "Save");
    HWND save = WaitForWindow("#32770", "Save As", peer.threadId);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(WaitForWindow("#32770", "Find", peer.threadId, 0), nullptr);
    PressButton(save, "Cancel");
    EXPECT_TRUE(WaitGone(save));

    /* Ours closed, the other process may search; when that process ends
     * with its dialog open, ours may search again. */
    PressButton(find, "Cancel");
    EXPECT_TRUE(WaitGone(find));
    PressButton(peer.box, "Find");
    HWND peerFind = WaitForWindow("#32770", "Find", peer.threadId);
    ASSERT_NE(peerFind, nullptr);
    // The peer gets no chance to clean up, so this checks that the claim on the one dialog does
    // not depend on an orderly exit. The destructor of peer then finds the process ended and only
    // closes the handles.
    TerminateProcess(peer.process.hProcess, 3);
    EXPECT_EQ(WaitForSingleObject(peer.process.hProcess, kTimeout), WAIT_OBJECT_0);
    EXPECT_TRUE(WaitGone(peerFind));
    HWND again = OpenFind(mine);
    ASSERT_NE(again, nullptr);
    CloseFindAndBox(mine, again);
}

/* ---- The 3-D controls of old systems ---- */

/* Makes Wine report the given system version to the peer program alone,
 * in the test's own prefix, for one test. */
struct PeerVersion {
    const char *key = "Software\\Wine\\AppDefaults\\display_findpeer.exe";
    explicit PeerVersion(const char *version)
    {
        HKEY k;
        // Without a version nothing is written, and the peer runs with Wine's own.
        if (version && RegCreateKeyA(HKEY_CURRENT_USER, key, &k) == ERROR_SUCCESS) {
            // The size of a REG_SZ value includes the terminating zero, hence the + 1.
            RegSetValueExA(k, "Version", 0, REG_SZ, (const BYTE *)version, (DWORD)strlen(version) + 1);
            RegCloseKey(k);
        }
    }
    // Runs for a null version as well; deleting a key that is not there just fails.
    ~PeerVersion() { RegDeleteKeyA(HKEY_CURRENT_USER, key); }
};

struct Ctl3dCase {
    const char *name;
    const char *settings;
    const char *version;    /* null: Wine's own */
    const char *shown;
};

static void PrintTo(const Ctl3dCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayCtl3d : public testing::TestWithParam<Ctl3dCase> {};

TEST_P(DisplayCtl3d, LoadedOnlyWhenAskedForOnAnOldSystem)
{
    const Ctl3dCase &c = GetParam();
    WriteSettings(c.settings);
    // Must be declared before the peer: the key has to be there when the process starts, and as
    // locals are destroyed in reverse order, the peer has ended before the key goes.
    PeerVersion version(c.version);
    PeerProcess peer("ctl3d");
    ASSERT_NE(peer.box, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextLength(peer.box) > 0; }));
    EXPECT_EQ(DisplayBoxText(peer.box), c.shown);
}

// Only the setting 3D=1 together with the old version loads the library; each of the other rows
// lacks one of the two.
INSTANTIATE_TEST_SUITE_P(Table, DisplayCtl3d, testing::Values(
    Ctl3dCase{ "AskedOnAnOldSystem", "[Korvex]\r\n3D=1\r\n", "nt351", "ctl3d32 loaded\r\n" },
    Ctl3dCase{ "NotAskedOnAnOldSystem", "[Korvex]\r\n3D=0\r\n", "nt351", "ctl3d32 not loaded\r\n" },
    Ctl3dCase{ "DefaultOnAnOldSystem", "", "nt351", "ctl3d32 not loaded\r\n" },
    Ctl3dCase{ "AskedOnANewSystem", "[Korvex]\r\n3D=1\r\n", nullptr, "ctl3d32 not loaded\r\n" }),
    [](const testing::TestParamInfo<Ctl3dCase> &info) { return std::string(info.param.name); });

/* ---- Find and Save of an empty box ---- */

class DisplayBoxEmpty : public testing::TestWithParam<const char *> {};

TEST_P(DisplayBoxEmpty, SaysTheBoxIsEmpty)
{
    WriteSettings("");
    CommandBox open("", 1, true, "Nothing here");
    // The parameter is the caption of the button to press; Find and Save must answer an empty box
    // with the same message.
    EXPECT_TRUE(PressButton(open.box, GetParam()));
    HWND message = WaitForMsgBox(open.thread.id);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(ReadMsgBox(message).text, "The display box \"Nothing here\" is empty.");
    PressKey(message, VK_RETURN);
    EXPECT_TRUE(WaitGone(message));
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxEmpty, testing::Values("Find", "Save"),
    [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

/* ---- Save, through the system's Save dialog ---- */

/* The edit in which the Save dialog takes the file name. */
static HWND FileNameEdit(HWND dialog)
{
    HWND name = GetDlgItem(dialog, 0x47c);          /* the file name box */
    // The control may be an edit itself or hold one inside, as a combo box does. Class names are
    // compared without regard to case, as Windows does.
    if (name && lstrcmpiA(ClassName(name).c_str(), "Edit") != 0)
        name = FindChild(name, "Edit", NULL);
    return name ? name : GetDlgItem(dialog, 0x480);
}

struct OtherDialog {
    HWND dialog;
    DWORD threadId;
    HWND found;
};

// Looks for a second visible dialog on the same thread. The question about replacing has the same
// class as the Save dialog, so that one is passed over by its handle.
static BOOL CALLBACK OtherDialog_Enum(HWND window, LPARAM parameter)
{
    OtherDialog *q = (OtherDialog *)parameter;
    if (window != q->dialog && IsWindowVisible(window) &&
        GetWindowThreadProcessId(window, NULL) == q->threadId && ClassName(window) == "#32770") {
        q->found = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

/* The names in a folder. */
static std::vector<std::string> NamesIn(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA find;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &find);
    // A folder that does not exist gives an empty list, which lets a test clear its folder before
    // it was ever created.
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(find.cFileName, ".") != 0 && strcmp(find.cFileName, "..") != 0)
            names.push_back(find.cFileName);
    } while (FindNextFileA(h, &find));
    FindClose(h);
    // The order in which files are found depends on the file system; sorted names can be compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

/* Saves the box to path as a user does, answering Yes when asked to
 * replace the file; the Save dialog's edit held the offered name first. */
static void SaveAs(CommandBox &open, const std::string &path, bool replace, std::string *offered)
{
    EXPECT_TRUE(PressButton(open.box, "Save"));
    HWND dialog = WaitForWindow("#32770", "Save As", open.thread.id);
    ASSERT_NE(dialog, nullptr);
    HWND edit = FileNameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    *offered = WindowText(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    TypeText(edit, path.c_str());
    EXPECT_TRUE(PressButton(dialog, "&Save"));
    if (replace) {
        OtherDialog q = { dialog, open.thread.id, NULL };
        // Each poll enumerates the windows anew, as the question appears some time after Save is
        // pressed; found stays NULL until then.
        EXPECT_TRUE(WaitUntil([&] { EnumWindows(OtherDialog_Enum, (LPARAM)&q); return q.found != NULL; }));
        EXPECT_TRUE(PressButton(q.found, "&Yes"));
    }
    // The dialog is gone before the file need be written, so callers still have to wait for the
    // contents or for a message.
    EXPECT_TRUE(WaitGone(dialog));
}

TEST(DisplayBoxSave, WritesEveryCharacterAndOffersTheFileAgain)
{
    WriteSettings("");
    // The text has an empty line in it and no line end after its last character, so a lost or
    // added character at the end would show.
    const std::string text = "Directory of C:\\DATA\r\n\r\nA        TXT\r\nlast line, last character:X";
    CommandBox open(text);
    std::string dir = FreshDir("display_save"), path = dir + "\\listing.txt", offered;
    SaveAs(open, path, false, &offered);
    EXPECT_EQ(offered, "");
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(path) == text; })) << ReadFileText(path);

    /* The next Save offers the same file; saving over it replaces it. */
    EXPECT_EQ(DisplayBoxSetText(open.box, "short"), 1);
    SaveAs(open, path, true, &offered);
    EXPECT_NE(offered.find("listing.txt"), std::string::npos) << offered;
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(path) == "short"; })) << ReadFileText(path);
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>({ "listing.txt" }))
        << "no new file left beside it";
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

TEST(DisplayBoxSave, AFileThatCannotBeCreatedIsReported)
{
    WriteSettings("");
    CommandBox open("kept\r\n");
    // The folder "missing" is not created, so the name passes the dialog and creating the file
    // fails afterwards, in the box.
    std::string path = FreshDir("display_save") + "\\missing\\listing.txt", offered;
    SaveAs(open, path, false, &offered);
    HWND message = WaitForMsgBox(open.thread.id);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(ReadMsgBox(message).text, "Cannot create the file \"" + path + "\".");
    PressKey(message, VK_RETURN);
    EXPECT_TRUE(WaitGone(message));
    EXPECT_EQ(DisplayBoxText(open.box), "kept\r\n");
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

/* On the 1 MiB small disk (scripts/peers/smalldisk.sh), filled so that the
 * box's text cannot fit beside the old file. */
TEST(DisplayBoxSave, ASaveThatDoesNotFitLeavesTheOldFileWholeAndSaysWhy)
{
    WriteSettings("");
    char drive[8] = "";
    ASSERT_NE(GetEnvironmentVariableA("KORV_SMALLDISK", drive, sizeof drive), 0u)
        << "KORV_SMALLDISK is not set: scripts/peers/smalldisk.sh did not run";
    std::string dir = std::string(drive) + "\\display_full";
    // Removes what an earlier run that stopped halfway may have left, as the disk has little room.
    for (const std::string &name : NamesIn(dir))
        DeleteFileA((dir + "\\" + name).c_str());
    CreateDirectoryA(dir.c_str(), NULL);
    std::string path = dir + "\\listing.txt", old = Lines(100 << 10);
    ASSERT_TRUE(WriteFileText(path, old));
    ULARGE_INTEGER free;
    ASSERT_TRUE(GetDiskFreeSpaceExA(dir.c_str(), &free, NULL, NULL));
    // More than 150 KiB must be free, or the size of the filler below, the free space less 100
    // KiB, could fall to nothing or below zero.
    ASSERT_GT(free.QuadPart, 150u << 10);
    ASSERT_TRUE(
        WriteFileText(dir + "\\filler.bin", std::string((size_t)free.QuadPart - (100 << 10), 'f')));

    // 250000 characters exceed the 102400 bytes left free, and even those together with the 102400
    // of the old file, so this save cannot succeed.
    std::string text = Lines(250000);
    CommandBox open(text);
    std::string offered;
    SaveAs(open, path, true, &offered);
    HWND message = WaitForMsgBox(open.thread.id);
    ASSERT_NE(message, nullptr);
    std::string said = ReadMsgBox(message).text;
    std::string head = "Cannot write the file \"" + path + "\".\r\n",
                tail = "\r\nThe file is as it was before.";
    EXPECT_EQ(said.substr(0, head.size()), head) << said;
    // Between the fixed head and tail stands the system's reason. Its wording is not checked, only
    // that it is not empty.
    ASSERT_GT(said.size(), head.size() + tail.size()) << "the system's reason: " << said;
    EXPECT_EQ(said.substr(said.size() - tail.size()), tail) << said;
    Screenshot("displaybox_save_disk_full", message);
    PressKey(message, VK_RETURN);
    EXPECT_TRUE(WaitGone(message));

    EXPECT_TRUE(ReadFileText(path) == old) << "the old file is whole";
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>({ "filler.bin", "listing.txt" }))
        << "nothing left beside it";
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
    // Gives the space back, as the disk outlives the test.
    DeleteFileA((dir + "\\filler.bin").c_str());
    DeleteFileA(path.c_str());
}

/* ---- The size of new boxes ---- */

/* Moves the mouse to (x, y) on the screen, with the left button as given. */
static void MouseTo(int x, int y, DWORD button)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute mouse positions run over 65536 steps for the whole screen, and rounding up makes
    // them come back to the same pixel. On a screen 800 wide, x = 101 gives 8273.92: step 8274
    // maps back to 101, but 8273 would map to 100.
    in.mi.dx = (x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN);
    in.mi.dy = (y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    SendInput(1, &in, sizeof in);
}

/* Lines of exactly 80 columns. */
static std::string Columns80(int lines)
{
    std::string text;
    for (int i = 0; i < lines; i++) {
        std::string line = std::to_string(i) + " ";
        while (line.size() < 80)
            line += (char)('a' + line.size() % 26);
        text += line + "\r\n";
    }
    return text;
}

TEST(DisplayBoxSize, OpensHoldingEightyColumnsWithinTheScreen)
{
    WriteSettings("");
    // A size kept from an earlier drag would replace the default one that this test measures.
    DeleteFileA((WindowsDir() + "\\Vuetrix.Ini").c_str());
    CommandBox open(Columns80(200));
    HWND control = GetDlgItem(open.box, 200);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL) << "200 lines need the vertical bar";
    EXPECT_FALSE(style & WS_HSCROLL) << "80 columns fit beside it";
    RECT box = WindowRect(open.box), work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(box.right - box.left, work.right - work.left);
    EXPECT_LE(box.bottom - box.top, work.bottom - work.top);
    RECT client;
    GetClientRect(control, &client);
    POINTL bottom = { 1, client.bottom - 1 };
    LRESULT last = SendMessageA(control, EM_LINEFROMCHAR,
                                SendMessageA(control, EM_CHARFROMPOS, 0, (LPARAM)&bottom), 0);
    // Lines count from 0, so 23 means that at least 24 of them are in view.
    EXPECT_GE(last, 23) << "about 25 lines show";
    Screenshot("displaybox_80_columns", open.box);
    EXPECT_EQ(DisplayBoxAddText(open.box, (std::string(90, 'w') + "\r\n").c_str()), 1);
    EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongA(control, GWL_STYLE) & WS_HSCROLL) != 0; }))
        << "90 columns need the horizontal bar";
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

TEST(DisplayBoxSize, ASizeTheUserDragsIsKeptAcrossARestart)
{
    WriteSettings("");
    std::string ini = WindowsDir() + "\\Vuetrix.Ini";
    ASSERT_TRUE(WriteFileText(ini, "[Display]\r\nWidth=400\r\nDepth=300\r\n"));
    // With all names null, this call makes Windows drop its cached copy of the file, so the sizes
    // just written directly are the ones read.
    WritePrivateProfileStringA(NULL, NULL, NULL, "Vuetrix.Ini");
    {
        /* A box of another process, which reads the settings as it starts. */
        PeerProcess first;
        // This peer lives only in the inner block: its destructor closes the box with OK and waits
        // for the process, so the restarted one below begins after it has ended.
        ASSERT_NE(first.box, nullptr);
        RECT r = WindowRect(first.box);
        EXPECT_EQ(r.right - r.left, 400);
        EXPECT_EQ(r.bottom - r.top, 300);
        SetForegroundWindow(first.box);
        ASSERT_TRUE(WaitPainted(first.box));
        /* The user drags the bottom right corner 120 right and 80 down,
         * pressing once the pointer is there and the box knows its corner
         * (on a loaded machine the press could come first). */
        MouseTo(r.right - 2, r.bottom - 2, 0);
        ASSERT_TRUE(WaitUntil([&] {
            POINT at;
            // The point 2 pixels inside the corner must count as the sizing corner, or the press
            // would not start a resize.
            return GetCursorPos(&at) && at.x == r.right - 2 && at.y == r.bottom - 2
                && SendMessageA(first.box, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTBOTTOMRIGHT;
        }));
        MouseTo(r.right - 2, r.bottom - 2, MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 8; step++) {
            // Eight steps of 15 and 10 pixels make the 120 and 80 of the drag, and the last one
            // ends where the button is released: -2 + 120 = 118 and -2 + 80 = 78.
            MouseTo(r.right - 2 + 15 * step, r.bottom - 2 + 10 * step, 0);
            Pump();
            Sleep(10);
        }
        MouseTo(r.right + 118, r.bottom + 78, MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(WaitUntil([&] {
            RECT now = WindowRect(first.box);
            // 400 + 120 = 520 wide and 300 + 80 = 380 high.
            return now.right - now.left == 520 && now.bottom - now.top == 380;
        })) << "the drag made the box "
            << WindowRect(first.box).right - WindowRect(first.box).left;
        EXPECT_TRUE(WaitUntil([&] {
            // The cache is dropped on each poll, so the values come from the file the peer writes.
            // They must be there while the box is still open.
            WritePrivateProfileStringA(NULL, NULL, NULL, "Vuetrix.Ini");
            return GetPrivateProfileIntA("Display", "Width", 0, "Vuetrix.Ini") == 520 &&
                GetPrivateProfileIntA("Display", "Depth", 0, "Vuetrix.Ini") == 380;
        })) << ReadFileText(ini);
    }
    PeerProcess restarted;
    ASSERT_NE(restarted.box, nullptr);
    RECT r = WindowRect(restarted.box);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 380);
    // Removes the kept size, so boxes of later tests do not open with it.
    DeleteFileA(ini.c_str());
}
