// The kernels of the many-at-once routines, for tests that run on each of
// them: a test of `testkit::OnEachKernel` is named after its kernel, and is
// skipped, by that name, on a machine that lacks the kernel.
#ifndef CHECKDIGIT_TESTKIT_KERNELS_HPP
#define CHECKDIGIT_TESTKIT_KERNELS_HPP

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "checkdigit/many.hpp"

namespace checkdigit {

// How GoogleTest shows a kernel: by its name.
inline void PrintTo(Kernel kernel, std::ostream* out) {
  *out << NameOf(kernel);
}

}  // namespace checkdigit

namespace testkit {

class OnEachKernel : public testing::TestWithParam<checkdigit::Kernel> {
 protected:
  void SetUp() override {
    if (!checkdigit::HasKernel(GetParam())) {
      GTEST_SKIP() << "kernel " << checkdigit::NameOf(GetParam())
                   << " skipped: not on this machine";
    }
  }
};

// The name of a test's instance for each kernel.
inline std::string KernelName(
    const testing::TestParamInfo<checkdigit::Kernel>& kernel) {
  return std::string{checkdigit::NameOf(kernel.param)};
}

}  // namespace testkit

#endif  // CHECKDIGIT_TESTKIT_KERNELS_HPP
