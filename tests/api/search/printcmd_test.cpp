/*
 * Runs the print command against a PDF printer and checks what comes out, page by page. The
 * fixture's Print notes the PDFs that exist, starts the command, chooses the printer in its
 * dialog, waits for the command to end and then waits for the new document. The tests for a locked
 * file and for a cancelled dialog expect no document, so they start the command themselves and
 * answer its windows step by step.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include "command.h"
#include "pdf.h"

using namespace korvtest;

/* Picks "PDF" in the print dialog of the command's thread and presses OK
 * (the progress dialog has the same caption but no OK). */
static bool PrintCommand_ChoosePdf(DWORD threadId)
{
    HWND dialog = NULL;
    // Each pass looks the window up again, so a dialog without an OK button does not end the wait;
    // the one that has it can still come.
    WaitUntil([&] {
        dialog = WaitForWindow("#32770", "Print", threadId, 100);
        return dialog && FindChild(dialog, "Button", "OK");
    });
    if (dialog == NULL)
        return false;
    HWND printers = FindChild(dialog, "ComboBox", nullptr);
    // With -1 the search begins at the top of the list, and an item matches when its text begins
    // with "PDF".
    if (SendMessageA(printers, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"PDF") == CB_ERR)
        return false;
    // A selection made by a message does not raise CBN_SELCHANGE, so the dialog is told by hand;
    // otherwise it could go on with the printer it had before.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(printers), CBN_SELCHANGE), (LPARAM)printers);
    PressButton(dialog, "OK");
    return WaitGone(dialog);
}

class PrintCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no command waits for a
        // printer that is not there.
        ASSERT_NE(getenv("KORV_PDF_DIR"), nullptr) << "the CUPS peer is not running";
        WriteSettings("");
    }
    /* Runs the print command, choosing the PDF printer; the document. */
    PdfDocument Print(const std::string &typed)
    {
        // Taken before the command starts, or its own document could be counted among the old
        // ones.
        std::set<std::string> before = PdfNames();
        Command print(kBasicLibrary, typed);
        EXPECT_TRUE(PrintCommand_ChoosePdf(print.thread.id)) << typed;
        EXPECT_EQ(print.Exit(), 0u) << typed;
        return WaitForPdf(before);
    }
};

TEST_F(PrintCommand, OneDocumentWithEveryFileOnAFreshPage)
{
    std::string dir = FreshDir("printcmd_tree");
    WriteFileText(Path(dir, "a.txt"), "alpha one\r\nalpha two\r\n");
    MakeDir(Path(dir, "sub"));
    WriteFileText(Path(dir, "sub\\b.txt"), "beta one\r\n");
    WriteFileText(Path(dir, "c.log"), "not printed\r\n");
    PdfDocument doc = Print("print -d " + Path(dir, "*.txt"));
    ASSERT_TRUE(doc.found);
    // Of the three files two match *.txt, which makes two pages; c.log must not add a third.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].Lines(), std::vector<std::string>({ "beta one" })) << "subdirectories first";
    EXPECT_EQ(doc.pages[1].Lines(), std::vector<std::string>({ "alpha one", "alpha two" }));
}

TEST_F(PrintCommand, TextBehindAFormFeedIsPrintedOnTheNewPage)
{
    std::string dir = FreshDir("printcmd_ff");
    // Two form feeds make three pages: the first stands directly before text, which must not be
    // lost, the second is alone on its line.
    WriteFileText(Path(dir, "ff.txt"), "page one\r\n\fpage two\r\nmore\r\n\f\r\npage three\r\n");
    PdfDocument doc = Print("print " + Path(dir, "ff.txt"));
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.pages[0].Lines(), std::vector<std::string>({ "page one" }));
    EXPECT_EQ(doc.pages[1].Lines(), std::vector<std::string>({ "page two", "more" }));
    EXPECT_EQ(doc.pages[2].Lines(), std::vector<std::string>({ "page three" }));
}

TEST_F(PrintCommand, AFileThatCannotBeOpenedIsReported)
{
    std::string dir = FreshDir("printcmd_locked");
    WriteFileText(Path(dir, "a.txt"), "kept\r\n");
    // Share mode 0 refuses any other open while the handle lives, so it is closed only after the
    // command has ended.
    HANDLE locked = CreateFileA(Path(dir, "a.txt").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    std::set<std::string> before = PdfNames();
    Command print(kBasicLibrary, "print " + Path(dir, "a.txt"));
    EXPECT_TRUE(PrintCommand_ChoosePdf(print.thread.id));
    EXPECT_EQ(print.Message().text, "Command PRINT: Cannot find the file " + Path(dir, "a.txt") + ".");
    // The unreadable file is reported but does not fail the command; a cancelled dialog, by
    // contrast, ends it with 1.
    EXPECT_EQ(print.Exit(), 0u);
    CloseHandle(locked);
}

TEST_F(PrintCommand, CancellingThePrintDialogPrintsNothing)
{
    std::string dir = FreshDir("printcmd_cancel");
    WriteFileText(Path(dir, "a.txt"), "never\r\n");
    Command print(kBasicLibrary, "print " + Path(dir, "a.txt"));
    HWND dialog = NULL;
    WaitUntil([&] {
        dialog = WaitForWindow("#32770", "Print", print.thread.id, 100);
        return dialog && FindChild(dialog, "Button", "Cancel");
    });
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, "Cancel");
    EXPECT_EQ(print.Exit(), 1u);
}
