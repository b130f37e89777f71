/*
 * The commands lpr, lpq and lprm: switches and argument checks, then one
 * request of the LPD client; lpq and lprm show the server's answer in a
 * display box and stay in its message loop until the user closes it.
 */
#include <stdarg.h>
#include <string.h>
#include <lmcons.h>
#include "lprint.h"
#include "korvfmt.h"

#define LPR_TEXT_SIZE 64            /* server, queue and user name */
#define LPR_PATH_SIZE 256           /* the file of lpr */
#define LPR_OPTIONS_SIZE 8          /* the letters of lpq's -l switches */
#define LPR_HEADER_SIZE 256

static const char lprUsage[] = "lpr <server> <queue> <filename>";
static const char lpqUsage[] = "lpq [-l] <server> <queue>";
static const char lprmUsage[] = "lprm <server> <queue> <job number>";

/* The answer to a switch that ends the command: the usage text, the about
 * box or the unknown-flag message.  The exit code. */
static DWORD Lpr_EndingSwitch(const char *name, const char *usage, char letter)
{
    switch (letter) {
    case '?':
        ShowMessage("%s", usage);
        return 0;
    case 'A':
        DialogBoxParamA(lprInstance, "AboutBox32", NULL, AboutProc, 0);
        return 0;
    default:
        ShowMessage("Command %s: Unknown flag %c.", name, letter);
        return 1;
    }
}

/* Copies a text argument into its buffer; 0 after a message when it is
 * empty or longer than the buffer holds. */
static int Lpr_TextArgument(char *out, size_t size, const char *argument, int number, const char *name)
{
    if (strlen(argument) >= size) {
        ShowMessage("Command %s: argument %i may not be longer than %i characters.", name, number,
                    (int)size - 1);
        return 0;
    }
    strcpy(out, argument);
    return UtilsCheckArgNull(out, number, name);
}

/* The server and queue operands that every command starts with. */
struct LprTarget {
    char server[LPR_TEXT_SIZE];
    char queue[LPR_TEXT_SIZE];

    /* Checks that exactly count operands follow the switches and copies
     * the first two; 0 after a message. */
    int Read(const CommandRecord *r, int index, int count, const char *name)
    {
        return UtilsCheckArgc(r->argc - index, count, count, name) &&
               Lpr_TextArgument(server, sizeof server, r->argv[index], 1, name) &&
               Lpr_TextArgument(queue, sizeof queue, r->argv[index + 1], 2, name);
    }

    /* lpr and lprm: the one switch they look at (the first argument), then
     * exactly three operands.  The index of the first operand, or 0 when
     * the command is to end with *exit. */
    int ReadAfterOneSwitch(CommandRecord *r, const char *name, const char *usage, DWORD *exit)
    {
        int index = 1;
        char letter = UtilsGetFlag(r->argv, r->argc, &index, NULL);
        if (letter != 0) {
            *exit = Lpr_EndingSwitch(name, usage, letter);
            return 0;
        }
        *exit = 1;
        return Read(r, index, 3, name) ? index : 0;
    }
};

/* The caller's login name, cut to the 62 characters that the requests
 * carry; "unknown" when the system does not give one. */
static void Lpr_UserName(char *user)
{
    char name[UNLEN + 1];
    DWORD size = sizeof name;
    if (!GetUserNameA(name, &size) || name[0] == '\0')
        lstrcpynA(name, "unknown", sizeof name);
    lstrcpynA(user, name, LPR_TEXT_SIZE - 1);
}

/* The reply text of lpq and lprm on the process heap. */
struct LprReplyBuffer {
    char *text;
    LprReplyBuffer() : text((char *)HeapAlloc(GetProcessHeap(), 0, LPR_REPLY_SIZE))
    {
        if (text == NULL)
            ShowMessage("A system error has occurred: There is no enough memory free to allocate "
                        "a buffer needed for this operation.");
    }
    ~LprReplyBuffer() { Free(); }
    LprReplyBuffer(const LprReplyBuffer &) = delete;
    LprReplyBuffer &operator=(const LprReplyBuffer &) = delete;
    void Free()
    {
        if (text)
            HeapFree(GetProcessHeap(), 0, text);
        text = NULL;
    }
};

/* The header and the reply in a display box, then the box's message loop
 * until the user closes it.  The exit code. */
static DWORD Lpr_ShowReply(const char *title, const char *header, LprReplyBuffer &reply)
{
    HWND box = DisplayBoxModeless(NULL, title, NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return 1;
    DisplayBoxAddText(box, header);
    DisplayBoxAddText(box, reply.text);
    DisplayBoxModelessEnable(box);
    reply.Free();
    DisplayBoxWait(box);
    return 0;
}

/* A success: the library's voice with the information icon. */
static void Lpr_Information(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Lpr_Information(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    kitVoice.message(kitVoice.caption, MB_OK | MB_ICONINFORMATION, format, args);
    va_end(args);
}

static void Lpr_Header(char *header, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void Lpr_Header(char *header, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(header, LPR_HEADER_SIZE, format, args);
    va_end(args);
}

KORV_COMMAND(Lpr)
{
    OwnedRecord command(record);
    LprTarget target;
    DWORD exit;
    int index = target.ReadAfterOneSwitch(command.r, "LPR", lprUsage, &exit);
    if (index == 0)
        return exit;
    char file[LPR_PATH_SIZE];
    if (!Lpr_TextArgument(file, sizeof file, command.r->argv[index + 2], 3, "LPR"))
        return 1;
    char user[LPR_TEXT_SIZE];
    Lpr_UserName(user);
    /* A failure has been shown by the request; a delivered job is said so,
     * as information. */
    LprJob job;
    if (LprSubmitJob(file, user, target.server, target.queue, &job))
        Lpr_Information("Job %03u sent to %s on %s: %I64d bytes.", job.number, target.queue,
                        target.server, job.bytes);
    return 0;
}

KORV_COMMAND(Lpq)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    char options[LPR_OPTIONS_SIZE] = "";
    int index = 1;
    for (char letter; (letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0;) {
        if (letter != 'L')
            return Lpr_EndingSwitch("LPQ", lpqUsage, letter);
        size_t length = strlen(options);
        if (length < LPR_OPTIONS_SIZE - 1) {
            options[length] = 'l';
            options[length + 1] = '\0';
        }
    }

    LprTarget target;
    if (!target.Read(r, index, 2, "LPQ"))
        return 1;
    LprReplyBuffer reply;
    if (reply.text == NULL || !LprQueryQueue(reply.text, target.server, target.queue, options))
        return 1;
    char header[LPR_HEADER_SIZE];
    Lpr_Header(header, "LPQ %s %s\r\n\r\n", target.server, target.queue);
    return Lpr_ShowReply("LPR", header, reply);
}

KORV_COMMAND(Lprm)
{
    OwnedRecord command(record);
    LprTarget target;
    DWORD exit;
    int index = target.ReadAfterOneSwitch(command.r, "LPRM", lprmUsage, &exit);
    if (index == 0)
        return exit;
    const char *number = command.r->argv[index + 2];
    int32_t job;
    if (!LprParseJobNumber(number, &job)) {
        ShowMessage("%s is not a valid number", number);
        return 1;
    }
    LprReplyBuffer reply;
    if (reply.text == NULL)
        return 1;
    char user[LPR_TEXT_SIZE];
    Lpr_UserName(user);
    if (!LprRemoveJob(reply.text, user, target.server, target.queue, job))
        return 1;
    char header[LPR_HEADER_SIZE];
    Lpr_Header(header, "LPRM %s %s %i\r\n\r\n", target.server, target.queue, (int)job);
    return Lpr_ShowReply("LPRM", header, reply);
}
