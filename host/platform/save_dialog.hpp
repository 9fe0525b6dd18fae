// The native save dialog (GTK): asks where to save a file, with a suggested file
// name filled in, and asks again before an existing file is replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace korvel::platform {

// The learner's answer: the chosen file's path, or nothing when no file was
// chosen (cancelled, closed, or the dialog was never shown). A chosen location
// that is not a local file is an error naming it.
using save_choice = result<std::optional<std::filesystem::path>>;

// Shows the dialog on the main thread, not tied to any window, with no title or
// filters, starting in `documents_dir`, and waits for the answer. Worker threads
// only: the calling thread blocks until the learner answers.
save_choice ask_save_path(app& owner, const std::string& suggested_name);

// The learner's documents folder (XDG_DOCUMENTS_DIR of the desktop's user folders)
// when it exists, otherwise the home folder: where save and print dialogs start,
// never the folder the program was started from.
std::filesystem::path documents_dir();

// A file name for what is printed, from its title: characters a file name cannot
// hold become spaces, runs of space become one, and a blank title gives "Korvel".
// Without an extension; the print dialog adds the format's.
std::string print_file_name(std::string_view title);

}  // namespace korvel::platform
