#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

/// The named-event bus. One bus object lives from the first scene until the process ends; a
/// bus object in a later scene destroys itself, so listeners on the first one keep working.
class EventManager : public platform::Component {
public:
  using UnityAction = platform::Callback;

  /// Appends `listener` to the event (creating the event on first use).
  static void StartListening(const std::string& eventName, const UnityAction& listener);
  /// Removes one registration of `listener`; nothing when there is no bus (shutdown).
  static void StopListening(const std::string& eventName, const UnityAction& listener);
  /// Calls the event's listeners in the order they were added; an unknown name does nothing.
  static void TriggerEvent(const std::string& eventName);

  /// Null while the bus has no dictionary (no bus object was found at start-up).
  std::unique_ptr<std::map<std::string, platform::Event>> eventDictionary;

  static inline platform::Ref<EventManager> eventManager; // the bus whose dictionary is used
  static inline platform::Ref<EventManager> instance;     // the bus object that claimed the role

protected:
  void Awake() override;
};

/// The event names in use.
namespace Events {
inline constexpr const char* UPDATE_GOLD = "UpdateGold";
}
