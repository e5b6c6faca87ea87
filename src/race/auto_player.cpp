#include "race/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/screen_point.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_overlay.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/bullet.h"
#include "race/button_skills.h"
#include "race/game_screen.h"
#include "race/guide_layer.h"
#include "race/map_object_names.h"
#include "race/result_layer.h"
#include "race/revival_task.h"
#include "race/skill_click_listener.h"
#include "race/start_layer.h"

CD_REGISTER_COMPONENT(GamePlay::AutoPlayer, "GamePlay.AutoPlayer");

namespace GamePlay {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// The shots as the race makes them, in world units and seconds.
constexpr float kStraightSpeed = 10;    // straight shots fly level at this speed ...
constexpr float kStraightLife = Bullet::LIFE; // ... for this long
constexpr float kStraightLift = 0.2f;   // above the shooter's feet
constexpr float kMeteorLift = 0.4f, kMeteorAhead = 0.2f;
constexpr float kMeteorMinVx = 8, kMeteorMaxVx = 10, kMeteorVy = 4;
constexpr float kMeteorRadius = 0.15f;
// A racer's body: a circle this far above its feet.
constexpr float kBodyLift = 0.27f, kBodyRadius = 0.3f;
// A speed-up climbs to its cruising height, then flies level this fast until it ends.
constexpr float kSpeedUpSeconds = 5, kSpeedUpCruise = 12;

constexpr float kTapInterval = 0.3f; // seconds between two taps: one charge spent at a time

/// World x extent of an object's box collider, or nothing.
std::optional<std::pair<float, float>> boxSpan(GameObject& o) {
  auto* box = o.GetComponent<platform::BoxCollider2D>();
  if (!box) return std::nullopt;
  const Vector3 centre = o.transform().TransformPoint({box->offset.x, box->offset.y, 0});
  const float half = std::abs(box->size.x * o.transform().lossyScale().x) / 2;
  return std::make_pair(centre.x - half, centre.x + half);
}

/// A world point as `camera` shows it, in device pixels (origin bottom-left, through the letterbox).
Vector2 toDevice(const platform::Camera& camera, Vector3 world, const platform::ProjectSettings& s) {
  return virtualToDevice(toVirtual(camera, world, s), s);
}

bool straight(SkillType kind) { return kind == LUA || kind == DONGBANG || kind == SET || kind == DOICHO; }

/// Seconds until a meteor thrown by a racer on the ground comes down to the ground again, under
/// `gravity` (world units per second squared, downwards).
float meteorFlight(float gravity) {
  const float a = gravity / 2, b = kMeteorVy, c = kMeteorLift - kMeteorRadius;
  return (b + std::sqrt(b * b + 4 * a * c)) / (2 * a);
}

} // namespace

void AutoPlayer::Start() {
  finished.reset();
  left.reset();
  screen_ = platform::FindObjectOfType<GameScreen>();
  gravity_ = std::max(0.1f, -gameObject().runtime().settings().gravity.y);
}

void AutoPlayer::readTrack(GameScreen& screen) {
  gaps_.clear();
  trackEnd_ = 0;
  GameObject* map = screen.mapObject.get();
  if (!map) return;
  std::vector<std::pair<float, float>> grounds;
  for (std::size_t g = 0; g < map->childCount(); ++g) {
    GameObject& group = map->child(g);
    for (std::size_t i = 0; i < group.childCount(); ++i) {
      GameObject& piece = group.child(i);
      auto span = boxSpan(piece);
      if (!span) continue;
      if (piece.name() == MapObjectNames::GroundObject) grounds.push_back(*span);
      else if (piece.name() == MapObjectNames::HoleObject) gaps_.push_back({span->first, span->second});
    }
  }
  // Every stretch between two grounds is a gap too, holes or not.
  std::sort(grounds.begin(), grounds.end());
  float reach = grounds.empty() ? 0 : grounds.front().second;
  for (std::size_t i = 1; i < grounds.size(); ++i) {
    if (grounds[i].first > reach + 0.05f) gaps_.push_back({reach, grounds[i].first});
    reach = std::max(reach, grounds[i].second);
  }
  trackEnd_ = reach;
  std::sort(gaps_.begin(), gaps_.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
}

const AutoPlayer::Span* AutoPlayer::gapAfter(float x) const {
  auto next = std::find_if(gaps_.begin(), gaps_.end(), [&](const Span& g) { return g.to > x; });
  return next == gaps_.end() ? nullptr : &*next;
}

bool AutoPlayer::nearGap(float x, float margin) const {
  const Span* g = gapAfter(x - margin);
  return g && g->from - margin <= x;
}

bool AutoPlayer::closeOverlayCard() {
  const platform::ScreenOverlay* overlay = platform::ScreenOverlay::current();
  if (!overlay || !overlay->modal()) return false;
  sinceCardTap_ += platform::Time::deltaTime();
  const auto control = overlay->closeControl();
  // One tap at a time: its press and release take two frames to arrive.
  if (!control || sinceCardTap_ < 0.25f) return true;
  const Vector2 at =
      platform::ScreenOverlay::toDevice({control->x + control->width / 2, control->y + control->height / 2});
  platform::Runtime& rt = gameObject().runtime();
  rt.input().queuePointerDown(at);
  rt.input().queuePointerUp(at);
  sinceCardTap_ = 0;
  return true;
}

void AutoPlayer::Update() {
  if (closeOverlayCard()) return;
  GameScreen* screen = screen_.get();
  if (!screen) screen = (screen_ = platform::FindObjectOfType<GameScreen>()).get();
  if (!screen) return;
  if (finished) {
    if (!left) leaveResult(*screen);
    return;
  }

  if (!started_) {
    // The race freezes after its first frame; the bot presses start then, or joins a race
    // that already runs.
    if (screen->isPrepare || !startRace(*screen)) return;
    readTrack(*screen);
    started_ = true;
    return;
  }
  if (screen->isFinished()) {
    finished = Result{screen->finishPlace(), screen->m_time, screen->m_score, screen->m_gold};
    char line[96];
    std::snprintf(line, sizeof line, "out of view without the waiting bar at most %.1f s", longestUnseen_);
    platform::Log::info(line);
    return;
  }
  // A pause is the player's: wait until they resume it.
  if (!screen->isRunning || idle) return;

  GameObject* player = screen->getAnimal(0);
  Animal* animal = player ? player->GetComponent<Animal>() : nullptr;
  auto* body = animal ? animal->animalBody.get() : nullptr;
  if (!animal || !body) return;
  const float dt = platform::Time::deltaTime();
  sinceJump_ += dt;
  sinceTap_ += dt;
  // The body's own, not an in-between pose a window shows.
  const Vector2 at = body->position(), v = body->velocity();
  jumpGaps(*screen, *animal, at, v);
  useSkills(*screen, *animal, at, v);
}

void AutoPlayer::jumpGaps(GameScreen& screen, Animal& animal, Vector2 at, Vector2 v) {
  jumpedNow_ = false;
  // A speed-up flies on its own; a jump asked for now would only go off when it ends.
  if (animal.IsSpeedUp) return;
  const float x = at.x;
  // Every landing resets the jumps; so does a spring, whose launch a jump would cut short.
  const bool onGround = animal.stepJump == 2 && !animal.isSprings;
  bool jump = false;
  if (const Span* next = gapAfter(x)) {
    const float lead = std::max(0.25f, v.x * 0.12f); // take off a little before the edge
    const bool edgeAhead = next->from - x < lead && next->from - x > -0.2f;
    // Falling short of a long gap: the second jump.
    const bool overGap = x > next->from - 0.1f && x < next->to;
    jump = (onGround && edgeAhead && sinceJump_ > 0.2f) ||
           (animal.stepJump == 1 && overGap && v.y < 0 && sinceJump_ > 0.25f);
  }
  // A rival's bomb or meteor lying in the way: hop over it (or jump again on the way down onto
  // it), unless a shield takes it anyway.
  if (!jump && animal.stepJump > 0 && !animal.isSprings && !animal.IsProtected && sinceJump_ > 0.25f)
    jump = trapAhead(screen, at, v);
  if (!jump) return;
  animal.Jump();
  ++jumps_;
  sinceJump_ = 0;
  jumpedNow_ = true;
}

bool AutoPlayer::trapAhead(GameScreen& screen, Vector2 at, Vector2 v) const {
  GameObject* layer = screen.bulletLayer.get();
  if (!layer || v.x <= 0.5f) return false;
  constexpr float kHorizon = 0.25f; // seconds ahead; a jump needs about that to clear one
  for (std::size_t i = 0; i < layer->childCount(); ++i) {
    GameObject& o = layer->child(i);
    const Bullet* bullet = o.isDestroyed() ? nullptr : o.GetComponent<Bullet>();
    if (!bullet || bullet->animalIndex == 0 || (bullet->skillType != BOM && bullet->skillType != THIENTHACH)) continue;
    const Vector3 p = o.transform().position();
    const float t = (p.x - at.x) / v.x; // until the player is over it
    if (t < 0.02f || t > kHorizon) continue;
    const auto* body = o.GetComponent<platform::Rigidbody2D>();
    const Vector2 bv = body ? body->velocity() : Vector2{};
    if (bv.x * bv.x + bv.y * bv.y > 2) continue; // still in the air: no telling where it comes down
    const float feet = at.y + v.y * t - gravity_ / 2 * t * t;
    if (feet < p.y + 0.3f && feet > p.y - 0.8f) return true;
  }
  return false;
}

void AutoPlayer::useSkills(GameScreen& screen, Animal& animal, Vector2 at, Vector2 v) {
  ButtonSkills* bar = screen.buttonSkills.get();
  if (!bar || bar->skillNumber == 0 || sinceTap_ < kTapInterval || jumpedNow_) return;
  // The buttons ignore a press now; a finger already down (the player's) is theirs.
  if (animal.isStanding || animal.IsRevival() || InputController::Name != InputNames::GAMESCREEN ||
      !InputController::Enabled || platform::Input::GetMouseButton(0))
    return;
  bool charged = false;
  for (int i = 0; i < bar->skillNumber; ++i) charged = charged || bar->numberSkills[std::size_t(i)] > 0;
  if (!charged) return;

  look(screen, at, v, animal.stepJump == 2 && !animal.isSprings && !animal.IsSpeedUp && std::abs(v.y) < 0.5f);
  // The most pressing use first: a shield against what is about to hit, then the shots that
  // gain the most.
  static constexpr SkillType kOrder[] = {BAOVE, DOICHO, SET, THIENTHACH, DONGBANG, LUA, BOM, TANGTOC};
  for (SkillType kind : kOrder) {
    const int button = bar->buttonOf(kind);
    if (button < 0 || bar->numberSkills[std::size_t(button)] <= 0 || !wants(kind, animal)) continue;
    if (tap(screen, button)) return;
  }
}

void AutoPlayer::look(GameScreen& screen, Vector2 at, Vector2 v, bool onGround) {
  Sight& s = sight_;
  s.x = at.x;
  s.y = at.y;
  s.vx = v.x;
  s.vy = v.y;
  s.onGround = onGround;
  s.leaderX = at.x;
  s.rivals.clear();
  s.shots.clear();
  if (Animals* racers = screen.animals.get()) {
    for (std::size_t i = 1; i < racers->animals.size(); ++i) {
      GameObject* o = racers->animals[i].get();
      const Animal* rival = o ? o->GetComponent<Animal>() : nullptr;
      const platform::Rigidbody2D* body = rival ? rival->animalBody.get() : nullptr;
      if (!body) continue;
      const Vector2 p = body->position(), rv = body->velocity();
      s.leaderX = std::max(s.leaderX, p.x);
      s.rivals.push_back({rival->animalIndex, p.x, p.y, rv.x, rv.y,
                          !rival->isStanding && !rival->IsRevival() && !rival->IsProtected});
    }
  }
  if (GameObject* layer = screen.bulletLayer.get()) {
    for (std::size_t i = 0; i < layer->childCount(); ++i) {
      GameObject& o = layer->child(i);
      const Bullet* bullet = o.isDestroyed() ? nullptr : o.GetComponent<Bullet>();
      if (!bullet) continue;
      const Vector3 p = o.transform().position();
      const auto* body = o.GetComponent<platform::Rigidbody2D>();
      const Vector2 bv = body ? body->velocity() : Vector2{};
      s.shots.push_back({bullet->skillType, bullet->animalIndex == 0, p.x, p.y, bv.x, bv.y});
    }
  }
}

const AutoPlayer::Racer* AutoPlayer::straightTarget(float& t) const {
  const Sight& s = sight_;
  const float y0 = s.y + kStraightLift; // the shot's centre line
  const Racer* best = nullptr;
  for (const Racer& r : s.rivals) {
    if (!r.open || std::abs(r.vy) > 1.5f) continue; // mid-jump: where it will be is a guess
    // Its body must cross the line: feet up to 0.35 below it or 0.25 above it.
    if (r.y < y0 - 0.55f || r.y > y0 + 0.05f) continue;
    const float ahead = r.x - s.x;
    const float closing = kStraightSpeed - r.vx;
    if (ahead < -0.2f || closing <= 0.5f) continue;
    const float when = std::max(0.0f, ahead) / closing;
    if (when > kStraightLife * 0.9f) continue;
    // A shot of ours on its way to it gets there first: it will be stunned and let this one by.
    const bool claimed = std::any_of(s.shots.begin(), s.shots.end(), [&](const Shot& b) {
      return b.ours && straight(b.kind) && b.x < r.x + 0.2f && std::abs(b.y - (r.y + kBodyLift)) < 0.5f;
    });
    if (claimed) continue;
    if (!best || when < t) {
      best = &r;
      t = when;
    }
  }
  return best;
}

bool AutoPlayer::wants(SkillType kind, const Animal& animal) const {
  const Sight& s = sight_;
  switch (kind) {
  case LUA:
  case DONGBANG:
  case SET: {
    float t = 0;
    return straightTarget(t) != nullptr;
  }
  case DOICHO: {
    // Swapped to where the rival is when the shot lands: worth it only well ahead, and only
    // onto ground.
    float t = 0;
    const Racer* r = straightTarget(t);
    if (!r) return false;
    const float theirs = r->x + r->vx * t, mine = s.x + s.vx * t;
    const bool leader = r->x >= s.leaderX;
    return (theirs - mine > 3 || (leader && theirs - mine > 1)) && !nearGap(theirs, 1);
  }
  case THIENTHACH: {
    // Three meteors land some 7 to 9 units ahead and lie there: a trap for whoever runs into
    // them, or a hit on the way down.
    if (!s.onGround) return false;
    const float flight = meteorFlight(gravity_);
    const float nearest = s.x + kMeteorAhead + kMeteorMinVx * flight;
    const float farthest = s.x + kMeteorAhead + kMeteorMaxVx * flight;
    if (nearGap(nearest, 0.5f) || nearGap(farthest, 0.5f) || nearGap((nearest + farthest) / 2, 0)) return false;
    return std::any_of(s.rivals.begin(), s.rivals.end(), [&](const Racer& r) {
      const float then = r.x + r.vx * flight;
      return r.open && std::abs(r.y - s.y) < 0.5f && then > s.x - 5 && then < nearest - 0.3f;
    });
  }
  case BOM:
    // Dropped here, it lies in the way of the rivals just behind.
    if (!s.onGround || nearGap(s.x, 0.6f)) return false;
    return std::any_of(s.rivals.begin(), s.rivals.end(), [&](const Racer& r) {
      return r.open && std::abs(r.y - s.y) < 0.5f && r.x < s.x - 0.4f && r.x > s.x - 4;
    });
  case BAOVE: {
    if (animal.IsProtected && animal.ProtectedTime > 0.5f) return false;
    const float bodyY = s.y + kBodyLift;
    return std::any_of(s.shots.begin(), s.shots.end(), [&](const Shot& b) {
      if (b.ours) return false;
      const float dx = b.x - s.x, dy = b.y - bodyY;
      if (straight(b.kind)) return dx > -3 && dx < 0.3f && std::abs(dy) < 0.45f; // closing from behind
      if (b.kind == THIENTHACH) {
        const bool coming = (b.vx - s.vx) * -dx + b.vy * -dy > 0; // moving towards the player
        return dx * dx + dy * dy < 9 && (coming || (dx > 0 && dx < 2.5f && std::abs(dy) < 0.6f));
      }
      return b.kind == BOM && dx > 0 && dx < 2.5f && std::abs(dy) < 0.6f; // lying just ahead
    });
  }
  case TANGTOC: {
    // It climbs, flies level and ends in the air: ground must be under the climb and the fall.
    if (!s.onGround || animal.IsSpeedUp || nearGap(s.x, 2.5f)) return false;
    const float ends = s.x + 2 + kSpeedUpCruise * (kSpeedUpSeconds - 0.5f);
    if (ends > trackEnd_) return true; // past the finish
    return !nearGap(ends + 3, 4);
  }
  }
  return false;
}

bool AutoPlayer::tap(GameScreen& screen, int button) {
  ButtonSkills* bar = screen.buttonSkills.get();
  GameObject* object = bar ? bar->buttonSkills[std::size_t(button)].get() : nullptr;
  if (!object || !object->GetComponent<SkillClickListener>() || !tapObject(*object)) return false;
  ++taps_;
  sinceTap_ = 0;
  return true;
}

bool AutoPlayer::startRace(GameScreen& screen) {
  if (screen.isRunning) return true;
  sinceStartTap_ += platform::Time::deltaTime();
  // One tap at a time: the press shows next frame and its release the one after.
  if (sinceStartTap_ < kTapInterval || platform::Input::GetMouseButton(0)) return false;
  GameObject* button = nullptr;
  if (auto* start = platform::FindObjectOfType<ButtonStartClickListener>()) button = &start->gameObject();
  else if (auto* next = platform::FindObjectOfType<NextGuideClickListener>()) button = &next->gameObject();
  // Neither: the countdown runs, or the race is paused (the player's to leave).
  if (button && tapObject(*button)) sinceStartTap_ = 0;
  return false;
}

bool AutoPlayer::tapObject(GameObject& object) {
  platform::Runtime& rt = gameObject().runtime();
  const auto& settings = rt.settings();
  const int layer = object.layer();
  const std::string layerName = layer >= 0 && layer < int(settings.layers.size()) ? settings.layers[std::size_t(layer)] : "";
  platform::Camera* camera = guiCamera_.get();
  if (!camera) camera = (guiCamera_ = cameraShowing(rt, layerName)).get();
  if (!camera) return false;
  const Vector2 at = toDevice(*camera, object.transform().position(), settings);
  // Both wait for the next frame; the release shows one frame after the press.
  rt.input().queuePointerDown(at);
  rt.input().queuePointerUp(at);
  return true;
}

void AutoPlayer::leaveResult(GameScreen& screen) {
  if (afterRace.empty()) return;
  GameObject* overlay = screen.resultLayer.get();
  const ResultLayer* result = overlay ? overlay->GetComponent<ResultLayer>() : nullptr;
  if (!result) {
    if (overlay || screen.resultLayerTemplate.empty()) { // nothing will ever show a button
      platform::Log::info("the race has no result overlay; the bot leaves nothing");
      left = Leaving::NoButton;
    }
    return;
  }
  if (!result->settled()) return;
  GameObject* button = result->button(afterRace);
  if (!button || !button->activeInHierarchy()) {
    platform::Log::info("the result shows no " + afterRace + " button (" + std::to_string(result->getStar()) +
                        " stars); the bot leaves it as it is");
    left = Leaving::NoButton;
    return;
  }
  platform::Runtime& rt = gameObject().runtime();
  const auto at = virtualPointOf(rt, *button);
  if (!at) return;
  const Vector2 device = virtualToDevice(*at, rt.settings());
  rt.input().queuePointerDown(device);
  rt.input().queuePointerUp(device);
  platform::Log::info("the bot taps " + afterRace + " on the result");
  left = Leaving::Tapped;
}

void AutoPlayer::LateUpdate() {
  // After the cameras have followed: the view as this frame shows it.
  GameScreen* screen = screen_.get();
  if (screen && started_ && !finished && screen->isRunning && !screen->isFinished()) watchView(*screen);
}

void AutoPlayer::watchView(GameScreen& screen) {
  GameObject* player = screen.getAnimal(0);
  if (!player) return;
  platform::Camera* camera = mainCamera_.get();
  if (!camera) camera = (mainCamera_ = platform::Camera::main()).get();
  if (!camera) return;
  auto* shape = playerShape_.get();
  if (!shape || &shape->gameObject() != player)
    shape = (playerShape_ = player->GetComponent<platform::CircleCollider2D>()).get();
  const Vector3 feet = player->transform().position();
  const Vector2 centre = shape ? Vector2{feet.x + shape->offset.x, feet.y + shape->offset.y}
                               : Vector2{feet.x, feet.y + kBodyLift};
  const float radius = shape ? shape->radius : kBodyRadius;
  const Vector3 c = camera->transform().position();
  const float halfH = camera->orthographicSize, halfW = halfH * camera->aspect;
  const bool unseen = std::abs(centre.x - c.x) > halfW + radius || std::abs(centre.y - c.y) > halfH + radius;
  const RevivalTask* bar = screen.revivalTask.get();
  const bool barShown = bar && bar->isVisible && bar->gameObject().activeInHierarchy();
  if (unseen && !barShown) {
    unseen_ += platform::Time::deltaTime();
    longestUnseen_ = std::max(longestUnseen_, unseen_);
  } else {
    unseen_ = 0;
  }
}

} // namespace GamePlay
