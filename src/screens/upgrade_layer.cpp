/*
 * Shows and sells upgrades for the animal currently selected in the shop. Tapping an item moves
 * the highlight and calls UpdateUI, which remembers the index that upgrade() later buys for.
 * Levels and prices come from UpgradeInfo and the gold from Data, so setUpgradeInfo has to run
 * before either call has an effect. setFont must also come first, because it fills in the item
 * names used in the labels.
 */
#include "screens/upgrade_layer.h"

#include <string>
#include <utility>

#include "core/data.h"
#include "platform/core/component_registry.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"
#include "toolkit/label.h"

CD_REGISTER_COMPONENT(UpgradeLayer, "UpgradeLayer",
                      .field("currentLevelLabel", &UpgradeLayer::currentLevelLabel)
                      .field("nextLevelLabel", &UpgradeLayer::nextLevelLabel)
                      .field("goldLabel", &UpgradeLayer::goldLabel)
                      .field("maxLevelLabel", &UpgradeLayer::maxLevelLabel)
                      .field("nextLevel", &UpgradeLayer::nextLevel)
                      .field("boardGold", &UpgradeLayer::boardGold)
                      .field("upgradeButton", &UpgradeLayer::upgradeButton)
                      .field("chooseSkill", &UpgradeLayer::chooseSkill)
                      .field("levelIconItems", &UpgradeLayer::levelIconItems)
                      .field("levelIcons", &UpgradeLayer::levelIcons)
                      .field("shopScreen", &UpgradeLayer::shopScreen));
CD_REGISTER_COMPONENT(BoosterSpringsListener, "BoosterSpringsListener",
                      .field("chooseObject", &BoosterSpringsListener::chooseObject)
                      .field("upgradeLayer", &BoosterSpringsListener::upgradeLayer)
                      .field("itemIndex", &BoosterSpringsListener::itemIndex));
CD_REGISTER_COMPONENT(UpgradeButtonClickListener, "UpgradeButtonClickListener",
                      .field("upgradeLayer", &UpgradeButtonClickListener::upgradeLayer));

namespace {

// A label is a component, so the object that carries it is switched instead. The choice is made at
// compile time, and an unset reference is ignored.
template <class T> void show(const platform::Ref<T>& ref, bool on) {
  if (T* o = ref.get()) {
    if constexpr (std::is_same_v<T, platform::GameObject>) o->SetActive(on);
    else o->gameObject().SetActive(on);
  }
}

} // namespace

void UpgradeLayer::setFont(const BitmapFont& fontShop) {
  for (const auto* ref : {&currentLevelLabel, &nextLevelLabel, &goldLabel, &maxLevelLabel})
    if (Label* l = ref->get()) l->setFont(fontShop);
  // Written once; UpdateUI afterwards only shows or hides this label.
  if (Label* l = maxLevelLabel.get()) l->setText("MAX LEVEL", 0, 15, true);
  // The order must match the indices the item listeners pass: 0 for speed, 1 for jump.
  itemNames = {"Speed", "Jump"};
}

void UpgradeLayer::setUpgradeInfo(std::shared_ptr<UpgradeInfo> info) { upgradeInfo = std::move(info); }

void UpgradeLayer::UpdateUI(int item) {
  // A rejected call leaves the previous selection in place. The name and icon arrays hold two
  // entries, so UPGRADE_ITEMS must not exceed 2.
  if (!upgradeInfo || item < 0 || item >= Data::UPGRADE_ITEMS) return;
  const int a = ShopScreen::currentAnimal();
  const int level = upgradeInfo->getLevel(a, item);
  itemIndex = item;
  const bool more = level < UpgradeInfo::MAX_LEVEL;
  show(currentLevelLabel, more);
  show(nextLevelLabel, more);
  show(goldLabel, more);
  show(nextLevel, more);
  show(boardGold, more);
  show(upgradeButton, more);
  show(maxLevelLabel, !more);
  const std::string& name = itemNames[static_cast<std::size_t>(item)];
  // At the top level there is no next value or price to ask for; the labels keep their old text
  // while hidden. At level 3 the speed labels begin "Speed Lv3 : " and "Speed Lv4 : ".
  if (more) {
    if (Label* l = currentLevelLabel.get())
      l->setText(name + " Lv" + std::to_string(level) + " : " + std::to_string(upgradeInfo->getItem(a, item, false)), 0, 12,
                 true);
    if (Label* l = nextLevelLabel.get())
      l->setText(name + " Lv" + std::to_string(level + 1) + " : " + std::to_string(upgradeInfo->getItem(a, item, true)), 0,
                 12, true);
    if (Label* l = goldLabel.get()) l->setText(std::to_string(upgradeInfo->getCostItem(a, item)), 0, 0);
  }
  platform::GameObject* icon = levelIconItems[static_cast<std::size_t>(item)].get();
  auto* renderer = icon ? icon->GetComponent<platform::SpriteRenderer>() : nullptr;
  // Pictures are stored from index 0 while levels count from 1, so level 3 uses levelIcons[2]. A
  // level of 0, or one beyond the list, leaves the sprite unchanged.
  if (renderer && level >= 1 && level <= static_cast<int>(levelIcons.size()))
    renderer->sprite = levelIcons[static_cast<std::size_t>(level - 1)];
}

void UpgradeLayer::upgrade() {
  if (!upgradeInfo) return;
  const int a = ShopScreen::currentAnimal();
  // Stays 0 until UpdateUI accepts another item, so a purchase before any pick goes to speed.
  const int i = itemIndex;
  // The button hides at the top level; a stray tap there must not charge for nothing.
  if (upgradeInfo->getLevel(a, i) >= UpgradeInfo::MAX_LEVEL) return;
  const int cost = upgradeInfo->getCostItem(a, i);
  const std::int32_t gold = Data::getData(Data::KEY_COIN);
  // An exact match is enough: 200 gold pays a cost of 200 and leaves 0.
  if (cost > gold) return;
  {
    // The gold and the level land together: a kill between them must not take the gold alone.
    platform::Prefs::Batch batch;
    Data::saveData(Data::KEY_COIN, gold - cost);
    upgradeInfo->upgrade(a, i);
  }
  // Rereads the new level, so buying the last one swaps the price and button for the "MAX LEVEL"
  // label.
  UpdateUI(i);
  if (ShopScreen* screen = shopScreen.get()) screen->UpdateCoin();
}

// Moves only the highlight; itemIndex keeps its value, so the caller needs UpdateUI(0) as well to
// select speed.
void UpgradeLayer::resetChooseItem() {
  if (platform::GameObject* highlight = chooseSkill.get()) {
    platform::Transform& t = highlight->transform();
    t.setLocalPosition({kSpeedItemX, kSpeedItemY, t.localPosition().z});
  }
}

void BoosterSpringsListener::Start() {
  ShopButton::Start();
  platform::GameObject* highlight = chooseObject.get();
  // An Actor on the highlight means it already pulses. Listeners sharing one highlight each run
  // this, and only the first may add the endless action.
  if (!highlight || highlight->GetComponent<Actor>()) return;
  highlight->AddComponent<Actor>()->addAction(std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER,
      std::make_unique<ActionSequence>(
          actionList(std::make_unique<ActionScaleTo>(kPulseSmall, kPulseSmall, kPulseSeconds, Interpolation::swingOut),
                     std::make_unique<ActionScaleTo>(1.0f, 1.0f, kPulseSeconds, Interpolation::swingOut)))));
}

void BoosterSpringsListener::act() {
  if (platform::GameObject* highlight = chooseObject.get()) {
    platform::Transform& t = highlight->transform();
    // Local coordinates are copied across, so the highlight lines up only if its parent's space
    // matches the item's. Its own z is kept.
    const platform::Vector3 item = transform().localPosition();
    t.setLocalPosition({item.x, item.y + 0.01f, t.localPosition().z});
  }
  if (UpgradeLayer* layer = upgradeLayer.get()) layer->UpdateUI(itemIndex);
}

void UpgradeButtonClickListener::act() {
  if (UpgradeLayer* layer = upgradeLayer.get()) layer->upgrade();
}
