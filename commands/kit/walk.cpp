/* The pattern walk and the block reading of the search and display commands. */
#include <string.h>
#include "walk.h"
#include "progress.h"

int Api_PreparePattern(const OwnedRecord &command, int index, char *pattern)
{
    if (!Api_Operand(command, index, pattern))
        return 0;
    if (!PathHasWildCards(pattern) && (UtilsIsDriveName(pattern) || Api_IsDirectory(pattern)) &&
        !Api_AddAllFiles(command.word(), pattern))
        return 0;
    return UtilsIsValidPath(pattern);
}

bool Api_WalkSubdirectories(const char *name, const char *pattern,
                            const std::function<bool(const char *child)> &walk, ApiWalkEnd *end)
{
    char directory[API_PATH_SIZE], all[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    if (!PathJoin(all, directory, "*.*")) {
        if (end == NULL)
            ReportPathTooLong(name, pattern);
        else
            end->TooLong(name, directory, "*.*");
        return end != NULL;
    }
    FindLoop find(all);
    if (find.Found()) do {
        if (!find.IsDirectory() || find.IsDots())
            continue;
        char child[API_PATH_SIZE];
        if (PathChildPattern(pattern, find.data.cFileName, child)) {
            if (!walk(child))
                return false;
        } else if (end == NULL) {
            ReportPathTooLong(name, pattern);
            return false;
        } else {
            end->TooLong(name, directory, find.data.cFileName);
        }
    } while (find.Next());
    return true;
}

bool ApiFileWalk::Walk(const char *pattern)
{
    if (!strchr(pattern, '\\')) {
        ReportNotQualified(name, pattern);
        return false;
    }
    if (recurse && !Api_WalkSubdirectories(name, pattern, [&](const char *child) {
            return Walk(child) && !Stopped();
        }, end))
        return false;
    char directory[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    FindLoop find(pattern);
    if (find.Found()) do {
        if (find.IsDirectory() || !find.Passes(mask))
            continue;
        char path[API_PATH_SIZE];
        if (!PathJoin(path, directory, find.data.cFileName)) {
            if (end == NULL) {
                ReportPathTooLong(name, pattern);
                return false;
            }
            end->TooLong(name, directory, find.data.cFileName);
            continue;
        }
        bool goOn = File(path);
        if (Stopped())
            return false;
        if (!goOn)
            break;
    } while (find.Next());
    return true;
}

ApiFile::ApiFile(const char *path)
{
    handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

int ApiFile::Read(void *context, char *buffer, size_t size)
{
    ApiFile *file = (ApiFile *)context;
    DWORD got = 0;
    if (!ReadFile(file->handle, buffer, (DWORD)size, &got, NULL))
        return -1;
    return (int)got;
}

void Api_LowerCaseMap(unsigned char map[256])
{
    for (int i = 0; i < 256; i++)
        map[i] = (unsigned char)i;
    CharLowerBuffA((char *)map + 1, 255);
}

FindLoop::FindLoop(const char *pattern, bool links) : withLinks(links)
{
    handle = FindFirstFileA(pattern, &data);
    if (handle != INVALID_HANDLE_VALUE && !withLinks && IsLink() && !Next()) {
        FindClose(handle);
        handle = INVALID_HANDLE_VALUE;
    }
}

bool FindLoop::Next()
{
    while (FindNextFileA(handle, &data))
        if (withLinks || !IsLink())
            return true;
    return false;
}

bool FindLoop::IsDots() const
{
    const char *n = data.cFileName;
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}
