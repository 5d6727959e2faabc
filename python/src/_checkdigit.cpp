// The compiled half of the Python package: the library's calls on the bytes
// of str (as UTF-8) and bytes objects, read where Python holds them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"

namespace py = pybind11;

namespace {

// The bytes of a number: those of a bytes object, or a str's UTF-8 (kept
// by Python with the str, so the view lives as long as the object).
std::string_view BytesOf(py::handle number) {
  PyObject* object = number.ptr();
  // The common cases read the object's fields directly: an ASCII str holds
  // its UTF-8, and a bytes object its bytes.
  if (PyUnicode_Check(object) && PyUnicode_IS_COMPACT_ASCII(object)) {
    return {static_cast<const char*>(PyUnicode_DATA(object)),
            static_cast<std::size_t>(PyUnicode_GET_LENGTH(object))};
  }
  if (PyBytes_Check(object)) {
    return {PyBytes_AS_STRING(object),
            static_cast<std::size_t>(PyBytes_GET_SIZE(object))};
  }
  if (PyUnicode_Check(object)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8 == nullptr) {
      throw py::error_already_set();  // a lone surrogate has no UTF-8
    }
    return {utf8, static_cast<std::size_t>(size)};
  }
  throw py::type_error(std::string{"expected str or bytes, not "} +
                       Py_TYPE(object)->tp_name);
}

std::int8_t Code(std::string_view number) {
  return static_cast<std::int8_t>(checkdigit::Decide(number));
}

py::array_t<std::int8_t> DecideList(const py::list& numbers) {
  std::vector<std::string_view> views;
  views.reserve(numbers.size());
  for (const py::handle number : numbers) {
    views.push_back(BytesOf(number));
  }
  py::array_t<std::int8_t> codes(static_cast<py::ssize_t>(views.size()));
  std::int8_t* out = codes.mutable_data();
  {
    // The list keeps every object, and so every view, alive.
    const py::gil_scoped_release released;
    for (const std::string_view view : views) {
      *out++ = Code(view);
    }
  }
  return codes;
}

// Appends the UTF-8 of `codePoint`, a surrogate included (it makes the
// number malformed, as any byte above 0x7F does).
void AppendUtf8(std::string& bytes, std::uint32_t codePoint) {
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
    put(0xF0 | ((codePoint >> 18) & 0x07));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

// A one-dimensional, contiguous NumPy array of fixed-width bytes ('S') or
// str ('U'). NumPy pads shorter values with NULs, which are no part of them.
py::array_t<std::int8_t> DecideFixed(const py::array& numbers) {
  const py::buffer_info buffer = numbers.request();
  const char kind = numbers.dtype().kind();
  const auto count = static_cast<std::size_t>(buffer.size);
  const auto width = static_cast<std::size_t>(buffer.itemsize);
  const auto* data = static_cast<const char*>(buffer.ptr);
  py::array_t<std::int8_t> codes(static_cast<py::ssize_t>(count));
  std::int8_t* out = codes.mutable_data();
  const py::gil_scoped_release released;
  if (kind == 'S') {
    for (std::size_t index = 0; index < count; ++index) {
      std::string_view value{data + index * width, width};
      while (!value.empty() && value.back() == '\0') {
        value.remove_suffix(1);
      }
      out[index] = Code(value);
    }
    return codes;
  }
  const std::size_t characters = width / sizeof(std::uint32_t);
  std::string bytes;
  for (std::size_t index = 0; index < count; ++index) {
    const char* item = data + index * width;
    std::size_t length = characters;
    const auto at = [item](std::size_t position) {
      std::uint32_t codePoint = 0;
      std::memcpy(&codePoint, item + position * sizeof codePoint,
                  sizeof codePoint);
      return codePoint;
    };
    while (length > 0 && at(length - 1) == 0) {
      --length;
    }
    bytes.clear();
    for (std::size_t position = 0; position < length; ++position) {
      AppendUtf8(bytes, at(position));
    }
    out[index] = Code(bytes);
  }
  return codes;
}

}  // namespace

PYBIND11_MODULE(_checkdigit, module) {
  module.doc() = "The checkdigit library's calls, for the checkdigit package.";
  module.def(
      "decide", [](py::handle number) { return Code(BytesOf(number)); },
      "0, 1 or 2: what the checkdigit program answers for the argument.");
  module.def(
      "compute",
      [](py::handle head) {
        return checkdigit::ComputeCheckDigit(BytesOf(head));
      },
      "The check digit of a head, from its first eight characters; -1 for "
      "the empty head.");
  module.def(
      "parse_error_position",
      [](py::handle text) {
        return checkdigit::numtext::ParseInt(BytesOf(text)).errorPosition;
      },
      "0 when the text is integer text, else where reading stopped (from 1).");
  module.def(
      "in_shifted_block",
      [](py::handle number) {
        return checkdigit::InShiftedBlock(BytesOf(number));
      },
      "Whether the check digit plus one is accepted for the number too.");
  module.def("decide_list", &DecideList,
             "decide() of every str or bytes of a list, as an int8 array.");
  module.def("decide_fixed", &DecideFixed,
             "decide() of every value of a 1-D contiguous 'S' or 'U' array.");
}
