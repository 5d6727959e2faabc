// The paths of the many-at-once routines, for tests that run on each of
// them: a test of `testkit::OnEachPath` is named after its path, and is
// skipped, by that name, on a machine that lacks the path.
#ifndef CHECKDIGIT_TESTKIT_PATHS_HPP
#define CHECKDIGIT_TESTKIT_PATHS_HPP

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "checkdigit/many.hpp"

namespace checkdigit {

// How GoogleTest shows a path: by its name.
inline void PrintTo(Path path, std::ostream* out) { *out << NameOf(path); }

}  // namespace checkdigit

namespace testkit {

class OnEachPath : public testing::TestWithParam<checkdigit::Path> {
 protected:
  void SetUp() override {
    if (!checkdigit::HasPath(GetParam())) {
      GTEST_SKIP() << "path " << checkdigit::NameOf(GetParam())
                   << " skipped: not on this machine";
    }
  }
};

// The name of a test's instance for each path.
inline std::string PathName(
    const testing::TestParamInfo<checkdigit::Path>& path) {
  return std::string{checkdigit::NameOf(path.param)};
}

}  // namespace testkit

#endif  // CHECKDIGIT_TESTKIT_PATHS_HPP
