#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/practice/practice_word.hpp"

namespace korvel::analysis {
class wordnet;
enum class word_class : std::uint8_t;
}  // namespace korvel::analysis

// Exercise items built from the learner's saved words and the lexical data. Each maker gives
// an item only when the word's data supports it, so an item is never broken or empty.
namespace korvel::service {

struct practice_phrase;

// An item before it is stored. The answer key holds what grading compares with, in the shape
// of the type's correct answer: {correctAnswer} for typed, letter and order games,
// {correctOptionId} for choices, {pairs: [{vocabularyId, correctValue}]} for pairs.
struct item_draft {
  std::string type;
  nlohmann::json prompt;
  nlohmann::json answer_key;
  std::string graded_by;                  // "ExactMatch" or "SetMatch"
  std::vector<std::int64_t> word_ids;     // the saved words the item tests
  std::optional<std::int64_t> phrase_id;  // the saved phrase the item tests, if it tests one
};

// What the makers of a session's items draw on.
struct maker_context {
  const std::vector<practice_word>& pool;       // the session's words
  const std::vector<practice_phrase>& phrases;  // the session's phrases, the ones to practise first first
  const analysis::wordnet* lexicon;             // the English WordNet; null: only what needs none
  std::mt19937& random;
};
// A maker gives an item of its type only when what it is given supports one.
using word_maker = std::optional<item_draft> (*)(const practice_word&, maker_context&);
using words_maker = std::optional<item_draft> (*)(const std::vector<const practice_word*>&, maker_context&);
using phrase_maker = std::optional<item_draft> (*)(const practice_phrase&, maker_context&);

// An exercise type and the maker of its items: of one saved word, of several, or of one saved
// phrase (none: the service makes no item of the type).
struct exercise_type {
  std::string_view name;
  std::variant<std::monostate, word_maker, words_maker, phrase_maker> maker;
  // Whether the item asks for the word itself: it may be asked so once a session, before
  // anything shows it.
  bool asks_for_the_word = false;
  // Whether the learner's program plays the item itself, and so is sent its answer.
  bool played_locally = false;
};

// Every exercise type, in the contract's order: the one place a type is added.
extern const std::array<exercise_type, 19> exercise_types;
bool is_exercise_type(std::string_view type);

// A typed item: the answer key holds `answer` as its correctAnswer.
item_draft typed_item(std::string type, nlohmann::json prompt, const std::string& answer,
                      std::vector<std::int64_t> words);
// A choice item: `correct` among `others`, shuffled, with option ids "1" to "n" in the order shown.
item_draft choice_item(std::string type, const std::string& question, const std::string& correct,
                       const std::vector<std::string>& others, std::vector<std::int64_t> words,
                       std::mt19937& random);
// An ordering item: the words `tokens` cut into chunks of one to `longest` words, shuffled out
// of their order; the answer is the tokens joined by single spaces. Nothing when there would be
// fewer than three chunks or no order that differs from the answer.
std::optional<item_draft> chunked_item(std::string type, nlohmann::json prompt,
                                       const std::vector<std::string>& tokens, std::size_t longest,
                                       std::vector<std::int64_t> words, std::mt19937& random);

// The part of the answer key the learner's program sees: the word itself for the types it
// plays locally (the letter games); nothing for the rest.
nlohmann::json client_answer_key(std::string_view type, const nlohmann::json& answer_key);

// The real sentences that may hold the word: the learner's passage, the entry's examples and,
// for English (`lexicon` not null), the examples of the word's commonest senses.
std::vector<std::string> sentences_for(const practice_word& word, const analysis::wordnet* lexicon);
// Whether a lower-case word of a sentence is `lemma` or, by the lexicon's base forms, a form of it.
bool is_form_of(const std::string& token, const std::string& lemma, const analysis::wordnet* lexicon);

// The words WordNet derives from `lemma` (lower case) itself, by its lemma-to-lemma links, not
// from the other words of its senses ("decide" gives "decision", never a relative of
// "determine"), each with its class; none spelt like `lemma`.
std::vector<std::pair<std::string, analysis::word_class>> derivations_of(const analysis::wordnet& lexicon,
                                                                         const std::string& lemma,
                                                                         analysis::word_class pos);

// Whether any single-word item can be made of `word` (among the learner's `pool`): a word no
// item can ask about takes no place in a session.
bool can_be_asked(const practice_word& word, const std::vector<practice_word>& pool,
                  const analysis::wordnet* lexicon);

// Up to `target` items over the words (the first words first), spread over as many types as
// the words support; the learner's `preferred` types (none: no preference) come up twice as
// often as the others. `lexicon` is the English WordNet (null: only types that need no lexicon).
// Nothing an item asks for was shown by an item before it: each word is asked for itself at most
// once, before anything shows it, and the other items follow (session_memory.hpp).
std::vector<item_draft> compose_items(const std::vector<practice_word>& words,
                                      const analysis::wordnet* lexicon, std::mt19937& random,
                                      std::size_t target,
                                      const std::set<std::string, std::less<>>& preferred = {});

}  // namespace korvel::service
