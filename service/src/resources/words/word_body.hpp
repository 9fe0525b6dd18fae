#pragma once

#include <nlohmann/json.hpp>

#include "resources/words/words_model.hpp"

namespace korvel::service {

// A save body (a partial Vocabulary with the capture's source) taken apart: the word it names,
// what the learner says about it and where they captured it. A bad one is answered with 400.
new_word read_new_word(const nlohmann::json& body);

}  // namespace korvel::service
