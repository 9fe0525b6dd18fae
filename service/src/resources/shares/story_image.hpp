#pragma once

#include <optional>
#include <string>
#include <vector>

// The story image of a shared word: a tall picture card (the size of a phone's story) with the
// word, its article and reading, the definition and the passage it was saved from, drawn with
// cairo and pango in the fonts of the system (fontconfig picks a font for every script).
namespace korvel::service {

inline constexpr int story_width = 1080;
inline constexpr int story_height = 1920;

struct story_card {
  std::string word;
  std::string article;  // "der", "la": drawn above the word when set
  std::string reading;  // the pronunciation, as IPA or kana
  std::string part_of_speech;
  std::string level;
  std::string definition;
  std::string passage;   // the text the word was saved from; the word is marked in it
  std::string language;  // the word's language tag: picks the glyph forms of shared scripts (Han)
};

struct story_image {
  std::string png;
  // Characters that no font could draw (they show as boxes); 0 when every script was covered.
  int unknown_glyphs = 0;
};

// `only_fonts`: draw with these font files alone instead of the system's fonts (tests use it
// to draw the same card without the fonts of a script).
story_image render_story_image(const story_card& card,
                               const std::optional<std::vector<std::string>>& only_fonts = {});

// Where `word` first stands in `passage`, ignoring case: the byte offset and length in
// `passage`; nothing when it is not there.
std::optional<std::pair<std::size_t, std::size_t>> find_in_passage(const std::string& passage,
                                                                   const std::string& word);

}  // namespace korvel::service
