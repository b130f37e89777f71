/*
 * A calculator without a window: the engine with a view that keeps what
 * the window would show (the two lists, the messages, whether it closed),
 * and an entry field that behaves as the real one does for Enter.  Used by
 * the native engine tests and the fuzzer.
 */
#ifndef CALC_RECORD_H
#define CALC_RECORD_H

#include <ctype.h>
#include <string>
#include <vector>
#include "calcengine.h"

struct CalcRecord {
    CalcState state;
    std::vector<std::string> stack;     /* the stack list, line 0 first */
    std::vector<std::string> memory;    /* the memory list */
    std::vector<std::string> messages;
    std::string entry;                  /* the entry field's text */
    bool entrySelected = false;         /* typing replaces it */
    int closed = 0;

    CalcRecord()
    {
        static const CalcView view = {
            [](void *c, const char *text) { Self(c)->stack.insert(Self(c)->stack.begin(), text); },
            [](void *c) { Self(c)->stack.erase(Self(c)->stack.begin()); },
            [](void *c) { Self(c)->stack.clear(); },
            [](void *c, int cell, const char *text) { Self(c)->memory.at(cell) = text; },
            [](void *c, const char *text) { Self(c)->messages.push_back(text); },
            [](void *, char *text) {
                for (; *text; text++)
                    *text = (char)toupper((unsigned char)*text);
            },
            [](void *c) { Self(c)->closed++; },
        };
        CalcInit(&state, &view, this);
        for (int cell = 0; cell < CALC_MEMORY_CELLS; cell++) {
            char text[CALC_NUMBER_SIZE];
            CalcMemoryText(cell, NULL, text, sizeof text);
            memory.push_back(text);
        }
    }
    CalcRecord(const CalcRecord &) = delete;
    CalcRecord &operator=(const CalcRecord &) = delete;

    /* Types the text into the entry field (replacing the selected value;
     * at most 255 characters are taken) and presses Enter. */
    void Enter(const std::string &typed)
    {
        if (!typed.empty())
            entry = entrySelected ? typed : entry + typed;
        if (entry.size() > CALC_LINE_SIZE - 1)
            entry.resize(CALC_LINE_SIZE - 1);
        char shown[CALC_NUMBER_SIZE];
        CalcLine(&state, entry.c_str(), shown, sizeof shown);
        entry = shown;
        entrySelected = true;
    }

    /* Every line typed, as the "\n"-separated lines of a table row. */
    void EnterLines(const std::string &typed)
    {
        size_t start = 0;
        for (;;) {
            size_t end = typed.find('\n', start);
            Enter(typed.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                return;
            start = end + 1;
        }
    }

    /* The lists agree with the state: one stack line per value, top
     * first, each the value's text; 16 memory lines. */
    bool InStep() const
    {
        if (state.count < 0 || state.count > CALC_STACK_SIZE || stack.size() != (size_t)state.count
            || memory.size() != CALC_MEMORY_CELLS)
            return false;
        for (int i = 0; i < state.count; i++) {
            char text[CALC_NUMBER_SIZE];
            CalcStackText(state.stack[state.count - 1 - i], state.base, text, sizeof text);
            if (stack[i] != text)
                return false;
        }
        return true;
    }

private:
    static CalcRecord *Self(void *context) { return (CalcRecord *)context; }
};

#endif
