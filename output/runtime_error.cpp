#include "runtime_error.hpp"

#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "checkdigit/numtext.hpp"
#include "output.hpp"

namespace output {
namespace {

// Eight upper-case hexadecimal digits of the low 32 bits of `address`.
checkdigit::numtext::FixedText<8> HexAddress(std::uintptr_t address) noexcept {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  constexpr int kDigitBits = 4;
  checkdigit::numtext::FixedText<8> text;
  for (int shift = 28; shift >= 0; shift -= kDigitBits) {
    text.Append(kDigits.substr((address >> shift) & 0xFU, 1));
  }
  return text;
}

// The return addresses of the calls on the stack, innermost first: this
// report's own frame, the call that raised the error, then its callers.
struct Frames {
  std::array<std::uintptr_t, MaxBacktraceLines + 2> addresses{};
  std::size_t count = 0;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* frames) {
  auto& collected = *static_cast<Frames*>(frames);
  const std::uintptr_t address = _Unwind_GetIP(context);
  if (address == 0 || collected.count == collected.addresses.size()) {
    return _URC_END_OF_STACK;
  }
  collected.addresses.at(collected.count++) = address;
  return _URC_NO_REASON;
}

// How far the executable was moved when it was loaded: 0 for a program
// linked at a fixed address, the load address for a position-independent one.
// The executable is the first object reported.
std::uintptr_t LoadBias() noexcept {
  std::uintptr_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t /*size*/, void* result) {
        *static_cast<std::uintptr_t*>(result) = info->dlpi_addr;
        return 1;
      },
      &bias);
  return bias;
}

}  // namespace

RuntimeErrorReport FormatRuntimeErrorReport(
    std::int32_t errorNumber, std::uintptr_t address,
    std::span<const std::uintptr_t> backtrace) noexcept {
  RuntimeErrorReport report;
  report.Append("Runtime error ");
  report.Append(checkdigit::numtext::IntToDecimal(errorNumber));
  report.Append(" at $");
  report.Append(HexAddress(address));
  report.Append("\r\n");
  for (const std::uintptr_t caller :
       backtrace.first(std::min(backtrace.size(), MaxBacktraceLines))) {
    report.Append("  $");
    report.Append(HexAddress(caller));
    report.Append("\r\n");
  }
  report.Append("\r\n");
  return report;
}

void ExitWithRuntimeError(std::int32_t errorNumber, int descriptor) noexcept {
  Frames frames;
  _Unwind_Backtrace(CollectFrame, &frames);
  const std::span<std::uintptr_t> stack =
      std::span{frames.addresses}.first(frames.count);
  const std::uintptr_t bias = LoadBias();
  for (std::uintptr_t& address : stack) {
    address -= bias;
  }
  // Frame 0 is this function's own, frame 1 the call that raised the error.
  const std::uintptr_t raisedAt = stack.size() > 1 ? stack[1] : 0;
  const RuntimeErrorReport report = FormatRuntimeErrorReport(
      errorNumber, raisedAt,
      stack.subspan(std::min<std::size_t>(2, stack.size())));
  // The run is failing already: what becomes of this write changes nothing.
  static_cast<void>(WriteAll(descriptor, report));
  std::exit(errorNumber);
}

}  // namespace output
