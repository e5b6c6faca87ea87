/*
 * Keeps one table of component types and looks them up by name or by C++ type. insert stores each
 * descriptor once in the deque and points both maps at that copy. Nothing here removes an entry,
 * so a pointer from find stays good as long as the registry does.
 */
#include "platform/core/component_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"

namespace platform {

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// Built on first call, so registrations running during static initialisation find it ready in
// whatever order they come.
ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::insert(ComponentType type) {
  if (byName_.count(type.name) || byType_.count(type.type)) {
    // Two classes under one name would make scene files ambiguous: a build error in spirit.
    std::fprintf(stderr, "component type \"%s\" registered twice\n", type.name.c_str());
    std::abort();
  }
  ComponentType& stored = types_.emplace_back(std::move(type));
  byName_[stored.name] = &stored;
  byType_[stored.type] = &stored;
  return stored;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(const std::type_info& type) const {
  // Matches the exact class: a type derived from a registered one is not found through its base.
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

bool detail::bindObjectRef(Ref<GameObject>& out, GameObject& target) {
  out = Ref<GameObject>(&target);
  return true;
}

const char* detail::registeredName(const std::type_info& type) {
  const ComponentType* t = ComponentRegistry::instance().find(type);
  return t ? t->name.c_str() : "";
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& t : types_) out.push_back(t.name);
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace platform
