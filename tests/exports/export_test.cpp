/*
 * The product's libraries are loaded at run time and their export and import tables are checked
 * against fixed expectations. Rows from export_table.h drive the check that a name and its ordinal
 * lead to the same address, while a second, handwritten table pins chosen ordinals. The import
 * check reads each deliverable's image in memory and compares the libraries it names with an
 * allowed set. A last test checks how the C runtime prints an exponent.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>

struct Export {
    const char *library;
    const char *name;
    int ordinal;
    // The default lets a row leave this value out, as the three-value rows of the fixed table do.
    int byOrdinalOnly = 0;  /* a test seam: NONAME in the .def file */
};

static const Export kExports[] = {
#include "export_table.h"
};

TEST(Exports, NameAndOrdinalGiveTheSameAddress)
{
    std::set<std::string> libraries;
    for (const Export &e : kExports) {
        HMODULE module = LoadLibraryA(e.library);
        ASSERT_NE(module, nullptr) << e.library;
        libraries.insert(e.library);
        FARPROC byName = GetProcAddress(module, e.name);
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        // A seam must be reachable by ordinal and hidden by name, so the equal-address check below
        // would be wrong for it and is skipped.
        if (e.byOrdinalOnly) {
            EXPECT_EQ(byName, nullptr) << e.library << " exports the seam " << e.name << " by name";
            EXPECT_NE(byOrdinal, nullptr) << e.library << " " << e.name << " @" << e.ordinal;
            continue;
        }
        // This check is needed beside the next one: two failed lookups would both be null and
        // compare as equal.
        EXPECT_NE(byName, nullptr) << e.library << " exports no plain name " << e.name;
        EXPECT_EQ(byName, byOrdinal) << e.library << " " << e.name << " @" << e.ordinal;
    }
    // The set holds each library once however many rows it has, so this counts libraries, not
    // exports.
    EXPECT_EQ(libraries.size(), 11u) << "every library of the product has a .def file";
}

/* The numbers the host and every command library bind to. */
TEST(Exports, FixedOrdinalsOfTheHookAndTheUtilityLibrary)
{
    // These numbers are written out apart from kExports, so renumbering a row there does not
    // change what is expected here.
    const Export fixed[] = {
        { "korvhook.dll", "HotKeyHookProc", 10 }, { "korvhook.dll", "HotKeyActivate", 11 },
        { "korvhook.dll", "HotKeyDeactivate", 12 }, { "korvhook.dll", "HotKeySetKey", 13 },
        { "korvutil.dll", "DisplayBoxProc", 20 }, { "korvutil.dll", "DisplayBoxTranslateAccelerator", 27 },
        { "korvutil.dll", "DisplayBufAllocate", 40 }, { "korvutil.dll", "DisplayBufAddText", 43 },
        { "korvutil.dll", "MsgBox", 60 }, { "korvutil.dll", "PrintAbortProc", 80 },
        { "korvutil.dll", "PrintAbortDlgProc", 81 }, { "korvutil.dll", "UtilsCancelBox", 100 },
        { "korvutil.dll", "UtilsCancelProc", 104 }, { "korvutil.dll", "UtilsConfirmBox", 120 },
        { "korvutil.dll", "UtilsConfirmProc", 121 }, { "korvutil.dll", "UtilsListingAllocate", 140 },
        { "korvutil.dll", "UtilsAddCurPath", 143 }, { "korvutil.dll", "UtilsIsDriveName", 160 },
        { "korvutil.dll", "UtilsCopyFile", 169 }, { "korvutil.dll", "UtilsNewFileCreate", 170 },
        { "korvutil.dll", "UtilsNewFileName", 176 }, { "korvutil.dll", "UtilsGetFlag", 180 },
        { "korvutil.dll", "UtilsYield", 185 }, { "korvutil.dll", "UtilsKorvexWnd", 186 },
        { "korvutil.dll", "UtilsGuardRun", 190 }, { "korvutil.dll", "UtilsCreateThread", 191 },
        { "korvutil.dll", "UtilsGuardProcess", 192 }, { "korvutil.dll", "UtilsReportFault", 193 },
        { "korvutil.dll", "UtilsLaunch", 200 }, { "korvutil.dll", "UtilsLaunchApp", 201 },
        { "korvutil.dll", "UtilsCheckArgc", 220 }, { "korvutil.dll", "UtilsCheckArgNull", 221 },
    };
    for (const Export &e : fixed) {
        HMODULE module = LoadLibraryA(e.library);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(GetProcAddress(module, e.name), nullptr) << e.name;
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal)), GetProcAddress(module, e.name))
            << e.name << " must be ordinal " << e.ordinal;
    }
}

/* The deliverables need nothing beyond the system's own libraries, and
 * number formatting is the system C runtime's. */
static std::set<std::string> ImportedLibraries(const char *library)
{
    std::set<std::string> names;
    // The flag maps the image without running its DllMain or loading the libraries it imports, so
    // the table can be read even if one of those is absent. A failed load returns an empty set,
    // which the caller reports.
    HMODULE module = LoadLibraryExA(library, NULL, DONT_RESOLVE_DLL_REFERENCES);
    if (module == NULL)
        return names;
    const BYTE *base = (const BYTE *)module;
    const IMAGE_NT_HEADERS *nt =
        (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Addresses in the image are offsets from its base. The descriptor array ends at an entry
    // whose Name is 0, and an image with no import directory has VirtualAddress 0, which is tested
    // first so that no descriptor is read.
    for (const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress);
         dir.VirtualAddress && d->Name; d++) {
        std::string name = (const char *)(base + d->Name);
        // Import names keep the case they were linked with, while the allowed set is in lower
        // case.
        for (char &c : name)
            c = (char)tolower((unsigned char)c);
        names.insert(name);
    }
    return names;
}

TEST(Build, DeliverablesImportOnlySystemLibraries)
{
    // The product's own korvutil.dll and korvhook.dll are allowed as well, because other
    // deliverables may bind to them.
    const std::set<std::string> allowed = {
        "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "comctl32.dll", "shell32.dll",
        "msvcrt.dll", "ws2_32.dll", "wsock32.dll", "wininet.dll", "odbc32.dll", "mpr.dll",
        "winspool.drv", "korvutil.dll", "korvhook.dll",
    };
    const char *deliverables[] = {
        "korvex.exe", "korvhook.dll", "korvutil.dll", "korvapi.dll", "korvcalc.dll", "korvproc.dll",
        "korvodbc.dll", "korvlpr.dll", "korvgrep.dll", "korvinet.dll", "korvrec.dll", "korvnet.dll",
    };
    for (const char *d : deliverables) {
        std::set<std::string> imports = ImportedLibraries(d);
        // Without this check, a library that failed to load would pass, as the loop below would
        // have no names to test.
        EXPECT_FALSE(imports.empty()) << d;
        for (const std::string &name : imports)
            EXPECT_TRUE(allowed.count(name)) << d << " imports " << name;
    }
}

TEST(Build, NumbersAreFormattedByTheSystemRuntime)
{
    char text[32];
    // The system's msvcrt writes at least three exponent digits, giving 1e+020, where a runtime
    // following C99 gives 1e+20. The text therefore shows which runtime did the formatting.
    _snprintf(text, sizeof text, "%g", 1e20);
    EXPECT_STREQ(text, "1e+020");
}
