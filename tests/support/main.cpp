#include <windows.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    /* A crash ends the test program at once instead of opening a dialog. */
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
