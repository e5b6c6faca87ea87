/*
 * Turns JSON text into a value tree, and the tree into checked C++ values, with one line of error
 * text when something does not fit. parseJson works out the line and column of a syntax error. The
 * typed reads then take a value with `at`, the path that led to it; vectors, rectangles and
 * colours given as components go through floats, and floats through number. Refusals end in fail,
 * which keeps the first message, so callers can stop at the first false.
 */
#include "platform/core/json_util.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace platform {

namespace {
/// The library's own DOM builder, but every failure, number overflow included, comes back
/// with its byte position instead of as an exception.
struct PositionedDomParser : nlohmann::detail::json_sax_dom_parser<Json> {
  explicit PositionedDomParser(Json& out) : json_sax_dom_parser(out, /*allow_exceptions=*/false) {}
  template <class Exception> bool parse_error(std::size_t position, const std::string& lastToken, const Exception& e) {
    byte = position;
    reason = e.what();
    token = lastToken;
    return false;
  }
  std::size_t byte = 0;
  std::string reason;
  std::string token; // the text read last, quoted in the reason
};

// A JSON path's keys come from the file. Each is escaped and cut on its own, so one long key
// cannot hide the rest of the place, and a path as a whole stops after this many characters.
constexpr std::size_t kMaxShownPath = 300;
constexpr std::size_t kMaxShownKey = 80;

// Goes key by key: "/a/b" begins with an empty key, then takes "a" and "b". The empty path means
// the document itself. The length is tested between keys, so the last one added can pass the
// limit.
std::string shownPath(std::string_view at) {
  if (at.empty()) return "/";
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t slash = at.find('/', start);
    out += escapedForLog(at.substr(start, slash == std::string_view::npos ? slash : slash - start), kMaxShownKey);
    if (slash == std::string_view::npos) break;
    if (out.size() >= kMaxShownPath) {
      out += "/...";
      break;
    }
    out += '/';
    start = slash + 1;
  }
  return out;
}
} // namespace

bool parseJson(std::string_view text, const std::string& file, Json& out, std::string& error) {
  PositionedDomParser dom(out);
  if (Json::sax_parse(text.begin(), text.end(), &dom, Json::input_format_t::json, /*strict=*/true,
                      /*ignore_comments=*/true))
    return true;
  std::size_t line = 1, column = 1;
  const std::size_t end = std::min<std::size_t>(dom.byte == 0 ? 0 : dom.byte - 1, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') ++line, column = 1;
    else ++column;
  }
  // Drop nlohmann's "[json.exception.parse_error.101] " and "parse error at line 1, column 2: ".
  std::string reason = dom.reason;
  // Both cuts test the prefix first, because "] " and ": " may also occur in the part worth
  // keeping. A number overflow has no "parse error" prefix, so it loses only the bracket.
  if (auto close = reason.find("] "); reason.starts_with("[json.exception") && close != std::string::npos)
    reason.erase(0, close + 2);
  if (auto colon = reason.find(": "); reason.starts_with("parse error") && colon != std::string::npos)
    reason.erase(0, colon + 2);
  // The library quotes the token it stopped at whole (a string never closed, a number of
  // thousands of digits) and leaves bytes past 0x7f as they are.
  if (!dom.token.empty())
    if (auto quoted = reason.find("'" + dom.token + "'"); quoted != std::string::npos)
      reason.replace(quoted + 1, dom.token.size(), escapedForLog(dom.token, 40));
  // The parser builds straight into `out`, so a failed parse can leave half a tree there; reset it
  // to null.
  out = Json();
  error = pathForLog(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
  return false;
}

const char* jsonTypeName(const Json& v) {
  switch (v.type()) {
  case Json::value_t::null: return "null";
  case Json::value_t::object: return "object";
  case Json::value_t::array: return "array";
  case Json::value_t::string: return "string";
  case Json::value_t::boolean: return "boolean";
  case Json::value_t::binary: return "binary";
  case Json::value_t::discarded: return "discarded";
  default: return "number";
  }
}

// Text already in the error string is kept, so a reader must start with an empty one or its own
// message is lost.
bool JsonReader::fail(const std::string& at, const std::string& reason) {
  if (error_->empty()) *error_ = pathForLog(file_) + ": " + shownPath(at) + ": " + reason;
  return false;
}

bool JsonReader::boolean(const Json& v, const std::string& at, bool& out) {
  if (!v.is_boolean()) return fail(at, std::string("expected true or false, got ") + jsonTypeName(v));
  out = v.get<bool>();
  return true;
}

bool JsonReader::integer(const Json& v, const std::string& at, int& out) {
  // Checked first: is_number_integer() is also true for unsigned values, which would wrap.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return fail(at, "integer out of range");
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return fail(at, "integer out of range");
    out = static_cast<int>(n);
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 gives 3, while 3.5 differs from its floor and is refused. The range test must precede
    // the cast, which is undefined for a double outside int's range.
    if (std::floor(d) != d || std::abs(d) > 2147483647.0) return fail(at, "expected a whole number");
    out = static_cast<int>(d);
    return true;
  }
  return fail(at, std::string("expected a whole number, got ") + jsonTypeName(v));
}

bool JsonReader::number(const Json& v, const std::string& at, float& out) {
  if (!v.is_number()) return fail(at, std::string("expected a number, got ") + jsonTypeName(v));
  const double d = v.get<double>();
  // Compared as a double, before narrowing: 1e39 is a valid double but lies past the largest
  // float, about 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return fail(at, "number out of range");
  out = static_cast<float>(d);
  return true;
}

bool JsonReader::string(const Json& v, const std::string& at, std::string& out) {
  if (!v.is_string()) return fail(at, std::string("expected a string, got ") + jsonTypeName(v));
  out = v.get<std::string>();
  return true;
}

bool JsonReader::strings(const Json& v, const std::string& at, std::vector<std::string>& out) {
  if (!v.is_array()) return fail(at, std::string("expected an array of strings, got ") + jsonTypeName(v));
  // Filled aside and moved at the end, so a bad element leaves `out` as it was.
  std::vector<std::string> result;
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string s;
    if (!string(v[i], at + "/" + std::to_string(i), s)) return false;
    result.push_back(std::move(s));
  }
  out = std::move(result);
  return true;
}

// Takes an array by position or an object by name, where the order of `names` gives the slot in
// `out`. The first `required` must be present; a slot left out keeps what the caller put there.
// vector3 asks for 2 of 3 over zeros, so [4, 5] gives 4, 5, 0. A failure can leave some slots
// written, so callers pass a local array.
bool JsonReader::floats(const Json& v, const std::string& at, std::initializer_list<const char*> names,
                        std::size_t required, float* out) {
  const std::size_t n = names.size();
  if (v.is_array()) {
    if (v.size() < required || v.size() > n)
      return fail(at, "expected " + std::to_string(required) + (required == n ? "" : " to " + std::to_string(n)) +
                          " numbers, got " + std::to_string(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!number(v[i], at + "/" + std::to_string(i), out[i])) return false;
    return true;
  }
  if (v.is_object()) {
    for (const auto& [key, value] : v.items()) {
      std::size_t i = 0;
      for (const char* name : names) {
        if (key == name) break;
        ++i;
      }
      if (i == n) return fail(at + "/" + key, "unknown component");
      if (!number(value, at + "/" + key, out[i])) return false;
    }
    std::size_t i = 0;
    for (const char* name : names)
      if (i++ < required && !v.contains(name)) return fail(at, std::string("missing \"") + name + "\"");
    return true;
  }
  return fail(at, std::string("expected an array of numbers, got ") + jsonTypeName(v));
}

bool JsonReader::vector2(const Json& v, const std::string& at, Vector2& out) {
  float f[2] = {0, 0};
  if (!floats(v, at, {"x", "y"}, 2, f)) return false;
  out = {f[0], f[1]};
  return true;
}

bool JsonReader::vector3(const Json& v, const std::string& at, Vector3& out) {
  float f[3] = {0, 0, 0};
  if (!floats(v, at, {"x", "y", "z"}, 2, f)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool JsonReader::rect(const Json& v, const std::string& at, Rect& out) {
  float f[4] = {0, 0, 0, 0};
  if (!floats(v, at, {"x", "y", "width", "height"}, 4, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool JsonReader::color(const Json& v, const std::string& at, Color& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) return fail(at, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + quotedForLog(s));
    // Relies on the shape test above, since std::stoi throws when it finds no digit. "#ff8000"
    // gives 255/255 = 1, 128/255 or about 0.502, and 0, with alpha 1.
    auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  if (!floats(v, at, {"r", "g", "b", "a"}, 3, f)) return false;
  // Only this form needs the range test: two hex digits divided by 255 cannot leave 0 to 1.
  for (int i = 0; i < 4; ++i)
    if (f[i] < 0 || f[i] > 1) return fail(at, "colour components must be between 0 and 1");
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

} // namespace platform
