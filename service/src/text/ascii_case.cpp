/*
 * Compares and folds text by ASCII case, building the string versions on the single-character one.
 */
#include "text/ascii_case.hpp"

#include <algorithm>

namespace korvel::service {

std::string lower_ascii(std::string_view text) {
  std::string folded(text);
  for (auto& c : folded) c = lower_ascii(c);
  return folded;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because `std::equal` reads as many characters of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

std::string primary_language(std::string_view accept_language) {
  // Without a separator the whole value is taken: "EN" gives "en", while "fil-PH" gives "".
  auto code = lower_ascii(accept_language.substr(0, accept_language.find_first_of("-_,; ")));
  return code.size() == 2 ? code : "";
}

}  // namespace korvel::service
