#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

/// The root objects of one loaded scene. The runtime has two: the scene loaded by name and
/// the scene of objects kept across loads.
class Scene {
public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject& root(std::size_t index) const { return *roots_[index]; }

private:
  friend class Runtime;
  friend class GameObject;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace platform
