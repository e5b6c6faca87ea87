/*
 * Swaps between the help layer and the two-button dialog by watching InputController::Name. Both
 * buttons run openHelp; Update then polls until the help layer is inactive and the mode reads
 * MAINMENU, and shows the dialog. Setting the mode to DIALOG there also keeps the next frame from
 * showing it again.
 */
#include "screens/dialog_demo.h"

#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"

CD_REGISTER_COMPONENT(Helper::DialogDemo, "Helper.DialogDemo",
                      .field("dialog", &Helper::DialogDemo::dialog)
                      .field("help", &Helper::DialogDemo::help));

namespace Helper {

void DialogDemo::Start() {
  InputController::Name = std::string(InputNames::DIALOG);
  if (!dialog) return;
  dialog->setText("Do you want to play", "game without skills?");
  const auto reopen = Dialog::DialogButton::bind(this, &DialogDemo::openHelp);
  dialog->setDialogTwo(reopen, reopen);
}

void DialogDemo::openHelp() {
  if (!help) return;
  help->SetActive(true);
  // The shade is optional: without that child the pages still open.
  if (platform::GameObject* shade = help->findChild("BlackScreen")) shade->SetActive(true);
}

void DialogDemo::Update() {
  // The help pages' close button hands the pointer to the main menu: here, the dialog takes it.
  if (!dialog || !help || help->activeSelf() || InputController::Name != InputNames::MAINMENU) return;
  InputController::Name = std::string(InputNames::DIALOG);
  dialog->showDialog();
}

} // namespace Helper
