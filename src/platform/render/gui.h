#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

/// Immediate-mode drawing over the cameras' picture, in virtual-screen units with the origin at
/// the top-left (as screen-space GUIs are written). Components call these from OnGUI; the
/// calls of one frame are drawn after every camera, in call order.
class GUI {
public:
  /// Draws `texture` stretched into `rect`, through the current matrix and inside the current group.
  static void DrawTexture(Rect rect, std::shared_ptr<const Texture> texture, Color tint = {});
  /// Draws the part `texCoords` of `texture` (0..1 of its size, origin bottom-left, as sprite
  /// rectangles are given) stretched into `rect`: one glyph of a font atlas, say.
  static void DrawTextureWithTexCoords(Rect rect, std::shared_ptr<const Texture> texture, Rect texCoords,
                                       Color tint = {});
  /// Scale applied to every following rectangle (a GUI written for one size drawn at another).
  static void setMatrix(Vector2 scale) { state().scale = scale; }
  static Vector2 matrix() { return state().scale; }
  /// Later drawing is offset to the group's corner and clipped to it; groups nest.
  static void BeginGroup(Rect rect);
  static void EndGroup();

  struct Command {
    Rect rect;         // virtual-screen units, top-left origin, after matrix and group offset
    Rect clip;         // the same units; width < 0 means no clip
    std::shared_ptr<const Texture> texture;
    Color tint;
    Rect texCoords{0, 0, 1, 1}; // the part of the texture drawn, 0..1, origin bottom-left
  };
  /// The frame's commands, for the renderer; `clear` starts the next frame.
  static const std::vector<Command>& commands() { return state().commands; }
  static void clear();

private:
  struct State {
    Vector2 scale{1, 1};
    struct Group {
      Vector2 origin; // where the group's own coordinates start
      Rect clip;      // what of it is visible, after every enclosing group
    };
    std::vector<Group> groups;
    std::vector<Command> commands;
  };
  static State& state();
};

} // namespace platform
