#include "race/game_screen.h"

#include "core/attr.h"
#include "core/data.h"
#include "core/sound_manager.h"
#include "core/worlds.h"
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
#include "platform/window/screen.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/background.h"
#include "race/combo.h"
#include "race/gold.h"
#include "race/gold_addition.h"
#include "race/level_check.h"
#include "race/level_template.h"
#include "race/task_bar.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"
#include "toolkit/animation.h"
#include "toolkit/bitmap_font.h"

using platform::GameObject;
using platform::Vector3;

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

constexpr std::array<int, 15> kTemplateNumbers{1, 2, 3, 2, 3, 4, 3, 4, 5, 1, 2, 4, 3, 4, 5};
constexpr std::array<int, 15> kPerSkills{30, 30, 35, 35, 40, 40, 45, 45, 50, 55, 60, 60, 65, 65, 70};
/// Total stars each skill needs when the player brought no loadout, by SkillType.
constexpr std::array<int, 8> kSkillStars{0, 0, 35, 135, 15, 55, 75, 95};
/// Where the level template sits: template units (x, −y) become world (x / 100 − 4, y / 100 + 2.5).
constexpr Vector3 kMapPlacement{-4, 2.5f, 0};
constexpr float kMapScale = 0.01f;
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

template <class T> void eachChild(const platform::Ref<GameObject>& container, T&& fn) {
  if (!container) return;
  for (std::size_t i = 0; i < container->childCount(); ++i) fn(container->child(i));
}

} // namespace

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

int GameScreen::templateNumber(int levelIndex) {
  return levelIndex >= 0 && levelIndex < int(kTemplateNumbers.size()) ? kTemplateNumbers[levelIndex] : 1;
}

const char* GameScreen::worldName(int world) { return Worlds::valid(world) ? Worlds::name(world) : Worlds::NAMES[0]; }

std::string GameScreen::mapPath(int world, int levelIndex) {
  return std::string("Maps/") + worldName(world) + std::to_string(templateNumber(levelIndex));
}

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
  map->transform().setLocalScale({kMapScale, kMapScale, z});
  mapObject = map;

  revivalPositions.clear();
  getSkillChoosed();
  setupMap(*map);
  if (!unmadeItem_.empty()) return refuse("the track item template \"" + unmadeItem_ + "\" cannot be made");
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
  isPrepare = true;
  started_ = true;
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
}

void GameScreen::refuse(const std::string& reason) {
  started_ = false;
  gameObject().runtime().failSceneLoad(reason);
}

void GameScreen::Update() {
  if (!started_ || !isRunning) return;
  m_time += platform::Time::deltaTime();
  if (taskbar) taskbar->setParams(m_gold, m_score, m_time);
}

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
    InputController::IsScreen = true;
  }

  const bool back = platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
                    platform::Input::GetKeyDown(platform::KeyCode::Backspace);
  if (back && !isPrepare) {
    if (dialog && dialog->activeSelf() && modeIs(InputNames::DIALOG)) {
      dialog->SetActive(false);
      setShown(pauseLayer, true);
    } else if (modeIs(InputNames::GAMESCREEN)) {
      pauseGame();
      if (dialog) { // the quit question takes the pause overlay's place
        dialog->SetActive(true);
        setShown(pauseLayer, false);
      }
    } else if (pauseLayer && pauseLayer->activeSelf()) {
      resumeGame();
    }
  }

  if (isPrepare) {
    isPrepare = false;
    // later: buttonSkills.setFonts(shopFont) once the skill bar exists.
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
  if (racing) {
    pauseGame();
    platform::Log::info("Pause");
  }
}

void GameScreen::prepareGame() {
  if (animals) animals->setRunning(false);
  if (background) background->setRuning(false);
  setMode(InputNames::DIALOG);
  isRunning = false;
  // later: stop the revival bar's countdown.
  setAnimationRunning(false);
}

void GameScreen::pauseGame() {
  if (animals) animals->setRunning(false);
  if (background) background->setRuning(false);
  setMode(InputNames::DIALOG);
  setShown(pauseLayer, true);
  isRunning = false;
  // later: stop the revival bar's countdown.
  setAnimationRunning(false);
  setBulletRunning(false);
  SoundManager::PauseMusic();
}

void GameScreen::resumeGame() {
  begun_ = true;
  setMode(InputNames::GAMESCREEN);
  if (animals) animals->setRunning(true);
  setShown(pauseLayer, false);
  if (background) background->setRuning(true);
  isRunning = true;
  // later: let the revival bar count again.
  setAnimationRunning(true);
  setBulletRunning(true);
  SoundManager::ResumeMusic(Sounds::BG1);
}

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

void GameScreen::setBulletRunning(bool running) {
  // later: the Bullet and Effect components' running flags.
  eachChild(bulletLayer, [running](GameObject& o) {
    if (auto* a = o.GetComponent<Animation>()) a->setRunning(running);
  });
  eachChild(scoreLayer, [running](GameObject& o) {
    if (auto* actor = o.GetComponent<Actor>()) actor->setRunning(running);
  });
}

void GameScreen::createDialog() {
  if (dialogTemplate.empty()) return; // later: the quit dialog template and its dialog component
  GameObject* made = platform::Instantiate(dialogTemplate);
  if (!made) return;
  Vector3 p = made->transform().localPosition();
  made->transform().setLocalPosition({p.x, p.y, -8});
  made->SetActive(false);
  dialog = made;
}

void GameScreen::guideGame() {
  GameObject* made = platform::Instantiate("GuideLayer");
  if (!made) return; // later: the guide overlay; the loader has logged the missing template
  guideLayer = made;
}

void GameScreen::showCounter() {
  if (counterLayer) counterLayer->SetActive(true);
  else pauseGame();
}

void GameScreen::finishGame() {
  if (finished_) return;
  finished_ = true;
  // later: interstitial ad.
  prepareGame();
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

void GameScreen::getSkillChoosed() {
  skills.clear();
  useSkills = false;
  for (int s : Attr::currentSkills)
    if (s != -1) skills.push_back(s);
  if (!skills.empty()) {
    useSkills = true;
    return;
  }
  int total = 0;
  for (int level = 0; level < Data::WORLD_COUNT * Data::LEVELS_PER_WORLD; ++level)
    total += Data::getData(Data::key(Data::KEY_STAR, level));
  for (int kind = 0; kind < int(kSkillStars.size()); ++kind)
    if (kSkillStars[kind] <= total) skills.push_back(kind);
}

void GameScreen::eatSkillRandom(SkillType type, Vector3 position, int animalIndex) {
  if (animalIndex != 0) {
    const int r = platform::Random::Range(1, 100);
    const int level = Attr::currentLevel >= 0 && Attr::currentLevel < 15 ? Attr::currentLevel : 0;
    if (r <= perSkills[level]) addSkill(type, animalIndex);
    return;
  }
  if (!useSkills) return;
  // later: the flying pick-up icon and a charge on the skill bar.
  addScore(5, position);
}

void GameScreen::addSkill(SkillType /*type*/, int /*animalIndex*/) {
  // later: bullets and effects of the skills.
}

void GameScreen::shot(SkillType /*type*/) {
  // later: forwarded to the skill bar.
}

void GameScreen::AnimalcollisionWithBullet(GameObject* /*animalObject*/, GameObject* /*bulletObject*/) {
  // later: what a bullet does to the animal it reaches.
}

void GameScreen::showRevivalTask(float /*duration*/, EmotionType /*emotionType*/) {
  // later: the revival bar's icon and countdown.
  setCombo(-1);
}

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
  if (goldLayer) gold->SetParent(goldLayer.get(), true);
  if (auto* sprite = gold->GetComponent<platform::SpriteRenderer>()) sprite->sortingLayerName = "MapObject";
}

void GameScreen::setCombo(int type, SkillType skillType) {
  if (type != 1 || !combo1) return;
  combo1->setCombo(SkillRandom::getSkillIndex(skillType));
  const int steps = combo1->getNumberCombo();
  if (steps < 2) return;
  if (goldAddition) goldAddition->addGold1(kComboCoins);
  m_gold += kComboGoldPerStep * steps;
}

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

void GameScreen::setLayerRecursive(GameObject& object, int layer) {
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i) setLayerRecursive(object.child(i), layer);
}

} // namespace GamePlay
