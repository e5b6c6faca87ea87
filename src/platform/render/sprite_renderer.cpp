/*
 * Registers the sprite component's fields by name and turns its sorting layer name into an index
 * in the project settings, keeping the last answer.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"

namespace platform {

CD_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer",
                      .field("sprite", &SpriteRenderer::sprite)
                      .field("color", &SpriteRenderer::color)
                      .field("sortingLayer", &SpriteRenderer::sortingLayerName)
                      .field("sortingOrder", &SpriteRenderer::sortingOrder)
                      .field("flipX", &SpriteRenderer::flipX)
                      .field("flipY", &SpriteRenderer::flipY)
                      .field("drawMode", &SpriteRenderer::drawMode)
                      .field("tileMode", &SpriteRenderer::tileMode)
                      .field("size", &SpriteRenderer::size));

int SpriteRenderer::sortingLayerIndex() const {
  // sortingLayerName is a public field with no setter to clear the cache, so the name itself is
  // compared on each call.
  if (cachedLayerIndex_ < 0 || cachedLayerName_ != sortingLayerName) {
    const Runtime* rt = Runtime::current();
    auto index = rt ? rt->settings().sortingLayerIndex(sortingLayerName) : std::nullopt;
    // An unknown name is cached as 0 as well.
    cachedLayerIndex_ = index.value_or(0);
    cachedLayerName_ = sortingLayerName;
  }
  return cachedLayerIndex_;
}

} // namespace platform
