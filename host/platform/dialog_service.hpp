// Native message dialogs (GTK): the "plugin:dialog|message" command, an alert
// with one button or a confirmation with two, labels chosen by the page.
#pragma once

#include <memory>

#include "platform/app.hpp"

namespace korvel::platform {

std::unique_ptr<service> make_dialog_service();

}  // namespace korvel::platform
