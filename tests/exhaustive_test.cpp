// The scheme checked over whole domains rather than by examples: every head
// of eight decimal digits, every number around the shifted block, and every
// byte that is not a digit at every head position, each against the closed
// form of the rule; every entry of the compiled tables against the rule run
// step by step at run time; and the explanation and completion of every
// digit head, and of every head of each sign and prefix form, against trying
// all ten check digits. And the test numbers: every head made valid, and
// every kind what `Decide` says over a large sweep of seeds and indexes,
// and the same numbers many at once for a million indexes at each end of
// the index range. And every kernel of the many-at-once routines that the
// machine has (a kernel it lacks is skipped by name): every nine-digit number
// as a line and as a text among many, decided as `Decide` decides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"
#include "closed_form.hpp"
#include "kernels.hpp"

namespace {

// Runs `work(first, last)` over [begin, end) split into one slice per core,
// and returns how many values it rejected.
std::int64_t CountOnAllCores(
    std::int64_t begin, std::int64_t end,
    const std::function<std::int64_t(std::int64_t, std::int64_t)>& work) {
  const auto cores = static_cast<std::int64_t>(
      std::max(1U, std::thread::hardware_concurrency()));
  std::atomic<std::int64_t> rejected{0};
  std::vector<std::jthread> threads;
  for (std::int64_t core = 0; core < cores; ++core) {
    const std::int64_t first = begin + (end - begin) * core / cores;
    const std::int64_t last = begin + (end - begin) * (core + 1) / cores;
    threads.emplace_back([&, first, last] { rejected += work(first, last); });
  }
  threads.clear();  // joins
  return rejected;
}

// The text of an eight-digit value, kept in step as the value counts up, so
// that no text is formatted per head.
struct Odometer {
  explicit Odometer(std::int64_t value) {
    for (std::size_t index = 8; index-- > 0; value /= 10) {
      text[index] = static_cast<char>('0' + value % 10);
    }
  }
  void Advance() {
    for (std::size_t index = 8; index-- > 0;) {
      if (text[index] != '9') {
        ++text[index];
        return;
      }
      text[index] = '0';
    }
  }
  [[nodiscard]] std::string_view view() const { return {text.data(), 8}; }
  std::array<char, 8> text{};
};

TEST(Exhaustive, EveryDigitHeadHasTheClosedFormCheckDigit) {
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first};
        for (std::int64_t value = first; value < last; ++value) {
          if (checkdigit::ComputeCheckDigit(head.view()) !=
              testkit::ClosedFormCheckDigit(head.view())) {
            ++wrong;
          }
          head.Advance();
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// The forms of a head's kept last digits agree for every head of digits:
// by pairs and by halves they end in the same digit; and a head made from
// its value has that head's digits, and the same last digits taken from its
// halves' values as read from its digits.
TEST(Exhaustive, EveryDigitHeadKeepsTheSameLastDigitsInEachForm) {
  namespace detail = checkdigit::detail;
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first};
        for (std::int64_t value = first; value < last; ++value) {
          const std::uint64_t word =
              checkdigit::numtext::LoadEightBytes(head.text.data());
          const auto made = static_cast<std::uint64_t>(value);
          const detail::EightDigits digits = detail::EightDigitsOf(made);
          wrong +=
              detail::LastDigitsByPairs(word) % 10 ==
                          detail::LastDigitsByHalves(word) % 10 &&
                      std::string_view{digits.data(), digits.size()} ==
                          head.view() &&
                      detail::LastDigitsOfHead(word, detail::HalvesOf(made)) ==
                          detail::LastDigitsOfHead(word)
                  ? 0
                  : 1;
          head.Advance();
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// Nine decimal digits take the well-formed test's short way; the grammar must
// agree. Each head is tried with its largest ninth digit, so the value read is
// as large as it gets for that head.
TEST(Exhaustive, EveryNineDigitNumberIsIntegerText) {
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first};
        std::string number(9, '9');
        for (std::int64_t value = first; value < last; ++value) {
          number.replace(0, 8, head.view());
          if (!checkdigit::IsWellFormedNumber(number) ||
              checkdigit::numtext::ParseInt(number).errorPosition != 0) {
            ++wrong;
          }
          head.Advance();
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// Nine decimal digits are told from everything else eight bytes at a time:
// every byte at every position must be judged as it is.
TEST(Exhaustive, EveryByteAtEveryPositionOfNineDigits) {
  for (std::size_t position = 0; position < 9; ++position) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string number = "123456789";
      number[position] = static_cast<char>(byte);
      EXPECT_EQ(checkdigit::IsNineDigits(number), byte >= '0' && byte <= '9')
          << "byte " << byte << " at " << position;
    }
  }
}

// The digits d with which `head` followed by d is accepted by `accepts`,
// found by trying all ten.
template <typename Accepts>
checkdigit::CheckDigits AcceptedDigits(std::string_view head,
                                       const Accepts& accepts) {
  checkdigit::CheckDigits accepted;
  std::string number{head};
  number += '0';
  for (std::int32_t digit = 0; digit < 10; ++digit) {
    number.back() = static_cast<char>('0' + digit);
    if (accepts(number)) {
      if (accepted.count == accepted.digits.size()) {
        return {{-1, -1}, 0};  // more than Explain can say: a mismatch
      }
      accepted.digits.at(accepted.count++) = digit;
    }
  }
  return accepted;
}

// By the library's decision.
checkdigit::CheckDigits AcceptedByTryingEveryDigit(std::string_view head) {
  return AcceptedDigits(head, [](std::string_view number) {
    return checkdigit::Decide(number) == checkdigit::Result::Valid;
  });
}

// For a head of eight decimal digits, by the closed form.
checkdigit::CheckDigits AcceptedByTheClosedForm(std::string_view head) {
  return AcceptedDigits(head, testkit::ClosedFormAccepts);
}

// Explain's digits and Complete's digit for `head`, checked against trying
// every digit, with the ninth characters `ninths` after the head.
bool ExplainsAndCompletes(std::string_view head, std::string_view ninths,
                          const checkdigit::CheckDigits& accepted) {
  std::string number{head};
  number += ' ';
  for (const char ninth : ninths) {
    number.back() = ninth;
    const checkdigit::Explanation explanation = checkdigit::Explain(number);
    const checkdigit::CheckDigits expected =
        explanation.result == checkdigit::Result::Malformed
            ? checkdigit::CheckDigits{}
            : accepted;
    if (explanation.result != checkdigit::Decide(number) ||
        explanation.expected != expected) {
      return false;
    }
  }
  // A head is completed as it is without its spaces at either end.
  const std::string_view trimmed = checkdigit::numtext::TrimSpacesView(head);
  const checkdigit::CheckDigits completing =
      trimmed.size() == head.size() ? accepted
                                    : AcceptedByTryingEveryDigit(trimmed);
  const std::int32_t plain = checkdigit::ComputeCheckDigit(trimmed);
  const bool completes =
      trimmed.size() == 8 && std::find(completing.begin(), completing.end(),
                                       plain) != completing.end();
  return checkdigit::Complete(head).digit ==
         (completes ? std::optional{plain} : std::nullopt);
}

// Trying every digit after every head decides every nine-digit number, so
// `Decide` is held against the closed form over the whole of them as well.
TEST(Exhaustive, EveryNineDigitNumberIsDecidedExplainedAndCompleted) {
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first};
        for (std::int64_t value = first; value < last; ++value) {
          const checkdigit::CheckDigits accepted =
              AcceptedByTryingEveryDigit(head.view());
          // One ninth digit a head, a different one for each next head.
          const char ninth = static_cast<char>('0' + value % 10);
          wrong +=
              accepted == AcceptedByTheClosedForm(head.view()) &&
                      ExplainsAndCompletes(head.view(), {&ninth, 1}, accepted)
                  ? 0
                  : 1;
          head.Advance();
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// Every way integer text may begin: blanks, then a sign, then a base prefix,
// each optional; then the rest of the head from characters that are digits in
// some bases and not others (0 and 1 in all, 7 not in base 2, 8 not in base
// 8 either, a and F only in base 16), a letter of no base, and a blank.
TEST(Exhaustive, EveryHeadOfEachSignAndPrefixFormIsExplainedAndCompleted) {
  constexpr std::string_view kRest = "0178aFz ";
  std::vector<std::string> forms;
  for (const std::string_view blanks : {"", "\t", "\t "}) {
    for (const std::string_view sign : {"", "+", "-"}) {
      for (const std::string_view prefix :
           {"", "$", "x", "X", "%", "&", "0x", "0X"}) {
        std::string form{blanks};
        form += sign;
        form += prefix;
        if (!form.empty()) {  // digit heads are swept whole above
          forms.push_back(form);
        }
      }
    }
  }
  const std::int64_t mismatches = CountOnAllCores(
      0, static_cast<std::int64_t>(forms.size()),
      [&](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        for (std::int64_t form = first; form < last; ++form) {
          const std::string& start = forms.at(static_cast<std::size_t>(form));
          const std::size_t restLength = 8 - start.size();
          std::int64_t heads = 1;
          for (std::size_t index = 0; index < restLength; ++index) {
            heads *= static_cast<std::int64_t>(kRest.size());
          }
          std::string head = start + std::string(restLength, ' ');
          for (std::int64_t count = 0; count < heads; ++count) {
            std::int64_t digits = count;
            for (std::size_t index = 8; index-- > start.size();) {
              const auto size = static_cast<std::int64_t>(kRest.size());
              head[index] = kRest[static_cast<std::size_t>(digits % size)];
              digits /= size;
            }
            wrong += ExplainsAndCompletes(head, "0123456789x",
                                          AcceptedByTryingEveryDigit(head))
                         ? 0
                         : 1;
          }
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

TEST(Exhaustive, EveryNumberAroundTheShiftedBlock) {
  const std::int64_t mismatches = CountOnAllCores(
      899'000'000, 907'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        for (std::int64_t value = first; value < last; ++value) {
          const std::string number = std::to_string(value);
          if (checkdigit::ValidateNumber(number) !=
              (testkit::ClosedFormAccepts(number) ? 0 : 1)) {
            ++wrong;
          }
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// What a character that is not a decimal digit adds at positions 1 to 8:
// the wrapped product at position 1 sums to 9, and at the others the
// product's '-' stops the digit sum at once.
constexpr std::array<std::int64_t, 8> kNonDigitTerms{
    9, -9999954, -9999949, -9999951, -9999948, -9999941, -9999943, -9999944};

// The check digit for a total that may be negative: the second character of
// the total's decimal text padded to two characters with '0'.
int CheckDigitOfTotal(std::int64_t total) {
  std::string text = std::to_string(total);
  text.insert(0, text.size() < 2 ? 2 - text.size() : 0, '0');
  const int last = text[1] - '0';
  return last == 0 ? 0 : 10 - last;
}

TEST(Exhaustive, EveryNonDigitByteAddsTheSameTermAtEachPosition) {
  std::mt19937 random{20261216};
  std::uniform_int_distribution<int> digit{0, 9};
  for (int sample = 0; sample < 200; ++sample) {
    std::string head(8, '0');
    for (char& character : head) {
      character = static_cast<char>('0' + digit(random));
    }
    for (int position = 1; position <= 8; ++position) {
      const auto index = static_cast<std::size_t>(position - 1);
      std::int64_t otherTerms = 0;
      for (int other = 1; other <= 8; ++other) {
        if (other != position) {
          otherTerms += testkit::ClosedFormTerm(
              other, head[static_cast<std::size_t>(other - 1)] - '0');
        }
      }
      const int expected =
          CheckDigitOfTotal(otherTerms + kNonDigitTerms[index]);
      for (int code = 0; code < 256; ++code) {
        if (code >= '0' && code <= '9') {
          continue;
        }
        std::string changed = head;
        changed[index] = static_cast<char>(code);
        ASSERT_EQ(checkdigit::ComputeCheckDigit(changed), expected)
            << "byte " << code << " at position " << position << " of " << head;
      }
    }
  }
}

}  // namespace

// Every head of eight digits is made into a valid number and an invalid one,
// and only heads that start with "90" have a second accepted digit: so the
// generator's shortcut for every other head gives what `Explain` accepts,
// over the whole of them.
TEST(Exhaustive, EveryHeadIsGeneratedValidAndInvalid) {
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000, [](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first};
        checkdigit::Draws draws{checkdigit::Result::Valid, 0,
                                static_cast<std::uint64_t>(first)};
        for (std::int64_t value = first; value < last; ++value) {
          const auto made = [&](bool valid) {
            return checkdigit::detail::NumberWithHead(
                static_cast<std::uint64_t>(value), valid, draws);
          };
          const checkdigit::TestNumber valid = made(true);
          const checkdigit::TestNumber invalid = made(false);
          const bool single = !head.view().starts_with("90");
          wrong +=
              valid.view().starts_with(head.view()) &&
                      invalid.view().starts_with(head.view()) &&
                      checkdigit::Decide(valid) == checkdigit::Result::Valid &&
                      checkdigit::Decide(invalid) ==
                          checkdigit::Result::Invalid &&
                      (!single ||
                       checkdigit::Explain(valid).expected.count == 1)
                  ? 0
                  : 1;
          head.Advance();
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

// Each kind is what `Decide` says it is, printable ASCII, over a million
// indexes of several seeds, the largest indexes too; and the malformed texts
// come in every reason.
TEST(Exhaustive, EveryGeneratedNumberIsOfItsKind) {
  using checkdigit::Result;
  constexpr std::array<std::uint64_t, 4> kSeeds{0, 1, 0x0123456789ABCDEF,
                                                ~std::uint64_t{0}};
  constexpr std::int64_t kIndexes = 1'000'000;
  for (const std::uint64_t seed : kSeeds) {
    for (const Result kind :
         {Result::Valid, Result::Invalid, Result::Malformed}) {
      std::array<std::atomic<std::int64_t>, 4> reasons{};
      const std::int64_t mismatches = CountOnAllCores(
          0, kIndexes, [&](std::int64_t first, std::int64_t last) {
            std::int64_t wrong = 0;
            for (std::int64_t index = first; index < last; ++index) {
              // The first indexes and the last ones before 2^64.
              for (const std::uint64_t at :
                   {static_cast<std::uint64_t>(index),
                    ~static_cast<std::uint64_t>(index)}) {
                const checkdigit::TestNumber number =
                    checkdigit::Generate(kind, seed, at);
                const std::string_view text = number;
                wrong += checkdigit::Decide(text) == kind &&
                                 std::all_of(text.begin(), text.end(),
                                             [](char c) {
                                               return c >= ' ' && c <= '~';
                                             })
                             ? 0
                             : 1;
                ++reasons.at(
                    static_cast<std::size_t>(checkdigit::Explain(text).reason));
              }
            }
            return wrong;
          });
      EXPECT_EQ(mismatches, 0)
          << checkdigit::NameOf(kind) << " of seed " << seed;
      if (kind == Result::Malformed) {
        // A third each, give or take a percent.
        for (const checkdigit::Reason reason :
             {checkdigit::Reason::Empty, checkdigit::Reason::Length,
              checkdigit::Reason::NotIntegerText}) {
          EXPECT_NEAR(static_cast<double>(
                          reasons.at(static_cast<std::size_t>(reason))) /
                          (2 * kIndexes),
                      1.0 / 3, 0.01);
        }
      }
    }
  }
}

namespace {

class ExhaustiveOnEachKernel : public testkit::OnEachKernel {};

// A hundred thousand numbers at a time, a thousand heads each followed by
// every ninth digit: as plain lines, as lines padded with spaces and ended
// by CR LF (thirteen bytes, so that the numbers fall at every place in a
// vector block), and as texts laid end to end and of a fixed width.
TEST_P(ExhaustiveOnEachKernel, EveryNineDigitNumberIsDecidedAsDecideDecidesIt) {
  constexpr std::int64_t kHeadsAtOnce = 1000;
  constexpr std::size_t kNumbers = kHeadsAtOnce * 10;
  constexpr std::size_t kLine = 10;
  const checkdigit::Kernel kernel = GetParam();
  const std::int64_t mismatches = CountOnAllCores(
      0, 100'000'000 / kHeadsAtOnce,
      [kernel](std::int64_t first, std::int64_t last) {
        std::int64_t wrong = 0;
        Odometer head{first * kHeadsAtOnce};
        std::string lines(kNumbers * kLine, '\n');
        constexpr std::size_t kPadded = 13;
        std::string padded(kNumbers * kPadded, ' ');
        for (std::size_t number = 0; number < kNumbers; ++number) {
          padded.replace(number * kPadded + 11, 2, "\r\n");
        }
        std::string texts(kNumbers * 9, '0');
        const std::vector<std::size_t> lengths(kNumbers, 9);
        std::vector<std::int8_t> expected(kNumbers);
        std::vector<std::int8_t> codes(kNumbers);
        for (std::int64_t slice = first; slice < last; ++slice) {
          for (std::size_t number = 0; number < kNumbers; ++number) {
            char* text = texts.data() + number * 9;
            std::copy(head.text.begin(), head.text.end(), text);
            text[8] = static_cast<char>('0' + number % 10);
            std::copy(text, text + 9, lines.data() + number * kLine);
            std::copy(text, text + 9, padded.data() + number * kPadded + 1);
            expected[number] =
                static_cast<std::int8_t>(checkdigit::Decide({text, 9}));
            if (number % 10 == 9) {
              head.Advance();
            }
          }
          const std::size_t count = checkdigit::DecidePlainLines(
              lines, '\n', codes.data(), codes.size(), kernel);
          wrong += count == codes.size() && codes == expected ? 0 : 1;
          for (const std::string* those : {&lines, &padded}) {
            const checkdigit::LinesDecided decided = checkdigit::DecideLines(
                *those, '\n', codes.data(), codes.size(), kernel);
            wrong += decided.lines == codes.size() &&
                             decided.bytes == those->size() && codes == expected
                         ? 0
                         : 1;
          }
          checkdigit::DecideEndToEnd(texts.data(), lengths.data(), kNumbers,
                                     codes.data(), kernel);
          wrong += codes == expected ? 0 : 1;
          checkdigit::DecideFixedWidth(texts.data(), 9, kNumbers, codes.data(),
                                       kernel);
          wrong += codes == expected ? 0 : 1;
        }
        return wrong;
      });
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Kernels, ExhaustiveOnEachKernel,
                         testing::ValuesIn(checkdigit::kKernels),
                         testkit::KernelName);

// The lines of test numbers made many at once are the numbers made one at
// a time, for a million indexes at each end of the index range.
TEST(Exhaustive, TestNumbersManyAtOnceAreTheNumbersOneAtATime) {
  constexpr std::uint64_t kEach = 1'000'000;
  constexpr std::size_t kAtOnce = 10'000;
  std::int64_t wrong = 0;
  std::string lines(kAtOnce * (checkdigit::kLongestTestNumber + 1), '?');
  for (const checkdigit::Result kind :
       {checkdigit::Result::Valid, checkdigit::Result::Invalid,
        checkdigit::Result::Malformed}) {
    for (const std::uint64_t start :
         {std::uint64_t{0}, std::uint64_t{0} - kEach}) {
      for (std::uint64_t first = start; first != start + kEach;
           first += kAtOnce) {
        const std::size_t size = checkdigit::GenerateLines(
            kind, 1, first, kAtOnce, '\n', lines.data());
        std::string expected;
        for (std::uint64_t index = first; index != first + kAtOnce; ++index) {
          expected += checkdigit::Generate(kind, 1, index).view();
          expected += '\n';
        }
        wrong += std::string_view{lines}.substr(0, size) == expected ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
