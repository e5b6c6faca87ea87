#pragma once
#include <string>
#include <string_view>

#include "dialog/dialog_vantor.h"
#include "platform/core/game_object.h"

/// Makes the "watch ads for gold" dialog from `dialogTemplate` (a prefab path), words it and
/// gives its two buttons `ok` and `close`. Null when there is no template, the prefab cannot be
/// made, or it has no DialogVantor (logged with `screen` and the template). What the buttons do
/// and when the dialog shows stay with the screen.
platform::GameObject* makeWatchAdsDialog(std::string_view screen, const std::string& dialogTemplate,
                                         Dialog::DialogButton ok, Dialog::DialogButton close);
