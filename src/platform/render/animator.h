#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/render/sprite.h"

namespace platform {

/// One named state of an Animator: a sequence of sprites at a frame rate.
struct AnimatorState {
  std::string name;
  std::vector<SpritePtr> frames;
  float fps = 12;    // frames per second
  bool loop = true;  // false: the last frame is held once reached
};

/// In scene files: {"name": "run", "frames": ["Animals/dog_run1", ...], "fps": 12, "loop": true}.
/// "name" and a non-empty "frames" are required; "fps" (above 0) and "loop" are optional.
template <> struct FieldCodec<AnimatorState> {
  static bool read(AnimatorState& out, const Json& v, FieldReadContext& ctx);
};
/// A list of states; names must be unique.
template <> struct FieldCodec<std::vector<AnimatorState>> {
  static bool read(std::vector<AnimatorState>& out, const Json& v, FieldReadContext& ctx);
};

/// Plays named sprite sequences on the object's SpriteRenderer, like a small state machine:
/// Play switches to a state and restarts it, unless it is already the current one.
class Animator : public Component {
public:
  std::vector<AnimatorState> states;
  /// Played at start if nothing was played before; empty: the first state.
  std::string initialState;

  /// Switches to `stateName` at its first frame; the current state keeps its phase. An unknown
  /// name is logged (once per object and name) and the current state goes on.
  void Play(const std::string& stateName);
  /// Name of the state playing, or "" before any.
  const std::string& currentState() const { return current_; }

protected:
  void Start() override;
  void Update() override;

private:
  const AnimatorState* find(const std::string& name) const;
  void show(const AnimatorState& state);

  std::string current_;
  double phase_ = 0;        // seconds into the current state (double: no drift in long loops)
  int shownFrame_ = -1;
  int switchedInFrame_ = -1; // frame number of the last switch; that frame does not advance
};

} // namespace platform
