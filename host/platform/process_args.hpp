// The argument list of this process as the system passed it (program path first).
#pragma once

#include <string>
#include <vector>

namespace korvel::platform {

std::vector<std::string> process_args();
// The current working directory, or empty when it cannot be read.
std::string working_directory();

}  // namespace korvel::platform
