/*
 * Checks the EventManager bus: who holds the role, how it lasts across scene loads, and what
 * subscribing, unsubscribing and triggering do. Scenes are loaded through a HeadlessDriver; a bus
 * in a loaded scene claims the static instance and moves to the kept scene, and listeners reach it
 * through static calls by event name. Two small components subscribe in OnEnable and unsubscribe
 * in OnDisable, so SetActive drives their registration. A bus has to be loaded before anything can
 * listen, which is why nearly every test starts with "BusScene".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_manager.h"
#include "platform/app/headless_driver.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

using platform::Callback;
using platform::HeadlessDriver;

/// A screen controller that listens to "UpdateGold" while enabled, as the gold screens do.
class GoldListener : public platform::Component {
public:
  int refreshes = 0;

protected:
  // Both calls pass the stored refresh_, so the bus is asked to remove the very binding it was
  // given.
  void OnEnable() override { EventManager::StartListening(Events::UPDATE_GOLD, refresh_); }
  void OnDisable() override { EventManager::StopListening(Events::UPDATE_GOLD, refresh_); }

private:
  Callback refresh_ = Callback::bind(this, &GoldListener::refresh);
  void refresh() { ++refreshes; }
};
// Registered by name because the loaded scenes supply this component on "GoldScreen".
// FreshBindingListener is added straight from code and goes without a registration.
CD_REGISTER_COMPONENT(GoldListener, "TestGoldListener");

/// The same pair written as the screens write it: a fresh binding to subscribe and another to
/// unsubscribe.
class FreshBindingListener : public platform::Component {
public:
  int refreshes = 0;

protected:
  void OnEnable() override {
    EventManager::StartListening(Events::UPDATE_GOLD, Callback::bind(this, &FreshBindingListener::refresh));
  }
  void OnDisable() override {
    EventManager::StopListening(Events::UPDATE_GOLD, Callback::bind(this, &FreshBindingListener::refresh));
  }

private:
  void refresh() { ++refreshes; }
};

class EventManagerTest : public testing::Test {
protected:
  // The roots have to be set before a test's first loadScene. They are static, so TearDown puts
  // the defaults back for later tests.
  void SetUp() override { platform::Resources::setRoots({CD_TEST_DATA_DIR}); }
  void TearDown() override { platform::Resources::setRoots(platform::Resources::defaultRoots()); }

  HeadlessDriver driver;
};

TEST_F(EventManagerTest, BusClaimsTheRoleAndIsKeptAcrossLoads) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  EventManager* bus = EventManager::instance.get();
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(EventManager::eventManager.get(), bus);
  EXPECT_NE(bus->eventDictionary, nullptr);
  // Being in the kept scene and not in the active one is what lets the bus outlive the next load.
  EXPECT_EQ(&bus->gameObject().runtime().keptScene(), bus->gameObject().scene());

  ASSERT_TRUE(driver.loadScene("ListenerScene"));
  EXPECT_EQ(EventManager::instance.get(), bus);
}

TEST_F(EventManagerTest, SecondBusDestroysItselfAndFirstKeepsItsListeners) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  EventManager* first = EventManager::instance.get();
  int calls = 0;
  // Registered before the second bus arrives: if that bus took over or replaced the dictionary,
  // "Ping" would no longer reach this listener.
  Callback early([&] { ++calls; });
  EventManager::StartListening("Ping", early);

  // The next scene carries its own bus object and a gold screen.
  ASSERT_TRUE(driver.loadScene("BusAndListenerScene"));
  EXPECT_EQ(EventManager::instance.get(), first);
  EXPECT_EQ(driver.find("SecondBus"), nullptr) << "the later bus object should be gone";
  EXPECT_EQ(driver.runtime().findObjectOfType<EventManager>(), first);

  EventManager::TriggerEvent("Ping");
  EXPECT_EQ(calls, 1);
  auto* screen = driver.get<GoldListener>("GoldScreen");
  ASSERT_NE(screen, nullptr);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  // Exactly 1 shows that the screen subscribed once, and to the surviving bus.
  EXPECT_EQ(screen->refreshes, 1) << "UpdateGold should reach the new scene's listener";
}

TEST_F(EventManagerTest, ListenerLeavesWithItsScene) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  ASSERT_TRUE(driver.loadScene("ListenerScene"));
  auto* screen = driver.get<GoldListener>("GoldScreen");
  ASSERT_NE(screen, nullptr);
  // Deactivating runs OnDisable, which unsubscribes. The screen pointer is last read before the
  // next loadScene, which takes its scene away.
  screen->gameObject().SetActive(false);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(screen->refreshes, 0) << "a disabled screen has unsubscribed";

  ASSERT_TRUE(driver.loadScene("BusScene"));
  auto& dict = *EventManager::eventManager->eventDictionary;
  ASSERT_TRUE(dict.count(Events::UPDATE_GOLD)) << "an emptied event stays in the dictionary";
  // Unsubscribing empties the list but leaves the entry, so code that walks the dictionary must
  // expect events with no listeners.
  EXPECT_EQ(dict.at(Events::UPDATE_GOLD).listenerCount(), 0u);
  EventManager::TriggerEvent(Events::UPDATE_GOLD); // no gold screen: nothing happens
}

TEST_F(EventManagerTest, SameListenerTwiceIsCalledTwiceAndStopRemovesOne) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  int calls = 0;
  Callback listener([&] { ++calls; });
  EventManager::StartListening(Events::UPDATE_GOLD, listener);
  EventManager::StartListening(Events::UPDATE_GOLD, listener);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(calls, 2);
  // One stop takes away one of the two registrations: 2 calls so far plus 1 gives 3.
  EventManager::StopListening(Events::UPDATE_GOLD, listener);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(calls, 3);
}

TEST_F(EventManagerTest, ListenersRunInTheOrderAdded) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  std::string order;
  Callback a([&] { order += "a"; }), b([&] { order += "b"; }), c([&] { order += "c"; });
  // Added as b, a, c, so that neither sorting by name nor the order of declaration could give the
  // expected "bac" by chance.
  for (const auto& l : {b, a, c}) EventManager::StartListening("E", l);
  EventManager::TriggerEvent("E");
  EXPECT_EQ(order, "bac");
}

TEST_F(EventManagerTest, UnknownNamesAndMissingBusDoNothing) {
  int calls = 0;
  Callback listener([&] { ++calls; });
  // No bus yet: stop and trigger are silent; listening is refused with a log line.
  std::vector<std::string> errors;
  platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  EventManager::StopListening("E", listener);
  EventManager::TriggerEvent("E");
  EventManager::StartListening("E", listener);
  // The sink writes to the local errors vector, so it is taken off before that vector goes out of
  // scope. The single line comes from StartListening.
  platform::Log::setSink(nullptr);
  EXPECT_EQ(errors.size(), 1u);

  ASSERT_TRUE(driver.loadScene("BusScene"));
  EventManager::TriggerEvent("NeverRegistered");
  EventManager::StopListening("NeverRegistered", listener);
  EXPECT_EQ(calls, 0);
}

TEST_F(EventManagerTest, FreshBindingUnsubscribesItsOwnScreenOnly) {
  ASSERT_TRUE(driver.loadScene("BusScene"));
  // AddComponent enables the component at once: the trigger below reaches both screens without a
  // frame being stepped.
  auto* left = driver.runtime().createObject("Left")->AddComponent<FreshBindingListener>();
  auto* right = driver.runtime().createObject("Right")->AddComponent<FreshBindingListener>();
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  ASSERT_EQ(left->refreshes, 1);
  ASSERT_EQ(right->refreshes, 1);

  // The binding made in OnDisable is a new object, yet it must match the one from OnEnable by
  // target and method. Matching by method alone could remove the right screen's entry instead.
  left->gameObject().SetActive(false);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(left->refreshes, 1) << "expected the disabled screen to have unsubscribed";
  EXPECT_EQ(right->refreshes, 2) << "expected the other screen to keep listening";
  EXPECT_EQ(EventManager::eventManager->eventDictionary->at(Events::UPDATE_GOLD).listenerCount(), 1u);

  // Were the disable in the middle to miss its registration, left would be called twice by the
  // next trigger and reach 3, not 2.
  left->gameObject().SetActive(true);
  left->gameObject().SetActive(false);
  left->gameObject().SetActive(true);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(left->refreshes, 2) << "expected one registration after enable, disable, enable";
  EXPECT_EQ(right->refreshes, 3);
}

} // namespace
