#include "resources/practice/answer_text.hpp"

#include <glib.h>

#include <memory>

namespace korvel::service {

namespace {

using g_text = std::unique_ptr<gchar, decltype(&g_free)>;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string comparable_answer(std::string_view text) {
  g_text valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
  g_text composed(g_utf8_normalize(valid.get(), -1, G_NORMALIZE_NFC), g_free);
  g_text folded(g_utf8_casefold(composed ? composed.get() : valid.get(), -1), g_free);
  // Case folding may decompose (the German sharp s folds to "ss"); compose once more.
  g_text result(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_NFC), g_free);

  // Ligatures are ways of writing two letters ("œil" is "oeil").
  std::string spelt = result ? result.get() : folded.get();
  for (auto [ligature, letters] : {std::pair{"\u0153", "oe"}, std::pair{"\u00e6", "ae"}}) {
    for (auto at = spelt.find(ligature); at != std::string::npos; at = spelt.find(ligature, at))
      spelt.replace(at, std::string_view(ligature).size(), letters);
  }

  std::string out;
  bool pending_space = false;
  for (const char* c = spelt.c_str(); *c; ++c) {
    if (is_space(*c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    out += *c;
  }
  // The marks that open and close a sentence do not count ("Guten Morgen!" is "guten morgen").
  static constexpr std::string_view closing[] = {".", "!", "?", "\u2026", "\u3002", "\uff01", "\uff1f"};
  static constexpr std::string_view opening[] = {"\u00a1", "\u00bf"};
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (auto mark : closing) {
      if (out.ends_with(mark)) {
        out.erase(out.size() - mark.size());
        trimmed = true;
      }
    }
    for (auto mark : opening) {
      if (out.starts_with(mark)) {
        out.erase(0, mark.size());
        trimmed = true;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back(), trimmed = true;
    while (!out.empty() && out.front() == ' ') out.erase(0, 1), trimmed = true;
  }
  return out;
}

}  // namespace korvel::service
