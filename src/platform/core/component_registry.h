#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

class Component;

/// One serialised field of a component type: how a JSON value is read into it.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, FieldReadContext&)> read;
};

/// A component type that scene and prefab files can create by name.
struct ComponentType {
  std::string name;                                // "Camera", "GamePlay.GameScreen"
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* field(std::string_view fieldName) const;
};

template <class T> class ComponentTypeBuilder;

/// Every component type known by name. Types register themselves next to their class with
/// CD_REGISTER_COMPONENT, before main runs.
class ComponentRegistry {
public:
  static ComponentRegistry& instance();

  template <class T> ComponentTypeBuilder<T> add(std::string name);
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(const std::type_info& type) const;
  std::vector<std::string> names() const;

private:
  ComponentType& insert(ComponentType type);
  std::deque<ComponentType> types_; // stable addresses
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T> class ComponentTypeBuilder {
public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

  /// A plain member read with its type's codec (numbers, text, vectors, colours, handles...).
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  ComponentTypeBuilder& field(std::string name, V Owner::*member) {
    type_->fields.push_back({std::move(name), [member](Component& c, const Json& v, FieldReadContext& ctx) {
                               return FieldCodec<V>::read(static_cast<T&>(c).*member, v, ctx);
                             }});
    return *this;
  }

private:
  ComponentType* type_;
};

template <class T> ComponentTypeBuilder<T> ComponentRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
  ComponentType t;
  t.name = std::move(name);
  t.type = std::type_index(typeid(T));
  t.create = [] { return std::unique_ptr<Component>(Component::make<T>()); };
  return ComponentTypeBuilder<T>(insert(std::move(t)));
}

template <class T> bool detail::bindComponentRef(Ref<T>& out, GameObject& target, std::string& why) {
  T* found = target.GetComponent<T>();
  if (!found) {
    const char* name = registeredName(typeid(T));
    why = "object " + quotedForLog(target.path(), kLogPathChars) + " has no " + (*name ? name : "matching") + " component";
    return false;
  }
  out = Ref<T>(found);
  return true;
}

} // namespace platform

#define CD_REGISTRY_CONCAT2(a, b) a##b
#define CD_REGISTRY_CONCAT(a, b) CD_REGISTRY_CONCAT2(a, b)
/// Registers a component type by name with its serialised fields, e.g.
///   CD_REGISTER_COMPONENT(Camera, "Camera", .field("depth", &Camera::depth));
#define CD_REGISTER_COMPONENT(Type, Name, ...)                                                           \
  [[maybe_unused]] static const bool CD_REGISTRY_CONCAT(cdComponentRegistered, __COUNTER__) =           \
      ((void)::platform::ComponentRegistry::instance().add<Type>(Name) __VA_ARGS__, true)
