// The native save dialog (GTK): asks where to save a file, with a suggested file
// name filled in, and asks again before an existing file is replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace korvel::platform {

// The learner's answer: the chosen file's path, or nothing when no file was
// chosen (cancelled, closed, or the dialog was never shown). A chosen location
// that is not a local file is an error naming it.
using save_choice = result<std::optional<std::filesystem::path>>;

// Shows the dialog on the main thread, not tied to any window, with no title,
// filters or starting folder of its own, and waits for the answer. Worker
// threads only: the calling thread blocks until the learner answers.
save_choice ask_save_path(app& owner, const std::string& suggested_name);

}  // namespace korvel::platform
