/*
 * Keeps one table of named events that survives scene changes and passes static calls on to its
 * listeners. Awake claims the role for the first bus and gives it a dictionary. The static methods
 * reach that dictionary through `eventManager`, so they work only once Awake has run.
 */
#include "core/event_manager.h"

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

using platform::Log;

CD_REGISTER_COMPONENT(EventManager, "EventManager");

void EventManager::Awake() {
  if (!instance) {
    instance = this;
    platform::DontDestroyOnLoad(&gameObject());
    if (!eventManager) {
      eventManager = platform::FindObjectOfType<EventManager>();
      if (eventManager) {
        // An existing dictionary is kept, so its listeners are not lost.
        if (!eventManager->eventDictionary)
          eventManager->eventDictionary = std::make_unique<std::map<std::string, platform::Event>>();
      } else {
        Log::error("There needs to be one active EventManager on an object in the scene.");
      }
    }
  } else if (instance.get() != this) {
    platform::Destroy(&gameObject());
  }
}

void EventManager::StartListening(const std::string& eventName, const UnityAction& listener) {
  EventManager* bus = eventManager.get();
  if (!bus || !bus->eventDictionary) {
    // The first scene holds the bus; reaching here means a scene started without it.
    Log::error("cannot listen to \"", eventName, "\": there is no event bus");
    return;
  }
  (*bus->eventDictionary)[eventName].AddListener(listener);
}

void EventManager::StopListening(const std::string& eventName, const UnityAction& listener) {
  if (!instance) return;
  EventManager* bus = eventManager.get();
  if (!bus || !bus->eventDictionary) return;
  // Uses find, not the index operator, so that removing a listener never creates an empty event.
  auto it = bus->eventDictionary->find(eventName);
  if (it != bus->eventDictionary->end()) it->second.RemoveListener(listener);
}

void EventManager::TriggerEvent(const std::string& eventName) {
  EventManager* bus = eventManager.get();
  if (!bus || !bus->eventDictionary) return;
  // An event nobody has listened to has no entry, so triggering it ends here.
  auto it = bus->eventDictionary->find(eventName);
  if (it != bus->eventDictionary->end()) it->second.Invoke();
}
