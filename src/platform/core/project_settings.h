#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

/// Project-wide settings read from assets/ProjectSettings.json.
struct ProjectSettings {
  std::vector<std::string> layers{"Default"};   // object layers; index = layer number (max 32)
  std::vector<std::string> sortingLayers{"Default"};
  Vector2 gravity{0, -9.81f};                   // world units per second squared
  float fixedTimeStep = 0.02f;                  // seconds per physics step
  int virtualWidth = 800, virtualHeight = 480;  // virtual-screen units

  struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0;
  };
  std::map<std::string, PhysicsMaterial> physicsMaterials;
  /// Bit b of entry a: layers a and b collide (every pair does unless the file says otherwise).
  std::array<std::uint32_t, 32> collisionMatrix = allCollide();

  bool layersCollide(int a, int b) const { return (collisionMatrix[a & 31] >> (b & 31)) & 1u; }
  static std::array<std::uint32_t, 32> allCollide() {
    std::array<std::uint32_t, 32> m;
    m.fill(0xffffffffu);
    return m;
  }

  /// Layer number of `name`, or nullopt if the project has no such layer.
  std::optional<int> layerIndex(std::string_view name) const;
  std::optional<int> sortingLayerIndex(std::string_view name) const;

  /// Reads the settings file; on failure `error` names the file, the place and the reason.
  static std::optional<ProjectSettings> parse(std::string_view text, const std::string& file, std::string& error);
};

} // namespace platform

namespace platform {
/// Reads "ProjectSettings.json" from the asset folders; a missing file is an error that says so.
std::optional<ProjectSettings> loadProjectSettings(std::string& error);
} // namespace platform
