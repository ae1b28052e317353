// The programs of tools/ end an exception that reaches their main with one
// line and exit status 1.
#include "tools/guarded_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

TEST(GuardedMain, AnExceptionEndsTheProgramWithOneLineAndStatusOne) {
  struct Case {
    std::function<int()> run;
    int status;
    std::string err;
  } cases[] = {
      {[] { return 3; }, 3, ""},
      {[]() -> int { throw std::runtime_error("the disk is gone"); }, 1, "tool: the disk is gone\n"},
      {[]() -> int { throw 7; }, 1, "tool: an unexpected error ended the program\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    std::streambuf* const cerr = std::cerr.rdbuf(err.rdbuf());
    const int status = RunGuarded("tool", c.run);
    std::cerr.rdbuf(cerr);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err.str(), c.err);
  }
}

}  // namespace
