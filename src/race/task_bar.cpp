#include "race/task_bar.h"

#include <charconv>
#include <cmath>

#include "platform/core/component_registry.h"
#include "race/dots.h"

namespace GamePlay {

std::string TaskBar::formatTime(float seconds) {
  // Float arithmetic as the clock itself keeps it: 0.29 s shows as 0.29, not 0.28.
  const float shown = std::trunc(seconds * 100.0f) / 100.0f;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

void TaskBar::Start() {
  rankFont.emplace("Fonts/font_rank", "Fonts/font_rank_xml", rankLabel.get());
  fontTime.emplace("Fonts/font_time", "Fonts/font_time_xml", timeLabel.get());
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
  auto write = [](std::optional<BitmapFont>& font, std::string& shown, std::string text) {
    // Rebuilding unchanged glyphs every frame would only churn objects; the picture is the same.
    if (!font || (text == shown && font->fontObject())) return;
    font->setText(text, 0, 0, "GUI", "GUI");
    shown = std::move(text);
  };
  write(rankFont, shownRank_, std::to_string(getRankPlayer()));
  write(fontTime, shownTime_, formatTime(time));
  write(fontGold, shownGold_, std::to_string(gold));
  write(fontScore, shownScore_, std::to_string(score));
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::TaskBar, "GamePlay.TaskBar",
                      .field("rankLabel", &GamePlay::TaskBar::rankLabel)
                      .field("goldLabel", &GamePlay::TaskBar::goldLabel)
                      .field("timeLabel", &GamePlay::TaskBar::timeLabel)
                      .field("scoreLabel", &GamePlay::TaskBar::scoreLabel)
                      .field("dots", &GamePlay::TaskBar::dots));
