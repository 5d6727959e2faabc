// The C interface against the shared cases: every call answers what the
// library answers, in the C types and conventions of its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "checkdigit/checkdigit.h"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"

namespace {

// Sets size before the call, because the call refuses a struct whose size is below the first size.
// EXPECT does not stop the test, so after a refusal the zeroed struct is still returned and the
// caller's comparisons run on it.
checkdigit_explanation ExplanationOf(std::string_view text) {
  checkdigit_explanation explanation{};
  explanation.size = sizeof explanation;
  EXPECT_EQ(checkdigit_explain(text.data(), text.size(), &explanation), 0);
  return explanation;
}

// Hands over a full-capacity buffer, then cuts it to the returned length, which leaves out the
// NUL: 40 for "The check digit is 9 and 8 was expected." That return value is the length needed,
// not the length written, so a sentence too long for the buffer would come back padded with NULs
// and fail its comparison.
std::string SentenceOf(std::string_view text) {
  std::string sentence(CHECKDIGIT_SENTENCE_CAPACITY, '\0');
  sentence.resize(checkdigit_sentence(text.data(), text.size(), sentence.data(),
                                      sentence.size()));
  return sentence;
}

// Two sources of truth are used here: the table fixes the result and the sentence, while the other
// fields are compared with what the C++ Explain gives for the same argument. A mistake shared by
// both interfaces would thus show only in the result or the sentence.
TEST(CInterface, AnswersEverySharedCaseAsTheLibrary) {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    SCOPED_TRACE(std::string{"argument \""} + std::string{argument} + "\"");
    EXPECT_EQ(checkdigit_decide(argument.data(), argument.size()),
              static_cast<std::int32_t>(result));
    const checkdigit::Explanation expected = checkdigit::Explain(argument);
    const checkdigit_explanation explanation = ExplanationOf(argument);
    EXPECT_EQ(explanation.result, static_cast<std::int32_t>(expected.result));
    EXPECT_EQ(explanation.reason, static_cast<std::int32_t>(expected.reason));
    EXPECT_EQ(explanation.position, expected.position);
    EXPECT_EQ(explanation.length, expected.length);
    // ASSERT rather than EXPECT, since the std::equal after it walks as many C elements as the
    // library's list has. A failure leaves the whole test, so later cases are not run.
    ASSERT_EQ(explanation.expected_count, expected.expected.count);
    EXPECT_TRUE(std::equal(expected.expected.begin(), expected.expected.end(),
                           explanation.expected));
    EXPECT_EQ(SentenceOf(argument), sentence);
    std::string json(CHECKDIGIT_JSON_CAPACITY, '\0');
    json.resize(checkdigit_explain_json(argument.data(), argument.size(),
                                        json.data(), json.size()));
    EXPECT_EQ(json, checkdigit::JsonOf(expected).view());
    checkdigit_validation validation{};
    validation.size = sizeof validation;
    ASSERT_EQ(
        checkdigit_validate(argument.data(), argument.size(), &validation), 0);
    EXPECT_EQ(validation.result, static_cast<std::int32_t>(result));
    // The C struct gives the trimmed text as a place in the caller's argument, not as a copy. For
    // "  12 3 ", a start of 2 and a length of 4 select "12 3". A start beyond the argument's end
    // would make substr throw.
    const std::string_view compact =
        checkdigit::numtext::TrimSpacesView(argument);
    EXPECT_EQ(argument.substr(validation.start, validation.length), compact);
    EXPECT_EQ(validation.reason, explanation.reason);
    EXPECT_EQ(std::string_view(validation.json, validation.json_length), json);
    // The view compared above stops at json_length and so cannot tell whether a NUL follows. C
    // callers who treat the field as a string depend on that NUL.
    EXPECT_EQ(validation.json[validation.json_length], '\0');
    EXPECT_EQ(std::string_view(validation.sentence, validation.sentence_length),
              sentence);
    EXPECT_EQ(validation.sentence[validation.sentence_length], '\0');
    EXPECT_EQ(validation.position, explanation.position);
    ASSERT_EQ(validation.expected_count, explanation.expected_count);
    EXPECT_TRUE(std::equal(explanation.expected,
                           explanation.expected + explanation.expected_count,
                           validation.expected));
    EXPECT_STREQ(checkdigit_result_name(explanation.result),
                 checkdigit::NameOf(expected.result).data());
    EXPECT_STREQ(checkdigit_reason_name(explanation.reason),
                 checkdigit::NameOf(expected.reason).data());
  }
}

TEST(CInterface, CompletesEverySharedHead) {
  for (const auto& [head, digit, sentence] : testkit::kHeadCases) {
    SCOPED_TRACE(std::string{"head \""} + std::string{head} + "\"");
    const checkdigit::Completion expected = checkdigit::Complete(head);
    checkdigit_completion completion{};
    completion.size = sizeof completion;
    ASSERT_EQ(checkdigit_complete(head.data(), head.size(), &completion), 0);
    // The table's digit is optional, and the C struct has a plain integer for it, so -1 stands for
    // a head that gets no digit.
    EXPECT_EQ(completion.digit, digit.value_or(-1));
    EXPECT_EQ(completion.reason, static_cast<std::int32_t>(expected.reason));
    EXPECT_EQ(completion.position, expected.position);
    EXPECT_EQ(completion.length, expected.length);
    // The length comes from the library's number, not from the C struct, so only that many
    // characters are compared and extra ones after them would go unnoticed.
    const std::string_view number{completion.number, expected.number.size()};
    EXPECT_EQ(number, expected.number.view());
    std::string told(CHECKDIGIT_SENTENCE_CAPACITY, '\0');
    told.resize(checkdigit_completion_sentence(head.data(), head.size(),
                                               told.data(), told.size()));
    EXPECT_EQ(told, sentence);
  }
}

// The texts are joined with no separator, so the lengths alone mark the borders: with lengths 9
// and 3, the second text is characters 9 to 11.
TEST(CInterface, DecidesTextsLaidEndToEnd) {
  std::string texts;
  std::vector<std::size_t> lengths;
  std::vector<std::int8_t> expected;
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    texts += argument;
    lengths.push_back(argument.size());
    expected.push_back(static_cast<std::int8_t>(result));
  }
  // -1 is no result's code, so a slot the call fails to write makes the comparison fail.
  std::vector<std::int8_t> codes(lengths.size(), -1);
  checkdigit_decide_many(texts.data(), lengths.data(), lengths.size(),
                         codes.data());
  EXPECT_EQ(codes, expected);
  // With a count of 0 the pointers may all be null. Nothing is compared; the check is that the
  // call returns without touching them.
  checkdigit_decide_many(nullptr, nullptr, 0, nullptr);
}

TEST(CInterface, TakesTextsAsPointerAndLength) {
  // A NUL is a character like any other, and no NUL is needed after a text.
  const char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '8'};
  EXPECT_EQ(checkdigit_decide(digits, sizeof digits), CHECKDIGIT_VALID);
  EXPECT_EQ(checkdigit_decide("12345678\0", 9), CHECKDIGIT_MALFORMED);
  EXPECT_EQ(checkdigit_decide(nullptr, 0), CHECKDIGIT_MALFORMED);
  // 99 is a marker that differs from the offsets expected below, so each passing check proves that
  // start was written.
  std::size_t start = 99;
  // Of the 7 characters, two leading spaces and one trailing space are dropped, leaving 4 from
  // offset 2. The inner space stays.
  EXPECT_EQ(checkdigit_compact("  12 3 ", 7, &start), 4U);
  EXPECT_EQ(start, 2U);
  EXPECT_EQ(checkdigit_compact(nullptr, 0, &start), 0U);
  EXPECT_EQ(start, 0U);
  // The call before left 0 here, which would hide a missing write in the all-spaces case.
  start = 99;
  EXPECT_EQ(checkdigit_compact("   ", 3, &start), 0U);
  EXPECT_EQ(start, 0U);
}

TEST(CInterface, WritesTheSentenceAsSnprintfDoes) {
  const std::string_view text = "123456789";
  const std::string whole = SentenceOf(text);
  ASSERT_EQ(whole, "The check digit is 9 and 8 was expected.");
  // The length it needs, whatever the room; at most the room, NUL included.
  EXPECT_EQ(checkdigit_sentence(text.data(), text.size(), nullptr, 0),
            whole.size());
  // Eight bytes hold seven characters of the sentence and the NUL. The fill with 'x' ensures that
  // the NUL found at the end was put there by the call.
  char small[8];
  std::fill(std::begin(small), std::end(small), 'x');
  EXPECT_EQ(checkdigit_sentence(text.data(), text.size(), small, sizeof small),
            whole.size());
  EXPECT_STREQ(small, "The che");
}

TEST(CInterface, RefusesASizeBelowTheFirstAndWritesNothingPastTheSize) {
  checkdigit_explanation explanation{};
  explanation.size = CHECKDIGIT_EXPLANATION_FIRST_SIZE - 1;
  explanation.result = 7;
  EXPECT_EQ(checkdigit_explain("123456788", 9, &explanation), -1);
  EXPECT_EQ(explanation.result, 7);  // nothing written
  // The size stays 0 here, so a caller who forgets to set it gets -1.
  checkdigit_completion completion{};
  EXPECT_EQ(checkdigit_complete("12345678", 8, &completion), -1);
  checkdigit_validation validation{};
  validation.size = CHECKDIGIT_VALIDATION_FIRST_SIZE - 1;
  EXPECT_EQ(checkdigit_validate("123456788", 9, &validation), -1);
  // No struct at all is refused the same way.
  EXPECT_EQ(checkdigit_explain("123456788", 9, nullptr), -1);
  EXPECT_EQ(checkdigit_validate("123456788", 9, nullptr), -1);
  EXPECT_EQ(checkdigit_complete("12345678", 8, nullptr), -1);
  // A caller of a header from before the fields past the first size: the
  // library writes nothing where they would be.
  validation.size = CHECKDIGIT_VALIDATION_FIRST_SIZE;
  // 7 is a marker in a field past the declared size. The call must succeed and fill result, yet
  // leave this one alone.
  validation.expected_count = 7;
  EXPECT_EQ(checkdigit_validate("900000003", 9, &validation), 0);
  EXPECT_EQ(validation.result, CHECKDIGIT_INVALID);
  EXPECT_EQ(validation.expected_count, 7U);
  // A caller of a later header, whose struct is larger: every field this
  // library knows is filled, and the bytes after them are left as they were.
  struct Later {
    // Must stay the first member: size covers the whole of Later, so the pointer passed has to be
    // where Later begins.
    checkdigit_explanation known;
    std::uint64_t added;
  } later{};
  later.known.size = sizeof later;
  later.added = 42;
  EXPECT_EQ(checkdigit_explain("123456789", 9, &later.known), 0);
  EXPECT_EQ(later.known.result, CHECKDIGIT_INVALID);
  EXPECT_EQ(later.added, 42U);
}

TEST(CInterface, DecidesTextsInEveryLayoutOfMany) {
  std::vector<std::string> texts;
  std::vector<std::int8_t> expected;
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    texts.emplace_back(argument);
    expected.push_back(static_cast<std::int8_t>(result));
  }
  texts.emplace_back();  // an empty text, given as a null pointer
  expected.push_back(CHECKDIGIT_MALFORMED);
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  std::string data;
  // Offsets have one entry more than there are texts, and text i runs from entry i up to entry i +
  // 1. Lengths 9 and 3 give 0, 9, 12.
  std::vector<std::int32_t> offsets32{0};
  std::vector<std::int64_t> offsets64{0};
  // Iterates by reference because the pointers kept are into the strings of texts itself; a copy
  // would be gone after each round. For the same reason texts must not grow or change from here
  // on.
  for (const std::string& text : texts) {
    pointers.push_back(text.empty() ? nullptr : text.data());
    lengths.push_back(text.size());
    data += text;
    offsets32.push_back(static_cast<std::int32_t>(data.size()));
    offsets64.push_back(static_cast<std::int64_t>(data.size()));
  }
  std::vector<std::int8_t> codes(texts.size(), -1);
  checkdigit_decide_pointers(pointers.data(), lengths.data(), texts.size(),
                             codes.data());
  EXPECT_EQ(codes, expected);
  // Wiped before each layout, or the right codes left by the previous call would pass for this
  // one's.
  codes.assign(texts.size(), -1);
  checkdigit_decide_offsets32(data.data(), offsets32.data(), texts.size(),
                              codes.data());
  EXPECT_EQ(codes, expected);
  codes.assign(texts.size(), -1);
  checkdigit_decide_offsets64(data.data(), offsets64.data(), texts.size(),
                              codes.data());
  EXPECT_EQ(codes, expected);
  // An Arrow slice: offsets that do not start at 0.
  codes.assign(2, -1);
  // Moving the offsets on by one entry selects the second and third texts. The data pointer stays
  // at the start, since offsets count from there and not from the slice.
  checkdigit_decide_offsets64(data.data(), offsets64.data() + 1, 2,
                              codes.data());
  EXPECT_EQ(codes, std::vector<std::int8_t>(expected.begin() + 1,
                                            expected.begin() + 3));
}

TEST(CInterface, NamesOnlyTheValuesThereAre) {
  EXPECT_STREQ(checkdigit_result_name(CHECKDIGIT_MALFORMED), "malformed");
  EXPECT_STREQ(checkdigit_reason_name(CHECKDIGIT_REASON_NONE), "");
  EXPECT_EQ(checkdigit_result_name(3), nullptr);
  EXPECT_EQ(checkdigit_reason_name(-1), nullptr);
  EXPECT_STREQ(checkdigit_version(), CHECKDIGIT_TEST_VERSION);
  EXPECT_STREQ(checkdigit_kernel_name(),
               checkdigit::NameOf(checkdigit::ChosenKernel()).data());
  // The header and the library are of one version, the project's.
  EXPECT_STREQ(CHECKDIGIT_VERSION_STRING, CHECKDIGIT_TEST_VERSION);
  EXPECT_EQ(checkdigit_version_number(),
            static_cast<std::uint32_t>(CHECKDIGIT_VERSION_NUMBER));
  // Version 1.2.3 would give 10203. The order of versions holds only while minor and patch stay
  // below 100: 1.0.100 and 1.1.0 would both give 10100.
  EXPECT_EQ(CHECKDIGIT_VERSION_NUMBER, CHECKDIGIT_VERSION_MAJOR * 10000 +
                                           CHECKDIGIT_VERSION_MINOR * 100 +
                                           CHECKDIGIT_VERSION_PATCH);
  EXPECT_EQ(checkdigit_result_named("invalid", 7), CHECKDIGIT_INVALID);
  // Six characters make "invali", and the start of a name is not accepted as the name.
  EXPECT_EQ(checkdigit_result_named("invalid", 6), -1);
  EXPECT_EQ(checkdigit_result_named(nullptr, 0), -1);
}

// One number at a time and many as lines, both the library's numbers.
TEST(CInterface, GeneratesTheLibrarysTestNumbers) {
  constexpr std::size_t kCount = 1000;
  for (const int32_t kind :
       {CHECKDIGIT_VALID, CHECKDIGIT_INVALID, CHECKDIGIT_MALFORMED}) {
    std::string expected;
    for (std::uint64_t index = 0; index < kCount; ++index) {
      const checkdigit::TestNumber number = checkdigit::Generate(
          static_cast<checkdigit::Result>(kind), 1, 5 + index);
      // The return value is the status, so the length comes back through the pointer and the
      // string is cut to it.
      std::string one(CHECKDIGIT_LONGEST_TEST_NUMBER, '\0');
      std::size_t length = 0;
      ASSERT_EQ(checkdigit_generate(kind, 1, 5 + index, one.data(), &length),
                0);
      one.resize(length);
      EXPECT_EQ(one, number.view());
      expected += std::string{number.view()} + '\n';
    }
    // Room for the worst case: every number of the longest length, each with its newline. The last
    // line has one too, as in expected.
    std::string lines(kCount * (CHECKDIGIT_LONGEST_TEST_NUMBER + 1), '\0');
    std::size_t written = 0;
    // Starting at 5 with a count of 1000 covers 5 to 1004, the same indexes as the loop above, so
    // both ways must agree byte for byte.
    ASSERT_EQ(
        checkdigit_generate_lines(kind, 1, 5, kCount, lines.data(), &written),
        0);
    lines.resize(written);
    EXPECT_EQ(lines, expected);
  }
  // "x" and 7 are markers: for a kind outside the results, here 3 and -1, neither the buffer nor
  // the length may be written.
  char untouched[CHECKDIGIT_LONGEST_TEST_NUMBER + 1] = "x";
  std::size_t length = 7;
  EXPECT_EQ(checkdigit_generate(3, 1, 0, untouched, &length), -1);
  EXPECT_EQ(checkdigit_generate_lines(-1, 1, 0, 1, untouched, &length), -1);
  EXPECT_STREQ(untouched, "x");
  EXPECT_EQ(length, 7U);
}

}  // namespace
