/*
 * Runs the type command and compares the text in its box with the files it was given: headings,
 * order, hidden files, large files and the opening position. Most tests get the whole text from
 * Type_Report and build the expected headings with Type_Heading. The last one needs the box while
 * it is still open, so it works on the window directly.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

static std::string Type_Report(const std::string &typed)
{
    Command type(kBasicLibrary, typed);
    std::string text = type.BoxText("Type");
    EXPECT_EQ(type.Exit(), 0u) << typed;
    return text;
}

static std::string Type_Heading(const std::string &path)
{
    // The underline is as long as the line above it: 5 for "File " plus the path, so a path of 8
    // characters gets 13 signs.
    return "File " + path + "\r\n" + std::string(5 + path.size(), '=') + "\r\n";
}

TEST(Type, EachFileUnderItsUnderlinedHeading)
{
    WriteSettings("");
    std::string dir = FreshDir("type_files");
    WriteFileText(Path(dir, "a.txt"), "first line\r\nsecond line");
    WriteFileText(Path(dir, "empty.txt"), "");
    // Lets the bare names below be found, while the headings are still expected to show the full
    // path.
    SetCurrentDirectoryA(dir.c_str());
    EXPECT_EQ(Type_Report("type a.txt"), Type_Heading(Path(dir, "a.txt")) + "first line\r\nsecond line\r\n\r\n");
    EXPECT_EQ(Type_Report("type empty.txt"), Type_Heading(Path(dir, "empty.txt")) + "File is empty\r\n\r\n");
    EXPECT_EQ(Type_Report("type nothing.*"), "File " + Path(dir, "nothing.*") + " not found\r\n");
}

TEST(Type, SubdirectoriesFirstAndHiddenFilesOnlyWhenAsked)
{
    WriteSettings("");
    std::string dir = FreshDir("type_tree");
    WriteFileText(Path(dir, "top.txt"), "top");
    MakeDir(Path(dir, "sub"));
    WriteFileText(Path(dir, "sub\\low.txt"), "low");
    WriteFileText(Path(dir, "secret.txt"), "secret");
    SetFileAttributesA(Path(dir, "secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    std::string text = Type_Report("type -d " + dir);
    // If the heading of low.txt is missing, find gives npos, the largest value, and the comparison
    // fails as well.
    EXPECT_LT(text.find(Type_Heading(Path(dir, "sub\\low.txt"))), text.find(Type_Heading(Path(dir, "top.txt"))))
        << text;
    // The word is both in the file's name and in its content, so a count of 0 rules out heading
    // and text alike.
    EXPECT_EQ(CountOf(text, "secret"), 0) << text;
    text = Type_Report("type -h " + Path(dir, "*.txt"));
    EXPECT_NE(text.find(Type_Heading(Path(dir, "secret.txt")) + "secret\r\n\r\n"), std::string::npos) << text;
    // Without -d the subdirectory is not entered.
    EXPECT_EQ(CountOf(text, "low"), 0) << text;
}

TEST(Type, AQuarterMegabyteFileIsShownWhole)
{
    WriteSettings("");
    std::string dir = FreshDir("type_large");
    std::string content;
    // The size is checked before each line is added, so the content ends just above 250000 bytes,
    // still below the 262144 that the box holds.
    for (int i = 0; content.size() < 250000; i++)
        content += "line " + std::to_string(i) + " of a quarter megabyte of text\r\n";
    WriteFileText(Path(dir, "large.txt"), content);
    EXPECT_EQ(Type_Report("type " + Path(dir, "large.txt")),
              Type_Heading(Path(dir, "large.txt")) + content + "\r\n\r\n");
}

TEST(Type, WhatTheBoxCannotHoldEndsWithItsNotice)
{
    WriteSettings("");
    std::string dir = FreshDir("type_full");
    std::string content(300000, 'z');
    WriteFileText(Path(dir, "huge.txt"), content);
    std::string text = Type_Report("type " + Path(dir, "huge.txt"));
    const std::string notice = "\r\n------------------\r\nDisplay box full.";
    // The limit includes the notice: the file's text is cut early enough for the notice to fit at
    // the end.
    EXPECT_EQ(text.size(), 262144u);
    EXPECT_EQ(text.rfind(Type_Heading(Path(dir, "huge.txt")) + "zzz", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
}

TEST(Type, TheBoxOpensAtItsStart)
{
    WriteSettings("");
    std::string dir = FreshDir("type_start");
    std::string content;
    for (int i = 0; i < 2000; i++)
        content += "line " + std::to_string(i) + "\r\n";
    WriteFileText(Path(dir, "a.txt"), content);
    WriteFileText(Path(dir, "b.txt"), content);
    Command type(kBasicLibrary, "type " + Path(dir, "*.txt"));
    HWND box = type.WaitBox("Type");
    ASSERT_NE(box, nullptr);
    HWND text = GetDlgItem(box, 200);
    EXPECT_EQ(SendMessageA(text, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the first file's heading is in view";
    // Both begin at 1, so a message that fills in nothing cannot pass for a selection at 0.
    DWORD start = 1, end = 1;
    SendMessageA(text, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    PressButton(box, "OK");
    EXPECT_EQ(type.Exit(), 0u);
}
