#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class DialogVantor;

namespace Helper {

/// The dialog showcase ("DialogDemo", not reachable from the menus): the help pages open first;
/// closing them brings up the two-button dialog, and either of its buttons opens the pages again.
class DialogDemo : public platform::Component {
public:
  platform::Ref<DialogVantor> dialog;
  platform::Ref<platform::GameObject> help; // the help layer

protected:
  void Start() override;
  void Update() override;

private:
  void openHelp();
};

} // namespace Helper
