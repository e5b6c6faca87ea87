#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests provoke errors on purpose; keep stderr for the ones that matter.
  platform::Log::setStderrLevel(platform::LogLevel::Error);
  return RUN_ALL_TESTS();
}
