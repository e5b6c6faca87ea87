/*
 * Hands a scene change to the current runtime, or logs an error when none is running.
 */
#include "core/scenes.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

void Scenes::Load(const std::string& scene) {
  if (auto* rt = platform::Runtime::current()) rt->LoadScene(scene);
  else platform::Log::error("cannot load ", platform::quotedForLog(scene), ": the runtime is not running");
}
