// Writes the C interface's constants and the layouts of its structs, as the
// compiler reads and lays out <checkdigit/checkdigit.h>, in the source of a
// binding's language, so that no binding types a code, a capacity, a length,
// a size or an offset:
//   write_layouts js      the ES module js/src/layout.js
//   write_layouts java    the class org.example.ninecheck.Layout
//   write_layouts rust    the crate's module src/layout.rs
// Each binding keeps what this writes, and a test fails when the two differ.
// The header pins every layout to be the same on every platform, wasm32
// included, so the host's compiler speaks for them all.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.h"

namespace {

// `name` is the member's name as the C header spells it, in snake_case, and each writer changes
// its case to suit its language. It views a string literal made by CHECKDIGIT_FIELD, so it stays
// valid for the whole run.
struct Field {
  std::string_view name;
  std::size_t offset;
};

// One struct of the C interface. The writers go through `fields` in the order they stand here, so
// that order is also the order of the lines in each binding's source, and moving an entry changes
// the written text.
struct Layout {
  std::string_view name;
  std::size_t size;
  std::vector<Field> fields;
};

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor turns a
// member into its name and its offset at once.
#define CHECKDIGIT_FIELD(type, member) \
  Field { #member, offsetof(type, member) }
// NOLINTEND(cppcoreguidelines-macro-usage)

std::vector<Layout> Layouts() {
  // The sizes and offsets come from the compiler, but the list of members is kept by hand. A
  // member renamed in the header stops the compilation here, while one added there needs its own
  // entry to reach the bindings.
  return {
      {"explanation",
       sizeof(checkdigit_explanation),
       {
           CHECKDIGIT_FIELD(checkdigit_explanation, result),
           CHECKDIGIT_FIELD(checkdigit_explanation, reason),
           CHECKDIGIT_FIELD(checkdigit_explanation, position),
           CHECKDIGIT_FIELD(checkdigit_explanation, length),
           CHECKDIGIT_FIELD(checkdigit_explanation, expected_count),
           CHECKDIGIT_FIELD(checkdigit_explanation, expected),
       }},
      {"validation",
       sizeof(checkdigit_validation),
       {
           CHECKDIGIT_FIELD(checkdigit_validation, result),
           CHECKDIGIT_FIELD(checkdigit_validation, reason),
           CHECKDIGIT_FIELD(checkdigit_validation, sentence_length),
           CHECKDIGIT_FIELD(checkdigit_validation, start),
           CHECKDIGIT_FIELD(checkdigit_validation, length),
           CHECKDIGIT_FIELD(checkdigit_validation, json_length),
           CHECKDIGIT_FIELD(checkdigit_validation, json),
           CHECKDIGIT_FIELD(checkdigit_validation, sentence),
           CHECKDIGIT_FIELD(checkdigit_validation, position),
           CHECKDIGIT_FIELD(checkdigit_validation, expected_count),
           CHECKDIGIT_FIELD(checkdigit_validation, expected),
       }},
      {"completion",
       sizeof(checkdigit_completion),
       {
           CHECKDIGIT_FIELD(checkdigit_completion, digit),
           CHECKDIGIT_FIELD(checkdigit_completion, reason),
           CHECKDIGIT_FIELD(checkdigit_completion, position),
           CHECKDIGIT_FIELD(checkdigit_completion, length),
           CHECKDIGIT_FIELD(checkdigit_completion, number),
       }},
  };
}

#undef CHECKDIGIT_FIELD

// A constant of the header that a binding uses: a length or a capacity in
// bytes, or the code of a result or a reason.
struct Constant {
  std::string_view name;
  int value;
  bool code;
  std::string_view doc;
};

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor turns a
// macro's name into its text and its value at once.
#define CHECKDIGIT_CONSTANT(name, code, doc) \
  Constant { #name, CHECKDIGIT_##name, code, doc }
// NOLINTEND(cppcoreguidelines-macro-usage)

std::vector<Constant> Constants() {
  return {
      CHECKDIGIT_CONSTANT(NUMBER_LENGTH, false,
                          "The characters of a number, which a completion "
                          "holds."),
      CHECKDIGIT_CONSTANT(HEAD_LENGTH, false, "The characters of a head."),
      CHECKDIGIT_CONSTANT(JSON_CAPACITY, false,
                          "The room for the library's JSON object of an "
                          "explanation, its NUL included."),
      CHECKDIGIT_CONSTANT(SENTENCE_CAPACITY, false,
                          "The room for the library's sentence, its NUL "
                          "included."),
      CHECKDIGIT_CONSTANT(LONGEST_TEST_NUMBER, false,
                          "The bytes of the longest test number."),
      CHECKDIGIT_CONSTANT(VALID, true, "The code of a valid number."),
      CHECKDIGIT_CONSTANT(INVALID, true, "The code of an invalid number."),
      CHECKDIGIT_CONSTANT(MALFORMED, true,
                          "The code of a text that is no number."),
      CHECKDIGIT_CONSTANT(REASON_NONE, true,
                          "The reason of a well-formed number."),
      CHECKDIGIT_CONSTANT(REASON_EMPTY, true,
                          "The reason of a text of spaces alone."),
      CHECKDIGIT_CONSTANT(REASON_LENGTH, true,
                          "The reason of a text of another length."),
      CHECKDIGIT_CONSTANT(REASON_NOT_INTEGER_TEXT, true,
                          "The reason of a text that is no integer text."),
  };
}

#undef CHECKDIGIT_CONSTANT

// A snake_case name in upper case: EXPECTED_COUNT.
std::string Upper(std::string_view name) {
  std::string upper;
  for (const char character : name) {
    // std::toupper is defined only for values an unsigned char can hold and EOF, hence the inner
    // cast. An underscore comes back unchanged, so json_length becomes JSON_LENGTH.
    upper +=
        static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return upper;
}

// A snake_case name in camelCase: expectedCount.
std::string Camel(std::string_view name) {
  std::string camel;
  bool raise = false;
  for (const char character : name) {
    // The underscore itself is dropped and only marks the next character for raising: in
    // sentence_length it is skipped, the l after it becomes L, and the result is sentenceLength.
    if (character == '_') {
      raise = true;
      continue;
    }
    camel += raise ? static_cast<char>(
                         std::toupper(static_cast<unsigned char>(character)))
                   : character;
    // Cleared after each character kept, so only the first one after an underscore is raised.
    raise = false;
  }
  return camel;
}

// The size of the largest struct: the room a caller keeps for any of them.
std::size_t Largest(const std::vector<Layout>& layouts) {
  std::size_t size = 0;
  for (const Layout& layout : layouts) {
    size = std::max(size, layout.size);
  }
  return size;
}

// A string_view cannot be joined to a std::string with + here, so each writer first makes a
// std::string of it.
constexpr std::string_view kWritten =
    "written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do "
    "not edit";

std::string JavaScript(const std::vector<Layout>& layouts) {
  std::string out =
      "// The constants and the layouts of the C interface's structs, " +
      std::string{kWritten} +
      ".\n// The size of each struct, and the offset of each of its "
      "fields.\n";
  for (const Layout& layout : layouts) {
    out += "export const " + Upper(layout.name) +
           " = {\n  size: " + std::to_string(layout.size) + ",\n";
    for (const Field& field : layout.fields) {
      out += "  " + Camel(field.name) + ": " + std::to_string(field.offset) +
             ",\n";
    }
    out += "};\n";
  }
  out += "// The room for the largest.\nexport const STRUCT_ROOM = " +
         std::to_string(Largest(layouts)) + ";\n";
  for (const Constant& constant : Constants()) {
    out += "// " + std::string{constant.doc} + "\nexport const " +
           std::string{constant.name} + " = " + std::to_string(constant.value) +
           ";\n";
  }
  return out;
}

std::string Java(const std::vector<Layout>& layouts) {
  std::string out =
      "package org.example.ninecheck;\n\n/** The constants and the "
      "layouts of the C interface's structs, " +
      std::string{kWritten} + ". */\nfinal class Layout {\n";
  for (const Layout& layout : layouts) {
    const std::string prefix = "  static final int " + Upper(layout.name);
    out += prefix + "_SIZE = " + std::to_string(layout.size) + ";\n";
    for (const Field& field : layout.fields) {
      out += prefix + "_" + Upper(field.name) + " = " +
             std::to_string(field.offset) + ";\n";
    }
  }
  out +=
      "  /** The room for the largest. */\n  static final int STRUCT_ROOM = " +
      std::to_string(Largest(layouts)) + ";\n";
  for (const Constant& constant : Constants()) {
    out += "  /** " + std::string{constant.doc} + " */\n  static final int " +
           std::string{constant.name} + " = " + std::to_string(constant.value) +
           ";\n";
  }
  out += "\n  private Layout() {}\n}\n";
  return out;
}

std::string Rust(const std::vector<Layout>& layouts) {
  std::string out =
      "//! The constants and the layouts of the C interface's structs, " +
      std::string{kWritten} +
      ".\n//! `ffi`'s structs are held to them.\n\n// Every "
      "struct's, of which the crate reads those it calls for.\n"
      "#![allow(dead_code)]\n\n";
  for (const Layout& layout : layouts) {
    const std::string prefix = "pub const " + Upper(layout.name);
    out += prefix + "_SIZE: usize = " + std::to_string(layout.size) + ";\n";
    for (const Field& field : layout.fields) {
      out += prefix + "_" + Upper(field.name) +
             ": usize = " + std::to_string(field.offset) + ";\n";
    }
  }
  for (const Constant& constant : Constants()) {
    out += "/// " + std::string{constant.doc} + "\npub const " +
           std::string{constant.name} +
           (constant.code ? ": i32 = " : ": usize = ") +
           std::to_string(constant.value) + ";\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // With no argument, or more than one, `language` stays empty, matches none of the names below
  // and ends in the usage message.
  const std::string_view language =
      arguments.size() == 1 ? arguments[0] : std::string_view{};
  std::string out;
  if (language == "js") {
    out = JavaScript(Layouts());
  } else if (language == "java") {
    out = Java(Layouts());
  } else if (language == "rust") {
    out = Rust(Layouts());
  } else {
    // The usage goes to standard error, so a caller that redirects standard output into a source
    // file gets no stray text in it, and status 2 tells this case from a failed write.
    static_cast<void>(
        std::fputs("usage: write_layouts js|java|rust\n", stderr));
    return 2;
  }
  // fputs may leave the text in the stream's buffer, where a full disk does not show yet. Flushing
  // before the status is chosen turns such a failure into 1.
  return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0
                                                                          : 1;
}
