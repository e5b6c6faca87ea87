#pragma once
#include <memory>
#include <string_view>

namespace platform {
class GameObject;
class Runtime;
struct TiledMap;
} // namespace platform

namespace GamePlay {

/// Builds the level template tree of a Tiled map, detached from every scene (no lifecycle hook
/// has run). The root is named after the map's resource ("jungle1") and sits at the origin with
/// scale 1; one map pixel is one template unit, a hundredth of a world unit once the race scales
/// the root by 0.01.
///
/// Each object layer becomes a child group of the root named after the layer, at the layer's
/// offset (0, 0 unless moved in Tiled), inactive when the layer is hidden. Each map object becomes
/// a child of its group named "<object name, or layer name> <object id>", at (x, −y) with
/// rectangles and tiles taken at their centre and Tiled's clockwise rotation made
/// counter-clockwise. Rectangles of "GroundObject" and "HoleObject" carry a solid BoxCollider2D
/// of the rectangle's size; nothing else carries a shape. Tile and image layers are not built.
///
/// Pictures come from custom properties: `sprite` (a texture's resource path; on the object or its
/// layer) stands a picture with its bottom centre on a point, or tiles it over a rectangle;
/// `ground` (a path prefix such as "Textures/Game/jungle/ground", on the object, its layer or the
/// map) dresses a ground rectangle as a strip with a surface, soil and rounded ends.
/// `sortingLayer` and `order` (object, then layer) place those pictures; the default is "Map", 0.
std::unique_ptr<platform::GameObject> buildLevelTemplate(const platform::TiledMap& map, platform::Runtime& runtime);

/// Loads the level map at `path` ("Maps/jungle1"), builds its template and places it in the loaded
/// scene, under `parent` when given. On failure returns null; the resource layer has logged the
/// file, place and reason once.
platform::GameObject* loadLevelTemplate(std::string_view path, platform::Runtime& runtime,
                                        platform::GameObject* parent = nullptr);

} // namespace GamePlay
