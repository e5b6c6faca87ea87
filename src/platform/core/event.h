#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace platform {

/// A parameterless callback with identity: copies are the same callback (equal), two callbacks
/// made separately are different even if they do the same thing.
class Callback {
public:
  Callback() = default;
  explicit Callback(std::function<void()> fn) : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {}
  /// Calls `method` on `target` while it lives; does nothing once the target is destroyed.
  template <class T> static Callback bind(T* target, void (T::*method)()) {
    Ref<T> ref(target);
    return Callback([ref, method] {
      if (T* t = ref.get()) (t->*method)();
    });
  }

  void operator()() const {
    if (fn_) (*fn_)();
  }
  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const Callback& other) const { return fn_ == other.fn_; }

private:
  std::shared_ptr<std::function<void()>> fn_;
};

/// A list of callbacks invoked in the order they were added. Adding one twice calls it twice;
/// removing takes away its latest registration.
class Event {
public:
  void AddListener(const Callback& callback) { listeners_.push_back(callback); }
  void RemoveListener(const Callback& callback);
  /// Calls the listeners registered when the call starts; changes made meanwhile apply next time.
  void Invoke() const;
  std::size_t listenerCount() const { return listeners_.size(); }

private:
  std::vector<Callback> listeners_;
};

} // namespace platform
