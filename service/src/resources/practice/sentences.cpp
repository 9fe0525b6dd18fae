/*
 * Cuts running text into sentences, words and single code points for the practice exercises, and
 * keeps no state between calls. Word positions are byte offsets into the text passed in, so the
 * begin and end that words_in reports can go straight to with_blank as long as both get the same
 * sentence. Bytes that are not valid UTF-8 are met in two ways: words_in steps over them, while
 * lower_text replaces them.
 */
#include "resources/practice/sentences.hpp"

#include <glib.h>

#include <memory>

namespace korvel::service {

namespace {

// Combining marks count, so a letter written as a base plus an accent (e followed by U+0301) does
// not split its word.
bool is_word_char(gunichar c) {
  return g_unichar_isalnum(c) || g_unichar_ismark(c);
}

// A blank is only noted here and written when the next other character comes, so blanks at both
// ends vanish: "  a \n b " gives "a b".
std::string collapse(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> sentences_of(std::string_view passage) {
  std::vector<std::string> sentences;
  auto text = collapse(passage);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A mark inside a token ends nothing: "3.5" stays whole, and of the dots in "Wait... what"
    // only the third one cuts.
    bool ends = (c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || text[i + 1] == ' ');
    if (ends || i + 1 == text.size()) {
      // The piece after a cut starts with the space that followed the mark, which the second
      // collapse drops. Text after the last mark becomes a sentence too.
      auto sentence = collapse(text.substr(start, i + 1 - start));
      if (!sentence.empty()) sentences.push_back(sentence);
      start = i + 1;
    }
  }
  return sentences;
}

bool is_dictionary_line(std::string_view text) {
  // Dashes and the equals sign need a space on both sides, so "well-known" passes, but a slash
  // counts anywhere, even in "and/or".
  for (std::string_view mark : {" - ", " \u2013 ", " \u2014 ", "/", " = ", "\t"}) {
    if (text.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

std::vector<sentence_word> words_in(std::string_view sentence) {
  std::vector<sentence_word> words;
  const char* base = sentence.data();
  const char* end = base + sentence.size();
  const char* p = base;
  while (p < end) {
    // GLib gives -1 for invalid bytes and -2 for a character cut short; going on by one byte finds
    // the next valid start.
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++p;
      continue;
    }
    if (!is_word_char(c)) {
      p = g_utf8_next_char(p);
      continue;
    }
    const char* start = p;
    const char* last = p;
    while (p < end) {
      gunichar d = g_utf8_get_char_validated(p, end - p);
      if (d == static_cast<gunichar>(-1) || d == static_cast<gunichar>(-2)) break;
      if (is_word_char(d)) {
        p = g_utf8_next_char(p);
        last = p;
        continue;
      }
      // An apostrophe or hyphen between two word characters stays inside the word.
      const char* next = g_utf8_next_char(p);
      bool joiner = d == '\'' || d == '-' || d == 0x2019;
      // Looking one character ahead keeps "don't" whole, leaves the last apostrophe of "dogs'"
      // outside, and makes two words of "a--b".
      if (joiner && next < end) {
        gunichar after = g_utf8_get_char_validated(next, end - next);
        if (after != static_cast<gunichar>(-1) && after != static_cast<gunichar>(-2) && is_word_char(after)) {
          p = next;
          continue;
        }
      }
      break;
    }
    sentence_word word;
    word.begin = static_cast<std::size_t>(start - base);
    word.end = static_cast<std::size_t>(last - base);
    word.lower = lower_text(sentence.substr(word.begin, word.end - word.begin));
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> space_separated(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has no promised content, so it is emptied before the next part is
      // gathered.
      part.clear();
    } else {
      part += ch;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string with_blank(std::string_view sentence, std::size_t begin, std::size_t end) {
  return std::string(sentence.substr(0, begin)) + "___" + std::string(sentence.substr(end));
}

std::string lower_text(std::string_view text) {
  // g_utf8_strdown needs valid UTF-8, so bad bytes first become U+FFFD. The result can differ in
  // length from the input, so byte offsets of one do not fit the other.
  std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
  std::unique_ptr<gchar, decltype(&g_free)> lower(g_utf8_strdown(valid.get(), -1), g_free);
  return lower.get();
}

std::size_t code_points(std::string_view text) {
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

std::vector<std::string> characters_of(std::string_view text) {
  std::vector<std::string> out;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // GLib gives null when no further character starts before the end; the remaining bytes are
    // then the last piece.
    const char* next = g_utf8_find_next_char(p, end);
    if (!next) next = end;
    out.emplace_back(p, next);
    p = next;
  }
  return out;
}

}  // namespace korvel::service
