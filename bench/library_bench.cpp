// The library's routines on digit input and on input with a sign or a
// prefix, beside a floor: the rule for nine decimal digits as the best
// hand-written form has it, a table of each position's terms, their sum and
// one comparison, with no grammar, no trimming and no block. After the table
// it prints each check-digit routine's time as a multiple of that floor, and
// the C interface's decide, called through the shared library, beside the
// inlined C++ Decide, and its decide_many beside decide called in a loop. A
// counting operator new shows what each routine allocates per call.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checkdigit/checkdigit.h"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"
#include "closed_form.hpp"

namespace {

namespace numtext = checkdigit::numtext;

// Counted by the replaced operator new below, which cannot take a parameter.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<std::size_t> allocations{0};

// A power of two, so that stepping through the numbers costs a mask rather
// than a division.
constexpr std::size_t kNumbers = 4096;
static_assert((kNumbers & (kNumbers - 1)) == 0);

// Nine-character numbers of one kind, enough of them that the branch
// predictor cannot learn the answers.
std::vector<std::string> Numbers(std::string_view kind) {
  std::mt19937 random{12345};
  std::uniform_int_distribution<int> digit{0, 9};
  std::vector<std::string> numbers(kNumbers);
  for (std::string& number : numbers) {
    for (int index = 0; index < 9; ++index) {
      number += static_cast<char>('0' + digit(random));
    }
    std::string_view as = kind;
    if (kind == "mixed") {
      // Texts of every kind in one list, shuffled: the answers' branches
      // cannot be learnt.
      static constexpr std::array<std::string_view, 7> kKinds{
          "digits", "digits", "sign", "prefix", "block", "padded", "short"};
      as = kKinds.at(static_cast<std::size_t>(digit(random)) % kKinds.size());
    }
    if (as == "sign") {
      number[0] = (digit(random) % 2 != 0) ? '+' : '-';
    } else if (as == "prefix") {
      number[0] = '$';
    } else if (as == "block") {
      number.replace(0, 3, "901");
    } else if (as == "padded") {
      number.insert(0, "  ");
      number += ' ';
    } else if (as == "short") {
      number.resize(5);
    }
  }
  return numbers;
}

// Runs `routine` over the numbers of `kind` and reports its allocations per
// call beside its time.
template <typename Routine>
void Over(benchmark::State& state, std::string_view kind, Routine routine) {
  const std::vector<std::string> numbers = Numbers(kind);
  std::size_t next = 0;
  const std::size_t before = allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(routine(numbers[next]));
    next = (next + 1) & (kNumbers - 1);
  }
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(allocations - before),
                         benchmark::Counter::kAvgIterations);
}

// What each head position adds for each decimal digit, from the closed form.
constexpr auto kTerms = [] {
  std::array<std::array<std::uint8_t, 10>, 8> terms{};
  for (int position = 1; position <= 8; ++position) {
    for (int digit = 0; digit <= 9; ++digit) {
      terms.at(static_cast<std::size_t>(position - 1))
          .at(static_cast<std::size_t>(digit)) =
          static_cast<std::uint8_t>(testkit::ClosedFormTerm(position, digit));
    }
  }
  return terms;
}();

// The hand-written rule: whether nine decimal digits carry their check
// digit, the ten's complement of the total's last digit; that is, whether
// the total and the ninth digit add up to a multiple of ten.
bool HandWrittenAccepts(std::string_view number) {
  unsigned total = 0;
  for (std::size_t index = 0; index < 8; ++index) {
    total += kTerms[index][static_cast<unsigned char>(number[index] - '0')];
  }
  return (total + static_cast<unsigned char>(number[8] - '0')) % 10 == 0;
}

void Floor(benchmark::State& state) {
  Over(state, "digits", HandWrittenAccepts);
}
BENCHMARK(Floor)->Name("HandWrittenRule/digits");

void ParseInt(benchmark::State& state, std::string_view kind) {
  Over(state, kind,
       [](std::string_view number) { return numtext::ParseInt(number).value; });
}
BENCHMARK_CAPTURE(ParseInt, digits, "digits");
BENCHMARK_CAPTURE(ParseInt, sign, "sign");
BENCHMARK_CAPTURE(ParseInt, prefix, "prefix");

void DigitSum(benchmark::State& state, std::string_view kind) {
  Over(state, kind, [](std::string_view number) {
    return checkdigit::DigitSum(numtext::ParseIntOr(number.substr(3)));
  });
}
BENCHMARK_CAPTURE(DigitSum, digits, "digits");

void ComputeCheckDigit(benchmark::State& state, std::string_view kind) {
  Over(state, kind, [](std::string_view number) {
    return checkdigit::ComputeCheckDigit(number.substr(0, 8));
  });
}
BENCHMARK_CAPTURE(ComputeCheckDigit, digits, "digits");
BENCHMARK_CAPTURE(ComputeCheckDigit, sign, "sign");
BENCHMARK_CAPTURE(ComputeCheckDigit, prefix, "prefix");

void ValidateNumber(benchmark::State& state, std::string_view kind) {
  Over(state, kind, [](std::string_view number) {
    return checkdigit::ValidateNumber(number);
  });
}
BENCHMARK_CAPTURE(ValidateNumber, digits, "digits");
BENCHMARK_CAPTURE(ValidateNumber, sign, "sign");
BENCHMARK_CAPTURE(ValidateNumber, prefix, "prefix");
BENCHMARK_CAPTURE(ValidateNumber, block, "block");

void Decide(benchmark::State& state, std::string_view kind) {
  Over(state, kind,
       [](std::string_view number) { return checkdigit::Decide(number); });
}
BENCHMARK_CAPTURE(Decide, digits, "digits");

// The same through libcheckdigit.so: a call the compiler cannot inline.
void CDecide(benchmark::State& state, std::string_view kind) {
  Over(state, kind, [](std::string_view number) {
    return checkdigit_decide(number.data(), number.size());
  });
}
BENCHMARK_CAPTURE(CDecide, digits, "digits");

// Texts laid end to end, and their lengths.
struct EndToEnd {
  std::string joined;
  std::vector<std::size_t> lengths;
};
EndToEnd LaidEndToEnd(const std::vector<std::string>& numbers) {
  EndToEnd texts;
  for (const std::string& number : numbers) {
    texts.joined += number;
    texts.lengths.push_back(number.size());
  }
  return texts;
}

// Many texts at once, laid end to end, against as many calls of one: each
// iteration decides all the numbers of `kind`, through the C interface (on
// the kernel it chooses) and on each kernel of the library's.
// cppcheck-suppress constParameterCallback ; the state is iterated
void CDecideMany(benchmark::State& state, std::string_view kind) {
  const EndToEnd texts = LaidEndToEnd(Numbers(kind));
  std::vector<std::int8_t> codes(texts.lengths.size());
  for (auto _ : state) {
    checkdigit_decide_many(texts.joined.data(), texts.lengths.data(),
                           codes.size(), codes.data());
    benchmark::DoNotOptimize(codes.data());
  }
}
BENCHMARK_CAPTURE(CDecideMany, digits, "digits");
BENCHMARK_CAPTURE(CDecideMany, mixed, "mixed");

void CDecideLoop(benchmark::State& state, std::string_view kind) {
  const std::vector<std::string> numbers = Numbers(kind);
  std::vector<std::int8_t> codes(numbers.size());
  for (auto _ : state) {
    for (std::size_t index = 0; index < numbers.size(); ++index) {
      codes[index] = static_cast<std::int8_t>(
          checkdigit_decide(numbers[index].data(), numbers[index].size()));
    }
    benchmark::DoNotOptimize(codes.data());
  }
}
BENCHMARK_CAPTURE(CDecideLoop, digits, "digits");
BENCHMARK_CAPTURE(CDecideLoop, mixed, "mixed");

// Texts given by pointer, as hosts that keep each text apart give them.
// cppcheck-suppress constParameterCallback ; the state is iterated
void DecidePointers(benchmark::State& state, std::string_view kind) {
  const std::vector<std::string> numbers = Numbers(kind);
  std::vector<const char*> texts;
  std::vector<std::size_t> lengths;
  for (const std::string& number : numbers) {
    texts.push_back(number.data());
    lengths.push_back(number.size());
  }
  std::vector<std::int8_t> codes(numbers.size());
  for (auto _ : state) {
    checkdigit::DecidePointers(texts.data(), lengths.data(), numbers.size(),
                               codes.data());
    benchmark::DoNotOptimize(codes.data());
  }
}
BENCHMARK_CAPTURE(DecidePointers, digits, "digits");
BENCHMARK_CAPTURE(DecidePointers, mixed, "mixed");

// cppcheck-suppress constParameterCallback ; the state is iterated
void DecideEndToEndOn(benchmark::State& state, checkdigit::Kernel kernel,
                      std::string_view kind) {
  const EndToEnd texts = LaidEndToEnd(Numbers(kind));
  std::vector<std::int8_t> codes(texts.lengths.size());
  for (auto _ : state) {
    checkdigit::DecideEndToEnd(texts.joined.data(), texts.lengths.data(),
                               codes.size(), codes.data(), kernel);
    benchmark::DoNotOptimize(codes.data());
  }
}

// Keeps each run's time per iteration while the console shows the table.
class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, only the median of each counts.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
        continue;
      }
      nanoseconds_[run.run_name.str()] =
          run.GetAdjustedCPUTime() *
          benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
          benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  [[nodiscard]] const std::map<std::string, double>& nanoseconds() const {
    return nanoseconds_;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

// Out of line, so that the compiler does not pair the replaced operator new
// with the free() inside operator delete and warn of a mismatch.
// A replaced operator new must get its memory from malloc.
// NOLINTBEGIN(cppcoreguidelines-no-malloc, cppcoreguidelines-owning-memory)
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc{};
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory,
                                       std::size_t /*size*/) noexcept {
  std::free(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc, cppcoreguidelines-owning-memory)

int main(int argc, char** argv) {
  // The machine's speed drifts, and the floor runs first: by default every
  // benchmark runs five times, interleaved at random, and the medians count.
  std::vector<std::string> defaults;
  if (argc == 1) {
    defaults = {"--benchmark_repetitions=5",
                "--benchmark_enable_random_interleaving=true",
                "--benchmark_report_aggregates_only=true"};
  }
  std::vector<char*> arguments{argv, argv + argc};
  for (std::string& option : defaults) {
    arguments.push_back(option.data());
  }
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  for (const checkdigit::Kernel kernel : checkdigit::kKernels) {
    if (!checkdigit::HasKernel(kernel)) {
      continue;
    }
    for (const std::string_view kind : {"digits", "mixed"}) {
      benchmark::RegisterBenchmark(
          ("DecideEndToEnd/" + std::string{checkdigit::NameOf(kernel)} + "/" +
           std::string{kind})
              .c_str(),
          DecideEndToEndOn, kernel, kind);
    }
  }
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const auto& times = recorder.nanoseconds();
  const auto floor = times.find("HandWrittenRule/digits");
  if (floor == times.end()) {
    return 0;
  }
  std::printf("\n%-28s %12s\n", "Time as a multiple of", "hand-written");
  for (const auto& [name, nanoseconds] : times) {
    if (name.starts_with("ComputeCheckDigit") ||
        name.starts_with("ValidateNumber") || name.starts_with("Decide/") ||
        name.starts_with("CDecide/")) {
      std::printf("%-28s %11.2fx\n", name.c_str(), nanoseconds / floor->second);
    }
  }
  const auto inlined = times.find("Decide/digits");
  const auto called = times.find("CDecide/digits");
  if (inlined != times.end() && called != times.end()) {
    std::printf(
        "\nThe C interface's decide, from the shared library: %.2fx "
        "the inlined Decide\n",
        called->second / inlined->second);
  }
  // Many at once against the loop, through the C interface and on each
  // kernel, on nine-digit texts and on texts of every kind.
  for (const std::string_view kind : {"digits", "mixed"}) {
    const auto loop = times.find("CDecideLoop/" + std::string{kind});
    if (loop == times.end()) {
      continue;
    }
    std::vector<std::pair<std::string, std::string>> rows{
        {"checkdigit_decide_many", "CDecideMany/" + std::string{kind}},
        {"DecidePointers", "DecidePointers/" + std::string{kind}}};
    for (const checkdigit::Kernel kernel : checkdigit::kKernels) {
      const std::string name{checkdigit::NameOf(kernel)};
      rows.emplace_back("DecideEndToEnd, " + name,
                        "DecideEndToEnd/" + name + "/" + std::string{kind});
    }
    for (const auto& [label, name] : rows) {
      const auto many = times.find(name);
      if (many != times.end()) {
        std::printf(
            "%-24s %-6s %.2f ns a text, %.2fx faster than checkdigit_decide "
            "in a loop (%.2f ns)\n",
            label.c_str(), std::string{kind}.c_str(), many->second / kNumbers,
            loop->second / many->second, loop->second / kNumbers);
      }
    }
  }
  benchmark::Shutdown();
}
