/*
 * Runs the shop: browsing the animals, buying them, and moving between the roster page and the
 * skill page. A tap passes through ShopButton, which checks the mode and calls act(); the arrows
 * change Attr::currentAnimal and then have ShopScreen redraw, while Buy writes gold and ownership
 * to the Data store before the same redraw. Attr::currentAnimal is the shared selection, and
 * InputController::Name decides whether the shop or a dialog takes input. Awake has to create the
 * fonts and the upgrade info before Start hands them to the panels. Page moves run as actions on
 * an Actor, and the Back listener reads the roster's x position to tell which page is up.
 */
#include "screens/shop_screen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/event_manager.h"
#include "core/roster.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"
#include "screens/pick_layer.h"
#include "screens/upgrade_layer.h"
#include "toolkit/actions.h"
#include "toolkit/label.h"

// The scene key "dialog" fills dialogTemplate, the prefab's name, and not the member called
// dialog, which createDialog sets at run time.
CD_REGISTER_COMPONENT(ShopScreen, "ShopScreen",
                      .field("bgObject", &ShopScreen::bgObject)
                      .field("animalName", &ShopScreen::animalName)
                      .field("lockObject", &ShopScreen::lockObject)
                      .field("nextButton", &ShopScreen::nextButton)
                      .field("pickLayer", &ShopScreen::pickLayer)
                      .field("starLabel", &ShopScreen::starLabel)
                      .field("goldLabel", &ShopScreen::goldLabel)
                      .field("upgradeLayer", &ShopScreen::upgradeLayer)
                      .field("buyLayer", &ShopScreen::buyLayer)
                      .field("dialog", &ShopScreen::dialogTemplate));
CD_REGISTER_COMPONENT(BigAnimals, "BigAnimals", .field("animals", &BigAnimals::animals));
CD_REGISTER_COMPONENT(AnimalNameShop, "AnimalNameShop");
CD_REGISTER_COMPONENT(BuyLayer, "BuyLayer",
                      .field("boosterLabel", &BuyLayer::boosterLabel)
                      .field("springsLabel", &BuyLayer::springsLabel)
                      .field("starLabel", &BuyLayer::starLabel)
                      .field("goldLabel", &BuyLayer::goldLabel));
CD_REGISTER_COMPONENT(SortingLayerShop, "SortingLayerShop", .field("sortingName", &SortingLayerShop::sortingName));
CD_REGISTER_COMPONENT(SortingLayerExposed, "SortingLayerExposed");
CD_REGISTER_COMPONENT(ShopLayer, "ShopLayer");
CD_REGISTER_COMPONENT(NextPrevClickListener, "NextPrevClickListener",
                      .field("bigAnimals", &NextPrevClickListener::bigAnimals)
                      .field("buttonIndex", &NextPrevClickListener::buttonIndex)
                      .field("shopScreen", &NextPrevClickListener::shopScreen));
CD_REGISTER_COMPONENT(BuyButtonClickListener, "BuyButtonClickListener",
                      .field("shopScreen", &BuyButtonClickListener::shopScreen));
CD_REGISTER_COMPONENT(NextShopButtonListener, "NextShopButtonListener",
                      .field("shopLayer", &NextShopButtonListener::shopLayer)
                      .field("pickSkillLayer", &NextShopButtonListener::pickSkillLayer));
CD_REGISTER_COMPONENT(BackShopButtonListener, "BackShopButtonListener",
                      .field("shopLayer", &BackShopButtonListener::shopLayer)
                      .field("pickSkillLayer", &BackShopButtonListener::pickSkillLayer));

namespace shop {

bool backKeyDown() {
  return platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
         platform::Input::GetKeyDown(platform::KeyCode::Backspace);
}
bool inShopMode() { return InputController::Name == InputNames::SHOP; }
bool inDialogMode() { return InputController::Name == InputNames::DIALOG; }

// A sequence that is cut short here also loses the ActionRunnable waiting at its end. The page
// code relies on this: a page called back before its hide step has run is not hidden afterwards.
Actor* freshActor(platform::GameObject& object) {
  if (auto* old = object.GetComponent<Actor>()) platform::Destroy(old);
  return object.AddComponent<Actor>();
}

} // namespace shop

namespace {

void setShopMode() { InputController::Name = std::string(InputNames::SHOP); }

void setActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.get()) o->SetActive(active);
}

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which a plain char can hold.
std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ShopScreen

// Bound once, so the registration made on enable is the one removed on disable.
ShopScreen::ShopScreen() : updateGoldListener(platform::Callback::bind(this, &ShopScreen::UpdateGold)) {}
ShopScreen::~ShopScreen() = default;

// Start and updateUI use both fonts and upgradeInfo without testing them, so all three have to be
// made here.
void ShopScreen::Awake() {
  // Before OnEnable: a gold event may come before Start.
  nameFont_.emplace(kNameFont, std::string(kNameFont) + "_xml", &gameObject());
  shopFont_.emplace(kShopFont, std::string(kShopFont) + "_xml", nullptr);
  upgradeInfo = std::make_shared<UpgradeInfo>();
}

// Gold events are heard only while the component is enabled. Start sets the gold label itself, so
// the first amount shown needs no event.
void ShopScreen::OnEnable() { EventManager::StartListening(Events::UPDATE_GOLD, updateGoldListener); }
void ShopScreen::OnDisable() { EventManager::StopListening(Events::UPDATE_GOLD, updateGoldListener); }

// Records of 3, 2, 7 and -1 count as 3 + 2 + 3 + 0 = 8.
std::int32_t ShopScreen::storedStarTotal() {
  std::int32_t total = 0;
  // A record is 0 to 3 stars; anything else in the store must not overflow the sum.
  for (int n = 0; n < Data::WORLD_COUNT * Data::LEVELS_PER_WORLD; ++n)
    total += std::clamp<std::int32_t>(Data::getData(Data::key(Data::KEY_STAR, n)), 0, 3);
  return total;
}

// The result is used unchecked as an index into the price and name arrays, so code that reads them
// should go through this and not through Attr::currentAnimal.
int ShopScreen::currentAnimal() { return Roster::valid(Attr::currentAnimal) ? Attr::currentAnimal : 0; }

// Any value other than 1 counts as locked, and index 0 gets no exception.
bool ShopScreen::owned(int animal) { return Data::getData(Data::key(Data::KEY_ANIMAL_UNLOCK, animal)) == 1; }

void ShopScreen::Start() {
  setShopMode();
  // World indexes 0 to 3 give "Textures/bg1" to "Textures/bg4". The clamp turns an index of 7 into
  // bg4 and one of -2 into bg1, so no other name is asked for.
  if (platform::GameObject* bg = bgObject.get())
    if (auto* renderer = bg->GetComponent<platform::SpriteRenderer>())
      renderer->sprite =
          platform::Sprite::loadOrPlaceholder(kBackgroundPrefix + std::to_string(std::clamp(Attr::currentWorld, 0, 3) + 1));
  for (int i = 0; i < Data::ANIMAL_COUNT; ++i) animalNames[static_cast<std::size_t>(i)] = Roster::ANIMALS[static_cast<std::size_t>(i)].kind;
  // Comes before updateAnimalName below, because setName draws nothing until a font is set.
  if (AnimalNameShop* name = animalName.get()) name->setFont(*nameFont_);
  // The shop opens on the animal last confirmed with Next; only Next writes it, but a store
  // edited by hand falls back to the dog.
  const std::int32_t stored = Data::getData(Data::KEY_CURRENT_ANIMAL);
  // Overwrites a choice that was browsed to but not confirmed, so leaving the shop without Next
  // forgets it.
  Attr::currentAnimal = Roster::valid(stored) ? stored : 0;
  updateAnimalName();
  // Read once per opening and then reused by buyAnimal. Buying spends no stars, so the figure
  // still holds after a purchase.
  totalStar = storedStarTotal();
  if (Label* stars = starLabel.get()) {
    stars->setFont(*shopFont_);
    stars->setText(std::to_string(totalStar), 0, 0);
  }
  if (Label* gold = goldLabel.get()) gold->setFont(*shopFont_);
  UpdateCoin();
  if (UpgradeLayer* upgrades = upgradeLayer.get()) {
    upgrades->setFont(*shopFont_);
    upgrades->setUpgradeInfo(upgradeInfo);
    // Filled again now that the panel has its font and the shared info. For an owned animal,
    // updateAnimalName above has already called UpdateUI before either was set.
    upgrades->UpdateUI(1);
    upgrades->UpdateUI(0);
  }
  if (BuyLayer* buy = buyLayer.get()) buy->setFont(*shopFont_);
  // Has to follow the setFont calls above, since it writes the buy panel's labels.
  updateUI();
  createDialog();
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBannerAdsBottom(false);
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
}

// Each early return leaves the shop usable without notices: dialogVantor() then gives null and
// showNotice does nothing.
void ShopScreen::createDialog() {
  if (dialogTemplate.empty()) return;
  platform::GameObject* made = platform::Instantiate(dialogTemplate);
  if (!made) return; // the loader has logged why
  dialog = made;
  DialogVantor* d = dialogVantor();
  if (!d) {
    platform::Log::errorOnce("shop-dialog:" + dialogTemplate,
                             "dialog template " + platform::quotedForLog(dialogTemplate) + " has no DialogVantor");
    return;
  }
  // The dialog's button calls dialogOk, which gives input back to the shop. Without this link the
  // mode would remain dialog after OK, and the shop's buttons would stay deaf.
  d->setDialogOne(Dialog::DialogButton::bind(this, &ShopScreen::dialogOk));
}

DialogVantor* ShopScreen::dialogVantor() const {
  platform::GameObject* d = dialog.get();
  return d ? d->GetComponent<DialogVantor>() : nullptr;
}

void ShopScreen::dialogOk() { setShopMode(); }

// Ownership is read from the store on every call, so this has to run after each change of animal
// and after each purchase. The owned and locked controls are exact opposites: the lock and the buy
// panel, or Next and the upgrade panel.
void ShopScreen::updateAnimalName() {
  const int a = currentAnimal();
  if (AnimalNameShop* name = animalName.get()) name->setName(upperCase(animalNames[static_cast<std::size_t>(a)]));
  const bool isOwned = owned(a);
  setActive(lockObject, !isOwned);
  setActive(nextButton, isOwned);
  UpgradeLayer* upgrades = upgradeLayer.get();
  // The panel is made active before UpdateUI is called on it. For a locked animal it is hidden and
  // left unfilled.
  if (upgrades) upgrades->gameObject().SetActive(isOwned);
  if (isOwned && upgrades) {
    upgrades->UpdateUI(1);
    upgrades->UpdateUI(0);
  }
  if (BuyLayer* buy = buyLayer.get()) buy->gameObject().SetActive(!isOwned);
  if (PickLayer* pick = pickLayer.get()) pick->updateAnimalIndex();
}

void ShopScreen::updateUI() {
  if (UpgradeLayer* upgrades = upgradeLayer.get()) upgrades->resetChooseItem();
  const int a = currentAnimal();
  const auto i = static_cast<std::size_t>(a);
  // Prices come from the starCosts and goldCosts members, the same ones buyAnimal checks, so the
  // price shown is the price taken.
  if (BuyLayer* buy = buyLayer.get()) buy->setParams(upgradeInfo->getSpeed(a), upgradeInfo->getJump(a), starCosts[i], goldCosts[i]);
}

void ShopScreen::UpdateCoin() {
  if (Label* gold = goldLabel.get()) gold->setText(std::to_string(Data::getData(Data::KEY_COIN)), 0, 0);
}

void ShopScreen::UpdateGold() { UpdateCoin(); }

// Expects a locked animal: ownership is not tested, so a call for an owned one would take the gold
// again. Animal 2 costs 25 stars and 5000 gold. With 30 stars and 6200 gold it is unlocked and
// 1200 gold is left; with 20 stars and 6200 gold the notice appears; with 4000 gold nothing
// changes.
void ShopScreen::buyAnimal() {
  const int a = currentAnimal();
  const auto i = static_cast<std::size_t>(a);
  const std::int32_t gold = Data::getData(Data::KEY_COIN);
  if (starCosts[i] <= totalStar && goldCosts[i] <= gold) {
    {
      // The gold and the animal land together: a kill between them must not take the gold alone.
      platform::Prefs::Batch batch;
      Data::saveData(Data::KEY_COIN, gold - goldCosts[i]);
      Data::saveData(Data::key(Data::KEY_ANIMAL_UNLOCK, a), 1);
    }
    // Outside the inner braces, so the batch has ended before ownership is read back. This call
    // swaps the lock and the buy panel for Next and the upgrade panel.
    updateAnimalName();
    updateUI();
    if (UpgradeLayer* upgrades = upgradeLayer.get()) upgrades->resetChooseItem();
  } else if (gold >= goldCosts[i]) {
    // Gold enough, stars short. (Short of gold, stars or not, nothing is said.)
    showNotice("Not enough stars to unlock!");
  }
  UpdateCoin();
}

// The mode changes only once a dialog is really there to answer. From then on the shop's buttons
// ignore presses until dialogOk or the back key in LateUpdate restores the shop mode.
void ShopScreen::showNotice(std::string_view text) {
  DialogVantor* d = dialogVantor();
  if (!d) return; // no dialog to answer: the shop keeps the pointer
  d->setText(text);
  d->showDialog();
  InputController::Name = std::string(InputNames::DIALOG);
}

void ShopScreen::showNotEnoughCoin() { showNotice("Not enough golds!"); }

void ShopScreen::buyAnimal2() {
  const int a = currentAnimal();
  Data::saveData(Data::key(Data::KEY_ANIMAL_UNLOCK, a), 1);
  Data::addCoin(-goldCosts[static_cast<std::size_t>(a)]);
  updateAnimalName();
  updateUI();
  if (UpgradeLayer* upgrades = upgradeLayer.get()) upgrades->resetChooseItem();
  UpdateCoin();
}

void ShopScreen::LateUpdate() {
  if (!shop::backKeyDown() || !shop::inDialogMode()) return;
  DialogVantor* d = dialogVantor();
  // Only the notice that is up: the skill page's question closes itself.
  if (!d || !d->gameObject().activeSelf()) return;
  d->hideDialog();
  setShopMode();
}

// ---------------------------------------------------------------------------------------------
// Roster pieces

void BigAnimals::setAnimalIndex(int animalIndex) {
  if (!Roster::valid(animalIndex)) return;
  // Every picture is visited, so the one shown before is switched off without being remembered.
  // Empty slots are skipped. If the list is shorter than the roster, a valid index may show no
  // picture and still becomes the current animal.
  for (std::size_t i = 0; i < animals.size(); ++i)
    if (platform::GameObject* a = animals[i].get()) a->SetActive(static_cast<int>(i) == animalIndex);
  Attr::currentAnimal = animalIndex;
}

// Checked against the list's own size, which the scene decides. An index outside it gives null
// here, with no fallback to the first animal as in ShopScreen::currentAnimal.
platform::GameObject* BigAnimals::getAnimalObject() const {
  const int a = Attr::currentAnimal;
  if (a < 0 || a >= static_cast<int>(animals.size())) return nullptr;
  return animals[static_cast<std::size_t>(a)].get();
}

// Builds a text object of its own on this game object, replacing an earlier one. Names set before
// the first call are dropped.
void AnimalNameShop::setFont(const BitmapFont& font) { nameFont.emplace(font, &gameObject()); }

void AnimalNameShop::setName(std::string_view name) {
  if (nameFont) nameFont->setText(name, 0, 0, "Default", "GUI", true);
}

void BuyLayer::Awake() { desFont.emplace(ShopScreen::kNameFont, std::string(ShopScreen::kNameFont) + "_xml", nullptr); }

void BuyLayer::setFont(const BitmapFont& fontShop) {
  if (Label* l = starLabel.get()) l->setFont(fontShop);
  if (Label* l = goldLabel.get()) l->setFont(fontShop);
  // desFont exists only once Awake has run. Before that the two price labels still get their font,
  // and the speed and jump lines are left without one.
  if (!desFont) return;
  if (Label* l = boosterLabel.get()) l->setFont(*desFont);
  if (Label* l = springsLabel.get()) l->setFont(*desFont);
}

void BuyLayer::setParams(int booster, int springs, int starUnlock, int cost) {
  if (Label* l = starLabel.get()) l->setText(std::to_string(starUnlock), 0, 0, true);
  if (Label* l = goldLabel.get()) l->setText(std::to_string(cost), 0, 0, true);
  // Laid out at full size, then shrunk: the centring is worked out on the unscaled text.
  const auto stat = [](Label* l, const std::string& text) {
    if (!l) return;
    platform::Transform& t = l->transform();
    // Matters from the second call on: the label was left at 0.7 by the one before, and the text
    // would otherwise be centred on the shrunken size.
    t.setLocalScale({1, 1, t.localScale().z});
    l->setText(text, 0, 15, true);
    t.setLocalScale({kStatScale, kStatScale, t.localScale().z});
  };
  stat(boosterLabel.get(), "SPEED : " + std::to_string(booster));
  stat(springsLabel.get(), "JUMP : " + std::to_string(springs));
}

// Runs once, so sprites added below this object later keep their own drawing layer.
void SortingLayerShop::Start() {
  for (auto* renderer : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true))
    renderer->sortingLayerName = sortingName;
}

void ShopLayer::Start() {
  // Small already: the actor only starts stepping next frame, and the first frame is drawn.
  platform::Transform& t = transform();
  t.setLocalScale({0, 0, t.localScale().z});
  // The first step takes no time and holds the scale at 0; the second grows it to 1 in half a
  // second, going slightly past 1 before it settles. Going back to the levels during the growth
  // replaces this actor, so the page shrinks from the size it has reached.
  shop::freshActor(gameObject())
      ->addAction(std::make_unique<ActionSequence>(
          actionList(std::make_unique<ActionScaleTo>(0.0f, 0.0f, 0.0f),
                     std::make_unique<ActionScaleTo>(1.0f, 1.0f, kGrowSeconds, Interpolation::swingOut))));
}

// ---------------------------------------------------------------------------------------------
// Buttons

void ShopButton::setScale(float s) {
  platform::Transform& t = transform();
  t.setLocalScale({s, s, t.localScale().z});
}

void ShopButton::setGrey(float grey) {
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {grey, grey, grey, 1};
}

bool ShopButton::reachable() const { return shop::inShopMode(); }

// A press outside the shop mode clears pressed_, so the release that follows is ignored too, even
// if the mode has changed by then.
void ShopButton::OnTouchDown() {
  pressed_ = shop::inShopMode();
  if (!pressed_) return;
  pressedLook(true);
  SoundManager::playButtonSound();
}

// Tests the press and not the mode, so the normal look comes back even if a dialog opened in
// between. It has to run before OnTouchUp, which clears pressed_; otherwise the button would keep
// its pressed look.
void ShopButton::OnCheckUp() {
  if (pressed_) pressedLook(false);
}

// std::exchange comes first in the test, so the press is used up even when the mode check then
// refuses it. A leftover press cannot fire later.
void ShopButton::OnTouchUp() {
  // Only a press taken in the shop's mode, and still in it: a tap begun on a dialog is the dialog's.
  if (!std::exchange(pressed_, false) || !shop::inShopMode()) return;
  act();
}

// Adding ANIMAL_COUNT - 1 instead of subtracting 1 keeps the left side of % from going negative.
// With ten animals, previous from 0 is 9 % 10 = 9, and next from 9 is 10 % 10 = 0. An invalid
// index counts as 0.
int NextPrevClickListener::step(int current, int buttonIndex) {
  const int from = Roster::valid(current) ? current : 0;
  return buttonIndex == 0 ? (from + Data::ANIMAL_COUNT - 1) % Data::ANIMAL_COUNT : (from + 1) % Data::ANIMAL_COUNT;
}

// The selection has to change first, because both ShopScreen calls read it. setAnimalIndex stores
// it along with switching the picture; without a BigAnimals it is stored directly.
void NextPrevClickListener::act() {
  const int next = step(Attr::currentAnimal, buttonIndex);
  if (BigAnimals* animals = bigAnimals.get()) animals->setAnimalIndex(next);
  else Attr::currentAnimal = next;
  if (ShopScreen* screen = shopScreen.get()) {
    screen->updateAnimalName();
    screen->updateUI();
  }
}

void BuyButtonClickListener::act() {
  if (ShopScreen* screen = shopScreen.get()) screen->buyAnimal();
}

// One breath takes 0.4 seconds, down to 0.95 and back. The actor keeps writing the scale, which is
// why this button shows a press by turning grey and not by shrinking.
void NextShopButtonListener::Start() {
  ShopButton::Start();
  shop::freshActor(gameObject())
      ->addAction(std::make_unique<ActionRepeat>(
          ActionRepeat::FOREVER,
          std::make_unique<ActionSequence>(
              actionList(std::make_unique<ActionScaleTo>(0.95f, 0.95f, 0.2f, Interpolation::sine),
                         std::make_unique<ActionScaleTo>(1.0f, 1.0f, 0.2f, Interpolation::sine)))));
}

// Both pages move at the same time, the roster from 0 to -8 and the skill page to 0. The roster is
// switched off only at the end of its slide, so it can be seen leaving; the skill page is switched
// on before its slide for the same reason.
void NextShopButtonListener::act() {
  if (platform::GameObject* roster = shopLayer.get())
    shop::freshActor(*roster)->addAction(std::make_unique<ActionSequence>(
        actionList(std::make_unique<ActionMoveTo>(ShopPages::kRosterAway, 0.0f, ShopPages::kSlideSeconds),
                   std::make_unique<ActionRunnable>(Runnable::bind(this, &NextShopButtonListener::hideShopLayer)))));
  if (platform::GameObject* skills = pickSkillLayer.get()) {
    skills->SetActive(true);
    shop::freshActor(*skills)->addAction(std::make_unique<ActionMoveTo>(0.0f, 0.0f, ShopPages::kSlideSeconds));
  }
  // Stores the checked index, so an invalid selection is saved as 0. This is the value Start reads
  // when the shop opens again.
  Data::saveData(Data::KEY_CURRENT_ANIMAL, ShopScreen::currentAnimal());
}

void NextShopButtonListener::hideShopLayer() { setActive(shopLayer, false); }

// The key asks only that no dialog is open, which is wider than the touch path, where ShopButton
// insists on the shop mode.
void BackShopButtonListener::Update() {
  // The shop's own LateUpdate closes a dialog after this, so one key press never does both.
  if (shop::backKeyDown() && !shop::inDialogMode()) backPressed();
}

void BackShopButtonListener::backPressed() {
  platform::GameObject* roster = shopLayer.get();
  if (!roster) return;
  const float x = roster->transform().localPosition().x;
  // Exact comparison is meant here: the slides have to end on precisely 0 and kRosterAway. At 0
  // the shop closes, at -8 the roster returns, and at a value such as -3.2 the press is ignored.
  // Changing the resting places means changing these tests too.
  if (x == 0) {
    // The shrink leaves x at 0, so another press during it starts a new half second from the
    // current size, and the levels load only when an uninterrupted shrink ends.
    shop::freshActor(*roster)->addAction(std::make_unique<ActionSequence>(
        actionList(std::make_unique<ActionScaleTo>(0.0f, 0.0f, ShopPages::kLeaveSeconds, Interpolation::swingIn),
                   std::make_unique<ActionRunnable>(Runnable::bind(this, &BackShopButtonListener::loadLevels)))));
  } else if (x == ShopPages::kRosterAway) {
    // hideShopLayer switched the roster off after its slide, so it has to be active again before
    // it can be seen coming back.
    roster->SetActive(true);
    shop::freshActor(*roster)->addAction(std::make_unique<ActionMoveTo>(0.0f, 0.0f, ShopPages::kSlideSeconds));
    if (platform::GameObject* skills = pickSkillLayer.get())
      shop::freshActor(*skills)->addAction(std::make_unique<ActionSequence>(
          actionList(std::make_unique<ActionMoveTo>(ShopPages::kSkillsAway, 0.0f, ShopPages::kSlideSeconds),
                     std::make_unique<ActionRunnable>(Runnable::bind(this, &BackShopButtonListener::hidePickLayer)))));
  }
  // Any other place: a page is still sliding.
}

// Runs as the last step of the skill page's slide. Pressing Next before then replaces that actor,
// and the page stays on.
void BackShopButtonListener::hidePickLayer() { setActive(pickSkillLayer, false); }

void BackShopButtonListener::loadLevels() { Scenes::Load(Scenes::LEVEL); }
