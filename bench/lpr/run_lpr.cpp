/*
 * Runs one command of the LPR library as the host does and prints how many
 * milliseconds it took to end.  A submission that succeeds says so in a
 * message box, answered at once here, so its end is the end of the job's
 * transfer; a failure's message is answered too, and the run says 3.
 * Usage: bench_lpr_command "<typed line>"
 */
#include <stdio.h>
#include <windows.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "parse.h"

/* Every box of the command is answered with OK; a failure shows as text. */
static int WINAPI Bench_Answer(void *failed, int, const char *, const char *text, UINT style)
{
    if ((style & MB_ICONMASK) != MB_ICONINFORMATION) {
        fprintf(stderr, "%s\n", text);
        *(bool *)failed = true;
    }
    return IDOK;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    HMODULE lpr = LoadLibraryA("korvlpr.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (lpr == NULL || record == NULL || !ParseCommandLine(argv[1], record))
        return 2;
    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc proc = (CommandProc)(void *)GetProcAddress(lpr, name);
    if (proc == NULL)
        return 2;

    bool failed = false;
    UtilsSetBoxObserver(Bench_Answer, &failed);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HANDLE thread = CreateThread(NULL, 0, proc, record, 0, NULL);
    if (thread == NULL || WaitForSingleObject(thread, 120000) != WAIT_OBJECT_0)
        return 3;
    QueryPerformanceCounter(&end);
    if (failed)
        return 3;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
