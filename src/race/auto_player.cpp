#include "race/auto_player.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/game_screen.h"
#include "race/map_object_names.h"

CD_REGISTER_COMPONENT(GamePlay::AutoPlayer, "GamePlay.AutoPlayer");

namespace GamePlay {
namespace {

/// World x extent of an object's box collider, or nothing.
std::optional<std::pair<float, float>> boxSpan(platform::GameObject& o) {
  auto* box = o.GetComponent<platform::BoxCollider2D>();
  if (!box) return std::nullopt;
  const platform::Vector3 centre = o.transform().TransformPoint({box->offset.x, box->offset.y, 0});
  const float half = std::abs(box->size.x * o.transform().lossyScale().x) / 2;
  return std::make_pair(centre.x - half, centre.x + half);
}

} // namespace

void AutoPlayer::Start() {
  finished.reset();
  screen_ = platform::FindObjectOfType<GameScreen>();
}

void AutoPlayer::readTrack(GameScreen& screen) {
  gaps_.clear();
  platform::GameObject* map = screen.mapObject.get();
  if (!map) return;
  std::vector<std::pair<float, float>> grounds;
  for (std::size_t g = 0; g < map->childCount(); ++g) {
    platform::GameObject& group = map->child(g);
    for (std::size_t i = 0; i < group.childCount(); ++i) {
      platform::GameObject& piece = group.child(i);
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
  std::sort(gaps_.begin(), gaps_.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
}

void AutoPlayer::Update() {
  GameScreen* screen = screen_.get();
  if (!screen) screen = (screen_ = platform::FindObjectOfType<GameScreen>()).get();
  if (!screen || finished) return;

  if (!started_) {
    // The race freezes after its first frame; the bot presses start then.
    if (screen->isPrepare || screen->isRunning) return;
    readTrack(*screen);
    screen->resumeGame();
    started_ = true;
    return;
  }
  if (screen->isFinished()) {
    finished = Result{screen->finishPlace(), screen->m_time, screen->m_score, screen->m_gold};
    return;
  }
  // A pause is the player's: wait until they resume it.
  if (!screen->isRunning || idle) return;

  platform::GameObject* player = screen->getAnimal(0);
  Animal* animal = player ? player->GetComponent<Animal>() : nullptr;
  auto* body = player ? player->GetComponent<platform::Rigidbody2D>() : nullptr;
  if (!animal || !body) return;
  sinceJump_ += platform::Time::deltaTime();
  const float x = body->position().x; // the body's own, not an in-between pose a window shows
  const platform::Vector2 v = body->velocity();
  const float lead = std::max(0.25f, v.x * 0.12f); // take off a little before the edge
  auto next = std::find_if(gaps_.begin(), gaps_.end(), [&](const Span& g) { return g.to > x; });
  if (next == gaps_.end()) return;
  // Every landing resets the jumps; so does a spring, whose launch a jump would cut short.
  const bool onGround = animal->stepJump == 2 && !animal->isSprings;
  const bool edgeAhead = next->from - x < lead && next->from - x > -0.2f;
  if (onGround && edgeAhead && sinceJump_ > 0.2f) {
    animal->Jump();
    ++jumps_;
    sinceJump_ = 0;
    return;
  }
  // Falling short of a long gap: the second jump.
  const bool overGap = x > next->from - 0.1f && x < next->to;
  if (animal->stepJump == 1 && overGap && v.y < 0 && sinceJump_ > 0.25f) {
    animal->Jump();
    ++jumps_;
    sinceJump_ = 0;
  }
}

} // namespace GamePlay
