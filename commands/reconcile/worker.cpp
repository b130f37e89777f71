/*
 * The reconcile worker: the four passes over the trees, in the order
 * update, create, delete, timestamp.  Decisions come from the directory
 * listings (the times a directory gives are the files' own); only files
 * that are copied or stamped are opened.
 */
#include <string.h>
#include "recint.h"
#include "korvfmt.h"

/* A copy shows its own progress in the cancel box from this size on;
 * smaller files are copied before a person could read it. */
#define WORKER_PROGRESS_SIZE (1024 * 1024)

enum Pass { PASS_UPDATE, PASS_CREATE, PASS_DELETE, PASS_TIMESTAMP };

static const char *const kPassStatus[] = {
    "Updating from\r\n%s\r\nto\r\n%s",
    "Creating from\r\n%s\r\nto\r\n%s",
    "Deleting from\r\n%s\r\nto\r\n%s",
    "Time stamping from\r\n%s\r\nto\r\n%s",
};

/* What became of one entry. */
enum Outcome {
    ENTRY_DONE,                 /* done, skipped or only reported */
    ENTRY_FAILED,               /* an "E" line: the run ends unless -e */
    ENTRY_END,                  /* a deeper level ended the run */
};

/* One entry seen from both trees at one level. */
struct Item {
    char source[API_PATH_SIZE];
    char destination[API_PATH_SIZE];
    const RecEntry *walked;     /* the entry of the tree this pass lists */
    const RecEntry *other;      /* its counterpart in the other tree, or null */
};

static void Worker_Line(ReconcileJob &job, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void Worker_Line(ReconcileJob &job, const char *format, ...)
{
    if (job.quiet)
        return;
    char line[REC_LINE_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(line, sizeof line, format, args);
    va_end(args);
    job.feed->Add(line);
}

static void Worker_Status(ReconcileJob &job, Pass pass, const char *source, const char *destination)
{
    job.progress.StatusPaths(kPassStatus[pass], source, destination);
}

static bool Worker_Cancelled(const ReconcileJob &job)
{
    return *(volatile const int *)&job.progress.flag != CANCEL_RUNNING;
}

/* The case-folded form of a name or path, for lookups. */
static std::string Worker_Key(const char *text)
{
    std::string key(text);
    if (!key.empty())
        CharUpperBuffA(&key[0], (DWORD)key.size());
    return key;
}

static std::string Worker_DirectoryKey(const char *path)
{
    char directory[API_PATH_SIZE];
    PathDirectory(path, directory, sizeof directory);
    return Worker_Key(directory);
}

static uint64_t Worker_Time(const FILETIME &time)
{
    return (uint64_t)time.dwHighDateTime << 32 | time.dwLowDateTime;
}

/* The listing of a pattern's directory: kept from an earlier pass, or read
 * now (empty when the directory does not exist). */
static RecListingRef Worker_List(ReconcileJob &job, const char *pattern)
{
    std::string key = Worker_DirectoryKey(pattern);
    if (RecListingRef kept = job.listings.Kept(key))
        return kept;
    RecListing listing;
    /* Links are listed, so that every pass can leave them alone. */
    FindLoop find(pattern, true);
    if (find.Found()) do {
        if (find.IsDots())
            continue;
        RecEntry entry;
        entry.name = find.data.cFileName;
        entry.key = Worker_Key(find.data.cFileName);
        entry.attributes = find.data.dwFileAttributes;
        entry.written = Worker_Time(find.data.ftLastWriteTime);
        entry.created = Worker_Time(find.data.ftCreationTime);
        entry.accessed = Worker_Time(find.data.ftLastAccessTime);
        entry.size = (uint64_t)find.data.nFileSizeHigh << 32 | find.data.nFileSizeLow;
        listing.Add(std::move(entry));
    } while (find.Next());
    return job.listings.Keep(key, std::move(listing));
}

/* The run changed something inside the directory of this path. */
static void Worker_Changed(ReconcileJob &job, const char *path)
{
    job.listings.Drop(Worker_DirectoryKey(path));
}

/* first, a backslash and second into out; an "E" line when that would be
 * longer than a path field holds. */
static bool Worker_Join(ReconcileJob &job, char *out, const char *first, const char *second)
{
    if (PathJoin(out, first, second))
        return true;
    Worker_Line(job, "E Path longer than 255 characters: %s\\%s\r\n", first, second);
    return false;
}

static FILETIME Worker_FileTime(uint64_t written)
{
    FILETIME time = { (DWORD)written, (DWORD)(written >> 32) };
    return time;
}

static bool Worker_Clock(uint64_t written, ClockTime *clock)
{
    static_assert(sizeof(ClockTime) == sizeof(SYSTEMTIME), "ClockTime is laid out as SYSTEMTIME");
    FILETIME time = Worker_FileTime(written);
    SYSTEMTIME system;
    if (!FileTimeToSystemTime(&time, &system))
        return false;
    memcpy(clock, &system, sizeof system);
    return true;
}

/* Compares the two files' last-write times into *order (1 source later,
 * -1 earlier, 0 equal); false after an "E" line when a time cannot be
 * read as a date. */
static bool Worker_Compare(ReconcileJob &job, const Item &item, const RecEntry &source,
                           const RecEntry &destination, int *order)
{
    ClockTime a, b;
    if (!Worker_Clock(source.written, &a) || !Worker_Clock(destination.written, &b)) {
        Worker_Line(job, "E Cannot read the last-write times of %s and %s\r\n", item.source,
                    item.destination);
        return false;
    }
    *order = ReconcileCompareTimes(&a, &b, job.tolerance);
    return true;
}

/* The cancel box for a copy's own progress, for files large enough. */
static HWND Worker_ProgressBox(const ReconcileJob &job, const RecEntry &source)
{
    return source.size >= WORKER_PROGRESS_SIZE ? job.progress.box : NULL;
}

/* Ends a small file's copy once the cancel flag says so. */
static int WINAPI Worker_CopyGoesOn(void *context, unsigned __int64)
{
    return !Worker_Cancelled(*(const ReconcileJob *)context);
}

/* Replaces the destination with a copy of the source, written beside it
 * (one new file, one rename) and put in the destination's place only when
 * complete, a read-only destination too, so a failed or cancelled copy
 * leaves the old file as it was.  The copy carries the source's times and
 * attributes.  A large file goes through the shared copy, which
 * shows its progress; a small one is written by the new-file engine with
 * the time and attributes its listing gave, which spares Wine the calls
 * that would read them again. */
static bool Worker_Replace(ReconcileJob &job, const Item &item)
{
    const RecEntry &source = *item.walked;
    if (source.size >= WORKER_PROGRESS_SIZE)
        return UtilsCopyFile(item.destination, item.source, 1, Worker_ProgressBox(job, source),
                             &job.progress.flag) != 0;
    HANDLE in = CreateFileA(item.source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    UtilsNewFile *out = UtilsNewFileCreate(item.destination, 0);
    bool ok = false;
    if (out) {
        FILETIME created = Worker_FileTime(source.created), accessed = Worker_FileTime(source.accessed),
                 written = Worker_FileTime(source.written);
        DWORD attributes = source.attributes ? source.attributes : FILE_ATTRIBUTE_NORMAL;
        if (UtilsNewFileCopy(out, in, Worker_CopyGoesOn, &job) &&
            SetFileTime(UtilsNewFileHandle(out), &created, &accessed, &written))
            ok = UtilsNewFileCommit(out, NULL, attributes, 1) != 0;
        else
            UtilsNewFileDiscard(out, NULL);
    }
    CloseHandle(in);
    return ok;
}

/* Gives the destination the source's last-write time; the creation and
 * last-access times stay.  Opened for its attributes only, which is all
 * that setting a time needs, so a read-only file can be stamped too. */
static bool Worker_Stamp(const Item &item)
{
    HANDLE file = CreateFileA(item.destination, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written = Worker_FileTime(item.walked->written);
    bool ok = SetFileTime(file, NULL, NULL, &written) != 0;
    return CloseHandle(file) && ok;
}

static bool Worker_Pass(ReconcileJob &job, Pass pass, const char *source, const char *destination);

/* Runs the same pass on the entry's two subdirectories. */
static Outcome Worker_Descend(ReconcileJob &job, Pass pass, const Item &item)
{
    char source[API_PATH_SIZE], destination[API_PATH_SIZE];
    if (!Worker_Join(job, source, item.source, "*.*") ||
        !Worker_Join(job, destination, item.destination, "*.*"))
        return ENTRY_FAILED;
    return Worker_Pass(job, pass, source, destination) ? ENTRY_DONE : ENTRY_END;
}

static bool Worker_IsDirectory(const RecEntry &entry)
{
    return (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/* A link to a directory (under Wine a Unix symbolic link to a folder) is
 * left alone by every pass, on either side: never entered, so nothing is
 * read, written or deleted through it, and never removed or replaced
 * either, because removing or renaming a link can reach the folder it
 * points to.  A directory that still holds one cannot be removed. */
static bool Worker_IsLink(const RecEntry *entry)
{
    return entry != NULL && Api_IsDirectoryLink(entry->attributes);
}

static Outcome Worker_Update(ReconcileJob &job, const Item &item)
{
    if (item.other == NULL)
        return ENTRY_DONE;
    if (Worker_IsDirectory(*item.walked))
        return Worker_Descend(job, PASS_UPDATE, item);
    int order;
    if (!Worker_Compare(job, item, *item.walked, *item.other, &order))
        return ENTRY_FAILED;
    if (order <= 0)
        return ENTRY_DONE;
    Worker_Line(job, "U %s %s\r\n", item.source, item.destination);
    if (!job.reportOnly) {
        bool ok = Worker_Replace(job, item);
        Worker_Changed(job, item.destination);
        if (!ok) {
            Worker_Line(job, "E Cannot copy %s to %s\r\n", item.source, item.destination);
            return ENTRY_FAILED;
        }
    }
    job.updated++;
    return ENTRY_DONE;
}

static Outcome Worker_Create(ReconcileJob &job, const Item &item)
{
    if (Worker_IsDirectory(*item.walked)) {
        if (item.other == NULL) {
            Worker_Line(job, "X Creating destination directory %s\r\n", item.destination);
            if (!job.reportOnly) {
                bool ok = CreateDirectoryA(item.destination, NULL) != 0;
                Worker_Changed(job, item.destination);
                if (!ok) {
                    Worker_Line(job, "E Cannot create destination directory %s\r\n", item.destination);
                    return ENTRY_FAILED;
                }
            }
        }
        return Worker_Descend(job, PASS_CREATE, item);
    }
    /* Looked at again just before copying: the copy would replace a file
     * that came since the directory was read. */
    if (item.other != NULL || GetFileAttributesA(item.destination) != INVALID_FILE_ATTRIBUTES)
        return ENTRY_DONE;
    Worker_Line(job, "X %s %s\r\n", item.source, item.destination);
    if (!job.reportOnly) {
        bool ok = UtilsCopyFile(item.destination, item.source, 0, Worker_ProgressBox(job, *item.walked),
                                &job.progress.flag) != 0;
        Worker_Changed(job, item.destination);
        if (!ok) {
            Worker_Line(job, "E Cannot copy %s to %s\r\n", item.source, item.destination);
            return ENTRY_FAILED;
        }
    }
    job.created++;
    return ENTRY_DONE;
}

static Outcome Worker_Delete(ReconcileJob &job, const Item &item)
{
    if (Worker_IsDirectory(*item.walked)) {
        /* A source inside the destination has no counterpart of its own:
         * it is never walked as something to delete, however either path
         * is spelt (folders are compared by identity). */
        if (job.sourceInDestination && Api_InsideTree(item.destination, job.sourceRoot))
            return ENTRY_DONE;
        Outcome inner = Worker_Descend(job, PASS_DELETE, item);
        if (inner != ENTRY_DONE || item.other != NULL || job.reportOnly)
            return inner;
        Worker_Line(job, "D Deleting directory %s\r\n", item.destination);
        bool ok = RemoveDirectoryA(item.destination) != 0;
        Worker_Changed(job, item.destination);
        if (!ok) {
            Worker_Line(job, "E Cannot remove directory %s\r\n", item.destination);
            return ENTRY_FAILED;
        }
        return ENTRY_DONE;
    }
    if (item.other != NULL)
        return ENTRY_DONE;
    Worker_Line(job, "D %s\r\n", item.destination);
    if (!job.reportOnly) {
        SetFileAttributesA(item.destination, FILE_ATTRIBUTE_NORMAL);
        bool ok = DeleteFileA(item.destination) != 0;
        Worker_Changed(job, item.destination);
        if (!ok) {
            SetFileAttributesA(item.destination, item.walked->attributes);
            Worker_Line(job, "E Cannot delete file %s\r\n", item.destination);
            return ENTRY_FAILED;
        }
    }
    job.deleted++;
    return ENTRY_DONE;
}

static Outcome Worker_Timestamp(ReconcileJob &job, const Item &item)
{
    if (item.other == NULL)
        return ENTRY_DONE;
    if (Worker_IsDirectory(*item.walked))
        return Worker_Descend(job, PASS_TIMESTAMP, item);
    int order;
    if (!Worker_Compare(job, item, *item.walked, *item.other, &order))
        return ENTRY_FAILED;
    if (order == 0)
        return ENTRY_DONE;
    ClockTime when;
    Worker_Clock(item.walked->written, &when);
    char time[32];
    ReconcileTimeText(&when, time, sizeof time);
    Worker_Line(job, "T %s %s %s\r\n", item.source, item.destination, time);
    if (!job.reportOnly) {
        bool ok = Worker_Stamp(item);
        Worker_Changed(job, item.destination);
        if (!ok) {
            Worker_Line(job, "E Cannot timestamp %s to match %s\r\n", item.destination, item.source);
            return ENTRY_FAILED;
        }
    }
    job.timestamped++;
    return ENTRY_DONE;
}

static Outcome Worker_Entry(ReconcileJob &job, Pass pass, const Item &item)
{
    if (Worker_IsLink(item.walked) || Worker_IsLink(item.other))
        return ENTRY_DONE;
    switch (pass) {
    case PASS_UPDATE: return Worker_Update(job, item);
    case PASS_CREATE: return Worker_Create(job, item);
    case PASS_DELETE: return Worker_Delete(job, item);
    case PASS_TIMESTAMP: return Worker_Timestamp(job, item);
    }
    return ENTRY_FAILED;
}

/* One level of a pass over the two patterns; false when the run is to end
 * (a failure under stop on error, a Cancel, or a deeper level's end). */
static bool Worker_Pass(ReconcileJob &job, Pass pass, const char *source, const char *destination)
{
    Worker_Status(job, pass, source, destination);
    bool walksDestination = pass == PASS_DELETE;
    RecListingRef walked = Worker_List(job, walksDestination ? destination : source);
    RecListingRef other = Worker_List(job, walksDestination ? source : destination);
    char sourceDirectory[API_PATH_SIZE], destinationDirectory[API_PATH_SIZE];
    PathDirectory(source, sourceDirectory, sizeof sourceDirectory);
    PathDirectory(destination, destinationDirectory, sizeof destinationDirectory);
    for (size_t i = 0; i < walked->Count(); i++) {
        Item item;
        item.walked = &walked->At(i);
        item.other = other->Find(item.walked->key);
        Outcome outcome = ENTRY_FAILED;
        if (Worker_Join(job, item.source, sourceDirectory, item.walked->name.c_str()) &&
            Worker_Join(job, item.destination, destinationDirectory, item.walked->name.c_str()))
            outcome = Worker_Entry(job, pass, item);
        if (outcome == ENTRY_END || Worker_Cancelled(job))
            return false;
        if (outcome == ENTRY_FAILED && job.stopOnError)
            return false;
    }
    return true;
}

DWORD WINAPI ReconcileWorker(LPVOID parameter)
{
    ReconcileJob &job = *(ReconcileJob *)parameter;
    job.updated = job.created = job.deleted = job.timestamped = 0;
    const struct {
        int chosen;
        Pass pass;
    } passes[] = {
        { job.update, PASS_UPDATE },
        { job.create, PASS_CREATE },
        { job.remove, PASS_DELETE },
        { job.timestamp, PASS_TIMESTAMP },
    };
    bool ok = true;
    for (const auto &p : passes)
        if (ok && p.chosen)
            ok = Worker_Pass(job, p.pass, job.source, job.destination);
    UtilsCancelBoxSignal(job.progress.box, ok ? CANCEL_STOPPED : CANCEL_BY_USER);
    return 0;
}
