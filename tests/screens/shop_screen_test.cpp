/*
 * Plays through the real ShopScene without a display: the animal roster with its buying and
 * upgrade panels, then the skill page that leads to the race. A test fills the in-memory store,
 * load() opens the scene and normally lets the roster grow in, and the test then taps and reads
 * objects by path. The two pages, ShopLayer and PickLayer, take turns, and the one that has slid
 * away is inactive, so lookUp() reaches both through the back button's references. Checks compare
 * the store, the choices held in Attr and what the scene shows. Slides and dialogs need their
 * frames stepped before the next tap, because a tap aims at an object's current position.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "screens/pick_layer.h"
#include "screens/shop_screen.h"
#include "screens/upgrade_layer.h"
#include "support/shown_text.h"
#include "toolkit/label.h"

namespace {

using namespace platform;
using testsupport::shownText;

// Both counts leave some slack. At 60 frames a second, 0.5 s is 30 frames and 0.3 s is 18.
constexpr int kSettleFrames = 40; // the roster page grows in for 0.5 s
constexpr int kSlideFrames = 24;  // a page slide is 0.3 s

// Notes ad requests in call order instead of carrying them out. Its lifecycle hooks are empty, so
// load() sets AdsManager::instance itself. The unnamed namespace keeps this class apart from the
// one of the same name in the level board tests.
class RecordingAds : public AdsManager {
public:
  std::vector<std::string> asked;
  void ShowBannerAdsBottom(bool visible) override { asked.push_back(visible ? "banner on" : "banner off"); }

protected:
  void Awake() override {}
  void Start() override {}
  void OnDestroy() override {}
};

// Drops the spaces, so a check does not depend on how a label is spaced. Expected texts compared
// with the result have to be written without spaces too.
std::string squeezed(std::string s) {
  std::erase(s, ' ');
  return s;
}

/// The real "ShopScene" on a memory store prepared by the test, as the level board leaves it.
class ShopTest : public testing::Test {
protected:
  void SetUp() override {
    Audio::useRecorder();
    Prefs::setBackend(makeMemoryPrefs());
    // Has to follow setBackend, because it writes the starting values into the current store.
    // Values that a test saves after SetUp replace them.
    Data::InitData();
    Attr::reset();
    InputController::Name.clear();
    InputController::IsScreen = true;
    InputController::Enabled = true;
  }
  void TearDown() override {
    // The driver goes first, so the scene ends while the store and the audio recorder are still
    // set. A second call finds no driver and only resets what is already reset, which the looping
    // tests rely on.
    driver.reset();
    AdsManager::instance.reset();
    Prefs::setBackend(nullptr);
    Audio::shutdown();
    Attr::reset();
    InputController::Name.clear();
  }

  // Spreads the total over the 60 level records, three stars to a level from the first one on. A
  // total of 14 gives 3, 3, 3, 3, 2 and then zeros. The largest total it can store is 180.
  void setStars(int total) {
    for (int n = 0; n < 60; ++n) {
      const int s = std::min(3, std::max(0, total - 3 * n));
      Data::saveData(Data::key(Data::KEY_STAR, n), s);
    }
  }

  // With settle false the scene is left just after its first frame, with the roster still at scale
  // 0. Tests that tap need the default, which waits until the roster has its full size.
  void load(bool withAds = false, bool settle = true) {
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings, 800, 480);
    driver->runtime().createObject("EventManager")->AddComponent<EventManager>();
    if (withAds) {
      // The recorder exists before the scene loads and is kept through the load, so requests made
      // while the shop starts are noted as well.
      GameObject* kept = driver->runtime().createObject("AdsManager");
      driver->runtime().dontDestroyOnLoad(*kept);
      ads = kept->AddComponent<RecordingAds>();
      AdsManager::instance = ads;
    }
    ASSERT_TRUE(driver->loadScene("ShopScene"));
    if (settle) driver->step(kSettleFrames);
  }

  ShopScreen& shop() { return *driver->get<ShopScreen>("ShopScreen"); }
  /// An object by path, inactive or not (the runtime's find sees only active ones).
  GameObject* lookUp(std::string_view path) {
    // "ShopLayer/BuyLayer/Speed" splits into the root "ShopLayer" and the rest "BuyLayer/Speed".
    // The npos check is needed for a path without a slash: npos + 1 wraps to 0, and the rest would
    // be the whole path again.
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* base = nullptr;
    // Either page may be inactive, so both are taken from the references that the back button
    // holds; the top bar itself stays active on both pages. Other roots go through find and have
    // to be active.
    if (root == "ShopLayer" || root == "PickLayer") {
      auto* back = driver->get<BackShopButtonListener>("TopBar/BackButton");
      base = back ? (root == "ShopLayer" ? back->shopLayer : back->pickSkillLayer).get() : nullptr;
    } else {
      base = driver->find(root);
    }
    return base && !rest.empty() ? base->findChild(rest) : base;
  }
  GameObject& obj(std::string_view path) {
    GameObject* o = lookUp(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  std::string text(std::string_view path) { return shownText(lookUp(path)); }
  // Looks at the whole chain of parents, so an active button on an inactive page is not shown. A
  // path that leads to no object counts as not shown too.
  bool shown(std::string_view path) {
    GameObject* o = lookUp(path);
    return o && o->activeInHierarchy();
  }
  void tap(std::string_view path) { tapObject(obj(path)); }
  // Converts world units to pixels on the 800 by 480 screen, with the world origin in the middle:
  // (-1, 0.6) becomes (300, 300). The two frames afterwards let the tap take effect before the
  // caller checks anything.
  void tapObject(const GameObject& o) {
    const Vector3 p = o.transform().position();
    driver->tap({(p.x + 4) * 100, (p.y + 2.4f) * 100});
    driver->step(2);
  }
  // The member pointer names one of the dialog's buttons, so a single helper serves X, Close and
  // OK. It has to return void because of the ASSERT macros.
  void tapButton(DialogVantor* d, Ref<GameObject> Dialog::Buttons::*which) {
    ASSERT_TRUE(d && d->buttons);
    GameObject* b = (d->buttons.get()->*which).get();
    ASSERT_NE(b, nullptr);
    tapObject(*b);
  }
  void backKey() {
    driver->pressKey(KeyCode::Escape);
    driver->step(2);
  }
  std::string sceneName() { return driver->runtime().activeScene().name(); }
  int gold() { return Data::getData(Data::KEY_COIN); }
  // 0 when the roster is in view, kRosterAway when the skill page has replaced it, and something
  // between the two during a slide.
  float rosterX() { return obj("ShopLayer").transform().localPosition().x; }
  // May be null when the shop holds no dialog; up() accepts that and reports it as closed.
  DialogVantor* notice() { return shop().dialog ? shop().dialog->GetComponent<DialogVantor>() : nullptr; }
  // Finds the dialog through the play button's reference, so it also works while the dialog is
  // hidden.
  DialogVantor* question() {
    GameObject* button = lookUp("PickLayer/PlayButton");
    auto* play = button ? button->GetComponent<PickPlayButton>() : nullptr;
    return play && play->dialog ? play->dialog->GetComponent<DialogVantor>() : nullptr;
  }
  bool up(DialogVantor* d) { return d && d->gameObject().activeSelf(); }

  /// Browses to `animal` with the next arrow.
  void browseTo(int animal) {
    // Ten taps are one full turn of the ten animals. The limit ends the loop when taps have no
    // effect, and the assertion then reports it.
    for (int i = 0; i < 10 && Attr::currentAnimal != animal; ++i) tap("ShopLayer/NextAnimalButton");
    ASSERT_EQ(Attr::currentAnimal, animal);
  }
  void toSkillPage() {
    // Needs an owned animal on view, since the button is hidden for a locked one. The slide has
    // finished by the time this returns.
    tap("ShopLayer/NextButton");
    driver->step(kSlideFrames);
  }
  std::string skillIcon(int i) {
    auto icons = obj("PickLayer").GetComponentsInChildren<SkillClickListener>();
    for (auto* icon : icons)
      if (icon->skillIndex == i) return icon->GetComponent<SpriteRenderer>()->sprite->name;
    return "<none>";
  }
  SkillClickListener* icon(int i) {
    for (auto* c : obj("PickLayer").GetComponentsInChildren<SkillClickListener>())
      if (c->skillIndex == i) return c;
    return nullptr;
  }
  void tapSkill(int i) {
    SkillClickListener* c = icon(i);
    ASSERT_NE(c, nullptr) << "skill " << i;
    tapObject(c->gameObject());
  }

  std::unique_ptr<HeadlessDriver> driver;
  RecordingAds* ads = nullptr;
};

// ---- the roster -------------------------------------------------------------------------------

TEST_F(ShopTest, FirstVisitShowsTheOwnedDogWithItsSpeedUpgrade) {
  // Uses the store as InitData leaves it: 1000 gold, no stars, and the dog owned at speed level 1.
  load(true);
  EXPECT_EQ(InputController::Name, InputNames::SHOP);
  EXPECT_EQ(Attr::currentAnimal, 0);
  EXPECT_EQ(text("ShopLayer/AnimalName"), "DOG");
  EXPECT_TRUE(shown("ShopLayer/BigAnimals/Dog"));
  for (const char* other : {"Hedgehog", "Lion"}) EXPECT_FALSE(shown(std::string("ShopLayer/BigAnimals/") + other));
  EXPECT_FALSE(shown("ShopLayer/Lock"));
  EXPECT_TRUE(shown("ShopLayer/NextButton"));
  EXPECT_TRUE(shown("ShopLayer/UpgradeLayer"));
  EXPECT_FALSE(shown("ShopLayer/BuyLayer"));
  EXPECT_EQ(text("TopBar/StarBar/StarLabel"), "0");
  EXPECT_EQ(text("TopBar/GoldBar/GoldLabel"), "1000");
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/CurrentLevel")), "SpeedLv1:150");
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/NextLevelLabel")), "SpeedLv2:160");
  EXPECT_EQ(text("ShopLayer/UpgradeLayer/BoardGold/Price"), "500");
  EXPECT_FALSE(shown("ShopLayer/UpgradeLayer/MaxLevel"));
  EXPECT_EQ(obj("Background").GetComponent<SpriteRenderer>()->sprite->name, "Textures/bg1");
  // Entering the shop asks for the banner to be hidden, once, and for nothing else.
  EXPECT_EQ(ads->asked, std::vector<std::string>{"banner off"});
}

TEST_F(ShopTest, RosterGrowsInFromNothing) {
  load(false, false); // the scene's first frame has run
  EXPECT_FLOAT_EQ(obj("ShopLayer").transform().localScale().x, 0.0f) << "the first drawn frame shows no roster";
  driver->step(kSettleFrames);
  EXPECT_FLOAT_EQ(obj("ShopLayer").transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(obj("ShopLayer").transform().localScale().y, 1.0f);
}

TEST_F(ShopTest, ArrowsWrapAroundTheRosterWithoutConfirmingTheAnimal) {
  struct Case {
    int from;
    const char* arrow;
    int to;
    const char* name;
  };
  // Rows one and two cross the ends of the roster in both directions: back from 0 gives 9, forward
  // from 9 gives 0. The other two are plain steps in the middle.
  const Case cases[] = {{0, "PrevButton", 9, "LION"},         {9, "NextAnimalButton", 0, "DOG"},
                        {0, "NextAnimalButton", 1, "HEDGEHOG"}, {5, "PrevButton", 4, "CAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.arrow);
    // Gives the case a new store on top of the one the framework prepared. TearDown at the end of
    // the loop body destroys the scene before the next case replaces the store again.
    SetUp();
    for (int a = 0; a < 10; ++a) Data::saveData(Data::key(Data::KEY_ANIMAL_UNLOCK, a), 1);
    Data::saveData(Data::KEY_CURRENT_ANIMAL, c.from);
    load();
    ASSERT_EQ(Attr::currentAnimal, c.from);
    tap(std::string("ShopLayer/") + c.arrow);
    EXPECT_EQ(Attr::currentAnimal, c.to);
    EXPECT_EQ(text("ShopLayer/AnimalName"), c.name);
    int shownCount = 0;
    // Counting the active pictures catches both failures, none shown and two shown at once. The
    // next check makes sure that the active one is the current animal.
    for (auto& a : obj("ShopLayer/BigAnimals").GetComponent<BigAnimals>()->animals) shownCount += a->activeSelf();
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(obj("ShopLayer/BigAnimals").GetComponent<BigAnimals>()->getAnimalObject()->activeSelf(), true);
    EXPECT_EQ(Data::getData(Data::KEY_CURRENT_ANIMAL), c.from) << "browsing confirms nothing";
    TearDown();
  }
}

TEST_F(ShopTest, LockedAnimalShowsItsPricesAndBaseValues) {
  load();
  // Animal 1 is not owned in a fresh store. The buying panel then takes the place of the upgrade
  // panel, and the missing NextButton keeps the player from going on with an animal not yet
  // bought.
  browseTo(1);
  EXPECT_TRUE(shown("ShopLayer/Lock"));
  EXPECT_FALSE(shown("ShopLayer/NextButton"));
  EXPECT_FALSE(shown("ShopLayer/UpgradeLayer"));
  EXPECT_TRUE(shown("ShopLayer/BuyLayer"));
  EXPECT_EQ(text("ShopLayer/BuyLayer/StarRow/Price"), "15");
  EXPECT_EQ(text("ShopLayer/BuyLayer/GoldRow/Price"), "3000");
  EXPECT_EQ(squeezed(text("ShopLayer/BuyLayer/Speed")), "SPEED:160");
  EXPECT_EQ(squeezed(text("ShopLayer/BuyLayer/Jump")), "JUMP:260");
  EXPECT_FLOAT_EQ(obj("ShopLayer/BuyLayer/Speed").transform().localScale().x, BuyLayer::kStatScale);
}

TEST_F(ShopTest, BuyingNeedsTheStarsAndTheGoldAndAsksOnlyWhenGoldIsEnough) {
  struct Case {
    const char* name;
    int stars, gold;
    bool bought;
    int goldAfter;
    bool notice;
  };
  // Animal 1 asks for 15 stars and 3000 gold. Stars are a threshold and stay, while gold is paid:
  // 3000 - 3000 leaves 0. The rows sit one below each limit, 14 stars and 2999 gold. The notice
  // appears when stars are what is missing and the gold would do.
  const Case cases[] = {
      {"both enough", 15, 3000, true, 0, false},
      {"stars short, gold enough", 14, 5000, false, 5000, true},
      {"both short: nothing is said", 14, 2999, false, 2999, false},
      {"gold short, stars enough", 60, 2999, false, 2999, false},
      {"a balance already below zero stays where it is", 60, -50, false, -50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Stars and gold are saved after SetUp, which writes starting values, and before load(), so
    // the shop opens with the case's numbers.
    setStars(c.stars);
    Data::saveData(Data::KEY_COIN, c.gold);
    load();
    browseTo(1);
    tap("ShopLayer/BuyLayer/BuyButton");
    EXPECT_EQ(ShopScreen::owned(1), c.bought);
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(text("TopBar/GoldBar/GoldLabel"), std::to_string(c.goldAfter));
    EXPECT_EQ(up(notice()), c.notice);
    EXPECT_EQ(InputController::Name, c.notice ? InputNames::DIALOG : InputNames::SHOP);
    if (c.notice) {
      EXPECT_EQ(squeezed(shownText(notice()->label1.get())), "Notenoughstarstounlock!");
    }
    EXPECT_EQ(shown("ShopLayer/UpgradeLayer"), c.bought);
    EXPECT_EQ(shown("ShopLayer/NextButton"), c.bought);
    EXPECT_EQ(shown("ShopLayer/Lock"), !c.bought);
    EXPECT_EQ(Data::getData(Data::key(Data::KEY_STAR, 0)), std::min(3, c.stars)) << "stars are never spent";
    TearDown();
  }
}

TEST_F(ShopTest, NoticeClosesWithItsButtonOrOneBackKeyAndTheShopStays) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "X button");
    SetUp();
    setStars(14);
    Data::saveData(Data::KEY_COIN, 5000);
    load();
    browseTo(1);
    tap("ShopLayer/BuyLayer/BuyButton");
    ASSERT_TRUE(up(notice()));
    // The button's position is read when it is tapped, so the notice has to be at rest before
    // tapButton aims at it.
    driver->step(40); // the notice slides in
    // Taps under the notice are not the shop's.
    tap("ShopLayer/PrevButton");
    // An accepted tap on the arrow would have moved from animal 1 to 0.
    EXPECT_EQ(Attr::currentAnimal, 1);
    if (byKey) backKey();
    else tapButton(notice(), &Dialog::Buttons::buttonX);
    EXPECT_FALSE(up(notice()));
    EXPECT_EQ(InputController::Name, InputNames::SHOP);
    // Long enough for the roster to shrink and the level board to load, had the same key press
    // also reached the shop.
    driver->step(40);
    ASSERT_EQ(sceneName(), "ShopScene") << "one key press closed the notice only";
    EXPECT_FLOAT_EQ(obj("ShopLayer").transform().localScale().x, 1.0f) << "the roster did not start leaving";
    TearDown();
  }
}

TEST_F(ShopTest, NextConfirmsTheAnimalAndTheNextVisitOpensOnIt) {
  Data::saveData(Data::key(Data::KEY_ANIMAL_UNLOCK, 3), 1);
  load();
  browseTo(3);
  toSkillPage();
  // NextButton is what writes the choice to the store. Browsing changes Attr::currentAnimal alone,
  // so animal 4, looked at further down, leaves the stored 3 as it is.
  EXPECT_EQ(Data::getData(Data::KEY_CURRENT_ANIMAL), 3);
  EXPECT_FLOAT_EQ(rosterX(), ShopPages::kRosterAway);
  EXPECT_FALSE(obj("ShopLayer").activeSelf());
  EXPECT_TRUE(obj("PickLayer").activeSelf());
  EXPECT_FLOAT_EQ(obj("PickLayer").transform().localPosition().x, 0.0f);
  // Browsing to a locked animal and leaving does not change the confirmed one.
  backKey();
  driver->step(kSlideFrames);
  browseTo(4);
  backKey();
  driver->step(40);
  ASSERT_EQ(sceneName(), "LevelScene");
  EXPECT_EQ(Data::getData(Data::KEY_CURRENT_ANIMAL), 3);
  // Planted so that the 3 found after the reload must come from the store and not from a value
  // left over in Attr.
  Attr::currentAnimal = 7;
  ASSERT_TRUE(driver->loadScene("ShopScene"));
  driver->step(kSettleFrames);
  EXPECT_EQ(Attr::currentAnimal, 3);
  EXPECT_EQ(text("ShopLayer/AnimalName"), "CHICKEN");
}

TEST_F(ShopTest, StoredValuesOutOfRangeFallBackSafely) {
  struct Case {
    int currentAnimal, starRecord;
    int animal, totalStars;
  };
  // A star record counts 0 to 3, so a damaged store cannot overflow the total.
  const Case cases[] = {{10, 2147483647, 0, 180}, {-1, -9, 0, 0}, {9, 3, 9, 180}};
  // In the first row each of the 60 records counts as 3, which makes 180, and animal 10 falls back
  // to 0. In the second row each -9 counts as 0. The third row holds the largest valid values and
  // is kept, and the next arrow wraps from 9 to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key_current_animal " << c.currentAnimal);
    SetUp();
    Data::saveData(Data::KEY_CURRENT_ANIMAL, c.currentAnimal);
    for (int n = 0; n < 60; ++n) Data::saveData(Data::key(Data::KEY_STAR, n), c.starRecord);
    load();
    EXPECT_EQ(Attr::currentAnimal, c.animal);
    EXPECT_EQ(shop().totalStar, c.totalStars);
    tap("ShopLayer/NextAnimalButton");
    EXPECT_EQ(Attr::currentAnimal, (c.animal + 1) % 10);
    TearDown();
  }
  // The second argument is the direction, 0 for back and 1 for forward. An index outside the
  // roster is taken as 0 first: 42 then steps back to 9, and -3 steps forward to 1.
  EXPECT_EQ(NextPrevClickListener::step(42, 0), 9) << "an index out of range steps from the dog";
  EXPECT_EQ(NextPrevClickListener::step(-3, 1), 1);
}

// ---- pages ------------------------------------------------------------------------------------

TEST_F(ShopTest, BackLeavesForTheLevelBoardFromTheRosterAndSlidesBackFromTheSkills) {
  // Back goes one page at a time. From the skills it slides to the roster and stays in the shop;
  // from the roster it shrinks the page and then loads the level board.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    SetUp();
    load();
    toSkillPage();
    if (byKey) backKey();
    else tap("TopBar/BackButton");
    driver->step(kSlideFrames);
    EXPECT_FLOAT_EQ(rosterX(), 0.0f);
    EXPECT_TRUE(obj("ShopLayer").activeSelf());
    EXPECT_FALSE(obj("PickLayer").activeSelf());
    EXPECT_FLOAT_EQ(obj("PickLayer").transform().localPosition().x, ShopPages::kSkillsAway);
    EXPECT_EQ(sceneName(), "ShopScene");
    if (byKey) backKey();
    else tap("TopBar/BackButton");
    // Ten frames fall in the middle of the 0.5 s shrink. The 30 after them carry it past the end,
    // so both the wait and the scene change are seen.
    driver->step(10);
    EXPECT_EQ(sceneName(), "ShopScene") << "the roster shrinks for 0.5 s first";
    EXPECT_NE(obj("ShopLayer").transform().localScale().x, 1.0f) << "the roster is shrinking";
    driver->step(30);
    EXPECT_EQ(sceneName(), "LevelScene");
    TearDown();
  }
}

TEST_F(ShopTest, BackDuringASlideDoesNothing) {
  load();
  tap("ShopLayer/NextButton");
  // With the two frames inside tap() this stops at about seven of the slide's 18 frames. The two
  // assertions below confirm that the page is really between its ends before the key is pressed.
  driver->step(5);
  const float x = rosterX();
  ASSERT_LT(x, 0.0f);
  ASSERT_GT(x, ShopPages::kRosterAway);
  backKey();
  driver->step(kSlideFrames);
  EXPECT_FLOAT_EQ(rosterX(), ShopPages::kRosterAway) << "the slide to the skills went on";
  EXPECT_TRUE(obj("PickLayer").activeSelf());
}

// ---- upgrades ---------------------------------------------------------------------------------

TEST_F(ShopTest, UpgradeBuysTheNextLevelWhenTheGoldCoversIt) {
  load();
  tap("ShopLayer/UpgradeLayer/UpgradeButton");
  EXPECT_EQ(Data::getData(Data::upgradeKey(0, 0)), 2);
  EXPECT_EQ(gold(), 500);
  EXPECT_EQ(text("TopBar/GoldBar/GoldLabel"), "500");
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/CurrentLevel")), "SpeedLv2:160");
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/NextLevelLabel")), "SpeedLv3:170");
  EXPECT_EQ(text("ShopLayer/UpgradeLayer/BoardGold/Price"), "1000");
  EXPECT_EQ(obj("ShopLayer/UpgradeLayer/LevelSpeed").GetComponent<SpriteRenderer>()->sprite->name, "Textures/shop/level_2");
  // 500 left, 1000 asked: nothing changes.
  tap("ShopLayer/UpgradeLayer/UpgradeButton");
  EXPECT_EQ(Data::getData(Data::upgradeKey(0, 0)), 2);
  EXPECT_EQ(gold(), 500);
  EXPECT_EQ(text("ShopLayer/UpgradeLayer/BoardGold/Price"), "1000");
}

TEST_F(ShopTest, TheLastJumpLevelShowsMaxLevelAndNoPriceOrButton) {
  // The first argument of upgradeKey picks the ability, 0 for speed and 1 for jump; the second
  // picks the animal. Level 4 is one step below the top, and the 2000 gold equals the price, so an
  // exact balance has to be enough.
  Data::saveData(Data::upgradeKey(1, 0), 4);
  Data::saveData(Data::KEY_COIN, 2000);
  load();
  tap("ShopLayer/UpgradeLayer/Items/Jump");
  const Vector3 jump = obj("ShopLayer/UpgradeLayer/Items/Jump").transform().localPosition();
  const Vector3 mark = obj("ShopLayer/UpgradeLayer/Items/Highlight").transform().localPosition();
  EXPECT_FLOAT_EQ(mark.x, jump.x);
  // The highlight sits 0.01 above the centre of the item it marks.
  EXPECT_FLOAT_EQ(mark.y, jump.y + 0.01f);
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/CurrentLevel")), "JumpLv4:280");
  EXPECT_EQ(text("ShopLayer/UpgradeLayer/BoardGold/Price"), "2000");
  tap("ShopLayer/UpgradeLayer/UpgradeButton");
  EXPECT_EQ(Data::getData(Data::upgradeKey(1, 0)), 5);
  EXPECT_EQ(gold(), 0);
  EXPECT_TRUE(shown("ShopLayer/UpgradeLayer/MaxLevel"));
  EXPECT_EQ(squeezed(text("ShopLayer/UpgradeLayer/MaxLevel")), "MAXLEVEL");
  for (const char* hidden : {"CurrentLevel", "NextLevelLabel", "NextLevel", "BoardGold", "UpgradeButton"})
    EXPECT_FALSE(shown(std::string("ShopLayer/UpgradeLayer/") + hidden)) << hidden;
  EXPECT_EQ(obj("ShopLayer/UpgradeLayer/LevelJump").GetComponent<SpriteRenderer>()->sprite->name, "Textures/shop/level_5");
  EXPECT_EQ(UpgradeInfo().getItem(0, 1, false), 290) << "what the race will use";
  // At the top level the panel takes no more gold, even if asked.
  Data::saveData(Data::KEY_COIN, 9000);
  // Called directly because the button is hidden at the top level and a tap could not test this.
  // The gold is plentiful, so the level alone has to stop the purchase.
  obj("ShopLayer/UpgradeLayer").GetComponent<UpgradeLayer>()->upgrade();
  EXPECT_EQ(gold(), 9000);
  // A change of animal brings the highlight back to speed.
  tap("ShopLayer/NextAnimalButton");
  const Vector3 reset = obj("ShopLayer/UpgradeLayer/Items/Highlight").transform().localPosition();
  EXPECT_FLOAT_EQ(reset.x, UpgradeLayer::kSpeedItemX);
  EXPECT_FLOAT_EQ(reset.y, UpgradeLayer::kSpeedItemY);
}

// ---- skills -----------------------------------------------------------------------------------

TEST_F(ShopTest, SkillsUnlockByTheStarTotal) {
  struct Case {
    int stars;
    std::array<bool, 8> unlocked; // by skill index: fire, ice, shock, thunder, bomb, swap, shield, speed up
  };
  // The skills do not unlock in index order: bomb comes first at 15 stars, thunder last at 135.
  // The pairs 14 and 15, and 134 and 135, check that reaching a threshold exactly is enough.
  const Case cases[] = {{0, {1, 1, 0, 0, 0, 0, 0, 0}},  {14, {1, 1, 0, 0, 0, 0, 0, 0}}, {15, {1, 1, 0, 0, 1, 0, 0, 0}},
                        {55, {1, 1, 1, 0, 1, 1, 0, 0}}, {94, {1, 1, 1, 0, 1, 1, 1, 0}}, {134, {1, 1, 1, 0, 1, 1, 1, 1}},
                        {135, {1, 1, 1, 1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stars << " stars");
    SetUp();
    setStars(c.stars);
    load();
    toSkillPage();
    for (int i = 0; i < 8; ++i) {
      const std::string face = "Textures/skills/skill_" + std::to_string(i);
      EXPECT_EQ(skillIcon(i), c.unlocked[static_cast<std::size_t>(i)] ? face : face + "_off") << "skill " << i;
      // starUnlock is -1 for an open skill; for a locked one it holds the star total still
      // required.
      EXPECT_EQ(icon(i)->starUnlock, c.unlocked[static_cast<std::size_t>(i)] ? -1 : PickLayer::kStarThresholds[static_cast<std::size_t>(i)]);
    }
    TearDown();
  }
}

TEST_F(ShopTest, ALockedSkillSaysWhatItNeedsAndCannotBePicked) {
  // One star below the 15 that skill 4 asks for.
  setStars(14);
  load();
  toSkillPage();
  EXPECT_EQ(squeezed(text("PickLayer/Descriptions/Line1")), "Pickyourskill");
  tapSkill(4);
  EXPECT_EQ(squeezed(text("PickLayer/Descriptions/Name")), "Need15*");
  EXPECT_EQ(text("PickLayer/Descriptions/Line1"), "");
  EXPECT_EQ(text("PickLayer/Descriptions/Line2"), "");
  EXPECT_FALSE(icon(4)->picked);
  // -1 marks an empty slot, so the locked skill has taken none of the three.
  EXPECT_EQ(obj("PickLayer/Loadout").GetComponent<CirclesChoosed>()->skills, (std::array<int, 3>{-1, -1, -1}));
  tapSkill(0);
  EXPECT_EQ(squeezed(text("PickLayer/Descriptions/Name")), "Fire");
  EXPECT_EQ(squeezed(text("PickLayer/Descriptions/Line1")), "Attackenemybyfireball");
}

TEST_F(ShopTest, AFreedSlotIsFilledFirstAndPlayTakesTheLoadoutToTheRace) {
  // 75 stars open skill 6 as well as the three picked first, so it is refused below because the
  // slots are full and not because it is locked.
  setStars(75);
  load();
  toSkillPage();
  tapSkill(0);
  tapSkill(1);
  tapSkill(4);
  auto& loadout = *obj("PickLayer/Loadout").GetComponent<CirclesChoosed>();
  EXPECT_EQ(loadout.skills, (std::array<int, 3>{0, 1, 4}));
  const Vector3 slot2 = obj("PickLayer/Slot2").transform().localPosition();
  EXPECT_FLOAT_EQ(icon(4)->transform().localPosition().x, slot2.x);
  // A picked icon moves onto its slot, placed 0.005 above the slot's centre.
  EXPECT_FLOAT_EQ(icon(4)->transform().localPosition().y, slot2.y + 0.005f);
  // A fourth skill with all slots full stays home, described.
  const Vector3 home = icon(6)->transform().localPosition();
  tapSkill(6);
  EXPECT_FALSE(icon(6)->picked);
  EXPECT_EQ(icon(6)->transform().localPosition().x, home.x);
  EXPECT_EQ(squeezed(text("PickLayer/Descriptions/Name")), "Shield");
  // Tapping a picked skill puts it back. The others keep their slots, which leaves a gap in the
  // middle, and the next pick fills that gap instead of pushing the list together.
  tapSkill(1); // back home, slot 1 free
  EXPECT_EQ(loadout.skills, (std::array<int, 3>{0, -1, 4}));
  EXPECT_EQ(icon(1)->transform().localPosition().x, icon(1)->oldPosition.x);
  tapSkill(6);
  EXPECT_EQ(loadout.skills, (std::array<int, 3>{0, 6, 4}));
  tap("PickLayer/PlayButton");
  // The choice is handed over in Attr because it outlives the shop scene. It is compared before
  // the further step that shows the race scene.
  EXPECT_EQ(Attr::currentSkills, (std::array<int, 3>{0, 6, 4}));
  driver->step(1);
  EXPECT_EQ(sceneName(), "GameScene");
}

// Takes the same question through its three answers in turn: the back key and Close return to the
// skill page, OK starts the race. Both refusals must give the input mode back to the shop, or the
// next tap on PlayButton would not open the question again.
TEST_F(ShopTest, PlayWithNoSkillAsksFirst) {
  load();
  toSkillPage();
  tap("PickLayer/PlayButton");
  ASSERT_TRUE(up(question()));
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
  EXPECT_EQ(squeezed(shownText(question()->label1.get())), "Doyouwanttoplay");
  EXPECT_EQ(squeezed(shownText(question()->label2.get())), "gamewithoutskills?");
  driver->step(40);
  // One back key closes the question and stays on the skill page.
  backKey();
  // Gives the page time to slide back to the roster, so a key press that reached both the question
  // and the page would show.
  driver->step(kSlideFrames);
  ASSERT_TRUE(obj("PickLayer").activeSelf()) << "one key press closed the question only";
  EXPECT_FALSE(up(question()));
  EXPECT_EQ(InputController::Name, InputNames::SHOP);
  EXPECT_FLOAT_EQ(rosterX(), ShopPages::kRosterAway);
  EXPECT_TRUE(obj("PickLayer").activeSelf());
  // Close stays too.
  tap("PickLayer/PlayButton");
  driver->step(40);
  tapButton(question(), &Dialog::Buttons::buttonClose);
  EXPECT_FALSE(up(question()));
  EXPECT_EQ(InputController::Name, InputNames::SHOP);
  driver->step(2);
  EXPECT_EQ(sceneName(), "ShopScene");
  // OK races with no skills.
  tap("PickLayer/PlayButton");
  driver->step(40);
  tapButton(question(), &Dialog::Buttons::buttonOk);
  // Three empty slots are a valid loadout once the player has agreed to them.
  EXPECT_EQ(Attr::currentSkills, (std::array<int, 3>{-1, -1, -1}));
  driver->step(1);
  EXPECT_EQ(sceneName(), "GameScene");
}

TEST_F(ShopTest, GoldLabelFollowsUpdateGold) {
  load();
  // Saving does not redraw the label by itself; the event does. No frame is stepped before the
  // check, so the label has to follow at once.
  Data::saveData(Data::KEY_COIN, 1234);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(text("TopBar/GoldBar/GoldLabel"), "1234");
}

} // namespace
