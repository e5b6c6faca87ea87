/*
 * Drives the dialog and the help pages through a headless driver, frame by frame, and checks where
 * objects stand, what sounds, which callbacks run and what is drawn. The fixture loads a new scene
 * before a test and keeps raw pointers into it. Pointer input is put on the driver's timeline for
 * the current frame and needs a step to take effect, so a test presses, steps, then looks. Some
 * page tests call moveBy, release and snap directly instead and need no frames. The input mode and
 * the resource roots are shared by the whole program, so setup assigns them and teardown resets
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialog/close_listener.h"
#include "dialog/dialog_vantor.h"
#include "dialog/scroll_help.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_recorder.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actor.h"
#include "toolkit/bitmap_font.h"

namespace {

using namespace platform;

/// The dialog and the help layer as the game's prefabs make them, on an otherwise empty screen
/// (tests/dialog/data/Scenes/DialogTest.json). The screen mode starts as "dialog".
class DialogTest : public testing::Test {
protected:
  void SetUp() override { start(800, 480); }
  // Builds everything from nothing, so a test may call it again for another device size or an
  // untouched scene. A second call destroys the first scene: the members are fetched again here,
  // but object pointers a test took before the call are left dangling.
  void start(int deviceWidth, int deviceHeight) {
    driver.reset();
    Audio::useRecorder();
    Resources::clearCache();
    auto roots = Resources::defaultRoots();
    // The test folder goes in front of the default roots instead of replacing them, so both stay
    // in the list.
    roots.insert(roots.begin(), std::string(CD_TEST_DATA_DIR));
    Resources::setRoots(roots);
    // The mode must be set here and not just once per program, because tests change it, one of
    // them between two calls of start().
    InputController::Name = std::string(InputNames::DIALOG);
    InputController::IsScreen = true;
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings, deviceWidth, deviceHeight);
    ASSERT_TRUE(driver->loadScene("DialogTest"));
    panel = root("Dialog");
    help = root("HelpLayer");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(help, nullptr);
    dialog = panel->GetComponent<DialogVantor>();
    pages = help->findChild("Pages")->GetComponent<ScrollHelp>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(pages, nullptr);
  }
  // The driver goes first, so the scene's objects are gone before the cache they loaded from is
  // cleared. Mode and roots are global and would otherwise leak into the next test.
  void TearDown() override {
    driver.reset();
    InputController::Name.clear();
    Resources::clearCache();
    Resources::setRoots(Resources::defaultRoots());
  }
  /// A root of the scene by name, active or not.
  GameObject* root(const std::string& name) const {
    // The names are compared directly, so an inactive root such as the hidden dialog is found too.
    // The result points into the scene and is null when no root has the name.
    Scene& scene = driver->runtime().activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
      if (scene.root(i).name() == name) return &scene.root(i);
    return nullptr;
  }
  GameObject* button(const char* name) const { return panel->findChild(std::string("Buttons/") + name); }
  /// Where an object is on the virtual screen (the fixed camera: 8 x 4.8 units, origin bottom-left).
  static Vector2 onScreen(const GameObject& o) {
    // World (0, 0) is the middle of the screen: (0 + 4) * 100 = 400 and (0 + 2.4) * 100 = 240.
    // Depth plays no part.
    const Vector3 p = o.transform().position();
    return {(p.x + 4) * 100, (p.y + 2.4f) * 100};
  }
  // The event is stamped with the current frame and merely queued. A test has to step the driver
  // before it can see any effect, and the same holds for move and release.
  void press(Vector2 at) { driver->timeline().add({driver->frame(), TimelineEvent::Kind::Press, at}); }
  void move(Vector2 at) { driver->timeline().add({driver->frame(), TimelineEvent::Kind::Move, at}); }
  void release(Vector2 at) { driver->timeline().add({driver->frame(), TimelineEvent::Kind::Release, at}); }
  /// The slide in has finished.
  void showAndSettle() {
    dialog->showDialog();
    // The slide takes 30 frames, so 40 leave a margin before the exact check below.
    driver->step(40);
    ASSERT_EQ(panel->transform().localPosition().y, 0.0f);
  }
  /// The glyph objects still standing under a text host.
  static std::vector<SpriteRenderer*> glyphs(GameObject& host) {
    std::vector<SpriteRenderer*> out;
    // Renderers marked destroyed are skipped, and so are those whose object is marked, so a
    // replaced text does not count towards the new one.
    for (SpriteRenderer* r : host.GetComponentsInChildren<SpriteRenderer>(true))
      if (!r->isDestroyed() && !r->gameObject().isDestroyed()) out.push_back(r);
    return out;
  }

  // Owns the scene that the pointers below point into; they are valid until the next start() or
  // TearDown.
  std::unique_ptr<HeadlessDriver> driver;
  GameObject* panel = nullptr;
  GameObject* help = nullptr;
  DialogVantor* dialog = nullptr;
  ScrollHelp* pages = nullptr;
};

// No frame is stepped here, so the dialog must already be hidden and parked by the time loadScene
// returns.
TEST_F(DialogTest, HidesItselfAtStartAboveTheScreen) {
  EXPECT_FALSE(panel->activeSelf()) << "a dialog placed active must hide until a screen shows it";
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, DialogVantor::kParkedY);
}

TEST_F(DialogTest, SlidesDownInHalfASecondWithAnOvershootAndLandsExactly) {
  const float z = panel->transform().localPosition().z;
  dialog->showDialog();
  EXPECT_TRUE(panel->activeSelf());
  // The camera shows 4.8 units of height, so y = 4.8 is one full screen above the resting place at
  // 0.
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 4.8f) << "the slide starts above the screen";
  // Begins above the slide's own start of 4.8, so the first frame's y replaces it.
  float lowest = 10;
  // Stops one frame short of the 30 that the slide lasts, so the checks after the loop can tell a
  // slide that ends too early from one that ends on time.
  for (int frame = 1; frame <= 29; ++frame) {
    driver->step(1);
    lowest = std::min(lowest, panel->transform().localPosition().y);
  }
  EXPECT_LT(lowest, -0.05f) << "expected the swing to overshoot below its place, lowest y " << lowest;
  ASSERT_NE(panel->GetComponent<Actor>(), nullptr);
  EXPECT_EQ(panel->GetComponent<Actor>()->getActionCounter(), 1) << "expected the slide still running at 29 frames";
  EXPECT_NE(panel->transform().localPosition().y, 0.0f);
  driver->step(1); // 30 frames of 1/60 s: 0.5 s
  EXPECT_EQ(panel->GetComponent<Actor>()->getActionCounter(), 0);
  // Compared exactly and not with a float tolerance: the last step has to put the panel on its
  // place, not near it.
  EXPECT_EQ(panel->transform().localPosition().y, 0.0f);
  EXPECT_EQ(panel->transform().localPosition().x, 0.0f);
  EXPECT_EQ(panel->transform().localPosition().z, z) << "the slide keeps the panel's depth";
}

TEST_F(DialogTest, ShowingWhileSlidingStartsTheSlideOverFromAbove) {
  dialog->showDialog();
  driver->step(12);
  // Makes sure the first slide has moved the panel well away from 4.8, so that the next check
  // proves a restart.
  ASSERT_LT(panel->transform().localPosition().y, 4.0f);
  dialog->showDialog();
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 4.8f);
  // Had the first slide kept running, it would have brought the panel to 0 by its frame 30, which
  // is the second slide's frame 18.
  driver->step(20); // 32 frames after the first show, 20 after the second
  EXPECT_NE(panel->transform().localPosition().y, 0.0f) << "the first slide went on under the second";
  driver->step(10);
  EXPECT_EQ(panel->transform().localPosition().y, 0.0f);
  // Counts the live Actor components: a second show may reuse or replace the first one's Actor but
  // must not leave two of them moving the panel.
  int actors = 0;
  for (std::size_t i = 0; i < panel->componentCount(); ++i)
    if (dynamic_cast<Actor*>(&panel->componentAt(i)) && !panel->componentAt(i).isDestroyed()) ++actors;
  EXPECT_EQ(actors, 1);
}

// A dialog placed active hides itself at start, as the first test shows. One that was asked to
// show before that point must not be hidden again by its own start.
TEST_F(DialogTest, ShownBeforeItStartsItStaysUp) {
  GameObject* made = Instantiate("Dialog/Dialog");
  ASSERT_NE(made, nullptr);
  made->GetComponent<DialogVantor>()->showDialog(); // in the frame it is made, before its Start
  driver->step(40);
  EXPECT_TRUE(made->activeSelf());
  EXPECT_EQ(made->transform().localPosition().y, 0.0f);
}

// The cases run one after another on the same dialog, so each configure call also has to undo the
// layout left by the case before. The last three show that the button numbers 0, 3 and -2 change
// nothing: the layout set just before them stays.
TEST_F(DialogTest, LayoutsShowOnlyTheButtonsWithARole) {
  struct Case {
    const char* what;
    void (*configure)(DialogVantor&);
    // Which of the three buttons is expected to be active once configure has run.
    bool ok, close, x;
  };
  const Case cases[] = {
      {"two buttons", [](DialogVantor& d) { d.setDialogTwo({}, {}); }, true, true, false},
      {"one button", [](DialogVantor& d) { d.setDialogOne({}); }, false, false, true},
      {"one, then two", [](DialogVantor& d) { d.setDialogOne({}); d.setDialogTwo({}, {}); }, true, true, false},
      {"two, then 0", [](DialogVantor& d) { d.setDialogTwo({}, {}); d.buttons->setButtonNumber(0); }, true, true, false},
      {"one, then 3", [](DialogVantor& d) { d.setDialogOne({}); d.buttons->setButtonNumber(3); }, false, false, true},
      {"one, then -2", [](DialogVantor& d) { d.setDialogOne({}); d.buttons->setButtonNumber(-2); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.configure(*dialog);
    EXPECT_EQ(button("ButtonOk")->activeSelf(), c.ok);
    EXPECT_EQ(button("ButtonClose")->activeSelf(), c.close);
    EXPECT_EQ(button("ButtonX")->activeSelf(), c.x);
  }
}

// With two buttons the first callback belongs to ButtonOk and the second to ButtonClose. With one
// button the single callback belongs to ButtonX, which is why the X case expects its call in ok.
TEST_F(DialogTest, ATapRunsThatButtonsCallbackFirstThenHidesTheDialog) {
  struct Case {
    const char* what;
    bool two;
    const char* tapped;
    int ok, close; // calls expected of the first and the second callback
  };
  const Case cases[] = {
      {"confirm", true, "ButtonOk", 1, 0},
      {"close", true, "ButtonClose", 0, 1},
      {"X of a notice", false, "ButtonX", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callbacks refer to these locals, which last for one pass of the loop, so each pass
    // configures the dialog anew before it is shown.
    int ok = 0, close = 0;
    bool shownDuringCallback = false;
    auto first = Dialog::DialogButton([&] {
      ++ok;
      // Records whether the panel is still active while the callback runs; checked after hiding,
      // the order could no longer be seen.
      shownDuringCallback = panel->activeSelf();
    });
    auto second = Dialog::DialogButton([&] {
      ++close;
      shownDuringCallback = panel->activeSelf();
    });
    if (c.two) dialog->setDialogTwo(first, second);
    else dialog->setDialogOne(first);
    showAndSettle();
    driver->tap(onScreen(*button(c.tapped)));
    driver->step(3);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(close, c.close);
    EXPECT_TRUE(shownDuringCallback) << "the callback runs before the dialog hides";
    EXPECT_FALSE(panel->activeSelf()) << "expected the dialog hidden after its button";
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, DialogVantor::kParkedY);

    // The configuration outlives hiding: shown again, the same button calls the same callback.
    showAndSettle();
    driver->tap(onScreen(*button(c.tapped)));
    driver->step(3);
    // One call from the first tap and one from the second: for the confirm case ok is 2 and close
    // is 0.
    EXPECT_EQ(ok + close, 2);
  }
}

TEST_F(DialogTest, PressShrinksTheButtonWithTheClickAndAnyReleaseRestoresIt) {
  dialog->setDialogTwo({}, {});
  showAndSettle();
  GameObject* ok = button("ButtonOk");
  // The pressed look scales x and y alone, so z is remembered to show that it stays.
  const float z = ok->transform().localScale().z;
  press(onScreen(*ok));
  driver->step(1);
  EXPECT_FLOAT_EQ(ok->transform().localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(ok->transform().localScale().y, 0.9f);
  EXPECT_FLOAT_EQ(ok->transform().localScale().z, z);
  EXPECT_FALSE(Audio::recorder()->playing("Sounds/click").empty()) << "expected the button click";
  release({20, 20}); // away from every button
  driver->step(1);
  EXPECT_FLOAT_EQ(ok->transform().localScale().x, 1.0f);
  EXPECT_TRUE(panel->activeSelf()) << "a press that ends elsewhere is no tap";
}

TEST_F(DialogTest, ButtonsIgnoreThePointerOutsideTheDialogMode) {
  int calls = 0;
  dialog->setDialogTwo(Dialog::DialogButton([&] { ++calls; }), Dialog::DialogButton([&] { ++calls; }));
  showAndSettle();
  // The mode changes only after the dialog is up, so the mode alone can be what keeps the buttons
  // from answering.
  InputController::Name = std::string(InputNames::GAMESCREEN);
  GameObject* ok = button("ButtonOk");
  press(onScreen(*ok));
  driver->step(1);
  EXPECT_FLOAT_EQ(ok->transform().localScale().x, 1.0f) << "pressed look outside the dialog mode";
  // Press and release are both over the button, which would be a complete tap in the dialog mode.
  release(onScreen(*ok));
  driver->step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DialogTest, ANewTextReplacesTheOldOneOnTheGuiLayers) {
  GameObject* label1 = dialog->label1.get();
  GameObject* label2 = dialog->label2.get();
  dialog->setText("Not enough stars to unlock!", "second line");
  driver->step(1);
  dialog->setText("Not enough golds!");
  driver->step(1);
  const auto first = glyphs(*label1);
  // Spaces make no glyph object, so the expected length is that of the text without them: "Not
  // enough golds!" has 17 characters, 2 of them spaces, which leaves 15 glyphs.
  EXPECT_EQ(first.size(), std::string("Notenoughgolds!").size()) << "expected only the new text's glyphs";
  const int gui = *driver->runtime().settings().layerIndex("GUI");
  for (SpriteRenderer* r : first) {
    EXPECT_EQ(r->gameObject().layer(), gui);
    EXPECT_EQ(r->sortingLayerName, "GUI");
  }
  EXPECT_EQ(glyphs(*label2).size(), std::string("secondline").size()) << "the one-line form leaves line 2 alone";

  dialog->setText("Do you want to quit?", "");
  driver->step(1);
  EXPECT_EQ(glyphs(*label1).size(), std::string("Doyouwanttoquit?").size());
  EXPECT_TRUE(glyphs(*label2).empty()) << "an empty second line clears the old one";
}

// ---- help pages ----

/// A solid picture for page tests: the pixels show which page is where.
SpritePtr solid(std::uint32_t rgba) {
  // The vector must hold one value for each of the 4 x 4 pixels, hence 16.
  auto texture = Texture::fromPixels(4, 4, std::vector<std::uint32_t>(16, rgba));
  return Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
}

TEST_F(DialogTest, ReleasePicksThePageByWhereTheFirstPageWasLeft) {
  struct Case {
    float x;
    int page;
  };
  // Pages stand 548 units apart. The first switch comes just past -269 and the second just past
  // -817, one page further. The third comes between -1355 and -1360, short of the -1365 that equal
  // spacing would give, so a single rounding formula does not fit this table. Positions beyond
  // either end stay on the first or last page.
  const Case cases[] = {{0, 0},      {120, 0},    {-260, 0},   {-269, 0},   {-269.5f, 1}, {-300, 1},
                        {-817, 1},   {-818, 2},   {-1355, 2},  {-1360, 3},  {-1644, 3},   {-5000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("released at " + std::to_string(c.x));
    // moveBy takes a distance, so the target is turned into one. After a snap to page 1 the first
    // page stands at -548, and reaching -300 means moving by 248.
    pages->moveBy(c.x - pages->rect1.x);
    pages->release();
    EXPECT_EQ(pages->Current, c.page);
    // Limited to 120 steps, so a snap that does not end fails the check below instead of hanging
    // the test.
    for (int frame = 0; frame < 120 && pages->isUpdate; ++frame) pages->snap(1.0f / 60);
    ASSERT_FALSE(pages->isUpdate) << "the snap never ended";
    const auto all = pages->pages();
    // Page k belongs at 548 * (k - page). With page 1 current, the four pages stand at -548, 0,
    // 548 and 1096.
    for (int k = 0; k < ScrollHelp::kPages; ++k)
      EXPECT_EQ(all[k]->x, -548.0f * float(c.page) + 548.0f * float(k)) << "page " << k << " not aligned";
  }
}

TEST_F(DialogTest, DraggedPagesFollowTheFingerAndSnapInAboutAFifthOfASecond) {
  start(1600, 960); // device pixels twice the virtual screen: the drag is in virtual units
  GameObject* bigDot = help->findChild("BigDot");
  GameObject* dot1 = help->findChild("Dot1");
  const float dotZ = bigDot->transform().localPosition().z;
  press({600, 240});
  driver->step(1);
  move({450, 240});
  driver->step(1);
  move({300, 240});
  driver->step(1);
  // The finger went from 600 to 300 in virtual units, so the page follows by -300. Counted in
  // device pixels it would have been -600.
  EXPECT_FLOAT_EQ(pages->rect1.x, -300);
  EXPECT_FLOAT_EQ(pages->rect4.x, 1644 - 300);
  release({300, 240});
  // The step that delivers the release counts as the first frame, so 11 to 14 frames are about
  // 0.18 to 0.23 s.
  int frames = 1;
  driver->step(1);
  EXPECT_EQ(pages->Current, 1);
  while (pages->isUpdate && frames < 60) {
    driver->step(1);
    ++frames;
  }
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 14) << "expected about 0.2 s of snapping";
  EXPECT_EQ(pages->rect1.x, -548.0f);
  EXPECT_EQ(pages->rect2.x, 0.0f);
  EXPECT_EQ(bigDot->transform().localPosition().x, dot1->transform().localPosition().x);
  EXPECT_EQ(bigDot->transform().localPosition().y, dot1->transform().localPosition().y);
  EXPECT_EQ(bigDot->transform().localPosition().z, dotZ) << "the marker keeps its own depth";
}

TEST_F(DialogTest, APressDuringTheSnapStopsItWhereItIs) {
  // Released at -400 the pages head for page 1 at -548, and one snap step leaves them on the way
  // there.
  pages->moveBy(-400);
  pages->release();
  pages->snap(1.0f / 60);
  ASSERT_TRUE(pages->isUpdate);
  const float x = pages->rect1.x;
  press({400, 240});
  // Three frames would carry a running snap further, so an unchanged x shows that the press ended
  // it.
  driver->step(3);
  EXPECT_FALSE(pages->isUpdate);
  EXPECT_EQ(pages->rect1.x, x);
}

TEST_F(DialogTest, PagesDrawOnlyInsideTheirWindow) {
  pages->textureHelps = {solid(0xff0000ffu), solid(0x00ff00ffu), solid(0x0000ffffu), solid(0xffff00ffu)};
  // Both are hidden so that they cannot cover or tint the pixels sampled below.
  help->findChild("BlackScreen")->SetActive(false);
  help->findChild("Frame")->SetActive(false);
  pages->moveBy(-300); // page 0 shows 238 units, then the gap, then page 1
  std::string error;
  ASSERT_TRUE(driver->renderFrame(error)) << error;
  // Masks out the alpha byte, so just red, green and blue are compared.
  auto colourAt = [&](int x, int y) { return driver->screenshotPixel(x, y) & 0xffffff00u; };
  EXPECT_EQ(colourAt(128 + 100, 200), 0xff000000u) << "page 0 inside the window";
  EXPECT_EQ(colourAt(128 + 300, 200), 0x00ff0000u) << "page 1 after the 10-unit gap";
  EXPECT_NE(colourAt(120, 200), 0xff000000u) << "page 0 drawn left of the window";
  EXPECT_NE(colourAt(128 + 100, 60), 0xff000000u) << "page 0 drawn above the window";
  EXPECT_NE(colourAt(128 + 100, 395), 0xff000000u) << "page 0 drawn below the window";
  // Page 1 starts at 128 - 300 + 548 = 376 and is 538 wide, so without clipping it would reach 914
  // and cover x = 700.
  EXPECT_NE(colourAt(700, 200), 0x00ff0000u) << "page 1 drawn right of the window";
}

TEST_F(DialogTest, OutOfRangePageAndPictureCountsAreSafe) {
  // More or fewer pictures than pages, and a current page outside 0 to 3, draw and mark nothing odd.
  GameObject* bigDot = help->findChild("BigDot");
  const Vector3 at = bigDot->transform().localPosition();
  std::string error;
  for (std::size_t count : {0u, 2u, 6u}) {
    pages->textureHelps.assign(count, solid(0xff0000ffu));
    ASSERT_TRUE(driver->renderFrame(error)) << error;
  }
  for (int current : {-1, 4, 1000}) {
    // Current is set from outside, past the range that release() yields, and updateDot must then
    // leave the marker where it was.
    pages->Current = current;
    pages->updateDot();
    EXPECT_EQ(bigDot->transform().localPosition().x, at.x) << "current page " << current;
  }
}

// ---- the help pages' close button ----

TEST_F(DialogTest, CloseButtonAndBackKeyLeaveTheHelpPagesOnlyInTheDialogMode) {
  struct Case {
    const char* what;
    bool byKey;
    std::string_view mode;
    bool closes;
    bool clicks;
  };
  const Case cases[] = {
      {"tap", false, InputNames::DIALOG, true, true},
      {"back key", true, InputNames::DIALOG, true, false},
      {"tap in another mode", false, InputNames::MAINMENU, false, false},
      {"back key in another mode", true, InputNames::SHOP, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that closes the pages leaves the layer hidden and the mode changed, so the next one
    // needs a new scene. The objects below must be looked up after this call, and the mode set
    // after it, because start() sets the dialog mode.
    start(800, 480);
    InputController::Name = std::string(c.mode);
    GameObject* close = help->findChild("Close");
    GameObject* shade = help->findChild("BlackScreen");
    if (c.byKey) driver->pressKey(KeyCode::Escape);
    else driver->tap(onScreen(*close));
    driver->step(3);
    EXPECT_EQ(help->activeSelf(), !c.closes);
    EXPECT_EQ(shade->activeSelf(), !c.closes);
    EXPECT_EQ(InputController::Name, c.closes ? InputNames::MAINMENU : c.mode);
    // Closing by tap makes the click sound, while the back key closes without it.
    EXPECT_EQ(Audio::recorder()->playing("Sounds/click").empty(), !c.clicks);
  }
}

TEST_F(DialogTest, CloseButtonPressLooksGreyAndSmallUntilReleased) {
  GameObject* close = help->findChild("Close");
  auto* look = close->GetComponent<SpriteRenderer>();
  press(onScreen(*close));
  driver->step(1);
  EXPECT_FLOAT_EQ(close->transform().localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(look->color.r, 0.5f);
  // The grey comes from the colour channels; alpha stays at 1, so the button does not turn
  // see-through.
  EXPECT_FLOAT_EQ(look->color.a, 1.0f);
  release({20, 20});
  driver->step(1);
  EXPECT_FLOAT_EQ(close->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(look->color.r, 1.0f);
  // The release was away from the button, so it restores the look without closing the pages.
  EXPECT_TRUE(help->activeSelf());
}

} // namespace
