/*
 * Type shows the files of a pattern in a display box, each under a
 * heading; print sends them to a printer the user picks as one document,
 * each file on a fresh page, through the library's own copy of the print
 * engine.
 */
#include <string.h>
#include <string>
#include "apiint.h"
#include "textscan.h"
#include "printengine.h"

#define TYPE_READ_SIZE 262144
#define TYPE_TEXT_CONTROL 200       /* the display box's text control */
#define PRINT_LINE_LIMIT 255

/* The switches both commands know and their pattern: 1 to go on, else 0
 * with *exit set. */
static int TypePrint_Start(const OwnedRecord &command, const char *usage, ApiFileWalk &walk,
                           char *pattern, DWORD *exit)
{
    CommandRecord *r = command.r;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?': *exit = Api_Usage(usage); return 0;
        case 'D': walk.recurse = true; break;
        case 'H': walk.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'S': walk.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        default: *exit = Api_UnknownFlag(command, letter); return 0;
        }
    }
    *exit = 1;
    return Api_PreparePattern(command, index, pattern) && Api_CheckNotDevice(command.word(), pattern);
}

/* A text the box refuses as a whole: as much as fits and the notice of a
 * full box, rather than nothing under the heading. */
static void Type_AddWhatFits(HWND box, char *text)
{
    static const char notice[] = "\r\n------------------\r\nDisplay box full.";
    size_t held = (size_t)SendDlgItemMessageA(box, TYPE_TEXT_CONTROL, WM_GETTEXTLENGTH, 0, 0);
    size_t room = held + sizeof notice - 1 < DISPLAY_TEXT_LIMIT ? DISPLAY_TEXT_LIMIT - held - (sizeof notice - 1) : 0;
    if (room < strlen(text))
        text[room] = '\0';
    DisplayBoxAddText(box, text);
    DisplayBoxAddText(box, notice);
}

struct TypeWalk : ApiFileWalk {
    HWND box = NULL;
    ApiProgress progress;
    int shown = 0;

    TypeWalk() : ApiFileWalk("Type") {}
    bool File(const char *path) override;
    bool Stopped() override { return progress.Cancelled(); }
};

bool TypeWalk::File(const char *path)
{
    ApiBuffer buffer(TYPE_READ_SIZE);
    if (buffer.data == NULL) {
        ShowMessage("Cannot allocate buffer for TYPE operation.  Available memory may be low.");
        return true;
    }
    if (!Api_CheckNotDevice("Type", path))
        return true;
    ApiFile file(path);
    if (!file.Opened()) {
        ReportFileNotFound("Type", path);
        return true;
    }
    std::string heading = std::string("File ") + path;
    heading += "\r\n" + std::string(heading.size(), '=') + "\r\n";
    /* The heading goes in with the text: one addition, and into an empty
     * box the one that sets its scroll bars from a sample of the text. */
    DWORD got = 0;
    if (!ReadFile(file.handle, buffer.data, TYPE_READ_SIZE - 1, &got, NULL)) {
        SystemErrorText reason;
        std::string failed = heading + "Cannot read the file: " + reason.text + "\r\n";
        DisplayBoxAddText(box, failed.c_str());
    } else if (got == 0) {
        DisplayBoxAddText(box, (heading + "File is empty\r\n\r\n").c_str());
    } else {
        buffer.data[got] = '\0';
        std::string whole = heading + buffer.data + "\r\n\r\n";
        if (!DisplayBoxAddText(box, whole.c_str())) {
            DisplayBoxAddText(box, heading.c_str());
            if (!DisplayBoxAddText(box, buffer.data))
                Type_AddWhatFits(box, buffer.data);
            DisplayBoxAddText(box, "\r\n\r\n");
        }
    }
    shown++;
    return true;
}

KORV_COMMAND(Type)
{
    OwnedRecord command(record);
    TypeWalk walk;
    char pattern[API_PATH_SIZE];
    DWORD exit;
    if (!TypePrint_Start(command, "type [-d -h -s] <file name>\r\n - display file contents.", walk, pattern,
                         &exit))
        return exit;
    walk.box = DisplayBoxModeless(NULL, "Type", NULL, DISPLAY_BUTTON_OK, NULL);
    if (walk.box == NULL)
        return 1;
    if (!walk.progress.Open(walk.box, "Type")) {
        DestroyWindow(walk.box);
        return 1;
    }
    walk.Walk(pattern);
    if (walk.shown == 0) {
        std::string missing = std::string("File ") + pattern + " not found\r\n";
        DisplayBoxAddText(walk.box, missing.c_str());
    }
    /* Each addition leaves the view at the text it added: the box opens at
     * its start, on the first file, as every other box does. */
    HWND text = GetDlgItem(walk.box, TYPE_TEXT_CONTROL);
    SendMessageA(text, EM_SETSEL, 0, 0);
    SendMessageA(text, EM_SCROLLCARET, 0, 0);
    walk.progress.Finish(walk.box);
    return 0;
}

struct PrintWalk : ApiFileWalk {
    PrintWalk() : ApiFileWalk("Print") {}
    bool File(const char *path) override;
};

/* A line that begins with form feeds: each starts a new page, and the
 * text behind them is printed on it rather than dropped. */
static int Print_Line(const char *line)
{
    if (line[0] != '\f')
        return PrintLine(line);
    for (; line[0] == '\f'; line++)
        if (!PrintLine("\f"))
            return 0;
    return line[0] == '\0' || PrintLine(line);
}

bool PrintWalk::File(const char *path)
{
    if (!Api_CheckNotDevice("Print", path))
        return true;
    ApiFile file(path);
    if (!file.Opened()) {
        ReportFileNotFound("Print", path);
        return false;
    }
    ApiBuffer buffer(65536);
    if (buffer.data == NULL) {
        ShowMessage("Cannot allocate buffer for PRINT operation.  Available memory may be low.");
        return false;
    }
    PrintNewPage();
    char status[API_PATH_SIZE + 16];
    KorvFormat(status, sizeof status, "Printing\r\n%s", path);
    PrintStatus(status);
    TextLines lines;
    TextLines_Init(&lines, ApiFile::Read, &file, buffer.data, 65536, PRINT_LINE_LIMIT);
    lines.ctrlZEnds = 1;        /* read as a text stream reads */
    const char *piece;
    size_t length;
    int printed = 1, got;
    while (printed && (got = TextLines_Next(&lines, &piece, &length)) > 0) {
        char line[PRINT_LINE_LIMIT + 1];
        memcpy(line, piece, length);
        line[length] = '\0';
        printed = Print_Line(line);
    }
    return printed && !lines.failed;
}

KORV_COMMAND(Print)
{
    OwnedRecord command(record);
    PrintWalk walk;
    char pattern[API_PATH_SIZE];
    DWORD exit;
    if (!TypePrint_Start(command, "print [-d -h -s] <file name>\r\n - display file contents.", walk, pattern,
                         &exit))
        return exit;
    /* A second print command while one prints is refused by the engine
     * with its message. */
    if (!PrintBegin(NULL))
        return 1;
    walk.Walk(pattern);
    PrintEnd();
    return 0;
}
