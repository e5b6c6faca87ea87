#pragma once
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace platform {
class Camera;
class GameObject;
class Runtime;
struct ProjectSettings;
} // namespace platform

/// Where things show on screen, for code that taps them as a player would (the bot, the tour).

/// The first enabled camera that draws objects of `layer`, the kept objects' cameras first;
/// null when none does.
platform::Camera* cameraShowing(platform::Runtime& rt, const std::string& layer);

/// A world point as `camera` shows it on the virtual screen (800 x 480, origin bottom-left).
platform::Vector2 toVirtual(const platform::Camera& camera, platform::Vector3 world, const platform::ProjectSettings& s);

/// A point of the virtual screen in device pixels (origin bottom-left), through the letterbox.
platform::Vector2 virtualToDevice(platform::Vector2 point, const platform::ProjectSettings& s);

/// Where the centre of `object` shows on the virtual screen, through the camera that draws its
/// layer; nothing when no camera does.
std::optional<platform::Vector2> virtualPointOf(platform::Runtime& rt, const platform::GameObject& object);
