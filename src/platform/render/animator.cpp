/*
 * Reads animation states from scene JSON and, while running, turns elapsed time into the sprite
 * shown by the object's SpriteRenderer. The decoders reject malformed states before playback
 * relies on them. Start picks a first state through Play, Update advances the phase of the current
 * one, and both Play and Update end in show, which maps the phase to a frame index. The current
 * state is held by name and looked up again on each update, so no pointer into the list is kept
 * between frames.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

CD_REGISTER_COMPONENT(Animator, "Animator",
                      .field("states", &Animator::states)
                      .field("initialState", &Animator::initialState));

bool FieldCodec<AnimatorState>::read(AnimatorState& out, const Json& v, FieldReadContext& ctx) {
  if (!v.is_object())
    return ctx.reader.fail(ctx.at, std::string("expected a state {name, frames, fps, loop}, got ") + jsonTypeName(v));
  // Keys left out keep the struct's defaults, 12 fps and looping, whatever `out` held before.
  out = AnimatorState{};
  bool hasName = false, hasFrames = false;
  for (const auto& [key, value] : v.items()) {
    FieldReadContext item = ctx.nested("/" + key);
    if (key == "name") {
      if (!ctx.reader.string(value, item.at, out.name)) return false;
      if (out.name.empty()) return ctx.reader.fail(item.at, "a state name may not be empty");
      hasName = true;
    } else if (key == "frames") {
      if (!FieldCodec<std::vector<SpritePtr>>::read(out.frames, value, item)) return false;
      if (out.frames.empty()) return ctx.reader.fail(item.at, "a state needs at least one frame");
      hasFrames = true;
    } else if (key == "fps") {
      if (!ctx.reader.number(value, item.at, out.fps)) return false;
      // Written as a negation so that NaN, which fails the comparison, is rejected too; Update
      // divides by this value.
      if (!(out.fps > 0) || !std::isfinite(out.fps))
        return ctx.reader.fail(item.at, "expected frames per second above 0, got " + value.dump());
    } else if (key == "loop") {
      if (!ctx.reader.boolean(value, item.at, out.loop)) return false;
    } else {
      return ctx.reader.fail(item.at, "unknown key of a state (name, frames, fps, loop)");
    }
  }
  if (!hasName) return ctx.reader.fail(ctx.at, "a state needs a \"name\"");
  if (!hasFrames) return ctx.reader.fail(ctx.at, "a state needs \"frames\"");
  return true;
}

bool FieldCodec<std::vector<AnimatorState>>::read(std::vector<AnimatorState>& out, const Json& v,
                                                  FieldReadContext& ctx) {
  if (!v.is_array()) return ctx.reader.fail(ctx.at, std::string("expected an array, got ") + jsonTypeName(v));
  out.clear();
  out.resize(v.size());
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < v.size(); ++i) {
    FieldReadContext item = ctx.nested("/" + std::to_string(i));
    if (!FieldCodec<AnimatorState>::read(out[i], v[i], item)) return false;
    // find returns the first match, so a second state of the same name could never be played.
    if (!seen.insert(out[i].name).second)
      return ctx.reader.fail(item.at + "/name", "state " + quotedForLog(out[i].name) + " is already defined");
  }
  return true;
}

// The result points into `states` and is good only until that vector changes.
const AnimatorState* Animator::find(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(const std::string& stateName) {
  const AnimatorState* state = find(stateName);
  if (!state) {
    Log::errorOnce("Animator:" + gameObject().path() + ":" + stateName,
                   "Animator on " + quotedForLog(gameObject().path(), kLogPathChars) + " has no state " + quotedForLog(stateName));
    return;
  }
  if (stateName == current_) return;
  current_ = stateName;
  phase_ = 0;
  // -1 equals no frame index, so show sets the sprite even when the old state was also on frame 0.
  shownFrame_ = -1;
  switchedInFrame_ = Time::frameCount();
  show(*state);
}

void Animator::Start() {
  // A successful Play made before Start wins, since current_ is then already set.
  if (!current_.empty() || states.empty()) return;
  if (!initialState.empty() && !find(initialState))
    Log::errorOnce("Animator:" + gameObject().path() + ":" + initialState,
                   "Animator on " + quotedForLog(gameObject().path(), kLogPathChars) + " has no state " +
                       quotedForLog(initialState) + "; it starts with " + quotedForLog(states.front().name));
  Play(find(initialState) ? initialState : states.front().name);
}

void Animator::Update() {
  const AnimatorState* state = find(current_);
  if (!state) return;
  // A state switched to in this frame shows its first frame for a whole frame duration,
  // whether it was played before or after this update.
  if (switchedInFrame_ != Time::frameCount()) {
    phase_ += Time::deltaTime();
    // Six frames at 12 fps last 0.5 s: a phase of 0.52 becomes 0.02 when looping and 0.5 when not.
    const double length = static_cast<double>(state->frames.size()) / state->fps;
    if (state->loop) phase_ = std::fmod(phase_, length);
    else phase_ = std::min(phase_, length);
  }
  show(*state);
}

void Animator::show(const AnimatorState& state) {
  if (state.frames.empty()) return;
  const int count = static_cast<int>(state.frames.size());
  // The small margin keeps a frame change that falls exactly on a frame step from slipping a frame.
  int index = static_cast<int>(std::floor(phase_ * state.fps + 1e-6));
  // The index can equal the count at the very end of a state: with six frames, 6 wraps to 0 when
  // looping and is held at 5 otherwise.
  index = state.loop ? index % count : std::min(index, count - 1);
  // The sprite is written only on a frame change, so one set by other code stays until the next
  // change.
  if (index == shownFrame_) return;
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) {
    Log::errorOnce("Animator.renderer:" + gameObject().path(),
                   "Animator on " + quotedForLog(gameObject().path(), kLogPathChars) + " has no SpriteRenderer to show its frames on");
    // shownFrame_ is left as it was, so the next update tries again and picks up a renderer added
    // later.
    return;
  }
  renderer->sprite = state.frames[static_cast<std::size_t>(index)];
  shownFrame_ = index;
}

} // namespace platform
