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
// report's own frame, the call that raised the error, then its callers. More
// are collected than are shown, since frames outside the program are left
// out.
struct Frames {
  std::array<std::uintptr_t, 4 * MaxBacktraceLines> addresses{};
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

// Where the code of the executable lies once loaded, and how far it was
// moved: 0 for a program linked at a fixed address, the load address for a
// position-independent one. The executable is the first object reported.
struct ProgramCode {
  struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
  };
  std::uintptr_t bias = 0;
  std::array<Range, 4> ranges{};
  std::size_t count = 0;

  [[nodiscard]] bool Contains(std::uintptr_t address) const noexcept {
    return std::any_of(ranges.begin(), ranges.begin() + count,
                       [address](const Range& range) {
                         return address >= range.begin && address < range.end;
                       });
  }
};

ProgramCode FindProgramCode() noexcept {
  ProgramCode code;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t /*size*/, void* result) {
        auto& found = *static_cast<ProgramCode*>(result);
        found.bias = info->dlpi_addr;
        for (const ElfW(Phdr) & header :
             std::span{info->dlpi_phdr, info->dlpi_phnum}) {
          if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0 &&
              found.count < found.ranges.size()) {
            const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            found.ranges.at(found.count++) = {begin, begin + header.p_memsz};
          }
        }
        return 1;
      },
      &code);
  return code;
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
  // Only addresses in the program file can be looked up in it, and only
  // they stay the same from run to run.
  const ProgramCode code = FindProgramCode();
  std::size_t kept = 0;
  for (const std::uintptr_t address :
       std::span{frames.addresses}.first(frames.count)) {
    if (code.Contains(address)) {
      frames.addresses.at(kept++) = address - code.bias;
    }
  }
  const std::span<std::uintptr_t> stack =
      std::span{frames.addresses}.first(kept);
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
