// A save that cannot happen says why in terms the user can act on.
#include <gtest/gtest.h>
#include <unistd.h>

#include "format/score_file_save.h"

using namespace nuo4;

TEST(SaveFailure, AFolderThatTakesNoFileIsNamed) {
    // sysfs takes no new file even from root, as a read-only folder does for a user.
    if (::access("/sys", F_OK) != 0) GTEST_SKIP() << "no /sys";
    std::string E;
    ASSERT_FALSE(SaveScoreFileAtomic("/sys/score.nuoabc", u".Voice\r1\r", E));
    EXPECT_EQ(
        E.rfind("cannot save '/sys/score.nuoabc': no file can be made in the folder '/sys': ", 0),
        0u)
        << E;
}
