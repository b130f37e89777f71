/*
 * Display buffers: a command assembles a large output here and hands it to
 * a display box in one step.  Buffers live on the process heap, so the
 * module that finishes with one can free it.
 */
#include "korvutil.h"
#include "displaybox_int.h"
#include "displaybuf_fill.h"
#include "utilsint.h"

// The DisplayGrow callback for DisplayBufAddText: HeapReAlloc may move the block, and on failure
// it returns null and leaves the old block valid, which DisplayText_Append relies on.
static char *DisplayBuf_Grow(void *, char *text, size_t capacity)
{
    return (char *)HeapReAlloc(GetProcessHeap(), 0, text, capacity);
}

extern "C" DisplayBuf *WINAPI DisplayBufAllocate(void)
{
    HANDLE heap = GetProcessHeap();
    DisplayBuf *buf = (DisplayBuf *)HeapAlloc(heap, 0, sizeof *buf);
    char *text = (char *)HeapAlloc(heap, 0, DISPLAY_FIRST_CAPACITY);
    // Both allocations come before this one check, so whichever succeeded is freed here.
    if (buf == NULL || text == NULL) {
        UtilsMessage(DISPLAY_NO_MEMORY);
        if (buf)
            HeapFree(heap, 0, buf);
        if (text)
            HeapFree(heap, 0, text);
        return NULL;
    }
    text[0] = '\0';
    buf->length = 0;
    buf->capacity = DISPLAY_FIRST_CAPACITY;
    buf->text = text;
    return buf;
}

extern "C" int WINAPI DisplayBufFree(DisplayBuf *buf)
{
    if (buf) {
        HeapFree(GetProcessHeap(), 0, buf->text);
        HeapFree(GetProcessHeap(), 0, buf);
    }
    return 1;
}

extern "C" int WINAPI DisplayBufAddText(DisplayBuf *buf, const char *text)
{
    if (buf == NULL || text == NULL)
        return 0;
    DisplayText t = { buf->length, buf->capacity, buf->text };
    int added = DisplayText_Append(&t, text, DisplayBuf_Grow, NULL);
    // Written back even when 0 is returned: the append may still have moved the storage and set
    // length to DISPLAY_LIMIT, and the old pointer would then be stale.
    buf->length = (DWORD)t.length;
    buf->capacity = (DWORD)t.capacity;
    buf->text = t.text;
    return added;
}

extern "C" int WINAPI DisplayBufSetText(HWND box, DisplayBuf *buf, int freeBuffer)
{
    if (DisplayBox_TextOf(box) == NULL || buf == NULL)
        return 0;
    DisplayText t = { buf->length, buf->capacity, buf->text };
    DisplayText_Cut(&t);
    buf->length = (DWORD)t.length;
    if (!DisplayBox_Replace(box, buf->text))
        return 0;
    if (freeBuffer)
        DisplayBufFree(buf);
    return 1;
}
