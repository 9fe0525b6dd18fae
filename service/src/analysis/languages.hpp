#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The languages a learner can study: those whose words the analysis can read from the
// installed lexical data. Onboarding offers these and no others.
namespace korvel::analysis {

struct learning_language {
  std::string_view code;                 // two-letter code
  std::string_view english;              // its name in English
  std::string_view own;                  // its name in the language itself
  std::string_view spelling_dictionary;  // the hunspell dictionary of its word forms ("" for English)
  // its letter-transducer analysers, under /usr/share/apertium, asked in order until one knows
  // the word ("" where there is none)
  std::array<std::string_view, 2> form_analysers;
  std::string_view form_lists;  // a dictionary listing inflected forms under their head word ("" if none)
};

std::span<const learning_language> learning_languages();

// The entry of `code`, or none when it cannot be studied.
std::optional<learning_language> learning_language_of(std::string_view code);

// "French" for "fr"; the code itself for a language outside the list.
std::string language_name(std::string_view code);

// `text` in lower case: Latin letters with their accents, Greek and Cyrillic; in Turkish,
// "I" becomes dotless "ı" and "İ" becomes "i".
std::string lower_case(std::string_view text, std::string_view language);

}  // namespace korvel::analysis
