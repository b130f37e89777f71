/*
 * Runs a library's command on its own thread and plays the user from the test's thread, finding
 * the command's windows by thread id, reading them and pressing their buttons. The command blocks
 * on its boxes, so a test answers them in the order they appear and asks for the exit code last.
 * Reading always comes before the button press, and the wait for the box to vanish after it, so
 * that the next search cannot find the same box again. The other functions build files and folders
 * for commands to work on, record a folder's state as comparable text, and search CR LF separated
 * text.
 */
#include <string.h>
#include <vector>
#include "command.h"

namespace korvtest {

// The command is already under way when the constructor returns. Exit and CheckMessageCase test
// the thread handle for null, the sign of a failed start.
Command::Command(const char *library, const std::string &typed)
{
    thread = StartCommand(library, typed.c_str());
}

HWND Command::WaitBox(const char *title)
{
    HWND box = WaitForWindow("DisplayBoxWClass", title, thread.id);
    if (box == NULL)
        return NULL;
    /* The text goes in before the buttons are enabled. */
    bool ready = WaitUntil([&] {
        // The button is looked up again on each try, as it may not exist yet when the window is
        // first found.
        HWND ok = FindChild(box, "Button", "OK");
        return ok != NULL && IsWindowEnabled(ok);
    });
    return ready ? box : NULL;
}

// A missing box gives a marker text instead of an empty one, so a failed comparison shows what
// went wrong.
std::string Command::BoxText(const char *title)
{
    HWND box = WaitBox(title);
    if (box == NULL)
        return "<no display box>";
    std::string text = DisplayBoxText(box);
    PressButton(box, "OK");
    WaitGone(box);
    return text;
}

MsgBoxInfo Command::Message(const char *press)
{
    MsgBoxInfo info;
    HWND box = WaitForMsgBox(thread.id);
    if (box == NULL) {
        info.text = "<no message box>";
        return info;
    }
    info = ReadMsgBox(box);
    PressButton(box, press);
    WaitGone(box);
    return info;
}

// Each round waits for either window and answers a message first if both are there. Two messages
// followed by the display box take three rounds and return 2. A time-out also ends the loop with
// the count so far, so the caller still has to check for the box itself.
int Command::MessagesUntilBox(const char *title, std::vector<std::string> *texts)
{
    int count = 0;
    for (;;) {
        HWND message = NULL, box = NULL;
        WaitUntil([&] {
            // Both searches have a time-out of 0, so neither delays the other; the waiting is done
            // by WaitUntil around them.
            message = WaitForMsgBox(thread.id, 0);
            box = WaitForWindow("DisplayBoxWClass", title, thread.id, 0);
            return message != NULL || box != NULL;
        });
        if (message == NULL)
            return count;
        if (texts)
            texts->push_back(ReadMsgBox(message).text);
        PressButton(message, "OK");
        WaitGone(message);
        count++;
    }
}

// Carries the search into the EnumWindows callback and its result back; found stays null until a
// window matches.
struct DialogQuery {
    DWORD threadId;
    bool confirm;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match. With confirm false, any visible dialog
// of the thread without the "Yes to &All" button matches, so CancelBox checks the title as well.
static BOOL CALLBACK Dialog_Enum(HWND window, LPARAM parameter)
{
    DialogQuery *q = (DialogQuery *)parameter;
    if (!IsWindowVisible(window) || GetWindowThreadProcessId(window, NULL) != q->threadId ||
        ClassName(window) != "#32770")
        return TRUE;
    if ((FindChild(window, "Button", "Yes to &All") != NULL) == q->confirm) {
        q->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND Command_FindDialog(DWORD threadId, bool confirm)
{
    DialogQuery q = { threadId, confirm, NULL };
    WaitUntil([&] {
        EnumWindows(Dialog_Enum, (LPARAM)&q);
        return q.found != NULL;
    }, 5000);
    return q.found;
}

std::string Command::Confirm(const char *press)
{
    /* A display box instead means that the command has finished asking. */
    DialogQuery q = { thread.id, true, NULL };
    WaitUntil([&] {
        EnumWindows(Dialog_Enum, (LPARAM)&q);
        return q.found != NULL || WaitForWindow("DisplayBoxWClass", NULL, thread.id, 0) != NULL;
    });
    HWND box = q.found;
    if (box == NULL)
        return "";
    std::string text = WindowText(GetDlgItem(box, 399));
    PressButton(box, press);
    WaitGone(box);
    return text;
}

// Nothing is pressed here, so a later Confirm finds the same dialog still open.
HWND Command::WaitConfirmBox()
{
    return Command_FindDialog(thread.id, true);
}

// The title is compared once, after a dialog has been found; a different title gives null without
// waiting further.
HWND Command::CancelBox(const char *title)
{
    HWND box = Command_FindDialog(thread.id, false);
    return box != NULL && WindowText(box) == title ? box : NULL;
}

// A thread that never started gives 0xDEAD too, the same as one that does not end in time.
DWORD Command::Exit()
{
    DWORD code = 0xDEAD;
    if (thread.handle == NULL || !Join(thread, &code))
        return 0xDEAD;
    return code;
}

void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

// The exit code is checked last because the command cannot finish until Message has pressed OK.
void CheckMessageCase(const char *library, const MessageCase &c)
{
    Command command(library, c.typed);
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));
    EXPECT_EQ(command.Exit(), c.exit);
}

// Test names may hold only letters, digits and underscores, so the typed line cannot serve as one;
// index 3 gives "Case3".
std::string CaseName(const testing::TestParamInfo<MessageCase> &info)
{
    return "Case" + std::to_string(info.index);
}

std::string Path(const std::string &dir, const std::string &name)
{
    return dir + "\\" + name;
}

// Attributes are set after the content, since a read-only file could not be written; 0 leaves them
// as they were created.
void MakeFile(const std::string &path, size_t size, DWORD attributes)
{
    std::string text(size, 'x');
    WriteFileText(path, text);
    if (attributes)
        SetFileAttributesA(path.c_str(), attributes);
}

void MakeDir(const std::string &path, DWORD attributes)
{
    CreateDirectoryA(path.c_str(), NULL);
    if (attributes)
        SetFileAttributesA(path.c_str(), attributes);
}

std::string MakeTree(const std::string &dir, const std::string &name)
{
    std::string tree = Path(dir, name);
    MakeDir(tree);
    MakeFile(Path(tree, "f.txt"), 3);
    MakeDir(Path(tree, "sub"));
    MakeFile(Path(tree, "sub\\g.txt"), 4);
    return tree;
}

// For the Unix path /tmp/a the result is Z:\tmp\a.
std::string ZSpelling(const std::string &path)
{
    std::string name = "Z:" + UnixPath(path);
    for (char &c : name)
        if (c == '/')
            c = '\\';
    return name;
}

std::string SmallDisk()
{
    char drive[8] = "";
    GetEnvironmentVariableA("KORV_SMALLDISK", drive, sizeof drive);
    return drive;
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

DWORD Attributes(const std::string &path)
{
    return GetFileAttributesA(path.c_str());
}

// A path that cannot be queried gives a zero time.
FILETIME WriteTime(const std::string &path)
{
    FILETIME time = { 0, 0 };
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        time = data.ftLastWriteTime;
    return time;
}

// Walks the folder depth first, with keys relative to the starting folder. MakeTree's folder gives
// the keys f.txt, sub and sub\g.txt, and the entry of f.txt reads "file .... 3 xxx".
static void Snapshot_Add(const std::string &dir, const std::string &relative, Tree *tree)
{
    WIN32_FIND_DATAA find;
    HANDLE handle = FindFirstFileA((dir + "\\*").c_str(), &find);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = find.cFileName;
        // Following these two entries would make the recursion go round without end.
        if (name == "." || name == "..")
            continue;
        std::string key = relative.empty() ? name : relative + "\\" + name;
        std::string path = Path(dir, name);
        /* The archive bit says nothing about the data. */
        std::string entry = AttributeText(find.dwFileAttributes & ~FILE_ATTRIBUTE_ARCHIVE);
        if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*tree)[key] = "dir " + entry;
            Snapshot_Add(path, key, tree);
        } else {
            /* Large contents by their hash, so that a difference stays readable. */
            std::string data = ReadFileText(path);
            if (data.size() > 4096) {
                uint32_t hash = 2166136261u;
                for (unsigned char c : data)
                    hash = (hash ^ c) * 16777619u;
                data = "hash " + std::to_string(hash);
            }
            (*tree)[key] = "file " + entry + " " + std::to_string(find.nFileSizeLow) + " " + data;
        }
    } while (FindNextFileA(handle, &find));
    FindClose(handle);
}

// The map is sorted by key, so the order in which the system lists files does not affect a
// comparison. A folder that cannot be listed gives an empty map.
Tree Snapshot(const std::string &dir)
{
    Tree tree;
    Snapshot_Add(dir, "", &tree);
    return tree;
}

// The whole line has to match, not a part of it. Since start may equal the text's size, the empty
// piece after a final CR LF counts as a line: "a\r\n" holds "a" and "".
bool HasLine(const std::string &text, const std::string &line)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, line) == 0)
            return true;
        start = end + 2;
    }
    return false;
}

// Matches do not overlap, as the search goes on behind each one: "aa" is counted twice in "aaaa".
int CountOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}

// The line is returned without its CR LF: in "a=1\r\nb=2\r\n" the prefix "b" is found at position
// 5 and gives "b=2".
std::string LineOf(const std::string &text, const std::string &prefix)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, prefix.size(), prefix) == 0)
            return text.substr(start, end - start);
        start = end + 2;
    }
    return "";
}

// Each attribute has a fixed place, with a dot where it is not set; hidden and system together
// give ".H.S".
std::string AttributeText(DWORD attributes)
{
    std::string text = "....";
    if (attributes & FILE_ATTRIBUTE_ARCHIVE) text[0] = 'A';
    if (attributes & FILE_ATTRIBUTE_HIDDEN) text[1] = 'H';
    if (attributes & FILE_ATTRIBUTE_READONLY) text[2] = 'R';
    if (attributes & FILE_ATTRIBUTE_SYSTEM) text[3] = 'S';
    return text;
}

}  // namespace korvtest
