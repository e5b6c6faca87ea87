/*
 * Checks that resultLine cuts the time after the hundredths and doesn't round, so 59.996 reads
 * 59.99 and not 60, and adds no zero to 12.5.
 */
#include "app/game_app.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultLine, TimeIsCutToHundredthsLikeTheTimeLabel) {
  struct Case {
    GamePlay::AutoPlayer::Result result;
    const char* line;
  };
  const Case cases[] = {
      {{3, 70.069f, 120, 7}, "race finished: place 3, time 70.06, score 120, gold 7"},
      {{1, 12.5f, 0, 0}, "race finished: place 1, time 12.5, score 0, gold 0"},
      {{8, 59.996f, 35, 4}, "race finished: place 8, time 59.99, score 35, gold 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::resultLine(c.result), c.line);
}

} // namespace
