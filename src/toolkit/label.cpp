/*
 * Puts one line of bitmap-font text on an object; setFont has to come before setText for anything
 * to be drawn.
 */
#include "toolkit/label.h"

#include "platform/core/component_registry.h"
#include "platform/core/log.h"

CD_REGISTER_COMPONENT(Label, "Label");

void Label::setFont(const BitmapFont& font) { shopFont.emplace(font, &gameObject()); }

void Label::setText(std::string_view text, float kerning, float space, bool center) {
  if (!shopFont) {
    // The path is part of the key, so labels on different paths do not share one message.
    platform::Log::errorOnce("label-no-font:" + gameObject().path(),
                             "label " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                                 " has no font yet; text " + platform::quotedForLog(text) + " not drawn");
    return;
  }
  shopFont->setText(text, kerning, space, "GUI", "GUI", center);
}
