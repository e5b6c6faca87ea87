#pragma once
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// The runtime's diagnostic log: plain lines to stderr and, when opened, to a file.
class Log {
public:
  template <class... Parts>
  static void info(const Parts&... parts) { write(LogLevel::Info, join(parts...)); }
  template <class... Parts>
  static void warning(const Parts&... parts) { write(LogLevel::Warning, join(parts...)); }
  template <class... Parts>
  static void error(const Parts&... parts) { write(LogLevel::Error, join(parts...)); }

  /// Logs an error only the first time `key` is seen in this process (missing resources, glyphs).
  static void errorOnce(const std::string& key, const std::string& line);

  static void write(LogLevel level, const std::string& line);

  /// Also write every line to `file` (truncated). Returns false if it cannot be opened.
  static bool openFile(const std::filesystem::path& file);
  static void closeFile();
  /// Lines below `level` are not written to stderr (the file gets everything).
  static void setStderrLevel(LogLevel level);

  /// Tests capture lines through a sink; an empty function removes it.
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void setSink(Sink sink);
  static void forgetOnceKeys();

private:
  template <class... Parts>
  static std::string join(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
  }
};

/// Outside text (a file's names, a command line's values) made safe for a log line: control
/// characters (C1 and the invisible line and direction marks included), quotes and backslashes
/// escaped, bytes that are not UTF-8 shown as \xNN, cut after at most `maxChars` bytes of the text
/// at a character's end with "..." after it. Linear in the part kept; the result is at most
/// 4 × maxChars + 3 bytes.
std::string escapedForLog(std::string_view text, std::size_t maxChars = 80);
/// escapedForLog in double quotes.
std::string quotedForLog(std::string_view text, std::size_t maxChars = 80);

/// How much of a path (a file's, an object's) a log line keeps: more than any real one needs, so
/// only a hostile one is cut.
inline constexpr std::size_t kLogPathChars = 256;
/// A file path from outside for a log line: escapedForLog, cut only past kLogPathChars.
std::string pathForLog(const std::filesystem::path& path);

} // namespace platform
