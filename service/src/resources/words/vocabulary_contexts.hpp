#pragma once

#include <span>
#include <string_view>

// The context tags a word can carry (what its sense is about), with their labels in the ten
// interface languages. The analysis gives a word one of these codes; the word bank filters by them.
namespace korvel::service {

struct vocabulary_context {
  std::string_view code;
  // Labels in the order of context_label_languages.
  std::string_view labels[10];
};

inline constexpr std::string_view context_label_languages[10] = {"en", "tr", "de", "es", "fr",
                                                                 "it", "ja", "pt", "ru", "zh"};

std::span<const vocabulary_context> vocabulary_contexts();

}  // namespace korvel::service
