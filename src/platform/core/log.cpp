#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <unordered_set>

namespace platform {
namespace {
struct LogState {
  std::ofstream file;
  LogLevel stderrLevel = LogLevel::Info;
  Log::Sink sink;
  std::unordered_set<std::string> onceKeys;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
  case LogLevel::Info: return "";
  case LogLevel::Warning: return "warning: ";
  case LogLevel::Error: return "error: ";
  }
  return "";
}
} // namespace

void Log::write(LogLevel level, const std::string& line) {
  LogState& s = state();
  if (s.sink) s.sink(level, line);
  if (level >= s.stderrLevel) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
  if (s.file.is_open()) {
    s.file << prefix(level) << line << '\n';
    s.file.flush();
  }
}

void Log::errorOnce(const std::string& key, const std::string& line) {
  if (state().onceKeys.insert(key).second) write(LogLevel::Error, line);
}

bool Log::openFile(const std::filesystem::path& file) {
  LogState& s = state();
  s.file.close();
  s.file.open(file, std::ios::out | std::ios::trunc);
  return s.file.is_open();
}

void Log::closeFile() { state().file.close(); }
void Log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }
void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::forgetOnceKeys() { state().onceKeys.clear(); }

std::string escapedForLog(std::string_view text, std::size_t maxChars) {
  bool cut = false;
  if (text.size() > maxChars) {
    std::size_t end = maxChars;
    // Back to the start of a character: a cut UTF-8 sequence would show as garbage.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  if (cut) out += "...";
  return out;
}

std::string quotedForLog(std::string_view text, std::size_t maxChars) {
  return "\"" + escapedForLog(text, maxChars) + "\"";
}

} // namespace platform
