#include <gtest/gtest.h>

#include <memory>

#include "platform/app/headless_driver.h"
#include "platform/core/runtime.h"
#include "platform/window/screen.h"

namespace {

using namespace platform;

// Replacing a driver with `driver = make_unique<…>()` builds the new one before the old one
// goes: the newer runtime and its screen must stay current through that.
TEST(RuntimeOverlap, TheNewestLiveRuntimeStaysCurrentWhateverOrderTheyGo) {
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  EXPECT_EQ(Runtime::current(), second.get());
  first.reset();
  EXPECT_EQ(Runtime::current(), second.get()) << "the older one going must not unset the newer";
  GameObject* made = second->createObject("still works");
  EXPECT_EQ(made->scene(), &second->activeScene());
  second.reset();
  EXPECT_EQ(Runtime::current(), nullptr);
}

TEST(RuntimeOverlap, ReplacingADriverKeepsTheNewOnesScreen) {
  auto driver = std::make_unique<HeadlessDriver>(ProjectSettings{}, 800, 480);
  driver = std::make_unique<HeadlessDriver>(ProjectSettings{}, 1000, 600);
  EXPECT_EQ(Screen::width(), 1000);
  EXPECT_EQ(Runtime::current(), &driver->runtime());
  driver.reset();
  EXPECT_EQ(Screen::width(), 0);
}

} // namespace
