#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Sentences and the words in them, for the exercises built from real text.
namespace korvel::service {

// The sentences of a passage, each with its spaces collapsed.
std::vector<std::string> sentences_of(std::string_view passage);

// Whether `text` is a dictionary's line rather than a sentence: a phrase and its rendering or
// its variants, set apart by a dash, a slash or an equals sign ("ein Stück spazieren gehen -
// go for a walk", "catalogue/list a book").
bool is_dictionary_line(std::string_view text);

// A word of a sentence: its bytes in the sentence and its lower-case text.
struct sentence_word {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string lower;
};
// Letters (any script), digits, inner apostrophes and hyphens make a word.
std::vector<sentence_word> words_in(std::string_view sentence);

// The parts of a text between its spaces, punctuation kept ("Guten", "Morgen!").
std::vector<std::string> space_separated(std::string_view text);

// The sentence with bytes [begin, end) replaced by three underscores.
std::string with_blank(std::string_view sentence, std::size_t begin, std::size_t end);

// Lower-case text (ASCII letters and the Latin, Greek and Cyrillic letters GLib folds).
std::string lower_text(std::string_view text);
// Code points of the text.
std::size_t code_points(std::string_view text);
// The code points of the text, each as its own UTF-8 string.
std::vector<std::string> characters_of(std::string_view text);

}  // namespace korvel::service
