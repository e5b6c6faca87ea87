/*
 * Runs a draggable strip of four world pages. Start dresses each page as open or locked and shows
 * the newest open one; Update then moves the strip with the pointer and, after release, glides it
 * to the nearest page. Only open pages are given a tap listener there. Strip and listeners share
 * the static isDragged flag, which tells a drag ending over a world from a tap. A world's index
 * goes into Attr::currentWorld before the level scene is loaded.
 */
#include "screens/maps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"

CD_REGISTER_COMPONENT(Maps, "Maps",
                      .field("mapSprites", &Maps::mapSprites)
                      .field("lockSprites", &Maps::lockSprites)
                      .field("mapObjects", &Maps::mapObjects)
                      .field("dots", &Maps::dots));
CD_REGISTER_COMPONENT(Map, "Map", .field("index", &Map::index).field("startButton", &Map::startButton));
CD_REGISTER_COMPONENT(WorldMapClickListener, "WorldMapClickListener",
                      .field("mapIndex", &WorldMapClickListener::mapIndex));

using platform::Input;

namespace {

// A list too short for the index gives no picture instead of a read past its end.
platform::SpritePtr entry(const std::vector<platform::SpritePtr>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}

/// Pointer x on the virtual screen: the strip moves with the finger at any window size.
float pointerX() { return InputProcessor::convertTo800x480(Input::mousePosition()).x; }

} // namespace

// The limits lie halfway between page centres 0, -8, -16 and -24, so x = -5 is page 1; an exact
// tie such as -4 goes to the lower page.
int Maps::currentWorldMap(float x) {
  if (x >= -4) return 0;
  if (x >= -12) return 1;
  if (x >= -20) return 2;
  return 3; // also not a number
}

int Maps::openWorlds() { return std::clamp<int>(Data::getData(Data::KEY_WORLD_MAP), 1, kWorlds); }

float Maps::stripX() const { return transform().localPosition().x; }

// Copies the whole position first, so y and z survive the move.
void Maps::setStripX(float x) {
  platform::Vector3 p = transform().localPosition();
  p.x = x;
  transform().setLocalPosition(p);
}

void Maps::Start() {
  const int open = openWorlds();
  for (int i = 0; i < kWorlds; ++i) {
    platform::GameObject* world = mapObjects[static_cast<std::size_t>(i)].get();
    if (!world) {
      platform::Log::errorOnce("Maps:world" + std::to_string(i),
                               "Maps on " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                                   " has no world object " + std::to_string(i));
      continue;
    }
    auto* renderer = world->GetComponent<platform::SpriteRenderer>();
    if (!renderer) renderer = world->AddComponent<platform::SpriteRenderer>();
    if (i < open) {
      renderer->sprite = entry(mapSprites, i);
      world->AddComponent<InputProcessor>();
      world->AddComponent<WorldMapClickListener>()->mapIndex = i;
    } else {
      // With two open worlds, worlds 2 and 3 take lock pictures 1 and 2. The index cannot go below
      // 0, because openWorlds returns at least 1.
      renderer->sprite = entry(lockSprites, i - 1);
    }
  }
  // offsetX is still 0, so this glide adds nothing: with three open worlds the strip rests at -16
  // while each frame's updateMaps puts the marker on dot 2.
  isUpdate = true;
  current = open - 1;
  setStripX(-kPageSpacing * static_cast<float>(current)); // opens on the newest open world
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBannerAdsBottom(true);
}

void Maps::Update() {
  if (Input::GetMouseButtonDown(0)) {
    touchX = pointerX();
    isUpdate = false; // a press stops a glide
  } else if (Input::GetMouseButton(0)) {
    const float x = pointerX();
    deltaX = x - touchX;
    setStripX(stripX() + deltaX / kPixelsPerUnit);
    touchX = x;
    current = currentWorldMap(stripX());
    // At x = -9 the nearest page is 1, centred at -8, so the offset is 1.
    offsetX = -kPageSpacing * static_cast<float>(current) - stripX();
    // Measured from the nearest page, not along the finger's path. Coming back within 0.3 does not
    // unset the flag.
    if (std::fabs(offsetX) >= kDragThreshold) isDragged = true;
    UpdateDots();
  } else if (Input::GetMouseButtonUp(0)) {
    current = currentWorldMap(stripX());
    offsetX = -kPageSpacing * static_cast<float>(current) - stripX();
    rx = stripX() + offsetX;
    isUpdate = true;
  }
  if (isUpdate) updateMaps();
}

// offsetX stays as it was at release, so the steps do not shrink; its sign gives the direction. A
// step may pass rx slightly, and the next frame puts the strip exactly there.
void Maps::updateMaps() {
  const float x = stripX();
  // Constant speed: the release offset is covered in half a second, then the strip snaps.
  const bool before = offsetX >= 0 ? x < rx : x > rx;
  if (before) {
    setStripX(x + 2 * offsetX * platform::Time::deltaTime());
  } else {
    setStripX(rx);
    isUpdate = false;
  }
  UpdateDots();
}

void Maps::UpdateDots() {
  if (current < 0 || current >= kWorlds) return;
  platform::GameObject* marker = dots[kWorlds].get();
  platform::GameObject* dot = dots[static_cast<std::size_t>(current)].get();
  if (!marker || !dot) return;
  const platform::Vector3 at = dot->transform().localPosition();
  const platform::Vector3 own = marker->transform().localPosition();
  // Keeps the marker's own z, so its depth does not change with the page.
  marker->transform().setLocalPosition({at.x, at.y, own.z});
}

void Map::Start() {
  platform::Log::info("Check map ", Data::getData(Data::KEY_WORLD_MAP), "__", index);
}

void Map::StartMap() {
  if (InputController::Name != InputNames::MAPS_SCREEN) return;
  platform::Log::info("Start map ", index);
  Attr::currentWorld = index;
  Scenes::Load(Scenes::LEVEL);
}

void WorldMapClickListener::tint(float grey) {
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {grey, grey, grey, 1};
}

bool WorldMapClickListener::reachable() const { return InputController::Name == InputNames::MAPS_SCREEN; }

void WorldMapClickListener::OnTouchDown() {
  // A press on a dialog over the map (its OK over this island, say) is the dialog's alone.
  accepted = InputController::Name == InputNames::MAPS_SCREEN;
  if (!accepted) return;
  tint(0.5f);
  SoundManager::playButtonSound();
}

void WorldMapClickListener::OnCheckUp() { tint(1); }

void WorldMapClickListener::OnTouchUp() {
  // The exchange clears accepted even when a drag blocks the opening, so one press can open a
  // world once at most.
  if (std::exchange(accepted, false) && !Maps::isDragged) {
    Attr::currentWorld = mapIndex;
    Scenes::Load(Scenes::LEVEL);
  }
  Maps::isDragged = false;
}
