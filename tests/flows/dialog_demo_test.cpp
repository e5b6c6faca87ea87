/*
 * Drives the dialog showcase scene through a headless run: a swipe across the help pages, a tap
 * that closes them, and a tap on the dialog's button that brings them back. Input goes in either
 * as timeline events stamped with frame numbers or as taps computed from world positions, and
 * takes effect as the driver steps. Errors logged on the way are collected and checked at the end.
 * The steps depend on each other, since each tap needs the state left by the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/dialog_vantor.h"
#include "dialog/scroll_help.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace {

using namespace platform;

/// The dialog showcase from the real assets, in a window that is not 5:3 (letterboxed): the help
/// pages are swiped and closed, the dialog comes up, and its button brings the pages back.
TEST(DialogDemoTest, HelpPagesSwipeAndCloseIntoTheDialogWhoseButtonReopensThem) {
  Audio::useRecorder();
  std::vector<std::string> errors;
  Log::setSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  std::string error;
  auto settings = loadProjectSettings(error);
  ASSERT_TRUE(settings) << error;
  auto driver = std::make_unique<HeadlessDriver>(*settings, 1000, 480);
  ASSERT_TRUE(driver->loadScene("DialogDemo"));
  driver->step(2);
  GameObject* help = driver->find("HelpLayer");
  ASSERT_NE(help, nullptr);
  auto* pages = help->findChild("Pages")->GetComponent<ScrollHelp>();
  ASSERT_NE(pages, nullptr);

  auto& timeline = driver->timeline();
  // Events are stamped from the current frame, one per frame, so the drag from x 600 to 250 spans
  // frames f to f+3; the remaining steps let the page come to rest before the exact position
  // check.
  const int f = driver->frame();
  timeline.add({f, TimelineEvent::Kind::Press, {600, 240}});
  timeline.add({f + 1, TimelineEvent::Kind::Move, {400, 240}});
  timeline.add({f + 2, TimelineEvent::Kind::Move, {250, 240}});
  timeline.add({f + 3, TimelineEvent::Kind::Release, {250, 240}});
  driver->step(30);
  EXPECT_EQ(pages->Current, 1) << "a swipe of 350 units left shows the second page";
  EXPECT_EQ(pages->rect1.x, -548.0f);
  std::string shot;
  ASSERT_TRUE(driver->renderFrame(shot)) << shot;

  GameObject* close = help->findChild("Close");
  const Vector3 c = close->transform().position();
  // World units become 800x480 input units: the origin is shifted by half the view and scaled by
  // 100, so world (0, 0) maps to (400, 240).
  driver->tap({(c.x + 4) * 100, (c.y + 2.4f) * 100});
  driver->step(40);
  EXPECT_FALSE(help->activeSelf());
  GameObject* panel = driver->find("Dialog");
  ASSERT_NE(panel, nullptr) << "closing the pages brings up the dialog";
  EXPECT_EQ(panel->transform().localPosition().y, 0.0f);
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);

  const Vector3 ok = panel->findChild("Buttons/ButtonOk")->transform().position();
  driver->tap({(ok.x + 4) * 100, (ok.y + 2.4f) * 100});
  driver->step(3);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(help->activeSelf());
  EXPECT_TRUE(help->findChild("BlackScreen")->activeSelf());
  ASSERT_TRUE(driver->renderFrame(shot)) << shot;
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The driver goes first, while the sink and the local vector it captures by reference still
  // exist for anything logged during teardown.
  driver.reset();
  Log::setSink(nullptr);
  Audio::shutdown();
  // This name is static and would otherwise carry the dialog's value into the next test.
  InputController::Name.clear();
}

} // namespace
