#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

using Json = nlohmann::ordered_json;

/// Parses JSON text (comments allowed). On a syntax error `error` reads
/// "<file>:<line>:<column>: <reason>" and false is returned.
bool parseJson(std::string_view text, const std::string& file, Json& out, std::string& error);

/// Typed reads of JSON values that report "<file>: <json path>: <reason>" on the first failure.
class JsonReader {
public:
  JsonReader(std::string file, std::string& error) : file_(std::move(file)), error_(&error) {}

  /// Records the failure and returns false.
  bool fail(const std::string& at, const std::string& reason);
  bool check(bool ok, const std::string& at, const std::string& reason) { return ok || fail(at, reason); }

  bool boolean(const Json& v, const std::string& at, bool& out);
  bool integer(const Json& v, const std::string& at, int& out);
  bool number(const Json& v, const std::string& at, float& out);
  bool string(const Json& v, const std::string& at, std::string& out);
  bool strings(const Json& v, const std::string& at, std::vector<std::string>& out);
  /// [x, y] or {"x": .., "y": ..}.
  bool vector2(const Json& v, const std::string& at, Vector2& out);
  /// [x, y, z] (z may be left out: 0) or {"x", "y", "z"}.
  bool vector3(const Json& v, const std::string& at, Vector3& out);
  /// [r, g, b, a] with components 0..1 (a may be left out: 1), or "#rrggbb" / "#rrggbbaa".
  bool color(const Json& v, const std::string& at, Color& out);
  /// [x, y, width, height] or {"x", "y", "width", "height"}.
  bool rect(const Json& v, const std::string& at, Rect& out);

  const std::string& file() const { return file_; }

private:
  bool floats(const Json& v, const std::string& at, std::initializer_list<const char*> names, std::size_t required,
              float* out);
  std::string file_;
  std::string* error_;
};

/// A JSON type name for messages ("number", "string", ...).
const char* jsonTypeName(const Json& v);

} // namespace platform
