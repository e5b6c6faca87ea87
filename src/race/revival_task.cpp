/*
 * Counts down the player's waiting time and draws it as a shrinking bar. `show` sets the time and
 * `setIcon` the picture; `Update` counts only while both `isVisible` and `isRunning` hold, so a
 * pause freezes the bar where it is.
 */
#include "race/revival_task.h"

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

CD_REGISTER_COMPONENT(GamePlay::RevivalTask, "GamePlay.RevivalTask",
                      .field("icons", &GamePlay::RevivalTask::icons)
                      .field("Icon", &GamePlay::RevivalTask::Icon)
                      .field("Task", &GamePlay::RevivalTask::Task));

namespace GamePlay {

void RevivalTask::setIcon(EmotionType emotion) {
  // The range check keeps an odd value from indexing outside `icons`.
  const int index = emotion >= 0 && emotion < int(icons.size()) ? int(emotion) : 0;
  if (platform::GameObject* icon = Icon.get()) {
    auto* renderer = icon->GetComponent<platform::SpriteRenderer>();
    if (!renderer) {
      renderer = icon->AddComponent<platform::SpriteRenderer>();
      renderer->sortingLayerName = "GUI";
    }
    renderer->sprite = icons[std::size_t(index)];
  }
  isRunning = true;
}

void RevivalTask::show(float seconds) {
  isVisible = true;
  duration = stateTime = seconds;
  scaleX = 1;
  setLength(scaleX);
  gameObject().SetActive(true);
}

void RevivalTask::Update() {
  if (!isVisible || !isRunning) return;
  stateTime -= platform::Time::deltaTime();
  // With 4 seconds in all and 3 left the bar is at 0.75. The test avoids dividing by zero after
  // `show(0)`.
  scaleX = duration > 0 ? stateTime / duration : 0;
  if (stateTime <= 0) {
    // The last step usually overshoots below 0, which would give the bar a negative scale.
    scaleX = 0;
    isVisible = false;
    gameObject().SetActive(false);
  }
  setLength(scaleX);
}

void RevivalTask::setLength(float scale) {
  if (platform::GameObject* task = Task.get()) task->transform().setLocalScale({scale, 1, 1});
}

} // namespace GamePlay
