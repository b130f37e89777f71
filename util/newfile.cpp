/*
 * The new-file engine: every writer that may replace a file writes a new
 * file beside the target, under a temporary name in the same folder, and
 * that file takes the target's place only once it is complete.  Here are
 * the one temporary-name maker, the one block copy (with its one measured
 * block size) and the one rename over the target.
 */
#include <stdio.h>
#include <string.h>
#include "korvutil.h"
#include "utilsint.h"

/* Blocks of 256 KiB, page-aligned from VirtualAlloc.  Under Wine each read
 * and write costs a fixed few microseconds on top of the data, and a heap
 * block that is not page-aligned made a 64 KiB copy up to twice as slow.
 * A 256 MiB copy from the page cache (bench/copyfile, three runs each):
 * 256 KiB 71-74 ms against cp's 68-85 ms; 64 KiB aligned 79-80 ms; 1 MiB
 * 68-85 ms, no faster and with a larger step between progress calls. */
#define NEWFILE_BLOCK_SIZE (256 * 1024)

/* Each thread that copies keeps its block from its first copy until it
 * ends: under Wine a fresh block costs 0.21-0.28 ms before the first byte
 * is in it (its pages are made on the first read), against 2 us to read a
 * small file into a block that is there, and a small file's whole copy
 * costs less (bench/reconcile, 1,000 files of a few bytes replaced:
 * 0.7-0.9 ms each with a block per copy, 0.4-0.6 with one kept).  A
 * command runs on a thread of its own, so its block lasts as long as the
 * command and the host holds none between commands.  The blocks hang off
 * a fibre-local slot, whose callback the system runs for a thread's block
 * when the thread ends and for every block when the slot is freed (the
 * library unloaded).  Module-wide on purpose: one slot serves every
 * thread; FLS_OUT_OF_INDEXES until the first copy, and for good when the
 * system has no slot to give (each copy then has a block of its own). */
static struct {
    INIT_ONCE made;
    DWORD slot;
} newfileBlocks = { INIT_ONCE_STATIC_INIT, FLS_OUT_OF_INDEXES };

static void WINAPI NewFile_ThreadEnded(void *block)
{
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}

static BOOL CALLBACK NewFile_MakeSlot(INIT_ONCE *, void *, void **)
{
    newfileBlocks.slot = FlsAlloc(NewFile_ThreadEnded);
    return TRUE;
}

/* The slot of the threads' blocks, made by whichever copy comes first. */
static DWORD NewFile_Slot()
{
    InitOnceExecuteOnce(&newfileBlocks.made, NewFile_MakeSlot, NULL, NULL);
    return newfileBlocks.slot;
}

/* The calling thread's block (*kept), or one for this copy alone. */
static char *NewFile_TakeBlock(bool *kept)
{
    DWORD slot = NewFile_Slot();
    void *block = slot == FLS_OUT_OF_INDEXES ? NULL : FlsGetValue(slot);
    *kept = block != NULL;
    if (block == NULL) {
        block = VirtualAlloc(NULL, NEWFILE_BLOCK_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        *kept = block && slot != FLS_OUT_OF_INDEXES && FlsSetValue(slot, block);
    }
    return (char *)block;
}

static void NewFile_GiveBackBlock(char *block, bool kept)
{
    if (!kept)
        VirtualFree(block, 0, MEM_RELEASE);
}

void NewFile_Unload()
{
    if (newfileBlocks.slot != FLS_OUT_OF_INDEXES)
        FlsFree(newfileBlocks.slot);
}

/* Tries with other names before giving up on a folder full of
 * temporaries (or one that several writers share at the same moment). */
#define NEWFILE_NAME_TRIES 64

struct UtilsNewFile {
    HANDLE handle;
    bool direct;                  /* no target existed: writing the target itself */
    char target[UTILS_PATH_SIZE];
    char name[UTILS_PATH_SIZE];   /* what is being written: the temporary, or the target */
};

/* The characters of path up to and including its folder's last separator
 * (0 for a bare name in the current folder). */
static size_t NewFile_FolderLength(const char *path)
{
    size_t folder = 0;
    for (size_t i = 0; path[i]; i++)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            folder = i + 1;
    return folder;
}

/* A new file that no file had the name of.  A temporary is opened with
 * DELETE access, which its rename through the handle needs; the target
 * written directly is not renamed (kept under another name, it goes by
 * name), and the access costs Wine some 45 us a file. */
static HANDLE NewFile_Open(const char *name, DWORD access)
{
    return CreateFileA(name, access, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
}

static bool NewFile_NameTaken(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

/* A new file in the target's folder under a name no file has yet:
 * "~kv1234.tmp", or "~1234" where the longer name would not fit.  The
 * name goes into file->name; INVALID_HANDLE_VALUE with the last error set
 * when none could be made (a folder that does not exist, no rights). */
static HANDLE NewFile_CreateBeside(UtilsNewFile *file)
{
    size_t folder = NewFile_FolderLength(file->target);
    if (folder + sizeof "~1234" > UTILS_PATH_SIZE) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    bool roomy = folder + sizeof "~kv1234.tmp" <= UTILS_PATH_SIZE;
    DWORD seed = GetTickCount() ^ (GetCurrentThreadId() << 12);
    for (DWORD i = 0; i < NEWFILE_NAME_TRIES; i++) {
        _snprintf(file->name, UTILS_PATH_SIZE, roomy ? "%.*s~kv%04X.tmp" : "%.*s~%04X", (int)folder,
                  file->target, (unsigned)((seed + i * 40503u) & 0xFFFF));
        file->name[UTILS_PATH_SIZE - 1] = '\0';
        HANDLE handle = NewFile_Open(file->name, GENERIC_WRITE | DELETE);
        if (handle != INVALID_HANDLE_VALUE || !NewFile_NameTaken(GetLastError()))
            return handle;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

/* Frees the record; the last error is kept for the caller. */
static void NewFile_Free(UtilsNewFile *file)
{
    DWORD error = GetLastError();
    HeapFree(GetProcessHeap(), 0, file);
    SetLastError(error);
}

/* Closes the handle and deletes the new file; the last error is kept. */
static void NewFile_Remove(UtilsNewFile *file)
{
    DWORD error = GetLastError();
    if (file->handle != INVALID_HANDLE_VALUE)
        CloseHandle(file->handle);
    file->handle = INVALID_HANDLE_VALUE;
    DeleteFileA(file->name);
    SetLastError(error);
}

/* Gives the open file the new name through its own handle, replacing a
 * file of that name: MoveFileExA would first open it again by name, which
 * costs Wine more than the copy of a small file. */
static bool NewFile_RenameHandle(HANDLE handle, const char *name)
{
    struct {
        FILE_RENAME_INFO info;
        WCHAR room[UTILS_PATH_SIZE];
    } rename;
    memset(&rename, 0, sizeof rename);
    int length = MultiByteToWideChar(CP_ACP, 0, name, -1, rename.info.FileName, UTILS_PATH_SIZE + 1);
    if (length <= 0)
        return false;
    rename.info.ReplaceIfExists = TRUE;
    rename.info.FileNameLength = (DWORD)(length - 1) * sizeof(WCHAR);
    return SetFileInformationByHandle(handle, FileRenameInfo, &rename, sizeof rename) != 0;
}

/* Gives the new file its times and attributes through the handle; false
 * when the system refused. */
static bool NewFile_SetInfo(HANDLE handle, const FILETIME *lastWrite, DWORD attributes)
{
    FILE_BASIC_INFO info;
    memset(&info, 0, sizeof info);   /* zero leaves a time or the attributes as they are */
    if (lastWrite) {
        info.LastWriteTime.LowPart = lastWrite->dwLowDateTime;
        info.LastWriteTime.HighPart = (LONG)lastWrite->dwHighDateTime;
    }
    info.FileAttributes = attributes;
    return SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info) != 0;
}

/* Gives the new file the name and the attributes (0 leaves them) and
 * closes it: through the handle, or where the file system cannot rename an
 * open file, by name once closed.  The handle is closed either way; false
 * leaves the file under its old name.  The attributes go on only once the
 * file has its place, so that a read-only new file never has to be
 * deleted; a file that is in place is not taken back for attributes that
 * would not go on. */
static bool NewFile_RenameAndClose(UtilsNewFile *file, const char *name, DWORD attributes)
{
    bool renamed = NewFile_RenameHandle(file->handle, name);
    DWORD error = GetLastError();
    bool byName = !renamed || (attributes != 0 && !NewFile_SetInfo(file->handle, NULL, attributes));
    /* Every block was accepted by then: a close that fails now has lost
     * nothing that WriteFile reported as written. */
    CloseHandle(file->handle);
    file->handle = INVALID_HANDLE_VALUE;
    if (!renamed) {
        renamed = MoveFileExA(file->name, name, MOVEFILE_REPLACE_EXISTING) != 0;
        error = GetLastError();
    }
    if (renamed && byName && attributes != 0)
        SetFileAttributesA(name, attributes);
    SetLastError(error);
    return renamed;
}

extern "C" UtilsNewFile *WINAPI UtilsNewFileCreate(const char *target, DWORD flags)
{
    if (target == NULL || target[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    if (strlen(target) >= UTILS_PATH_SIZE) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return NULL;
    }
    UtilsNewFile *file = (UtilsNewFile *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *file);
    if (file == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    strcpy(file->target, target);
    file->handle = INVALID_HANDLE_VALUE;
    if (flags & UTILS_NEWFILE_DIRECT_WHEN_NEW) {
        /* Created as new, never truncated: only a name that no file has
         * yet is written directly. */
        strcpy(file->name, target);
        file->handle = NewFile_Open(target, GENERIC_WRITE);
        file->direct = file->handle != INVALID_HANDLE_VALUE;
        if (!file->direct && !NewFile_NameTaken(GetLastError())) {
            NewFile_Free(file);
            return NULL;
        }
    }
    if (!file->direct)
        file->handle = NewFile_CreateBeside(file);
    if (file->handle == INVALID_HANDLE_VALUE) {
        NewFile_Free(file);
        return NULL;
    }
    return file;
}

extern "C" HANDLE WINAPI UtilsNewFileHandle(UtilsNewFile *file)
{
    if (file == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return file->handle;
}

extern "C" int WINAPI UtilsNewFileWrite(UtilsNewFile *file, const void *data, DWORD size)
{
    if (file == NULL || (data == NULL && size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char *next = (const char *)data;
    while (size > 0) {
        DWORD put = 0;
        if (!WriteFile(file->handle, next, size, &put, NULL))
            return 0;
        if (put == 0) {
            /* Accepted nothing without an error: the disk is full. */
            SetLastError(ERROR_DISK_FULL);
            return 0;
        }
        next += put;
        size -= put;
    }
    return 1;
}

extern "C" int WINAPI UtilsNewFileCopy(UtilsNewFile *file, HANDLE source, UtilsCopyProgress progress,
                                       void *context)
{
    if (file == NULL || source == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool kept;
    char *block = NewFile_TakeBlock(&kept);
    if (block == NULL)
        return 0;
    unsigned __int64 done = 0;
    int complete = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(source, block, NEWFILE_BLOCK_SIZE, &got, NULL))
            break;
        if (got == 0) {
            complete = 1;
            break;
        }
        if (!UtilsNewFileWrite(file, block, got))
            break;
        done += got;
        if (progress && !progress(context, done)) {
            SetLastError(ERROR_CANCELLED);
            break;
        }
    }
    DWORD error = GetLastError();
    NewFile_GiveBackBlock(block, kept);
    SetLastError(complete ? ERROR_SUCCESS : error);
    return complete;
}

/* An existing target is replaced only when it is a file, and a read-only
 * one only when the caller allows it; it then loses the attribute just for
 * the exchange, *cleared telling the caller to give it back on failure.
 * False (with the last error set) leaves the target alone. */
static bool NewFile_TargetReplaceable(const char *target, int replaceReadOnly, DWORD *existing, bool *cleared)
{
    *cleared = false;
    *existing = GetFileAttributesA(target);
    if (*existing == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((*existing & FILE_ATTRIBUTE_DIRECTORY) || ((*existing & FILE_ATTRIBUTE_READONLY) && !replaceReadOnly)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (*existing & FILE_ATTRIBUTE_READONLY) {
        if (!SetFileAttributesA(target, *existing & ~FILE_ATTRIBUTE_READONLY))
            return false;
        *cleared = true;
    }
    return true;
}

extern "C" int WINAPI UtilsNewFileCommit(UtilsNewFile *file, const FILETIME *lastWrite, DWORD attributes,
                                         int replaceReadOnly)
{
    if (file == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool done;
    if (file->direct) {
        /* The time and the attributes in one call where the system takes
         * both (nothing is written after it); else the time alone, and the
         * attributes by name once the file is closed. */
        bool both = (lastWrite || attributes) && NewFile_SetInfo(file->handle, lastWrite, attributes);
        done = both || lastWrite == NULL || NewFile_SetInfo(file->handle, lastWrite, 0);
        if (done) {
            done = CloseHandle(file->handle) != 0;
            file->handle = INVALID_HANDLE_VALUE;
        }
        if (done && !both && attributes != 0)
            SetFileAttributesA(file->target, attributes);
    } else if ((done = lastWrite == NULL || NewFile_SetInfo(file->handle, lastWrite, 0))) {
        DWORD existing;
        bool cleared;
        done = NewFile_TargetReplaceable(file->target, replaceReadOnly, &existing, &cleared) &&
               NewFile_RenameAndClose(file, file->target, attributes);
        if (!done && cleared) {
            DWORD error = GetLastError();
            SetFileAttributesA(file->target, existing);
            SetLastError(error);
        }
    }
    if (!done)
        NewFile_Remove(file);
    NewFile_Free(file);
    return done;
}

extern "C" int WINAPI UtilsNewFileDiscard(UtilsNewFile *file, const char *keepAs)
{
    if (file == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool done;
    if (keepAs) {
        done = NewFile_RenameAndClose(file, keepAs, 0);
        if (!done)
            NewFile_Remove(file);
    } else {
        CloseHandle(file->handle);
        file->handle = INVALID_HANDLE_VALUE;
        done = DeleteFileA(file->name) != 0;
    }
    NewFile_Free(file);
    return done;
}

extern "C" const char *WINAPI UtilsNewFileName(UtilsNewFile *file)
{
    if (file == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return file->name;
}
