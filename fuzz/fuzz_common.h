#pragma once
#include <cstdint>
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
