#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace platform {

/// A parameterless callback. A bound member (`bind(target, &T::method)`) is known by its target
/// object and method: two bindings of the same pair are equal, so a listener can be removed
/// with a fresh binding. Any other callback has identity: copies are equal, two made
/// separately differ even if they do the same thing.
class Callback {
public:
  Callback() = default;
  explicit Callback(std::function<void()> fn) : body_(std::make_shared<const Plain>(std::move(fn))) {}
  /// Calls `method` on `target` while it lives; does nothing once the target is destroyed.
  template <class T> static Callback bind(T* target, void (T::*method)()) {
    Callback c;
    c.body_ = std::make_shared<const Bound<T>>(target, method);
    return c;
  }

  void operator()() const {
    if (body_) body_->call();
  }
  explicit operator bool() const { return body_ != nullptr; }
  bool operator==(const Callback& other) const {
    if (body_ == other.body_) return true;
    return body_ && other.body_ && body_->sameAs(*other.body_);
  }

private:
  struct Body {
    virtual ~Body() = default;
    virtual void call() const = 0;
    /// Equal to another body that is not the same allocation (bound members only).
    virtual bool sameAs(const Body&) const { return false; }
  };
  struct Plain final : Body {
    explicit Plain(std::function<void()> f) : fn(std::move(f)) {}
    void call() const override {
      if (fn) fn();
    }
    std::function<void()> fn;
  };
  template <class T> struct Bound final : Body {
    Bound(T* t, void (T::*m)()) : life(t ? t->lifeline() : nullptr), target(t), method(m) {}
    void call() const override {
      if (life && life->alive && method) (target->*method)();
    }
    bool sameAs(const Body& other) const override {
      // The lifeline, not the address: a later object at a freed target's address is another.
      const auto* b = dynamic_cast<const Bound*>(&other);
      return b && b->life == life && b->method == method;
    }
    std::shared_ptr<detail::Lifeline> life; // kept, so no other object can share it
    T* target;
    void (T::*method)();
  };

  std::shared_ptr<const Body> body_;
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
