// The body of the bridge command `save_export_file`: the learner picks a place
// in the native save dialog and the export's text is written there.
#pragma once

#include <string>
#include <string_view>

#include "platform/command.hpp"
#include "platform/save_dialog.hpp"

namespace korvel {

// Answers for what the learner chose: false when no file was chosen; true once
// `contents` is the whole file, written atomically (a reader never sees a
// part); otherwise the failure's text. A file the learner keeps read-only is
// not replaced.
platform::command_result write_chosen_export(const platform::save_choice& choice, std::string_view contents);

// Asks with the save dialog, then writes. Runs as a task: it waits for the dialog.
platform::command_result save_export_file(platform::app& app, const std::string& suggested_name,
                                          const std::string& contents);

}  // namespace korvel
