#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "toolkit/action.h"

/// Owns and steps the actions of one scene object. Stepping starts when the object starts and
/// runs once a frame with the frame time while running. There is no way to clear the list: to
/// cancel an object's actions, destroy its Actor components and attach a fresh one.
class Actor : public platform::Component {
public:
  /// Binds `action` to this actor and appends it; actions run in the order they were added.
  void addAction(std::unique_ptr<Action> action);
  /// Advances every action by `delta` seconds and drops the ones that complete. Actions added
  /// meanwhile are stepped in the same call; nothing more is stepped once the actor is destroyed.
  void Act(float delta);
  /// Actions still running (finished ones have been dropped).
  int getActionCounter() const { return static_cast<int>(actions.size()); }
  /// Pausing freezes every action where it is: its time does not advance.
  void setRunning(bool running) { isRunning = running; }
  bool getRunning() const { return isRunning; }

protected:
  void Start() override { isRunning = true; }
  void Update() override;

private:
  std::vector<std::unique_ptr<Action>> actions;
  bool isRunning = false;
};
