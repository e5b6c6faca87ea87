#pragma once
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"

// Parsers report what is wrong through the log; a fuzz run wants only crashes.
inline std::string_view quietInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::Log::setStderrLevel(static_cast<platform::LogLevel>(99));
    return true;
  }();
  (void)quiet;
  return {reinterpret_cast<const char*>(data), size};
}

namespace fuzz_detail {
inline bool digits(std::string_view s, std::size_t& at) {
  const std::size_t start = at;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
  return at > start;
}
} // namespace fuzz_detail

// A refused JSON file must say which file and where: "<file>:<line>:<column>: <reason>" for bad
// syntax, "<file>: /<json path>: <reason>" for a bad value. The outside text in it is escaped
// (no raw control bytes) and cut, so the line stays one short line whatever the file holds.
inline void requireJsonRefusal(std::string_view error, std::string_view file) {
  using fuzz_detail::digits;
  constexpr std::size_t kLongest = 2048;
  if (error.size() > kLongest || !error.starts_with(file)) std::abort();
  std::size_t at = file.size();
  if (error.substr(at).starts_with(": /")) {
    at = error.find(": ", at + 3);
    if (at == std::string_view::npos) std::abort();
  } else {
    if (at >= error.size() || error[at] != ':') std::abort();
    ++at;
    if (!digits(error, at) || at >= error.size() || error[at] != ':') std::abort();
    ++at;
    if (!digits(error, at)) std::abort();
  }
  if (!error.substr(at).starts_with(": ") || error.size() == at + 2) std::abort();
  for (const char c : error)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
}
