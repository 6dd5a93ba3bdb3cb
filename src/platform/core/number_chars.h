#pragma once
// std::to_chars and std::from_chars for every number type. A standard library without their
// floating-point forms (the WebAssembly build's libc++) gets ours, which give the same text: the
// shortest digits that read back to the same value, plain or with an exponent, whichever is
// shorter (plain on a tie); and reading takes what from_chars takes.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace number_chars_detail {
template <class T>
T Read(const char* text, char** end) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, end);
  else return std::strtod(text, end);
}

// Laid out in place (no string is made: a log line with a number written during play
// allocates nothing).
template <class T>
std::to_chars_result ShortestFloat(char* first, char* last, T value) {
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  char sci[48];
  int digits = 1;
  for (; digits <= kMaxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (Read<T>(sci, nullptr) == value) break;
  }
  const char* text = sci;
  size_t size = std::strlen(sci);
  char plain[sizeof sci];
  if (const char* e = std::strchr(sci, 'e')) {  // finite: also lay it out plain, keep the shorter
    const bool negative = sci[0] == '-';
    char mantissa[sizeof sci];
    size_t count = 0;
    for (const char* c = sci + negative; c != e; ++c) {
      if (*c != '.') mantissa[count++] = *c;
    }
    const long exponent = std::atol(e + 1);
    const long n = static_cast<long>(count);
    // The plain layout's length: digits and zeros up to the point, or "0." and zeros before the
    // digits, or the digits with a point among them.
    const long length = negative + (exponent >= n - 1 ? exponent + 1 : exponent < 0 ? 1 - exponent + n : n + 1);
    if (length <= static_cast<long>(size)) {
      size_t at = 0;
      if (negative) plain[at++] = '-';
      if (exponent >= n - 1) {
        // A whole number is written with all its digits, as the standard library writes it
        // (123456792, not the shortest digits padded with zeros: 123456790).
        at = static_cast<size_t>(std::snprintf(plain, sizeof plain, "%.0f", static_cast<double>(value)));
      } else if (exponent < 0) {
        plain[at++] = '0';
        plain[at++] = '.';
        for (long z = 0; z < -exponent - 1; ++z) plain[at++] = '0';
        std::memcpy(plain + at, mantissa, count);
        at += count;
      } else {
        const size_t whole = static_cast<size_t>(exponent + 1);
        std::memcpy(plain + at, mantissa, whole);
        at += whole;
        plain[at++] = '.';
        std::memcpy(plain + at, mantissa + whole, count - whole);
        at += count - whole;
      }
      text = plain;
      size = at;
    }
  }
  if (static_cast<size_t>(last - first) < size) return {last, std::errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, std::errc()};
}

template <class T>
std::from_chars_result ReadFloat(const char* first, const char* last, T& value) {
  const std::string text(first, last);
  const size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
  // What strtod takes and from_chars does not: leading space, a plus sign, hexadecimal.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
      (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))) {
    return {first, std::errc::invalid_argument};
  }
  char* end = nullptr;
  errno = 0;
  const T parsed = Read<T>(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}
}  // namespace number_chars_detail

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) return number_chars_detail::ShortestFloat(first, last, value);
  else
#endif
    return std::to_chars(first, last, value);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) return number_chars_detail::ReadFloat(first, last, value);
  else
#endif
    return std::from_chars(first, last, value);
}
