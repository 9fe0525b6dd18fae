#include "analysis/languages.hpp"

#include <algorithm>
#include <iterator>

namespace korvel::analysis {

namespace {

// English through WordNet; the others through their morphological analyser where Debian ships
// one (the machine-translation language data: it knows irregular forms), else the forms a
// dictionary lists under their head word (German strong verbs and umlaut plurals) and their
// spelling dictionary (lemmas), their FreeDict dictionaries (translations) and the speech engine (IPA).
// Japanese and Chinese are not here: Debian ships no segmenter or deinflection data for them,
// so a word taken from a running text could not be brought back to a dictionary form.
constexpr learning_language languages[] = {
    {"en", "English", "English", "", {}, ""},
    {"fr", "French", "Français", "fr_FR", {"apertium-fr-es/fr-es.automorf.bin"}, ""},
    {"de", "German", "Deutsch", "de_DE", {}, "german-english.dict.dz"},
    {"es", "Spanish", "Español", "es_ES", {"apertium-es-pt/es-pt.automorf.bin"}, ""},
    {"it", "Italian", "Italiano", "it_IT", {"apertium-spa-ita/ita-spa.automorf.bin"}, ""},
    {"pt", "Portuguese", "Português", "pt_PT", {"apertium-es-pt/pt-es.automorf.bin"}, ""},
    {"ru",
     "Russian",
     "Русский",
     "ru_RU",
     // the second knows irregular pasts the first does not ("легла" -> "лечь")
     {"apertium-rus-ukr/rus-ukr.automorf.bin", "apertium-bel-rus/rus-bel.automorf.bin"},
     ""},
    {"tr", "Turkish", "Türkçe", "tr_TR", {}, ""},
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t lower_letter(char32_t c, bool turkish) {
  if (turkish && c == U'I') return U'ı';
  if (turkish && c == U'İ') return U'i';
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;                  // À..Þ
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138) {  // Latin Extended-A pairs
    bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_pairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    return c;
  }
  if (c == 0x130) return U'i';
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
  return c;
}

}  // namespace

std::string lower_case(std::string_view text, std::string_view language) {
  bool turkish = language == "tr";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {  // not UTF-8: kept as it is
      out += text[i++];
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    append_utf8(out, lower_letter(c, turkish));
    i += length;
  }
  return out;
}

std::span<const learning_language> learning_languages() {
  return languages;
}

std::optional<learning_language> learning_language_of(std::string_view code) {
  auto found = std::find_if(std::begin(languages), std::end(languages),
                            [&](const learning_language& l) { return l.code == code; });
  if (found == std::end(languages)) return std::nullopt;
  return *found;
}

std::string language_name(std::string_view code) {
  if (auto language = learning_language_of(code)) return std::string(language->english);
  return std::string(code);
}

}  // namespace korvel::analysis
