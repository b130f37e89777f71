/*
 * The basic library's path helpers under libFuzzer: a path, a second text
 * (a subdirectory, a root) and what the helpers make of them.  Every
 * result must fit the buffer it was given, be terminated and keep its
 * promise (a join of two parts holds both, a directory is a prefix).
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "pathtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string path = input.ConsumeRandomLengthString(600);
    std::string other = input.ConsumeRandomLengthString(600);
    size_t outSize = input.ConsumeIntegralInRange<size_t>(1, 300);

    std::string out(outSize, 'x');
    size_t length = PathDirectory(path.c_str(), &out[0], outSize);
    if (strlen(out.c_str()) >= outSize || length != strlen(out.c_str()))
        abort();
    if (path.compare(0, length, out.c_str()) != 0)
        abort();
    length = PathFileName(path.c_str(), &out[0], outSize);
    if (strlen(out.c_str()) >= outSize || length != strlen(out.c_str()))
        abort();

    char joined[API_PATH_SIZE];
    memset(joined, 'x', sizeof joined);
    if (PathJoin(joined, path.c_str(), other.c_str())) {
        size_t n = strnlen(joined, sizeof joined);
        if (n > API_PATH_MAX || strstr(joined, other.c_str()) == NULL)
            abort();
    }
    char child[API_PATH_SIZE];
    if (PathChildPattern(path.c_str(), other.c_str(), child) && strnlen(child, sizeof child) > API_PATH_MAX)
        abort();

    PathHasWildCards(path.c_str());
    PathIsDeviceName(path.c_str());
    PathIsWithin(path.c_str(), other.c_str());
    std::string stripped = path;
    PathStripLongPrefix(&stripped[0]);
    if (strlen(stripped.c_str()) > path.size())
        abort();
    return 0;
}
