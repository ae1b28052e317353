/*
 * Calls ExitProcess inside gtest death tests and checks the exit status for codes 0 and 3.
 */
#include "platform/win/process_exit.h"

#include <gtest/gtest.h>

namespace {

void EndFromInside(UINT code) { ExitProcess(code); }

}  // namespace

TEST(ExitProcessDeathTest, EndsTheProcessWithTheCodeGiven) {
  for (const UINT code : {0u, 3u}) EXPECT_EXIT(EndFromInside(code), testing::ExitedWithCode(static_cast<int>(code)), "");
}
