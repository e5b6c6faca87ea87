/*
 * Instantiates a dialog prefab, sets its reward text and hands over its two buttons, returning
 * null if any step before that fails so that callers must check the result.
 */
#include "screens/watch_ads_dialog.h"
#include <utility>
#include "core/data.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

platform::GameObject* makeWatchAdsDialog(std::string_view screen, const std::string& dialogTemplate,
                                         Dialog::DialogButton ok, Dialog::DialogButton close) {
  if (dialogTemplate.empty()) return nullptr;
  platform::GameObject* made = platform::Instantiate(dialogTemplate);
  if (!made) return nullptr; // Instantiate logged why
  auto* dialog = made->GetComponent<DialogVantor>();
  if (!dialog) {
    platform::Log::error(screen, ": the watch-ad dialog ", platform::quotedForLog(dialogTemplate),
                         " has no DialogVantor");
    return nullptr;
  }
  // The amount is read from Data, so the wording follows that constant when it changes.
  dialog->setText("Watch ads to get", "instantly " + std::to_string(Data::COIN_AFTER_WATCH_AD) + " gold!");
  dialog->setDialogTwo(std::move(ok), std::move(close));
  return made;
}
