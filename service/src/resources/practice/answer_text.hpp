#pragma once

#include <string>
#include <string_view>

// The one rule for comparing a typed answer with the expected one: the two are equal when they
// are equal after this folding. Case does not count (Unicode case folding), spaces around the
// answer do not count and a run of spaces inside counts as one; diacritics do count ("café" is
// not "cafe"), since in many languages they tell words apart. Text is compared in its composed
// form, so "é" typed as e and a combining accent equals "é". The marks that close a sentence
// (. ! ? … and their full-width forms) at its end and those that open one (¡ ¿) at its start
// do not count either: "Guten Morgen" answers "Guten Morgen!". The ligatures œ and æ are the
// two letters they join ("œil" is "oeil").
namespace korvel::service {

std::string comparable_answer(std::string_view text);

}  // namespace korvel::service
