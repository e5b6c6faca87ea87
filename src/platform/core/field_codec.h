#pragma once
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/json_util.h"
#include "platform/core/object.h"

namespace platform {

class GameObject;
class Component;

/// What a field reader needs while a scene or prefab file is read: the reader that reports
/// errors, the JSON path of the value, and a way to bind references once the whole tree exists.
class FieldReadContext {
public:
  /// Binds a reference: called with the object found at the path; returns false with `why`.
  using Binder = std::function<bool(GameObject& target, std::string& why)>;

  FieldReadContext(JsonReader& reader, std::string at,
                   std::function<void(std::string path, std::string at, Binder bind)> defer)
      : reader(reader), at(std::move(at)), defer_(std::move(defer)) {}

  FieldReadContext nested(const std::string& suffix) const { return {reader, at + suffix, defer_}; }
  void deferReference(std::string path, Binder bind) const { defer_(std::move(path), at, std::move(bind)); }

  JsonReader& reader;
  std::string at;

private:
  std::function<void(std::string, std::string, Binder)> defer_;
};

/// Reads one JSON value into a field of type V. Specialise it to make a new type serialisable.
template <class V, class Enable = void> struct FieldCodec;

template <> struct FieldCodec<bool> {
  static bool read(bool& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.boolean(v, ctx.at, out); }
};
template <> struct FieldCodec<int> {
  static bool read(int& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.integer(v, ctx.at, out); }
};
template <> struct FieldCodec<float> {
  static bool read(float& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.number(v, ctx.at, out); }
};
template <> struct FieldCodec<std::string> {
  static bool read(std::string& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.string(v, ctx.at, out); }
};
template <> struct FieldCodec<Vector2> {
  static bool read(Vector2& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.vector2(v, ctx.at, out); }
};
template <> struct FieldCodec<Vector3> {
  static bool read(Vector3& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.vector3(v, ctx.at, out); }
};
template <> struct FieldCodec<Color> {
  static bool read(Color& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.color(v, ctx.at, out); }
};
template <> struct FieldCodec<Rect> {
  static bool read(Rect& out, const Json& v, FieldReadContext& ctx) { return ctx.reader.rect(v, ctx.at, out); }
};

/// Enumerations are written as their integer value.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(E& out, const Json& v, FieldReadContext& ctx) {
    int n = 0;
    if (!ctx.reader.integer(v, ctx.at, n)) return false;
    out = static_cast<E>(n);
    return true;
  }
};

template <class V> struct FieldCodec<std::vector<V>> {
  static bool read(std::vector<V>& out, const Json& v, FieldReadContext& ctx) {
    if (!v.is_array()) return ctx.reader.fail(ctx.at, std::string("expected an array, got ") + jsonTypeName(v));
    // Sized before reading: deferred references point into the elements.
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldReadContext item = ctx.nested("/" + std::to_string(i));
      if (!FieldCodec<V>::read(out[i], v[i], item)) return false;
    }
    return true;
  }
};

template <class V, std::size_t N> struct FieldCodec<std::array<V, N>> {
  static bool read(std::array<V, N>& out, const Json& v, FieldReadContext& ctx) {
    if (!v.is_array() || v.size() != N)
      return ctx.reader.fail(ctx.at, "expected an array of " + std::to_string(N) + " values");
    for (std::size_t i = 0; i < N; ++i) {
      FieldReadContext item = ctx.nested("/" + std::to_string(i));
      if (!FieldCodec<V>::read(out[i], v[i], item)) return false;
    }
    return true;
  }
};

namespace detail {
bool bindObjectRef(Ref<GameObject>& out, GameObject& target);
template <class T> bool bindComponentRef(Ref<T>& out, GameObject& target, std::string& why);
const char* registeredName(const std::type_info& type);
} // namespace detail

/// A reference is the path of an object inside the same file ("Canvas/Panel"), or null.
/// A component reference takes the first component of the field's type on that object.
template <class T> struct FieldCodec<Ref<T>> {
  static bool read(Ref<T>& out, const Json& v, FieldReadContext& ctx) {
    out.reset();
    if (v.is_null()) return true;
    if (!v.is_string() || v.get<std::string>().empty())
      return ctx.reader.fail(ctx.at, std::string("expected an object path or null, got ") + jsonTypeName(v));
    Ref<T>* slot = &out; // the component being built outlives the file's build
    ctx.deferReference(v.get<std::string>(), [slot](GameObject& target, std::string& why) {
      if constexpr (std::is_same_v<T, GameObject>) {
        (void)why;
        return detail::bindObjectRef(*slot, target);
      } else {
        return detail::bindComponentRef<T>(*slot, target, why);
      }
    });
    return true;
  }
};

} // namespace platform
