/*
 * Counts repeated events of one kind and drives the banner that shows the run. setCombo feeds the
 * count, showCombo opens the window by refilling stateTime, and Update drains it, shrinks the bar
 * and finally clears the run. setFont has to come before a banner is shown, or the bar appears
 * without text.
 */
#include "race/combo.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "race/game_screen.h"
#include "toolkit/actor.h"

namespace GamePlay {

void Combo::setFont(const BitmapFont& comboFont) { fontCombo.emplace(comboFont, label.get()); }

void Combo::Start() {
  isRunning = true;
  if (label) pl = label->transform().localPosition();
  // A banner that setCombo already opened before Start stays up.
  if (!isVisibled) hideCombo();
}

void Combo::setCombo(int index) {
  if (index == -1) {
    // The window's clock is left running: when it runs out it clears whatever was counted since.
    hideCombo();
    numberCombo = 0;
  } else if (index != comboIndex) {
    numberCombo = 1;
    comboIndex = index;
    hideCombo();
  } else {
    // Three events of kind 0 give 1 (still hidden), then "ax2 COMBO", then "ax3 COMBO". After a
    // break by -1 the kind is kept, so its next event lands here and makes 1 again.
    ++numberCombo;
    if (numberCombo >= 2) {
      showCombo();
      isUpdateTask = true;
      stateTime = totalTime;
    }
  }
}

void Combo::Update() {
  if (!isRunning || !isUpdateTask) return;
  stateTime -= platform::Time::deltaTime();
  if (stateTime <= 0) {
    stateTime = 0;
    hideCombo();
    comboIndex = -1;
    numberCombo = 0;
    comboType = NONE;
    isUpdateTask = false;
  }
  setTaskScale(stateTime / totalTime);
}

void Combo::showCombo() {
  isVisibled = true;
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i).SetActive(true);
  stateTime = totalTime;
  setTaskScale(1);
  if (!fontCombo) return;
  // texts is indexed by kind; a value outside its nine entries gets no title instead of reading
  // past the array.
  const bool known = comboIndex >= 0 && comboIndex < static_cast<int>(texts.size());
  const std::string text = (known ? texts[comboIndex] : std::string()) + "x" + std::to_string(numberCombo) + " COMBO";
  fontCombo->setText(text, -2, 18, "GUI", "GUI", false);
}

void Combo::hideCombo() {
  isVisibled = false;
  if (label)
    while (auto* actor = label->GetComponent<Actor>()) platform::Destroy(actor);
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i).SetActive(false);
}

void Combo::setTaskScale(float x) {
  if (!task) return;
  const float z = task->transform().localScale().z;
  task->transform().setLocalScale({x, 1, z});
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::Combo, "GamePlay.Combo",
                      .field("label", &GamePlay::Combo::label)
                      .field("task", &GamePlay::Combo::task)
                      .field("gameScreen", &GamePlay::Combo::gameScreen)
                      .field("totalTime", &GamePlay::Combo::totalTime));
