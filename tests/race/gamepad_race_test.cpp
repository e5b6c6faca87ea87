// A game controller on SDL's virtual joystick, through the same translation the window uses
// (platform::Gamepads) and the highlight (PadNavigator), in the real race scene: A jumps, the
// shoulder and face buttons fire the skill buttons, B pauses, the d-pad walks the pause
// overlay's buttons and A presses the highlighted one; the keys 1-3 fire the skill buttons.
#include <SDL.h>

#include "input/input_processor.h"
#include "input/pad_navigator.h"
#include "platform/input/gamepad.h"
#include "race/pause_layer.h"
#include "race/skill_click_listener.h"
#include "race/skill_race_fixture.h"

namespace {

using namespace platform;
using namespace GamePlay;

class GamepadRaceTest : public SkillRaceTest {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Gamepads::setLastUsed(false);
  }
  void TearDown() override {
    pads.reset();
    if (joystick) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Gamepads::setLastUsed(false);
    SkillRaceTest::TearDown();
  }
  /// The race with the controller plugged in and a navigator in the kept scene.
  void startWithPad(std::array<int, 3> loadout) {
    start({.loadout = loadout});
    driver->runtime().createObject("PadNavigator")->AddComponent<PadNavigator>();
    pads = std::make_unique<Gamepads>();
    driver->setInputSource([this] {
      SDL_Event e;
      std::vector<PadEvent> out;
      while (SDL_PollEvent(&e)) pads->handle(e, out);
      for (const PadEvent& p : out) PadNavigator::instance->navigate(p);
    });
    driver->step(1);
    ASSERT_EQ(pads->connected(), 1) << "the virtual controller was not opened as a game controller";
  }
  /// Holds `button` for a frame and lets it go the next.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    driver->step(1);
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    driver->step(1);
  }
  /// A key of the keyboard as SDL reports it.
  void key(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
      driver->step(1);
    }
  }

  SDL_Joystick* joystick = nullptr;
  std::unique_ptr<Gamepads> pads;
};

TEST_F(GamepadRaceTest, AJumpsAndTheShoulderAndFaceButtonsFireTheSkillButtonsFromTheLeft) {
  startWithPad({LUA, BAOVE, DONGBANG});
  race();
  parkRivalsExcept({});
  Animal* player = animal(0);
  ASSERT_EQ(player->stepJump, 2) << "the player should be running on the ground";
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_LT(player->stepJump, 2) << "A is a jump";
  EXPECT_TRUE(Gamepads::lastUsed());
  driver->step(90); // landed again

  // buttonSkills[0] holds the first skill and sits rightmost; the buttons read from the left.
  struct Case {
    const char* what;
    SDL_GameControllerButton button;
    std::size_t fires; // index into bar->buttonSkills
  };
  const Case cases[] = {
      {"RB: the right button", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0},
      {"Y: the middle button", SDL_CONTROLLER_BUTTON_Y, 1},
      {"X: the left button", SDL_CONTROLLER_BUTTON_X, 2},
      {"LB: the left button too", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SkillType t : {LUA, BAOVE, DONGBANG}) bar->eateSkill(t);
    const auto before = bar->numberSkills;
    const int jumps = player->stepJump;
    press(c.button);
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(bar->numberSkills[k], before[k] - (k == c.fires ? 1 : 0)) << "button " << k;
    EXPECT_EQ(player->stepJump, jumps) << "a skill button's press is not a jump";
    driver->step(30);
  }
}

TEST_F(GamepadRaceTest, KeysOneTwoThreeFireTheSkillButtonsFromTheLeft) {
  startWithPad({LUA, BAOVE, DONGBANG});
  race();
  parkRivalsExcept({});
  const std::pair<SDL_Scancode, std::size_t> cases[] = {
      {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 1}, {SDL_SCANCODE_3, 0}};
  for (const auto& [code, fires] : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(code));
    for (SkillType t : {LUA, BAOVE, DONGBANG}) bar->eateSkill(t);
    const auto before = bar->numberSkills;
    key(code);
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(bar->numberSkills[k], before[k] - (k == fires ? 1 : 0)) << "button " << k;
    EXPECT_FALSE(Gamepads::lastUsed()) << "a key makes the keyboard the last device";
    driver->step(30);
  }
}

TEST_F(GamepadRaceTest, AStartsTheRaceThenBAsksToQuitAndTheHighlightWalksTheOverlaysBackIntoTheRace) {
  startWithPad({LUA, -1, -1});
  // What the highlight is on: the name of the object whose button sits at its point.
  auto highlighted = [&]() -> std::string {
    const auto at = PadNavigator::instance->highlight();
    if (!at) return "(none)";
    std::string name = "(elsewhere)";
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* p = o.GetComponent<InputProcessor>(); p && p->position.x == at->x && p->position.y == at->y)
        name = o.name();
      for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.child(i));
    };
    for (std::size_t i = 0; i < driver->runtime().activeScene().rootCount(); ++i)
      walk(driver->runtime().activeScene().root(i));
    return name;
  };
  // Walks with the d-pad until `name` is highlighted (to the top left, along the top row, down
  // and back along the next); false if it never is.
  auto walkTo = [&](const std::string& name) {
    const SDL_GameControllerButton ways[] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                             SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                             SDL_CONTROLLER_BUTTON_DPAD_LEFT};
    for (SDL_GameControllerButton way : ways)
      for (int i = 0; i < 4 && highlighted() != name; ++i) press(way);
    return highlighted() == name;
  };

  // The start overlay: the controller's first press shows the highlight on its one button.
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(highlighted(), "ButtonStart");
  for (int i = 0; i < 8 && !screen->isRunning; ++i) {
    press(SDL_CONTROLLER_BUTTON_A); // the start button, then the guide's pages if it shows
    stepUntil([&] { return screen->isRunning; }, 60);
  }
  ASSERT_NE(stepUntil([&] { return screen->isRunning; }, 300), -1) << "A on the start button starts the race";
  EXPECT_EQ(highlighted(), "(none)") << "no highlight while racing";

  press(SDL_CONTROLLER_BUTTON_B);
  driver->step(40);
  EXPECT_FALSE(screen->isRunning) << "B is the back key";
  ASSERT_TRUE(screen->dialog && screen->dialog->activeSelf()) << "the back key asks to quit";
  const std::string first = highlighted();
  EXPECT_TRUE(first == "ButtonOk" || first == "ButtonClose") << "highlighted " << first;
  ASSERT_TRUE(walkTo("ButtonClose"));
  ASSERT_TRUE(walkTo("ButtonOk")) << "the d-pad reaches the other button";
  ASSERT_TRUE(walkTo("ButtonClose"));
  press(SDL_CONTROLLER_BUTTON_A);
  driver->step(30);
  ASSERT_TRUE(screen->pauseLayer && screen->pauseLayer->activeSelf()) << "cancel leads to the pause overlay";
  EXPECT_FALSE(screen->isRunning);

  ASSERT_TRUE(walkTo("Resume")) << "highlighted " << highlighted();
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_NE(stepUntil([&] { return screen->isRunning; }, 300), -1) << "A on the resume button resumes the race";
}

} // namespace

