// The compiled half of the Python package ninecheck: the library's calls on
// the bytes of str and bytes-like objects, the count of the lines of a byte
// range of a file, and the per-row calls of the SQLite functions. A
// bytes-like object gives its bytes, and a str its UTF-8 (`AppendUtf8` says
// how a surrogate is read).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
// pybind11 comes first: it includes Python.h, which must come before any
// system header.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/version.h"
#include "range.hpp"
#include "runtime_error.hpp"
#include "statuses.hpp"

namespace py = pybind11;

namespace {

// The bytes of a number, and the object that holds them: the number itself,
// or the bytes object its encoding made.
struct Bytes {
  py::object owner;
  std::string_view view;
};

// The bytes that `object` holds itself, if it has them: a bytes object's,
// or a str's UTF-8, which Python keeps with the str once asked for it. A str
// with a lone surrogate has no UTF-8. The view lasts as long as the object.
std::optional<std::string_view> HeldBytes(PyObject* object) {
  if (PyBytes_Check(object)) {
    return std::string_view{PyBytes_AS_STRING(object),
                            static_cast<std::size_t>(PyBytes_GET_SIZE(object))};
  }
  if (PyUnicode_Check(object)) {
    Py_ssize_t size = 0;  // equivalent mutants: set wherever it is read.
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size)) {
      return std::string_view{utf8, static_cast<std::size_t>(size)};
    }
    PyErr_Clear();
  }
  return std::nullopt;
}

// Appends the UTF-8 of the code point `codePoint`. A code point above
// U+10FFFF, which an array's four bytes can hold (and so can the str NumPy
// makes of it), has the four bytes Python's encoder gives it: the same sums,
// cut to bytes.
void AppendCodePoint(std::string& bytes, std::uint32_t codePoint) {
  const auto put = [&bytes](std::uint32_t byte) {
    bytes += static_cast<char>(byte);
  };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

// Appends the UTF-8 of the `length` code points `at(0)` on, which may hold
// surrogates, as no UTF-8 can:
// - U+DC80 to U+DCFF alone is the byte 0x80 to 0xFF that Python's
//   surrogateescape made it of (as os.fsdecode and sys.argv do), so a str
//   of bytes that are not UTF-8 is read as those bytes again;
// - a high surrogate and a low one after it are the character the pair
//   makes, as a UTF-16 string holds it (surrogateescape makes no high one);
// - any other surrogate is U+FFFD, as JavaScript and Java read a lone
//   surrogate.
template <typename CodePointAt>
void AppendUtf8(std::string& bytes, std::size_t length, CodePointAt at) {
  constexpr std::uint32_t kHigh = 0xD800;
  constexpr std::uint32_t kLow = 0xDC00;
  constexpr std::uint32_t kEscapedBytes = 0xDC80;
  constexpr std::uint32_t kAfterEscapedBytes = 0xDD00;
  constexpr std::uint32_t kAfterSurrogates = 0xE000;
  constexpr std::uint32_t kReplacement = 0xFFFD;
  constexpr std::uint32_t kFirstOfPairs = 0x10000;
  constexpr unsigned kLowBits = 10;
  for (std::size_t position = 0; position < length; ++position) {
    const std::uint32_t codePoint = at(position);
    if (codePoint < kHigh || codePoint >= kAfterSurrogates) {
      AppendCodePoint(bytes, codePoint);
      continue;
    }
    // equivalent mutants: a read one code point past the text, a str's NUL
    // or an array's next four bytes, which can only pair a last surrogate
    // into another text as malformed as it.
    const std::uint32_t next = position + 1 < length ? at(position + 1) : 0;
    if (codePoint < kLow && next >= kLow && next < kAfterSurrogates) {
      // equivalent mutants: `+ kHigh` adds 0xD800 << 11, whose bits fall
      // in the first byte's 0xF0 or past a byte.
      AppendCodePoint(bytes, kFirstOfPairs + ((codePoint - kHigh) << kLowBits) +
                                 (next - kLow));
      ++position;
    } else if (codePoint >= kEscapedBytes && codePoint < kAfterEscapedBytes) {
      // equivalent mutants: 0xDC00 has no bit in the byte kept.
      bytes += static_cast<char>(codePoint - kLow);
    } else {
      AppendCodePoint(bytes, kReplacement);
    }
  }
}

Bytes BytesOf(py::handle number) {
  PyObject* object = number.ptr();
  if (const std::optional<std::string_view> held = HeldBytes(object)) {
    return {py::reinterpret_borrow<py::object>(number), *held};
  }
  if (PyUnicode_Check(object)) {
    // A str with a surrogate, which has no UTF-8 of its own.
    const int kind = PyUnicode_KIND(object);
    const void* data = PyUnicode_DATA(object);
    std::string bytes;
    AppendUtf8(bytes, static_cast<std::size_t>(PyUnicode_GET_LENGTH(object)),
               [kind, data](std::size_t position) {
                 return static_cast<std::uint32_t>(PyUnicode_READ(
                     kind, data, static_cast<Py_ssize_t>(position)));
               });
    py::bytes encoded{bytes.data(), bytes.size()};
    const std::string_view view{
        PyBytes_AS_STRING(encoded.ptr()),
        static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.ptr()))};
    return {std::move(encoded), view};
  }
  if (PyObject_CheckBuffer(object) != 0) {
    // Any other object that holds bytes (a bytearray, a memoryview, an
    // mmap): its bytes, copied, since the object may change once the GIL
    // is let go. Its items must be bytes, so that an array of wider items
    // (a NumPy array of numbers, say) is no text.
    Py_buffer buffer{};
    if (PyObject_GetBuffer(object, &buffer,
                           PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
      throw py::error_already_set();
    }
    const bool ofBytes = buffer.itemsize == 1;
    auto copied = py::reinterpret_steal<py::bytes>(
        ofBytes ? PyBytes_FromStringAndSize(
                      static_cast<const char*>(buffer.buf), buffer.len)
                : nullptr);
    PyBuffer_Release(&buffer);
    if (ofBytes) {
      // not covered: out of memory.
      if (!copied) {
        throw py::error_already_set();
      }
      const std::string_view view{
          PyBytes_AS_STRING(copied.ptr()),
          static_cast<std::size_t>(PyBytes_GET_SIZE(copied.ptr()))};
      return {std::move(copied), view};
    }
  }
  throw py::type_error(
      std::string{"expected str or a bytes-like object, not "} +
      Py_TYPE(object)->tp_name);
}

std::int8_t Code(std::string_view number) {
  return static_cast<std::int8_t>(checkdigit::Decide(number));
}

py::str Name(std::string_view name) { return {name.data(), name.size()}; }

// The library's JSON object of the explanation of a number.
py::str ExplainJson(py::handle number) {
  const Bytes bytes = BytesOf(number);
  return Name(checkdigit::JsonOf(checkdigit::Explain(bytes.view)));
}

// All that validate() needs, from one explanation: the code; the compact
// bytes of a valid number, else None; and for any other the name of its
// reason, the library's JSON object of the explanation and its sentence.
py::tuple Validate(py::handle number) {
  const Bytes bytes = BytesOf(number);
  const checkdigit::Explanation explanation = checkdigit::Explain(bytes.view);
  const int code = static_cast<int>(explanation.result);
  if (explanation.result == checkdigit::Result::Valid) {
    const std::string_view compact =
        checkdigit::numtext::TrimSpacesView(bytes.view);
    return py::make_tuple(code, py::bytes{compact.data(), compact.size()},
                          py::none(), py::none(), py::none());
  }
  return py::make_tuple(code, py::none(),
                        Name(checkdigit::NameOf(explanation.reason)),
                        Name(checkdigit::JsonOf(explanation)),
                        Name(checkdigit::SentenceOf(explanation)));
}

// The completion as (digit, number, reason): the digit and the completed
// number, or None for both and the name of the reason there is none, with
// the library's sentence of that.
py::tuple Complete(py::handle head) {
  const Bytes bytes = BytesOf(head);
  const checkdigit::Completion completion = checkdigit::Complete(bytes.view);
  if (completion.digit) {
    return py::make_tuple(*completion.digit, Name(completion.number),
                          py::none(), py::none());
  }
  return py::make_tuple(py::none(), py::none(),
                        Name(checkdigit::NameOf(completion.reason)),
                        Name(checkdigit::SentenceOf(completion)));
}

// The library's sentence of why the number is or is not valid.
py::str Sentence(py::handle number) {
  const Bytes bytes = BytesOf(number);
  const checkdigit::Sentence sentence =
      checkdigit::SentenceOf(checkdigit::Explain(bytes.view));
  return Name(sentence);
}

// The library's names of `Values`, in the order of their codes.
template <typename Value, typename... Values>
py::tuple NamesOf(Value first, Values... rest) {
  return py::make_tuple(Name(checkdigit::NameOf(first)),
                        Name(checkdigit::NameOf(rest))...);
}

py::bytes Compact(py::handle number) {
  // The trimmed view points into the bytes, which must outlive it.
  const Bytes bytes = BytesOf(number);
  const std::string_view trimmed =
      checkdigit::numtext::TrimSpacesView(bytes.view);
  return {trimmed.data(), trimmed.size()};
}

// The codes as a bytearray, a byte each, which needs no NumPy: the package
// makes an int8 array of it, or an array.array where NumPy is missing.
py::bytearray DecideList(const py::list& numbers) {
  // Decided under the GIL, in one pass: the numbers are Python objects, and
  // another thread could drop them the moment it was released.
  const auto count = static_cast<py::ssize_t>(numbers.size());
  py::bytearray codes(nullptr, static_cast<std::size_t>(count));
  char* out = PyByteArray_AS_STRING(codes.ptr());
  for (py::ssize_t index = 0; index < count; ++index) {
    PyObject* number = PyList_GET_ITEM(numbers.ptr(), index);
    const std::optional<std::string_view> held = HeldBytes(number);
    out[index] = static_cast<char>(Code(held ? *held : BytesOf(number).view));
  }
  return codes;
}

// The offsets of `count` texts of an Apache Arrow array of strings or of
// binaries, from offsets[first] on: the ith text is the bytes of `data` from
// the ith offset up to the next. Offsets that fall, or that leave the
// buffers, are refused before any text is read. Offsets that are not
// aligned are copied into `unaligned`, which the answer then points into.
template <typename Offset>
const Offset* CheckedOffsets(const py::buffer_info& offsets,
                             const py::buffer_info& data, std::size_t first,
                             std::size_t count,
                             std::vector<Offset>& unaligned) {
  const std::size_t held =
      static_cast<std::size_t>(offsets.size * offsets.itemsize) /
      sizeof(Offset);
  // equivalent mutants: a first at the end is refused by the other test.
  if (first > held || held - first <= count) {
    throw py::value_error("the array's offsets lie beyond its offsets buffer");
  }
  const auto* at = static_cast<const Offset*>(offsets.ptr) + first;
  // Arrow aligns its buffers; a buffer of another producer's may not be.
  // equivalent mutants: a copy of aligned offsets is the same offsets, and
  // x86 reads unaligned ones as they are.
  if (reinterpret_cast<std::uintptr_t>(at) % alignof(Offset) != 0) {
    unaligned.resize(count + 1);
    std::memcpy(unaligned.data(), at, unaligned.size() * sizeof(Offset));
    at = unaligned.data();
  }
  bool falls = at[0] < 0;
  for (std::size_t index = 0; index < count; ++index) {
    falls |= at[index + 1] < at[index];
  }
  if (falls || static_cast<std::uint64_t>(at[count]) >
                   static_cast<std::uint64_t>(data.size * data.itemsize)) {
    throw py::value_error(
        "the array's offsets fall or lie beyond its data buffer");
  }
  return at;
}

// The codes of `count` texts of an Arrow array (`CheckedOffsets`).
template <typename Offset>
void DecideArrowOffsets(const py::buffer_info& offsets,
                        const py::buffer_info& data, std::size_t first,
                        std::size_t count, std::int8_t* codes) {
  std::vector<Offset> unaligned;
  checkdigit::DecideOffsets(
      static_cast<const char*>(data.ptr),
      CheckedOffsets<Offset>(offsets, data, first, count, unaligned), count,
      codes);
}

// decide() of an Arrow array's texts (`DecideArrowOffsets`), its offsets of
// 64 bits where `large`, else 32: the codes in a new bytearray from byte
// `lead` on, so that they start where the array's validity bitmap starts
// within its first byte. Decided with the GIL released.
py::bytearray DecideArrow(const py::buffer& offsets, const py::buffer& data,
                          std::size_t first, std::size_t count, bool large,
                          std::size_t lead) {
  const py::buffer_info offsetsInfo = offsets.request();
  const py::buffer_info dataInfo = data.request();
  auto codes =
      py::reinterpret_steal<py::bytearray>(PyByteArray_FromStringAndSize(
          nullptr, static_cast<Py_ssize_t>(lead + count)));
  if (!codes) {
    throw py::error_already_set();
  }
  auto* out = reinterpret_cast<std::int8_t*>(PyByteArray_AsString(codes.ptr()));
  std::memset(out, 0, lead);
  {
    const py::gil_scoped_release released;
    if (large) {
      DecideArrowOffsets<std::int64_t>(offsetsInfo, dataInfo, first, count,
                                       out + lead);
    } else {
      DecideArrowOffsets<std::int32_t>(offsetsInfo, dataInfo, first, count,
                                       out + lead);
    }
  }
  return codes;
}

// The bytes of each of `count` texts of an Arrow array (`CheckedOffsets`),
// None where bit `first` + i of the validity bitmap `validity` is clear.
template <typename Offset>
py::list ArrowTextsOf(const py::buffer_info& offsets,
                      const py::buffer_info& data,
                      const std::optional<py::buffer_info>& validity,
                      std::size_t first, std::size_t count) {
  constexpr std::size_t kBitsInByte = 8;
  std::vector<Offset> unaligned;
  const Offset* at =
      CheckedOffsets<Offset>(offsets, data, first, count, unaligned);
  const auto* bits =
      validity ? static_cast<const unsigned char*>(validity->ptr) : nullptr;
  if (validity &&
      static_cast<std::size_t>(validity->size) * kBitsInByte < first + count) {
    throw py::value_error("the array's validity bitmap is shorter than it");
  }
  const auto* bytes = static_cast<const char*>(data.ptr);
  py::list texts(count);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t bit = first + index;
    if (bits != nullptr &&
        (bits[bit / kBitsInByte] & (1U << (bit % kBitsInByte))) == 0) {
      texts[index] = py::none();
    } else {
      texts[index] =
          py::bytes(bytes + at[index],
                    static_cast<std::size_t>(at[index + 1] - at[index]));
    }
  }
  return texts;
}

// The texts of an Arrow array of strings or binaries as bytes, None where
// one is null, its offsets checked as decide_arrow checks them: a string
// array's bytes need not be UTF-8.
py::list ArrowTexts(const py::buffer& offsets, const py::buffer& data,
                    const std::optional<py::buffer>& validity,
                    std::size_t first, std::size_t count, bool large) {
  const py::buffer_info offsetsInfo = offsets.request();
  const py::buffer_info dataInfo = data.request();
  std::optional<py::buffer_info> validityInfo;
  if (validity) {
    validityInfo = validity->request();
  }
  return large ? ArrowTextsOf<std::int64_t>(offsetsInfo, dataInfo, validityInfo,
                                            first, count)
               : ArrowTextsOf<std::int32_t>(offsetsInfo, dataInfo, validityInfo,
                                            first, count);
}

// A one-dimensional, contiguous NumPy array of fixed-width bytes ('S') or
// str ('U') in native byte order. NumPy pads shorter values with NULs, which
// are no part of them.
py::array_t<std::int8_t> DecideFixed(const py::array& numbers) {
  const py::buffer_info buffer = numbers.request();
  const char kind = numbers.dtype().kind();
  const auto count = static_cast<std::size_t>(buffer.size);
  const auto width = static_cast<std::size_t>(buffer.itemsize);
  const auto* data = static_cast<const char*>(buffer.ptr);
  py::array_t<std::int8_t> codes(static_cast<py::ssize_t>(count));
  std::int8_t* out = codes.mutable_data();
  {
    const py::gil_scoped_release released;
    if (kind == 'S') {
      checkdigit::DecideFixedWidth(data, width, count, out);
      return codes;
    }
    const std::size_t characters = width / sizeof(std::uint32_t);
    std::string bytes;
    for (std::size_t index = 0; index != count; ++index) {
      const char* item = data + index * width;
      std::size_t length = characters;
      const auto at = [item](std::size_t position) {
        std::uint32_t codePoint = 0;  // equivalent mutants: copied over whole.
        std::memcpy(&codePoint, item + position * sizeof codePoint,
                    sizeof codePoint);
        return codePoint;
      };
      // equivalent mutants: `> 1` keeps a lone NUL, as malformed as nothing.
      while (length > 0 && at(length - 1) == 0) {
        --length;
      }
      bytes.clear();
      AppendUtf8(bytes, length, at);
      out[index] = Code(bytes);
    }
  }
  return codes;
}

// The lines that start in a byte range of the file `path`, as
// lines::CountRange counts them, with the GIL released; OSError for a file
// that cannot be read or that changed while it was counted.
py::tuple CountRange(const std::string& path, std::uint64_t offset,
                     std::uint64_t length, std::optional<std::uint64_t> size) {
  lines::RangeCount found;
  {
    const py::gil_scoped_release released;
    found = lines::CountRange(path.c_str(), offset, length, size);
  }
  if (found.error != 0) {
    errno = found.error;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
  if (found.resized) {
    const std::string message =
        path + ": the file changed while it was counted: it had " +
        // equivalent mutants: a file is found resized only against a size.
        std::to_string(size.value_or(0)) + " bytes, then " +
        std::to_string(*found.resized);
    PyErr_SetString(PyExc_OSError, message.c_str());
    throw py::error_already_set();
  }
  return py::make_tuple(found.counts[0], found.counts[1], found.counts[2]);
}

// The decision for a value that Python's sqlite3 passes to a function, once
// a row: None for NULL; a str or bytes as every call reads them; an int's
// text (as SQLite writes it). A real reaches it as SQLite's own text of it,
// which ninecheck.sqlite asks of SQLite first. Raw calls, since a row's call
// is most of the cost of a query.
PyObject* SqliteCall(PyObject* value,
                     PyObject* (*answer)(std::string_view)) noexcept {
  try {
    if (value == Py_None) {
      Py_RETURN_NONE;
    }
    if (const std::optional<std::string_view> held = HeldBytes(value)) {
      return answer(*held);
    }
    if (PyLong_Check(value)) {
      return answer(BytesOf(py::str(value)).view);
    }
    return answer(BytesOf(value).view);
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();  // a TypeError for a value of no type it takes
  } catch (const std::exception& error) {  // not covered: std::bad_alloc
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return nullptr;
}

PyObject* SqliteDecide(PyObject* /*module*/, PyObject* value) noexcept {
  return SqliteCall(value, [](std::string_view number) {
    return PyLong_FromLong(Code(number));
  });
}

PyObject* SqliteIsValid(PyObject* /*module*/, PyObject* value) noexcept {
  return SqliteCall(value, [](std::string_view number) {
    return PyLong_FromLong(static_cast<long>(checkdigit::Decide(number) ==
                                             checkdigit::Result::Valid));
  });
}

PyObject* SqliteCheckDigit(PyObject* /*module*/, PyObject* value) noexcept {
  return SqliteCall(value, [](std::string_view head) -> PyObject* {
    const checkdigit::Completion completion = checkdigit::Complete(head);
    if (!completion.digit) {
      Py_RETURN_NONE;
    }
    return PyLong_FromLong(*completion.digit);
  });
}

// The raw calls, as the module's methods. The interpreter keeps pointers to
// these for as long as the functions live, and its API takes them non-const.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::array<PyMethodDef, 3> sqliteMethods{{
    {"sqlite_decide", SqliteDecide, METH_O,
     "checkdigit_decide of a value as Python's sqlite3 passes it."},
    {"sqlite_is_valid", SqliteIsValid, METH_O,
     "checkdigit_is_valid of a value as Python's sqlite3 passes it."},
    {"sqlite_check_digit", SqliteCheckDigit, METH_O,
     "checkdigit_check_digit of a value as Python's sqlite3 passes it."},
}};

// The result that the kind `kind` names, by its code; ValueError for a code
// that is none of the results'.
checkdigit::Result KindOf(int kind) {
  const auto result = static_cast<checkdigit::Result>(kind);
  if (checkdigit::NameOf(result).empty()) {
    throw py::value_error("kind must be 0, 1 or 2, not " +
                          std::to_string(kind));
  }
  return result;
}

// Calls `take(number)` for each of numbers `first` to `first` + `count` - 1
// of kind `result` of the sequence `seed`, in order: made many at once as
// lines, which no number holds a line feed of.
template <typename Take>
void ForEachTestNumber(checkdigit::Result result, std::uint64_t count,
                       std::uint64_t seed, std::uint64_t first, Take&& take) {
  constexpr std::size_t kAtOnce = 4096;  // equivalent mutants: any size.
  // equivalent mutants: room for a batch of numbers of 11 or 12 bytes and
  // their line feeds, more than the lengths the draws give come to.
  std::vector<char> lines(kAtOnce * (checkdigit::kLongestTestNumber + 1));
  // equivalent mutants: `<=` takes a last turn of no numbers.
  for (std::uint64_t done = 0; done < count; done += kAtOnce) {
    const auto made = static_cast<std::size_t>(
        std::min<std::uint64_t>(kAtOnce, count - done));
    const std::string_view written{
        lines.data(), checkdigit::GenerateLines(result, seed, first + done,
                                                made, '\n', lines.data())};
    for (std::size_t start = 0; start < written.size();) {
      const std::size_t end = written.find('\n', start);
      take(written.substr(start, end - start));
      start = end + 1;
    }
  }
}

// The numbers as a NumPy array of fixed-width bytes: nine for valid and
// invalid numbers, which always have nine, and room for the longest
// malformed text, padded with NUL as NumPy pads, otherwise. Made with the GIL
// released.
py::array Generate(std::uint64_t count, int kind, std::uint64_t seed,
                   std::uint64_t first) {
  const checkdigit::Result result = KindOf(kind);
  const std::size_t width = result == checkdigit::Result::Malformed
                                ? checkdigit::kLongestTestNumber
                                : checkdigit::kNumberLength;
  py::array numbers(py::dtype("S" + std::to_string(width)),
                    std::vector<py::ssize_t>{static_cast<py::ssize_t>(count)});
  char* out = static_cast<char*>(numbers.mutable_data());
  {
    const py::gil_scoped_release released;
    ForEachTestNumber(
        result, count, seed, first, [&out, width](std::string_view number) {
          std::memcpy(out, number.data(), number.size());
          std::memset(out + number.size(), 0, width - number.size());
          out += width;
        });
  }
  return numbers;
}

// The numbers as a list of str, which needs no NumPy.
py::list GenerateList(std::uint64_t count, int kind, std::uint64_t seed,
                      std::uint64_t first) {
  const checkdigit::Result result = KindOf(kind);
  // Python's own MemoryError where the list does not fit (pybind11's list
  // would raise a RuntimeError).
  auto numbers = py::reinterpret_steal<py::list>(
      PyList_New(static_cast<Py_ssize_t>(count)));
  if (!numbers) {
    throw py::error_already_set();
  }
  std::size_t index = 0;
  ForEachTestNumber(result, count, seed, first,
                    [&numbers, &index](std::string_view number) {
                      numbers[index++] = py::str(number.data(), number.size());
                    });
  return numbers;
}

// The test number of `kind` made from the choices of `choose(n)`, a Python
// callable that gives an int from 0 to n - 1. Once it raises or gives
// anything else, the rest of the number is made from the library's own draws
// so that it ends, and then its error is raised.
py::bytes GenerateBy(int kind, const py::function& choose) {
  const checkdigit::Result result = KindOf(kind);
  struct Chooser {
    const py::function& choose;
    std::optional<py::error_already_set> failure;
    // equivalent mutants: what the fallback draws ends a number never seen.
    checkdigit::Draws fallback{checkdigit::Result::Valid, 0, 0};

    std::uint64_t Below(std::uint64_t count) {
      if (!failure) {
        try {
          const auto choice = choose(count).cast<std::uint64_t>();
          if (choice < count) {
            return choice;
          }
          throw py::value_error("a choice out of range");
        } catch (py::error_already_set& error) {
          failure.emplace(std::move(error));
        } catch (const std::exception& error) {
          PyErr_SetString(PyExc_ValueError, error.what());
          failure.emplace();
        }
      }
      return fallback.Below(count);
    }
  } chooser{choose, std::nullopt};
  const checkdigit::TestNumber number = checkdigit::GenerateBy(result, chooser);
  if (chooser.failure) {
    throw std::move(*chooser.failure);
  }
  return {number.view().data(), number.size()};
}

// Looks up NumPy's C API, where NumPy is installed. pybind11 keeps it in a
// function-local static whose first use imports a NumPy module; an import
// lets go of the GIL, so two threads whose first arrays met there would
// deadlock: one waiting for the static while it holds the GIL, the other
// waiting for the GIL to finish the static. Here it happens while the
// module is imported, under the GIL, and no later call imports anything.
// Without NumPy, or where it cannot be imported, nothing is looked up: the
// package takes no array then.
void SetUpNumpy() {
  PyObject* numpy = PyImport_ImportModule("numpy");
  if (numpy == nullptr) {
    PyErr_Clear();
    return;
  }
  Py_DECREF(numpy);
  py::detail::npy_api::get();
}

}  // namespace

PYBIND11_MODULE(_ninecheck, module) {
  SetUpNumpy();
  for (PyMethodDef& method : sqliteMethods) {
    module.add_object(method.ml_name,
                      py::reinterpret_steal<py::object>(
                          PyCFunction_New(&method, module.ptr())));
  }
  module.doc() = "The checkdigit library's calls, for the ninecheck package.";
  module.def(
      "decide", [](py::handle number) { return Code(BytesOf(number).view); },
      "0, 1 or 2: what the checkdigit program answers for the argument.");
  module.def("explain_json", &ExplainJson,
             "The library's JSON object of the explanation of a number.");
  module.def("validate", &Validate,
             "(code, compact bytes, reason, JSON of the explanation, "
             "sentence) of a number, from one explanation: None for what "
             "does not apply.");
  module.def("complete", &Complete,
             "(digit, number, None, None) that complete a head, or (None, "
             "None, reason, sentence) of why none does.");
  module.def("sentence", &Sentence,
             "The library's sentence of why a number is or is not valid.");
  using checkdigit::Reason;
  using checkdigit::Result;
  module.attr("VALID") = static_cast<int>(Result::Valid);
  module.attr("INVALID") = static_cast<int>(Result::Invalid);
  module.attr("MALFORMED") = static_cast<int>(Result::Malformed);
  module.attr("RESULT_NAMES") =
      NamesOf(Result::Valid, Result::Invalid, Result::Malformed);
  module.attr("REASON_NAMES") = NamesOf(Reason::None, Reason::Empty,
                                        Reason::Length, Reason::NotIntegerText);
  module.attr("VERSION") = CHECKDIGIT_VERSION_STRING;
  module.attr("NUMBER_LENGTH") = checkdigit::kNumberLength;
  module.attr("LONGEST_TEST_NUMBER") = checkdigit::kLongestTestNumber;
  module.attr("EXIT_USAGE") = lines::ExitUsage;
  module.attr("EXIT_UNREADABLE_FILE") = lines::ExitUnreadableFile;
  module.attr("EXIT_WRITE_FAILED") = output::RuntimeErrorWriteFailed;
  module.def("compact", &Compact,
             "The bytes of a number without leading and trailing spaces.");
  module.def("decide_list", &DecideList,
             "decide() of every str or bytes of a list, a byte each.");
  module.def("count_range", &CountRange, py::arg("path"), py::arg("offset"),
             py::arg("length"), py::arg("size"),
             "(valid, invalid, malformed): the lines that start in a byte "
             "range of a file of the given size (None: the whole file, read "
             "as a stream), split and decided as checkdigit-batch does.");
  module.def("generate_list", &GenerateList, py::arg("count"), py::arg("kind"),
             py::arg("seed"), py::arg("first"),
             "Test numbers first to first + count - 1 of a kind and seed, as a "
             "list of str.");
  module.def("generate", &Generate, py::arg("count"), py::arg("kind"),
             py::arg("seed"), py::arg("first"),
             "Test numbers first to first + count - 1 of a kind and seed, as "
             "an array of fixed-width bytes.");
  module.def("generate_by", &GenerateBy, py::arg("kind"), py::arg("choose"),
             "The test number of a kind made from the choices of "
             "choose(n), each from 0 to n - 1.");
  module.def("decide_arrow", &DecideArrow, py::arg("offsets"), py::arg("data"),
             py::arg("first"), py::arg("count"), py::arg("large"),
             py::arg("lead"),
             "decide() of the texts of an Arrow string or binary array, read "
             "from its offsets and data buffers in place.");
  module.def("arrow_texts", &ArrowTexts, py::arg("offsets"), py::arg("data"),
             py::arg("validity"), py::arg("first"), py::arg("count"),
             py::arg("large"),
             "The texts of an Arrow string or binary array as bytes, None "
             "where null, its offsets checked as decide_arrow checks them.");
  module.def("decide_fixed", &DecideFixed,
             "decide() of every value of a C-contiguous 'S' or 'U' array in "
             "native byte order, as a 1-D array.");
}
