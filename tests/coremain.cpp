// Test main of the platform and core tests: no toolkit; every test is kept
// away from the real desktop and profile. The few that use the X server (the
// downloader's clipboard) get one of their own in the media group.
#include <gtest/gtest.h>

#include "tests/owndisplay.h"
#include "tests/testsupport.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::UseTemporaryHome();
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const testsupport::COwnDisplay display;
    if (!display.Ready())
        return 2;
    return RUN_ALL_TESTS();
}
