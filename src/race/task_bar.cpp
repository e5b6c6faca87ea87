/*
 * Keeps four race figures on screen while rewriting as little text as possible. setParams just
 * stores gold, score and time; LateUpdate compares them, and the place it asks of the dots, with
 * what was last written and lays out only those that differ. The writers are empty until Start has
 * built them.
 */
#include "race/task_bar.h"

#include <charconv>
#include <cmath>

#include "platform/core/component_registry.h"
#include "race/dots.h"

namespace GamePlay {

std::string TaskBar::formatTime(float seconds) {
  // Float arithmetic as the clock itself keeps it: 0.29 s shows as 0.29, not 0.28.
  const float shown = std::trunc(seconds * 100.0f) / 100.0f;
  // Large enough for the longest float in fixed form, which has 39 digits before the point.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

void TaskBar::Start() {
  rankFont.emplace("Fonts/font_rank", "Fonts/font_rank_xml", rankLabel.get());
  fontTime.emplace("Fonts/font_time", "Fonts/font_time_xml", timeLabel.get());
  // Gold and score copy the time writer, so it must be made before them.
  fontGold.emplace(*fontTime, goldLabel.get());
  fontScore.emplace(*fontTime, scoreLabel.get());
}

int TaskBar::getRankPlayer() const { return dots ? dots->getRankPlayer() : 1; }

void TaskBar::setParams(int gold_, int score_, float time_) {
  gold = gold_;
  score = score_;
  time = time_;
}

void TaskBar::LateUpdate() {
  // Compared as numbers: most frames change the time only, and nothing else needs its text.
  auto unchanged = [](const std::optional<BitmapFont>& font, auto& shown, auto value) {
    // A missing writer counts as unchanged, which keeps the caller from using an empty optional. A
    // writer without a text object is written again even for an equal value.
    if (!font || (value == shown && font->fontObject())) return true;
    shown = value;
    return false;
  };
  if (!unchanged(rankFont, shownRank_, getRankPlayer()))
    rankFont->setText(std::to_string(shownRank_), 0, 0, "GUI", "GUI");
  // 9.991 and 9.999 both give 999, so moving between them rewrites nothing.
  if (!unchanged(fontTime, shownHundredths_, std::trunc(time * 100.0f)))
    fontTime->setText(formatTime(time), 0, 0, "GUI", "GUI");
  if (!unchanged(fontGold, shownGold_, gold)) fontGold->setText(std::to_string(gold), 0, 0, "GUI", "GUI");
  if (!unchanged(fontScore, shownScore_, score)) fontScore->setText(std::to_string(score), 0, 0, "GUI", "GUI");
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::TaskBar, "GamePlay.TaskBar",
                      .field("rankLabel", &GamePlay::TaskBar::rankLabel)
                      .field("goldLabel", &GamePlay::TaskBar::goldLabel)
                      .field("timeLabel", &GamePlay::TaskBar::timeLabel)
                      .field("scoreLabel", &GamePlay::TaskBar::scoreLabel)
                      .field("dots", &GamePlay::TaskBar::dots));
