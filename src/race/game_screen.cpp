/*
 * Runs one race from building the track to the result. Start loads and checks the level, then the
 * first LateUpdate freezes everything at the start line; resumeGame sets it moving, pauseGame
 * stops it and finishGame ends it once. The flags started_, isRunning, begun_ and finished_ and
 * the global input mode decide which input and clock steps apply. Pick-ups, skills and bullet hits
 * come in through the other methods, which create objects in the layer containers and add to
 * m_gold and m_score.
 */
#include "race/game_screen.h"

#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "core/worlds.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/background.h"
#include "race/bullet.h"
#include "race/button_skills.h"
#include "race/combo.h"
#include "race/effect.h"
#include "race/gold.h"
#include "race/gold_addition.h"
#include "race/level_check.h"
#include "race/level_template.h"
#include "race/map_object_names.h"
#include "race/revival_task.h"
#include "race/task_bar.h"
#include "toolkit/actions.h"
#include "toolkit/actor.h"
#include "toolkit/animation.h"
#include "toolkit/bitmap_font.h"

using platform::GameObject;
using platform::Vector3;

// The strings are the names scene data uses. "resultLayer" and "dialog" fill the template paths
// resultLayerTemplate and dialogTemplate, not the objects of those names, which are made at run
// time.
CD_REGISTER_COMPONENT(GamePlay::GameScreen, "GamePlay.GameScreen",
                      .field("animals", &GamePlay::GameScreen::animals)
                      .field("goldLayer", &GamePlay::GameScreen::goldLayer)
                      .field("coinLayer", &GamePlay::GameScreen::coinLayer)
                      .field("boosterLayer", &GamePlay::GameScreen::boosterLayer)
                      .field("springsLayer", &GamePlay::GameScreen::springsLayer)
                      .field("skillRandomLayer", &GamePlay::GameScreen::skillRandomLayer)
                      .field("shadowLayer", &GamePlay::GameScreen::shadowLayer)
                      .field("taskbar", &GamePlay::GameScreen::taskbar)
                      .field("buttonSkills", &GamePlay::GameScreen::buttonSkills)
                      .field("pauseLayer", &GamePlay::GameScreen::pauseLayer)
                      .field("background", &GamePlay::GameScreen::background)
                      .field("bulletLayer", &GamePlay::GameScreen::bulletLayer)
                      .field("effectLayer", &GamePlay::GameScreen::effectLayer)
                      .field("scoreLayer", &GamePlay::GameScreen::scoreLayer)
                      .field("revivalTask", &GamePlay::GameScreen::revivalTask)
                      .field("counterLayer", &GamePlay::GameScreen::counterLayer)
                      .field("resultLayer", &GamePlay::GameScreen::resultLayerTemplate)
                      .field("dialog", &GamePlay::GameScreen::dialogTemplate)
                      .field("combo1", &GamePlay::GameScreen::combo1)
                      .field("combo2", &GamePlay::GameScreen::combo2)
                      .field("goldAddition", &GamePlay::GameScreen::goldAddition));

namespace GamePlay {
namespace {

// Map number per level index; fifteen levels share five maps per world, so level indexes 1 and 3
// both get map 2.
constexpr std::array<int, 15> kTemplateNumbers{1, 2, 3, 2, 3, 4, 3, 4, 5, 1, 2, 4, 3, 4, 5};
// Threshold per level index for a rival's roll in eatSkillRandom: later levels let rivals gain
// skills at least as often.
constexpr std::array<int, 15> kPerSkills{30, 30, 35, 35, 40, 40, 45, 45, 50, 55, 60, 60, 65, 65, 70};
/// Total stars each skill needs when the player brought no loadout, by SkillType.
constexpr std::array<int, 8> kSkillStars{0, 0, 35, 135, 15, 55, 75, 95};
/// Where the level template sits: template units (x, −y) become world (x / 100 − 4, y / 100 + 2.5).
constexpr Vector3 kMapPlacement{-4, 2.5f, 0};
constexpr float kMapScale = 0.01f;
/// The quit dialog's question (its second line stays empty).
constexpr const char* kQuitQuestion = "Do you want to quit?";
/// The track's pick-ups and pads, made at the template's markers.
constexpr std::array<const char*, 4> kItemTemplates{"Booster", "Springs", "Coin", "SkillRandom"};
/// Score pop-ups: they rise by kScoreRise (world units) in kScoreSeconds and go.
constexpr const char* kScore10Sprite = "Textures/add10";
constexpr const char* kScore5Sprite = "Textures/add5";
constexpr platform::Vector2 kScoreRise{2, 1.5f};
constexpr float kScoreSeconds = 1.5f;
/// The picture a taken coin leaves behind.
constexpr const char* kDroppedGoldTemplate = "Gold";
/// Each paying combo step: gold per step of the run, and coin pictures queued.
constexpr int kComboGoldPerStep = 5;
constexpr int kComboCoins = 20;

/// The flying icon of a picked-up skill: half size, rising to the right for 1.5 s.
constexpr float kFlyingIconScale = 0.5f;
constexpr platform::Vector2 kFlyingIconRise{3, 1.5f};
constexpr float kFlyingIconSeconds = 1.5f;

/// What one use of each bullet kind makes, by SkillType: objects and their offset from the user.
struct Shot {
  const char* templatePath;
  int count;
  float dx, dy; // world units
};
// Rows must stay in SkillType order, as addSkill uses the kind as the index. The three THIENTHACH
// bullets start at the same point.
constexpr std::array<Shot, 6> kShots{{
    {"Bullets/LUA", 1, 0, 0.2f},
    {"Bullets/DONGBANG", 1, 0, 0.2f},
    {"Bullets/THIENTHACH", 3, 0.2f, 0.4f},
    {"Bullets/SET", 1, 0.2f, 0.2f},
    {"Bullets/BOM", 1, 0, 0.5f},
    {"Bullets/DOICHO", 1, 0.3f, 0.2f},
}};

/// What a hit does, by SkillType (the swap has its own rule).
struct Hit {
  std::array<const char*, 2> effects; // templates, following the hit animal
  bool destroysBullet;
  const char* look;                   // the stunned animal's look
  int icon;                           // the player's bar icon (EmotionType), -1 for none
};
// Five rows are enough because the swap returns before the table is read. The last row's -1 also
// spares the player's combo, since showRevivalTask is what breaks it.
constexpr std::array<Hit, 5> kHits{{
    {{"Effects/LUA", nullptr}, true, Animal::STATE_FIRE, CUOIDEU},
    {{"Effects/DONGBANG", nullptr}, true, Animal::STATE_RUN, HOAMAT},
    {{"Effects/THIENTHACH", "Effects/CHOANG"}, true, Animal::STATE_SHOCK, HOAMAT},
    {{"Effects/SET", nullptr}, false, Animal::STATE_FIRE, HOAMAT}, // flies on through the next
    {{"Effects/LUA", nullptr}, true, Animal::STATE_FIRE, -1},
}};
constexpr float kStunSeconds = 2;
constexpr float kShieldSeconds = 5; // a shield used again starts over
constexpr platform::Vector2 kPush{0, -300}; // newtons, towards the ground

/// Stars of a place: 1st three, 2nd–3rd two, 4th–5th one, lower none.
int starsForPlace(int place) {
  if (place == 1) return 3;
  if (place == 2 || place == 3) return 2;
  if (place == 4 || place == 5) return 1;
  return 0;
}

bool modeIs(std::string_view mode) { return InputController::Name == mode; }
void setMode(std::string_view mode) { InputController::Name = std::string(mode); }

void setShown(const platform::Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Goes by index over the live child list, so fn must not detach children, or the next one would be
// skipped.
template <class T> void eachChild(const platform::Ref<GameObject>& container, T&& fn) {
  if (!container) return;
  for (std::size_t i = 0; i < container->childCount(); ++i) fn(container->child(i));
}

} // namespace

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

// Level index 5 gives 4; an index outside the table falls back to map 1.
int GameScreen::templateNumber(int levelIndex) {
  return levelIndex >= 0 && levelIndex < int(kTemplateNumbers.size()) ? kTemplateNumbers[levelIndex] : 1;
}

const char* GameScreen::worldName(int world) { return Worlds::valid(world) ? Worlds::name(world) : Worlds::NAMES[0]; }

std::string GameScreen::mapPath(int world, int levelIndex) {
  return std::string("Maps/") + worldName(world) + std::to_string(templateNumber(levelIndex));
}

// Checks the level and the item templates before setupMap fills the track, and sets started_ near
// the end. refuse leaves that flag false, so Update and LateUpdate then do nothing.
void GameScreen::Start() {
  // later: hide the bottom banner ad once the ad manager exists.
  setMode(InputNames::DIALOG);

  // The racers or their rivals failed the scene already: nothing to build.
  if (gameObject().runtime().sceneLoadFailed()) return;
  // Everything below is required: a race short of its track, its finish or its pick-ups would
  // run on (or be won) without them.
  const std::string path = mapPath(Attr::currentWorld, Attr::currentLevel);
  GameObject* map = loadLevelTemplate(path, gameObject().runtime());
  if (!map) return refuse("the level " + path + " cannot be loaded");
  if (const auto blockers = findLevelBlockers(*map, path); !blockers.empty()) {
    for (const std::string& line : blockers) platform::Log::error(line);
    return refuse("the level " + path + " cannot be raced (" + std::to_string(blockers.size()) +
                  (blockers.size() == 1 ? " fault" : " faults") + " above)");
  }
  for (const char* item : kItemTemplates)
    if (!platform::Resources::Load<platform::Prefab>(item))
      return refuse(std::string("the track item template \"") + item + "\" cannot be loaded");
  map->transform().setLocalPosition(kMapPlacement);
  map->transform().setLocalEulerAngles({0, 0, 0});
  const float z = map->transform().localScale().z;
  // A child at template position (400, -250) ends up at 400 * 0.01 - 4 = 0 and -250 * 0.01 + 2.5 =
  // 0. The z scale stays as loaded.
  map->transform().setLocalScale({kMapScale, kMapScale, z});
  mapObject = map;

  revivalPositions.clear();
  getSkillChoosed();
  setupMap(*map);
  if (!unmadeItem_.empty()) return refuse("the track item template \"" + unmadeItem_ + "\" cannot be made");
  // Done after setupMap so that whatever then hangs under the map gets the layer too; with no
  // "Map" layer defined the layers stay as they are.
  if (const auto mapLayer = gameObject().runtime().settings().layerIndex("Map")) setLayerRecursive(*map, *mapLayer);

  shopFont = std::make_unique<BitmapFont>("Fonts/shop_font", "Fonts/shop_font_xml", nullptr);
  comboFont = std::make_unique<BitmapFont>("Fonts/font_combo", "Fonts/font_combo_xml", nullptr);
  for (Combo* combo : {combo1.get(), combo2.get()})
    if (combo) combo->setFont(*comboFont);
  createDialog();

  m_time = 0;
  m_gold = 0;
  m_score = 0;
  perSkills = kPerSkills;
  isRunning = true;
  // Makes the next LateUpdate call prepareGame, which clears isRunning again and holds the race at
  // the start line.
  isPrepare = true;
  started_ = true;
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
}

void GameScreen::refuse(const std::string& reason) {
  started_ = false;
  gameObject().runtime().failSceneLoad(reason);
}

// Race time grows only while isRunning holds, so pauses and the wait at the start line do not
// count.
void GameScreen::Update() {
  if (!started_ || !isRunning) return;
  m_time += platform::Time::deltaTime();
  if (taskbar) taskbar->setParams(m_gold, m_score, m_time);
}

// Handles the tap, then the back key, then the one-time freeze. That last step comes at the end
// and clears isPrepare, so neither a starting tap nor a back press acts in the frame of
// preparation.
void GameScreen::LateUpdate() {
  if (!started_) return;
  const bool tap = platform::Input::GetMouseButtonDown(0) || platform::Input::GetKeyDown(platform::KeyCode::Space);
  if (tap) {
    if (modeIs(InputNames::GAMESCREEN) && InputController::IsScreen) {
      if (GameObject* player = getAnimal(0))
        if (auto* animal = player->GetComponent<Animal>()) animal->Jump();
    } else if (!isPrepare && !begun_ && !finished_ && InputController::IsScreen &&
               (!counterLayer || counterLayer->componentCount() == 0)) {
      // Until the start overlay exists, a tap on the race frozen at its start line starts it.
      // A pause is left only by the back key (and the pause overlay's buttons).
      resumeGame();
    }
  } else if (platform::Input::GetMouseButtonUp(0)) {
    // Until a release sets IsScreen again, a press that found it false neither jumps nor starts
    // the race.
    InputController::IsScreen = true;
  }

  const bool back = platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
                    platform::Input::GetKeyDown(platform::KeyCode::Backspace);
  // Back moves one step at a time: racing goes to a pause with the quit question, an open question
  // goes to the pause overlay, and the pause overlay goes back to racing. Without a dialog, the
  // first step shows the pause overlay directly.
  if (back && !isPrepare) {
    if (dialog && dialog->activeSelf() && modeIs(InputNames::DIALOG)) {
      if (auto* question = dialog->GetComponent<DialogVantor>()) question->hideDialog();
      setShown(pauseLayer, true);
    } else if (modeIs(InputNames::GAMESCREEN)) {
      pauseGame();
      if (dialog) { // the quit question takes the pause overlay's place
        if (auto* question = dialog->GetComponent<DialogVantor>()) question->showDialog();
        setShown(pauseLayer, false);
      }
    } else if (pauseLayer && pauseLayer->activeSelf()) {
      resumeGame();
    }
  }

  if (isPrepare) {
    isPrepare = false;
    if (buttonSkills && shopFont) buttonSkills->setFonts(*shopFont);
    prepareGame();
  }
}

void GameScreen::OnApplicationFocus(bool hasFocus) {
  // Only a running race reacts: before the start, in a pause or a dialog and after the finish
  // the mode is "dialog", and during the countdown it is empty.
  const bool racing = !finished_ && !InputController::Name.empty() && !modeIs(InputNames::DIALOG);
  if (!hasFocus) {
    platform::Log::info("Pause true");
    // Nobody is watching: the animal would run into the holes unattended.
    if (racing) pauseGame();
    return;
  }
  // A loss of focus has already set the dialog mode, so the gain that follows finds racing false.
  // This pauses just a race that was still running when focus came.
  if (racing) {
    pauseGame();
    platform::Log::info("Pause");
  }
}

// Freezes the race without the pause overlay and without touching bullets, effects or music. It
// serves the start line and the finish; pauseGame does the fuller stop.
void GameScreen::prepareGame() {
  if (animals) animals->setRunning(false);
  if (background) background->setRuning(false);
  setMode(InputNames::DIALOG);
  isRunning = false;
  if (revivalTask) revivalTask->setRunning(false);
  setAnimationRunning(false);
}

// Leaving the GAMESCREEN mode is what stops taps from jumping and keeps a second focus event from
// pausing again. Its counterpart resumeGame has to undo each switch set here.
void GameScreen::pauseGame() {
  if (animals) animals->setRunning(false);
  if (background) background->setRuning(false);
  setMode(InputNames::DIALOG);
  setShown(pauseLayer, true);
  isRunning = false;
  if (revivalTask) revivalTask->setRunning(false);
  setAnimationRunning(false);
  setBulletRunning(false);
  SoundManager::PauseMusic();
}

// Called at the countdown's end, by the first tap and by the back key. begun_ stays set from here
// on, so a later tap cannot end a pause through the start branch.
void GameScreen::resumeGame() {
  begun_ = true;
  setMode(InputNames::GAMESCREEN);
  if (animals) animals->setRunning(true);
  setShown(pauseLayer, false);
  if (background) background->setRuning(true);
  isRunning = true;
  if (revivalTask) revivalTask->setRunning(true);
  setAnimationRunning(true);
  setBulletRunning(true);
  SoundManager::ResumeMusic(Sounds::BG1);
}

// Covers what lies on the track. Gold has two switches, its frame animation and its own Gold
// component, and shadows stop through their Actor.
void GameScreen::setAnimationRunning(bool running) {
  auto animate = [running](GameObject& o) {
    if (auto* a = o.GetComponent<Animation>()) a->setRunning(running);
  };
  eachChild(coinLayer, animate);
  eachChild(goldLayer, [&animate, running](GameObject& o) {
    animate(o);
    if (auto* gold = o.GetComponent<Gold>()) gold->setRunning(running);
  });
  eachChild(boosterLayer, animate);
  eachChild(shadowLayer, [running](GameObject& o) {
    if (auto* actor = o.GetComponent<Actor>()) actor->setRunning(running);
  });
}

// Covers what the race creates as it goes: bullets with their animation, effects, and the flying
// pop-ups. Effect::setRunning passes the switch on to its own animation, so none is set here.
void GameScreen::setBulletRunning(bool running) {
  eachChild(bulletLayer, [running](GameObject& o) {
    if (auto* bullet = o.GetComponent<Bullet>()) bullet->setRunning(running);
    if (auto* a = o.GetComponent<Animation>()) a->setRunning(running);
  });
  eachChild(effectLayer, [running](GameObject& o) {
    if (auto* effect = o.GetComponent<Effect>()) effect->setRunning(running);
  });
  eachChild(scoreLayer, [running](GameObject& o) {
    if (auto* actor = o.GetComponent<Actor>()) actor->setRunning(running);
  });
}

// Makes the quit dialog once, hidden. If its template is missing or lacks the component, dialog
// stays null and the back key uses the pause overlay alone.
void GameScreen::createDialog() {
  if (dialogTemplate.empty()) return;
  GameObject* made = platform::Instantiate(dialogTemplate);
  if (!made) return; // the loader has logged the missing template
  auto* question = made->GetComponent<DialogVantor>();
  if (!question) {
    platform::Log::error("the quit dialog template ", platform::quotedForLog(dialogTemplate, platform::kLogPathChars),
                         " has no DialogVantor");
    platform::Destroy(made);
    return;
  }
  Vector3 p = made->transform().localPosition();
  made->transform().setLocalPosition({p.x, p.y, -8});
  question->setText(kQuitQuestion, "");
  platform::Ref<GameObject> pause = pauseLayer;
  question->setDialogTwo(Dialog::DialogButton([] {
                           SoundManager::LoadBgMusic(Sounds::MENU, true);
                           Scenes::Load(Scenes::MAP);
                         }),
                         // The race stays paused: back to the pause overlay.
                         Dialog::DialogButton([pause] { setShown(pause, true); }));
  question->hideDialog();
  dialog = made;
}

void GameScreen::guideGame() {
  GameObject* made = platform::Instantiate("GuideLayer");
  if (!made) return; // later: the guide overlay; the loader has logged the missing template
  guideLayer = made;
}

// Activating the counter layer lets its countdown run, and that ends in resumeGame. Without one,
// the pause overlay comes up and the race can be resumed from there.
void GameScreen::showCounter() {
  if (counterLayer) counterLayer->SetActive(true);
  else pauseGame();
}

// finished_ lets the ending run once and also bars the start tap and the focus pause afterwards.
void GameScreen::finishGame() {
  if (finished_) return;
  finished_ = true;
  // later: interstitial ad.
  prepareGame();
  // Without a task bar the place counts as first. Place 4 gives one star and the VOTAY sound;
  // place 6 gives none and the THUA sound.
  const int place = taskbar ? taskbar->getRankPlayer() : 1;
  finishPlace_ = place;
  const int stars = starsForPlace(place);
  if (!resultLayerTemplate.empty())
    if (GameObject* made = platform::Instantiate(resultLayerTemplate)) resultLayer = made;
  // later: ResultLayer.setParams(m_score, place, m_gold, m_time) on the result overlay.
  platform::Log::info("Race finished: score=", m_score, " place=", place, " gold=", m_gold, " time=",
                      TaskBar::formatTime(m_time), " stars=", stars);
  setMode(InputNames::DIALOG);
  SoundManager::stopMusic();
  SoundManager::playSoundLong(stars >= 1 ? Sounds::VOTAY : Sounds::THUA);
}

GameObject* GameScreen::getAnimal(int animalIndex) const {
  return animals ? animals->getAnimal(animalIndex) : nullptr;
}

// Fills skills from the player's loadout, or from earned stars when every slot is -1. useSkills is
// true in the first case alone, and without it eatSkillRandom gives the player nothing.
void GameScreen::getSkillChoosed() {
  skills.clear();
  useSkills = false;
  for (int s : Attr::currentSkills)
    if (s != -1) skills.push_back(s);
  if (!skills.empty()) {
    useSkills = true;
    return;
  }
  // Sums the stars of every level in all worlds; with 35 stars the kinds 0, 1, 2 and 4 qualify.
  int total = 0;
  for (int level = 0; level < Data::WORLD_COUNT * Data::LEVELS_PER_WORLD; ++level)
    total += Data::getData(Data::key(Data::KEY_STAR, level));
  for (int kind = 0; kind < int(kSkillStars.size()); ++kind)
    if (kSkillStars[kind] <= total) skills.push_back(kind);
}

// Rivals roll against the level's threshold and use the skill at once through addSkill. The
// player's skill goes to buttonSkills instead, with an icon and 5 points.
void GameScreen::eatSkillRandom(SkillType type, Vector3 position, int animalIndex) {
  if (animalIndex != 0) {
    const int r = platform::Random::Range(1, 100);
    // A level outside 0 to 14 would read past perSkills, so it takes the first entry.
    const int level = Attr::currentLevel >= 0 && Attr::currentLevel < 15 ? Attr::currentLevel : 0;
    if (r <= perSkills[level]) addSkill(type, animalIndex);
    return;
  }
  // A player without a loadout gets no icon, no skill and no points.
  if (!useSkills) return;
  if (scoreLayer) {
    // The picked-up skill flies off towards the buttons.
    GameObject* icon = gameObject().runtime().createObject("SkilRand", scoreLayer.get());
    if (const auto mapLayer = gameObject().runtime().settings().layerIndex("Map")) icon->setLayer(*mapLayer);
    auto& t = icon->transform();
    t.setLocalPosition({position.x, position.y, -1});
    t.setLocalScale({kFlyingIconScale, kFlyingIconScale, t.localScale().z});
    auto* renderer = icon->AddComponent<platform::SpriteRenderer>();
    if (buttonSkills) renderer->sprite = buttonSkills->skillSprites[std::size_t(SkillRandom::getSkillIndex(type))];
    renderer->sortingLayerName = "MapObject";
    // A Ref instead of a raw pointer: the icon may be destroyed before its rise ends, and the
    // check then skips it.
    platform::Ref<GameObject> self(icon);
    icon->AddComponent<Actor>()->addAction(std::make_unique<ActionSequence>(
        actionList(std::make_unique<ActionMoveTo>(position.x + kFlyingIconRise.x, position.y + kFlyingIconRise.y,
                                                  kFlyingIconSeconds),
                   std::make_unique<ActionRunnable>(Runnable([self] {
                     if (self) platform::Destroy(self.get());
                   })))));
  }
  // Outside the scoreLayer check, so the skill and points count even when there is no place for
  // the icon.
  if (buttonSkills) buttonSkills->eateSkill(type);
  addScore(5, position);
}

// Carries out one use of a skill. The six bullet kinds come first in SkillType, so kind <= DOICHO
// both picks the bullet branch and keeps the index inside kShots; a user at (10, 1) fires
// THIENTHACH from (10.2, 1.4).
void GameScreen::addSkill(SkillType type, int animalIndex) {
  if (int(type) > TANGTOC) return;
  const SkillType kind = SkillRandom::getSkillType(int(type));
  GameObject* user = getAnimal(animalIndex);
  if (!user) return;
  const Vector3 u = user->transform().localPosition();
  if (kind <= DOICHO) {
    const Shot& shot = kShots[std::size_t(kind)];
    for (int n = 0; n < shot.count; ++n) createBullet(shot.templatePath, animalIndex, u.x + shot.dx, u.y + shot.dy);
    return;
  }
  auto* animal = user->GetComponent<Animal>();
  if (!animal) return;
  if (kind == BAOVE) {
    // A shield in place only starts its time over; one whose picture went is given a new one.
    if (animal->IsProtected && animal->protectedEffect) animal->protectedEffect->stateTime = kShieldSeconds;
    else if (Effect* shield = createEffect("Effects/BAOVE", *user)) animal->protectedEffect = shield;
    animal->setProtected();
  } else {
    createEffect("Effects/TANGTOC", *user);
    animal->setSpeedUp();
  }
}

void GameScreen::shot(SkillType type) {
  if (buttonSkills) buttonSkills->shot(type);
}

// Applies a bullet to the animal it touched. An animal already standing is passed over before
// anything is created or destroyed, so the bullet is kept and the stun is not restarted.
void GameScreen::AnimalcollisionWithBullet(GameObject* animalObject, GameObject* bulletObject) {
  if (!animalObject || !bulletObject) return;
  auto* animal = animalObject->GetComponent<Animal>();
  const auto* bullet = bulletObject->GetComponent<Bullet>();
  if (!animal || !bullet || animal->isStanding) return;
  const SkillType kind = bullet->skillType;
  if (kind > DOICHO) return;

  if (kind == DOICHO) {
    createEffect("Effects/KHOI", *animalObject);
    // Read before the bullet is destroyed, since the pointer must not be used after that.
    const int shooterIndex = bullet->animalIndex;
    platform::Destroy(bulletObject);
    GameObject* shooter = getAnimal(shooterIndex);
    // Hitting its own shooter, or having a shooter that is gone, costs the bullet and leaves the
    // smoke but moves nobody.
    if (!shooter || shooter == animalObject) return;
    createEffect("Effects/KHOI", *shooter);
    // A racer that has fallen lies below the dead line and comes back only through its revival:
    // trading places with it would put the other one down there with no way back to the track.
    const auto* shooterAnimal = shooter->GetComponent<Animal>();
    if (animal->IsRevival() || (shooterAnimal && shooterAnimal->IsRevival())) return;
    // Both places are read before either is written, or the second racer would be given its own
    // spot back. A hit at (50, 1) by a shooter at (42, 0) trades those x and y; each keeps its own
    // z.
    const Vector3 hit = animalObject->transform().localPosition();
    const Vector3 from = shooter->transform().localPosition();
    shooter->transform().setLocalPosition({hit.x, hit.y, from.z});
    animalObject->transform().setLocalPosition({from.x, from.y, hit.z});
    return;
  }

  const Hit& hit = kHits[std::size_t(kind)];
  for (const char* effect : hit.effects)
    if (effect) createEffect(effect, *animalObject);
  if (hit.destroysBullet) platform::Destroy(bulletObject);
  animal->setStand(true, kStunSeconds, hit.look);
  if (animal->animalBody) animal->animalBody->AddForce(kPush);
  // Rivals are stunned without a bar. For the player, BOM has no icon, so neither bar nor combo
  // break follows.
  if (animal->animalIndex == 0 && hit.icon >= 0) showRevivalTask(kStunSeconds, EmotionType(hit.icon));
}

// The combos break even when there is no bar to show. setCombo(-1) with one argument picks the int
// overload, which ends both runs.
void GameScreen::showRevivalTask(float duration, EmotionType emotionType) {
  if (revivalTask) {
    revivalTask->setIcon(emotionType);
    revivalTask->show(duration);
  }
  setCombo(-1);
}

// Puts a new effect on target, under effectLayer so that setBulletRunning can pause it. Returns
// null when the template is missing or has no Effect; callers that keep the pointer must check.
Effect* GameScreen::createEffect(const char* templatePath, GameObject& target) {
  GameObject* made = platform::Instantiate(templatePath, effectLayer.get());
  if (!made) return nullptr; // the loader has named the template
  made->setName("Effect");
  auto* effect = made->GetComponent<Effect>();
  if (!effect) {
    platform::Log::errorOnce(std::string("GameScreen:effect:") + templatePath,
                             std::string("the effect template \"") + templatePath + "\" has no GamePlay.Effect");
    platform::Destroy(made);
    return nullptr;
  }
  effect->setTarget(&target);
  return effect;
}

void GameScreen::createBullet(const char* templatePath, int animalIndex, float x, float y) {
  GameObject* made = platform::Instantiate(templatePath, bulletLayer.get());
  if (!made) return; // the loader has named the template
  auto* bullet = made->GetComponent<Bullet>();
  if (!bullet) {
    platform::Log::errorOnce(std::string("GameScreen:bullet:") + templatePath,
                             std::string("the bullet template \"") + templatePath + "\" has no GamePlay.Bullet");
    platform::Destroy(made);
    return;
  }
  made->setName(MapObjectNames::Bullet);
  // Layer names count from 1: the player, index 0, fires on "Animal1". Children get the layer too;
  // without such a layer the template's own stays.
  const std::string layerName = "Animal" + std::to_string(animalIndex + 1);
  if (const auto layer = gameObject().runtime().settings().layerIndex(layerName)) setLayerRecursive(*made, *layer);
  const float z = made->transform().localPosition().z;
  made->transform().setLocalPosition({x, y, z});
  bullet->animalIndex = animalIndex;
}

// Scores of 10 and 5 get a pop-up; others just add to the total. The total grows even when
// scoreLayer is missing.
void GameScreen::addScore(int score, Vector3 position) {
  if ((score == 10 || score == 5) && scoreLayer) {
    GameObject* popup = gameObject().runtime().createObject("Score", scoreLayer.get());
    popup->transform().setLocalPosition({position.x, position.y, -1});
    if (const auto layer = gameObject().runtime().settings().layerIndex("Map")) popup->setLayer(*layer);
    auto* sprite = popup->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = platform::Sprite::loadOrPlaceholder(score == 10 ? kScore10Sprite : kScore5Sprite);
    sprite->sortingLayerName = "MapObject";
    auto* actor = popup->AddComponent<Actor>();
    auto rise = std::make_unique<ActionMoveTo>(position.x + kScoreRise.x, position.y + kScoreRise.y, kScoreSeconds);
    // The +10 goes where its rise ends (a pause holds both); the +5 after 1.5 s of game time.
    if (score == 10) {
      platform::Ref<GameObject> self(popup);
      actor->addAction(std::make_unique<ActionSequence>(actionList(
          std::move(rise), std::make_unique<ActionRunnable>(Runnable([self] {
            if (self) platform::Destroy(self.get());
          })))));
    } else {
      actor->addAction(std::move(rise));
      platform::Destroy(popup, kScoreSeconds);
    }
  }
  m_score += score;
}

void GameScreen::addDurtGold(Vector3 coinPosition) {
  GameObject* gold = platform::Instantiate(kDroppedGoldTemplate);
  if (!gold) return; // the loader has logged the missing template
  gold->transform().setLocalPosition({coinPosition.x, coinPosition.y, 0});
  // Under goldLayer the picture is reached by setAnimationRunning and so stops with the race.
  if (goldLayer) gold->SetParent(goldLayer.get(), true);
  if (auto* sprite = gold->GetComponent<platform::SpriteRenderer>()) sprite->sortingLayerName = "MapObject";
}

// Skill hits count on combo1, and just for type 1. Steps 2 and 3 pay 10 and 15 gold, so a run of
// three earns 25; the first step pays nothing. m_gold grows at once, while goldAddition gets the
// coin pictures.
void GameScreen::setCombo(int type, SkillType skillType) {
  if (type != 1 || !combo1) return;
  combo1->setCombo(SkillRandom::getSkillIndex(skillType));
  const int steps = combo1->getNumberCombo();
  if (steps < 2) return;
  if (goldAddition) goldAddition->addGold1(kComboCoins);
  m_gold += kComboGoldPerStep * steps;
}

// Item events count on combo2, apart from the skill run; -1 ends both. The pay rule is the same as
// for skill hits, and a change from one item kind to another starts again at 1 and pays nothing.
void GameScreen::setCombo(int itemIndex) {
  if (itemIndex == -1) {
    if (combo1) combo1->setCombo(-1);
    if (combo2) combo2->setCombo(-1);
    return;
  }
  if (!combo2) return;
  combo2->setCombo(itemIndex);
  const int steps = combo2->getNumberCombo();
  if (steps < 2) return;
  if (goldAddition) goldAddition->addGold2(kComboCoins);
  m_gold += kComboGoldPerStep * steps;
}

// Sets the layer on the object first and then on its whole subtree, depth first.
void GameScreen::setLayerRecursive(GameObject& object, int layer) {
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i) setLayerRecursive(object.child(i), layer);
}

} // namespace GamePlay
