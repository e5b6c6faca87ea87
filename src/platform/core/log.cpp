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

} // namespace platform
