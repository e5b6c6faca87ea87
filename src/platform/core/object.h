#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

namespace detail {
/// Shared between an object and every handle to it. `alive` turns false when the object is
/// destroyed (handles read null from then on); `exists` when its memory is actually freed.
struct Lifeline {
  bool alive = true;
  bool exists = true;
};
} // namespace detail

/// Base of everything a handle can point at: game objects and components.
class Object {
public:
  Object() : life_(std::make_shared<detail::Lifeline>()) {}
  virtual ~Object() { life_->alive = life_->exists = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// True once Destroy has taken effect for handles (possibly before the memory is freed).
  bool isDestroyed() const { return !life_->alive; }
  const std::shared_ptr<detail::Lifeline>& lifeline() const { return life_; }

protected:
  void markDestroyed() { life_->alive = false; }

private:
  std::shared_ptr<detail::Lifeline> life_;
};

/// Weak handle to a game object or component: reads as null once its target is destroyed.
/// Keep these across frames instead of raw pointers.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : life_(target ? target->lifeline() : nullptr), ptr_(target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    assert(get() && "dereferenced a handle whose object is gone");
    return get();
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  template <class U>
  bool operator==(const Ref<U>& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
  std::shared_ptr<detail::Lifeline> life_;
  T* ptr_ = nullptr;
};

} // namespace platform
