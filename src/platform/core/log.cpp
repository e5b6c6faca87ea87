#include "platform/core/log.h"

#include <algorithm>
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

namespace {
/// Bytes of the well-formed UTF-8 character at the front of `s` with its code point in `cp`,
/// or 0 when the bytes there are not one (overlong, surrogate, past U+10FFFF, cut short).
std::size_t utf8Character(std::string_view s, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3;
    cp = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

/// Characters a terminal acts on or that rearrange or break the line without showing: C1
/// controls (U+009B starts an escape sequence on some terminals), the line and paragraph
/// separators and the direction marks, embeddings, overrides and isolates.
bool actsUnseen(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void appendHex(std::string& out, const char* prefix, char32_t value, int digits) {
  constexpr char hex[] = "0123456789abcdef";
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}
} // namespace

std::string escapedForLog(std::string_view text, std::size_t maxChars) {
  std::string out;
  out.reserve(std::min(text.size(), maxChars) + 8);
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t cp = 0;
    const std::size_t n = utf8Character(text.substr(at), cp);
    // The cut falls before a character, never inside one: half a character shows as garbage.
    if (at + std::max<std::size_t>(n, 1) > maxChars) {
      out += "...";
      break;
    }
    if (n == 0) {
      appendHex(out, "\\x", static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      appendHex(out, "\\x", cp, 2);
    } else if (actsUnseen(cp)) {
      appendHex(out, "\\u", cp, 4);
    } else {
      out.append(text, at, n);
    }
    at += n;
  }
  return out;
}

std::string quotedForLog(std::string_view text, std::size_t maxChars) {
  return "\"" + escapedForLog(text, maxChars) + "\"";
}

std::string pathForLog(const std::filesystem::path& path) { return escapedForLog(path.string(), kLogPathChars); }

} // namespace platform
