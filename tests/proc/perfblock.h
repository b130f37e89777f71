/*
 * Performance data built by the tests: a counter-name list and data blocks
 * in the platform's published layout, with a process object whose
 * instances carry the four counters of ps.  Window-free, for the native
 * unit tests and for the Win32 tests that hand the data to ps.
 */
#ifndef PERFBLOCK_H
#define PERFBLOCK_H

#include <stdint.h>
#include <string.h>
#include <string>
#include <utility>
#include <vector>

namespace perfblock {

typedef std::vector<unsigned char> Bytes;

/* The title indexes of a Windows system's English names. */
const uint32_t kProcess = 230, kThread = 232, kProcessorTime = 6;
const uint32_t kIdProcess = 784, kPriorityBase = 682, kWorkingSet = 180, kPrivateBytes = 186;

/* Pairs of index and name, each NUL-terminated, ended by an empty string. */
inline Bytes CounterNames(const std::vector<std::pair<uint32_t, std::string>> &pairs)
{
    Bytes list;
    for (const auto &pair : pairs) {
        std::string index = std::to_string(pair.first);
        list.insert(list.end(), index.begin(), index.end());
        list.push_back(0);
        list.insert(list.end(), pair.second.begin(), pair.second.end());
        list.push_back(0);
    }
    list.push_back(0);
    return list;
}

/* The names of a Windows system: two objects and the counters of ps
 * among others. */
inline Bytes WindowsCounterNames()
{
    return CounterNames({ { 1, "1847" }, { 2, "System" }, { kProcessorTime, "% Processor Time" },
                          { kWorkingSet, "Working Set" }, { kPrivateBytes, "Private Bytes" },
                          { kProcess, "Process" }, { kThread, "Thread" },
                          { kPriorityBase, "Priority Base" }, { kIdProcess, "ID Process" } });
}

struct Counter {
    uint32_t titleIndex;
    uint32_t offset;        /* into the instance's counter block */
};

struct Instance {
    std::u16string name;
    std::vector<std::pair<uint32_t, uint32_t>> values;     /* offset, value */
};

struct Object {
    uint32_t titleIndex;
    std::vector<Counter> counters;
    std::vector<Instance> instances;
    uint32_t blockLength = 40;      /* of each counter block */
    int32_t numInstances = -2;      /* -2: the number of instances */
};

inline void Put32(Bytes &bytes, size_t at, uint32_t value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (unsigned char)(value >> (8 * i));
}

inline size_t Align8(size_t n)
{
    return (n + 7) & ~(size_t)7;
}

/* A data block of the objects: a 96-byte header, then each object with its
 * 64-byte type, 40-byte counter definitions and its instances. */
inline Bytes DataBlock(const std::vector<Object> &objects)
{
    Bytes bytes(96, 0);
    memcpy(bytes.data(), "P\0E\0R\0F\0", 8);
    Put32(bytes, 8, 1);                             /* LittleEndian */
    Put32(bytes, 24, 96);                           /* HeaderLength */
    Put32(bytes, 28, (uint32_t)objects.size());     /* NumObjectTypes */
    for (const Object &object : objects) {
        size_t start = bytes.size();
        size_t definitionLength = 64 + 40 * object.counters.size();
        bytes.resize(start + definitionLength, 0);
        Put32(bytes, start + 4, (uint32_t)definitionLength);
        Put32(bytes, start + 8, 64);                /* HeaderLength */
        Put32(bytes, start + 12, object.titleIndex);
        Put32(bytes, start + 32, (uint32_t)object.counters.size());
        Put32(bytes, start + 40, object.numInstances == -2 ? (uint32_t)object.instances.size()
                                                           : (uint32_t)object.numInstances);
        for (size_t c = 0; c < object.counters.size(); c++) {
            size_t at = start + 64 + 40 * c;
            Put32(bytes, at, 40);
            Put32(bytes, at + 4, object.counters[c].titleIndex);
            Put32(bytes, at + 32, 4);               /* CounterSize */
            Put32(bytes, at + 36, object.counters[c].offset);
        }
        for (const Instance &instance : object.instances) {
            size_t at = bytes.size();
            size_t nameBytes = 2 * (instance.name.size() + 1);
            size_t instanceLength = 24 + Align8(nameBytes);
            bytes.resize(at + instanceLength + object.blockLength, 0);
            Put32(bytes, at, (uint32_t)instanceLength);
            Put32(bytes, at + 16, 24);              /* NameOffset */
            Put32(bytes, at + 20, (uint32_t)nameBytes);
            for (size_t i = 0; i < instance.name.size(); i++) {
                bytes[at + 24 + 2 * i] = (unsigned char)(instance.name[i] & 0xFF);
                bytes[at + 25 + 2 * i] = (unsigned char)(instance.name[i] >> 8);
            }
            size_t block = at + instanceLength;
            Put32(bytes, block, object.blockLength);
            for (const auto &value : instance.values)
                Put32(bytes, block + value.first, value.second);
        }
        Put32(bytes, start, (uint32_t)(bytes.size() - start));     /* TotalByteLength */
    }
    Put32(bytes, 20, (uint32_t)bytes.size());       /* TotalByteLength */
    return bytes;
}

/* One process as ps reads it. */
struct Process {
    std::u16string name;
    uint32_t pid, priority, workingSet, privateBytes;
};

/* The process object: the four counters of ps (at offsets 8 to 32 of each
 * counter block, in another order than the columns) among two others. */
inline Object ProcessObject(const std::vector<Process> &processes)
{
    Object object;
    object.titleIndex = kProcess;
    object.counters = { { kProcessorTime, 4 }, { kPrivateBytes, 8 }, { kIdProcess, 16 },
                        { kWorkingSet, 24 }, { kPriorityBase, 32 }, { 9999, 36 } };
    for (const Process &p : processes)
        object.instances.push_back({ p.name, { { 8, p.privateBytes }, { 16, p.pid }, { 24, p.workingSet },
                                               { 32, p.priority }, { 36, 77 } } });
    return object;
}

}  // namespace perfblock

#endif
