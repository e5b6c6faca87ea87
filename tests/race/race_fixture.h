/*
 * Brings up a headless runtime over an in-memory preference store for a test and takes it down
 * again; a test calls setUpRace itself before it touches driver or runtime().
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "platform/app/headless_driver.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"

/// A headless runtime with the game's project settings, a memory store and the game's assets,
/// searched after `extraRoot` (a folder under tests/race/data) when one is given.
class RaceViewFixture : public testing::Test {
protected:
  void setUpRace(const std::string& extraRoot = "") {
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Attr::reset();
    std::vector<std::filesystem::path> roots;
    if (!extraRoot.empty()) roots.emplace_back(std::string(CD_TEST_DATA_DIR) + "/" + extraRoot);
    for (auto& r : platform::Resources::defaultRoots()) roots.push_back(r);
    platform::Resources::setRoots(roots);
    // Drops what was cached under the earlier roots, so a path looked up from here on is resolved
    // against the new list.
    platform::Resources::clearCache();
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<platform::HeadlessDriver>(*settings);
  }
  void TearDown() override {
    // The driver goes first, while the roots and the preference store it ran with are still in
    // place.
    driver.reset();
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Resources::clearCache();
    platform::Prefs::setBackend(nullptr);
    Attr::reset();
  }
  platform::Runtime& runtime() { return driver->runtime(); }

  std::unique_ptr<platform::HeadlessDriver> driver;
};
