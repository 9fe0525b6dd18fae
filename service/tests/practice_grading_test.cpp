/*
 * Checks the practice logic by direct calls: how answers are graded, which exercise items a word
 * or phrase can give, and what an item may show. Many tests run a table of rows through one
 * function and print the row on failure. Item tests build words and phrases with small helpers,
 * then call a single maker through a context or compose a whole session. Composition is random, so
 * tests seed their own generators and go over many seeds to see what can come up. A null lexicon
 * takes away what needs WordNet; tests of English word relations pass the shared one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <variant>

#include "analysis/lexicon_analyzer.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/choice_words.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/phrase_items.hpp"
#include "resources/practice/practice_phrase.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/session_memory.hpp"
#include "resources/resources.hpp"

namespace korvel::service {
namespace {

using nlohmann::json;

// The key and the answer may differ in case, spacing and the marks at either end. Marks inside
// stay significant, so "Dr Who" is not "Dr. Who". An answer that is blank or consists of a mark
// alone is wrong, though it has no wrong letter in it.
TEST(practice_grading, typed_answers_ignore_case_spaces_and_closing_marks_but_not_diacritics) {
  struct row {
    const char* expected;
    const char* given;
    bool right;
  };
  const row rows[] = {
      {"decision", "decision", true},
      {"decision", "  Decision ", true},
      {"make a decision", "make   a\tdecision", true},
      {"Straße", "STRASSE", true},   // case folding of the sharp s
      {"café", "cafe\u0301", true},  // e and a combining accent is é
      {"café", "cafe", false},       // diacritics tell words apart
      {"Über", "über", true},
      {"decision", "decisions", false},
      {"decision", "", false},
      {"decision", "   ", false},
      // The marks that close or open a sentence do not count, only at its ends.
      {"Guten Morgen!", "guten morgen", true},
      {"¿Qué tal?", "Qué tal", true},
      {"Thanks …", "thanks", true},
      {"Good morning.", "Good morning", true},
      {"Guten Morgen!", "Guten", false},
      {"Hi!", "!", false},
      {"Dr. Who", "Dr Who", false},
  };
  for (const auto& r : rows) {
    // The last list holds the ids of the words the item practises; the grade is reported once for
    // the whole answer and again under each of these ids.
    auto grade = grade_answer("ExactMatch", {{"correctAnswer", r.expected}}, {{"answer", r.given}}, {7});
    EXPECT_EQ(grade.is_correct, r.right) << r.expected << " / " << r.given;
    // at throws when the id is missing, so a wrong answer must be recorded for its word too, not
    // just left out.
    EXPECT_EQ(grade.word_results.at(7), r.right);
    // The learner is shown the key as written: "Straße" comes back with its capital and sharp s,
    // not in the folded form used for comparing.
    EXPECT_EQ(grade.correct_answer, json({{"correctAnswer", r.expected}}));
  }
  // Traced: the outer spaces go, the two inner ones become one, and A turns into a, which leaves
  // "a b".
  EXPECT_EQ(comparable_answer("  A  b "), "a b");
}

// The wordOf member opens a wider match than plain text: an article may lead the word and an
// inflected form counts. An article alone is wrong, and so is a derived word: "decision" is no
// form of "decide", while "mice" is one of "mouse".
TEST(practice_grading, a_word_asked_for_is_right_with_its_article_in_another_form_or_with_a_ligature) {
  struct row {
    const char* language;
    const char* lemma;
    const char* given;
    bool right;
  };
  const row rows[] = {
      {"fr", "chien", "le chien", true},  {"fr", "chien", "Les chiens", true},
      {"fr", "oeil", "œil", true},        {"fr", "oeil", "l'œil", true},
      {"fr", "beau", "belle", true},      {"fr", "chien", "chat", false},
      {"fr", "chien", "le", false},       {"de", "Buch", "das Buch", true},
      {"de", "Apfel", "Äpfel", true},     {"de", "Apfel", "die Birne", false},
      {"es", "libro", "el libro", true},  {"es", "biblioteca", "la biblioteca", true},
      {"es", "hermoso", "hermosa", true}, {"es", "pájaro", "pájaros", true},
      {"en", "apple", "apples", true},    {"en", "decide", "to decide", true},
      {"en", "mouse", "mice", true},      {"en", "decide", "decision", false},
  };
  for (const auto& r : rows) {
    // correctAnswer is what the learner is told afterwards; wordOf gives the lemma and the
    // language whose articles and forms are allowed.
    json key = {{"correctAnswer", r.lemma}, {"wordOf", {{"lemma", r.lemma}, {"language", r.language}}}};
    auto grade = grade_answer("ExactMatch", key, {{"answer", r.given}}, {7}, lexical_lemmas());
    EXPECT_EQ(grade.is_correct, r.right) << r.lemma << " / " << r.given;
    EXPECT_EQ(grade.correct_answer, json({{"correctAnswer", r.lemma}}))
        << "the key's reading aid stays inside";
  }
}

// Adds the saved article form and part of speech to wordOf, and both narrow which leading words
// are let through. With "der Apfel" saved, "das Apfel" is wrong, but "einen Apfel" is right as the
// masculine accusative and "die Äpfel" as the plural. In English "to" may lead a verb and not a
// noun.
TEST(practice_grading, an_article_must_agree_with_the_saved_words_gender_and_class) {
  struct row {
    const char* language;
    const char* lemma;
    const char* article_form;  // as saved; "" when the analysis gave none
    const char* part_of_speech;
    const char* given;
    bool right;
  };
  // The saved article form is what counts: "agua" is a feminine noun that takes "el" in the
  // singular, and "el agua" is right because it was saved that way.
  const row rows[] = {
      {"de", "Stadt", "die Stadt", "noun", "das Stadt", false},
      {"de", "Stadt", "die Stadt", "noun", "die Stadt", true},
      {"de", "Apfel", "der Apfel", "noun", "das Apfel", false},
      {"de", "Apfel", "der Apfel", "noun", "einen Apfel", true},
      {"de", "Apfel", "der Apfel", "noun", "die Äpfel", true},
      {"es", "montaña", "la montaña", "noun", "el montaña", false},
      {"es", "agua", "el agua", "noun", "el agua", true},
      {"fr", "souvenir", "le souvenir", "noun", "la souvenir", false},
      {"fr", "souvenir", "le souvenir", "noun", "un souvenir", true},
      {"fr", "oeil", "l'œil", "noun", "l'œil", true},
      {"fr", "chien", "le chien", "noun", "les chiens", true},
      {"it", "casa", "la casa", "noun", "il casa", false},
      {"en", "borrow", "", "verb", "the borrow", false},
      {"en", "borrow", "", "verb", "to borrow", true},
      {"en", "apple", "an apple", "noun", "to apple", false},
      {"fr", "travailler", "", "verb", "le travailler", false},
      {"de", "schön", "", "adjective", "das schön", false},
      // nothing saved to agree with: any article of the language still leads the word
      {"de", "Buch", "", "", "der Buch", true},
  };
  for (const auto& r : rows) {
    json word_of = {{"lemma", r.lemma}, {"language", r.language}};
    // An empty string leaves the member out of the key altogether, so the last row tests a word
    // with nothing saved, not one with an empty article.
    if (*r.article_form) word_of["articleForm"] = r.article_form;
    if (*r.part_of_speech) word_of["partOfSpeech"] = r.part_of_speech;
    json key = {{"correctAnswer", r.lemma}, {"wordOf", word_of}};
    EXPECT_EQ(grade_answer("ExactMatch", key, {{"answer", r.given}}, {7}, lexical_lemmas()).is_correct,
              r.right)
        << r.lemma << " / " << r.given;
  }
  // A gap in a sentence takes the form it shows, without an article.
  EXPECT_FALSE(
      grade_answer("ExactMatch", {{"correctAnswer", "chien"}}, {{"answer", "le chien"}}, {}).is_correct);
  // Handing over the lemma source is not enough to accept other forms. This key has no wordOf, so
  // "deciding" stays wrong where the sentence needs "decided".
  EXPECT_FALSE(grade_answer("ExactMatch", {{"correctAnswer", "decided"}}, {{"answer", "deciding"}}, {},
                            lexical_lemmas())
                   .is_correct);
}

// acceptedAnswers widens what is right but not what is reported: the grade still names
// correctAnswer, even when another rendering matched. The beginning of a rendering, such as "How
// are", does not count.
TEST(practice_grading, a_phrase_may_be_any_of_its_saved_renderings) {
  json key = {{"correctAnswer", "How are you doing?"}, {"acceptedAnswers", {"How are things?"}}};
  auto other = grade_answer("ExactMatch", key, {{"answer", "how are things"}}, {});
  EXPECT_TRUE(other.is_correct);
  EXPECT_EQ(other.correct_answer, json({{"correctAnswer", "How are you doing?"}}));
  EXPECT_FALSE(grade_answer("ExactMatch", key, {{"answer", "How are"}}, {}).is_correct);
}

// The key decides which member of the answer is read. Against correctOptionId a typed "3" under
// answer is wrong, though the text is the same, and an empty object, which is how a skip arrives,
// is wrong for both kinds of key.
TEST(practice_grading, choices_match_the_option_id_exactly_and_skips_are_wrong) {
  json key = {{"correctOptionId", "3"}};
  EXPECT_TRUE(grade_answer("ExactMatch", key, {{"selectedOptionId", "3"}}, {1}).is_correct);
  EXPECT_FALSE(grade_answer("ExactMatch", key, {{"selectedOptionId", "2"}}, {1}).is_correct);
  EXPECT_FALSE(grade_answer("ExactMatch", key, {{"answer", "3"}}, {1}).is_correct);
  EXPECT_FALSE(grade_answer("ExactMatch", key, json::object(), {1}).is_correct);
  EXPECT_FALSE(grade_answer("ExactMatch", {{"correctAnswer", "x"}}, json::object(), {1}).is_correct);
}

TEST(practice_grading, pairs_are_graded_one_by_one_for_their_words) {
  // The word ids passed to grade_answer follow the order of these pairs: vocabulary 10 reports to
  // word 100 and vocabulary 11 to word 101.
  json key = {{"pairs",
               {{{"vocabularyId", "10"}, {"correctValue", "a river"}},
                {{"vocabularyId", "11"}, {"correctValue", "b"}}}}};
  // The pairs come in the opposite order from the key, so they have to be matched by vocabularyId
  // and not by position. Case and outer spaces are ignored here as well.
  json all_right = {{"pairs",
                     {{{"vocabularyId", "11"}, {"submittedValue", "B"}},
                      {{"vocabularyId", "10"}, {"submittedValue", "a river "}}}}};
  auto right = grade_answer("SetMatch", key, all_right, {100, 101});
  EXPECT_TRUE(right.is_correct);
  EXPECT_EQ(right.word_results, (std::map<std::int64_t, bool>{{100, true}, {101, true}}));

  json one_wrong = {{"pairs",
                     {{{"vocabularyId", "10"}, {"submittedValue", "a river"}},
                      {{"vocabularyId", "11"}, {"submittedValue", "c"}}}}};
  auto half = grade_answer("SetMatch", key, one_wrong, {100, 101});
  EXPECT_FALSE(half.is_correct);
  // Only the pair for vocabulary 11 is wrong ("c" for "b"), so word 100 keeps its success while
  // the answer as a whole fails.
  EXPECT_EQ(half.word_results, (std::map<std::int64_t, bool>{{100, true}, {101, false}}));

  // A pair left out fails the answer, even though the one submitted is right.
  json missing = {{"pairs", {{{"vocabularyId", "10"}, {"submittedValue", "a river"}}}}};
  EXPECT_FALSE(grade_answer("SetMatch", key, missing, {100, 101}).is_correct);
  EXPECT_FALSE(grade_answer("SetMatch", key, json::object(), {100, 101}).is_correct);
}

// The maker of a type of single-word items.
word_maker word_maker_of(std::string_view name) {
  // The name has to be in exercise_types, as the iterator is dereferenced directly. std::get
  // throws if the entry holds another kind of maker, so this helper serves single-word types only.
  auto type = std::find_if(exercise_types.begin(), exercise_types.end(),
                           [&](const auto& each) { return each.name == name; });
  return std::get<word_maker>(type->maker);
}

// Builds a saved word with just enough data for a test. The part of speech is a noun unless the
// caller changes it afterwards, and an empty definition or passage means the word has none.
practice_word word(const std::string& lemma, const std::string& definition, const std::string& passage,
                   const std::string& language = "en") {
  practice_word w;
  // The counter is static, so ids stay distinct over the whole run and depend on which tests ran
  // before. Compare with a word's own id, never with a fixed number.
  static std::int64_t next = 1;
  w.id = next;
  // Steps the counter only after id has taken its value, so both come from the same number: the
  // first word gets id 1 and vocabulary id 1001.
  w.vocabulary_id = 1000 + next++;
  w.language = language;
  w.lemma = lemma;
  w.part_of_speech = "noun";
  w.definition = definition;
  w.passage = passage;
  return w;
}

TEST(practice_items, a_word_gets_only_the_items_its_data_supports) {
  std::mt19937 random(7);
  // Nothing to ask: no meaning, no sentence.
  EXPECT_TRUE(compose_items({word("zorb", "", "")}, nullptr, random, 20).empty());

  // A German word without a lexicon: its meaning and its passage, nothing that needs WordNet.
  // It is asked for once; the sentence it was asked in is not rebuilt after that.
  auto word_items = [&](const practice_word& w) {
    std::set<std::string> types;
    // One session picks only some of the types a word supports, so the types are gathered over
    // forty seeds. The exact set expected below depends on enough seeds for each type to turn up.
    for (int seed = 0; seed < 40; ++seed) {
      std::mt19937 each(static_cast<std::uint32_t>(seed));
      auto items = compose_items({w}, nullptr, each, 20);
      // Two at most: the one item that asks for the word, and possibly a SentenceBuilder on its
      // passage.
      EXPECT_LE(items.size(), 2u);
      // Counts the items that ask for the word itself. A SentenceBuilder is left out because its
      // answer is the sentence, so exactly one must remain in each session.
      EXPECT_EQ(std::count_if(items.begin(), items.end(),
                              [](const auto& item) {
                                return item.answer_key.value("correctAnswer", "") != "" &&
                                       item.type != "SentenceBuilder";
                              }),
                1);
      for (const auto& item : items) types.insert(item.type);
      for (const auto& item : items) {
        if (item.type == "Cloze") {
          EXPECT_EQ(item.prompt["sentence"], "Der ___ schläft auf dem Sofa.");
          EXPECT_EQ(item.prompt["instruction"],
                    "Fill in the blank with the word that means \"ein Haustier, das bellt\".");
        }
        if (item.type == "Hangman") {
          // The letter game's answer is in lower case although the lemma is the capitalised
          // "Hund".
          EXPECT_EQ(item.answer_key["correctAnswer"], "hund");
        }
      }
    }
    return types;
  };
  // With one word in the pool and no lexicon there is nothing to take wrong options from, so no
  // choice type is in the set.
  EXPECT_EQ(word_items(word("Hund", "ein Haustier, das bellt", "Der Hund schläft auf dem Sofa.", "de")),
            (std::set<std::string>{"Flashcard", "Cloze", "Hangman", "LetterGrid", "SentenceBuilder"}));
  // Without a meaning the gap is pointed to by the word's translation into the learner's
  // language; a first letter and a length fit other words too, so without a translation, or
  // with one that spells the word, no gap is made.
  struct bare_row {
    const char* lemma;
    const char* passage;
    const char* translation;
    const char* cue;  // empty: no Cloze
  };
  const bare_row bare_rows[] = {
      {"Hund", "Der Hund schläft auf dem Sofa.", "dog", "Fill in the blank with the word for \"dog\"."},
      {"vergessen", "Ich habe den Schlüssel vergessen.", "to forget",
       "Fill in the blank with the word for \"to forget\"."},
      {"Hund", "Der Hund schläft auf dem Sofa.", "", ""},
      {"Hotel", "Das Hotel war teuer.", "hotel", ""},
  };
  for (const auto& r : bare_rows) {
    // The definition is left empty, so the translation is the only thing that can point to the
    // gap.
    auto bare = word(r.lemma, "", r.passage, "de");
    bare.translation = r.translation;
    std::vector<practice_word> pool{bare};
    std::vector<practice_phrase> phrases;
    std::mt19937 seeded(1);
    maker_context context{pool, phrases, nullptr, seeded};
    // Calls the maker directly and so avoids the random choice of types: an empty result here
    // means the word cannot have a Cloze.
    auto cloze = word_maker_of("Cloze")(bare, context);
    // No item counts as an empty string, so one comparison covers both the rows with a cue and
    // those where no gap may be made.
    EXPECT_EQ(cloze ? cloze->prompt["instruction"].get<std::string>() : "", r.cue) << r.lemma;
  }
  // A dictionary's line is no sentence to ask in.
  auto lined = word("Stück", "piece", "");
  lined.language = "de";
  // The passage is empty, so these examples are the only place a sentence could come from. One
  // sets a phrase against its translation with a dash, the other gives two wordings with a slash.
  lined.examples = {"ein Stück spazieren gehen - go for a walk",
                    "ein Buch katalogisieren / in einen Katalog aufnehmen"};
  std::mt19937 lines(2);
  for (const auto& item : compose_items({lined}, nullptr, lines, 20))
    EXPECT_TRUE(item.type != "Cloze" && item.type != "SentenceBuilder") << item.prompt.dump();

  // Multiple choice without a lexicon takes other saved words of the same part of speech.
  std::vector<practice_word> pool;
  for (auto [lemma, meaning] : {std::pair{"Hund", "dog"},
                                {"Katze", "cat"},
                                {"Maus", "mouse"},
                                {"Vogel", "bird"},
                                {"Pferd", "horse"},
                                {"Fisch", "fish"},
                                {"Kuh", "cow"},
                                {"Schaf", "sheep"}}) {
    // word marks each of these as a noun, which makes the eight usable as each other's wrong
    // options. They have no passage, so no sentence can be asked in.
    pool.push_back(word(lemma, meaning, ""));
    pool.back().language = "de";
  }
  std::set<std::string> types, lemmas;
  for (const auto& w : pool) lemmas.insert(w.lemma);
  for (std::uint32_t seed = 0; seed < 10; ++seed) {
    std::mt19937 each(seed);
    auto choices = compose_items(pool, nullptr, each, 40);
    for (const auto& item : choices) {
      types.insert(item.type);
      // Types without options yield an empty array and skip the loop. Where there are options,
      // their texts must be lemmas from this pool, as there is no lexicon to supply others.
      for (const auto& option : item.prompt.value("options", json::array()))
        EXPECT_TRUE(lemmas.contains(option["text"])) << option;
    }
    // The last argument is an upper limit that also holds when the pool could give more items.
    EXPECT_LE(compose_items(pool, nullptr, each, 5).size(), 5u);
  }
  EXPECT_TRUE(types.contains("MultipleChoice"));
  EXPECT_TRUE(types.contains("Matching"));
  EXPECT_FALSE(types.contains("Register")) << "no word says its register";
}

TEST(practice_items, picked_types_come_up_more_often_and_nothing_is_switched_off) {
  std::vector<practice_word> pool;
  for (const char* lemma :
       {"Hund", "Katze", "Vogel", "Pferd", "Fisch", "Kuh", "Schaf", "Ziege", "Esel", "Maus"}) {
    // Each word gets a meaning and a sentence that contains it, so the picked types compete with
    // others the same word could have had.
    pool.push_back(
        word(lemma, std::string("ein Tier: ") + lemma, std::string("Das ") + lemma + " steht im Garten."));
  }
  auto count = [](const std::vector<item_draft>& items, std::string_view type) {
    return std::count_if(items.begin(), items.end(),
                         [&](const item_draft& item) { return item.type == type; });
  };
  long plain_picked = 0, preferring_picked = 0, preferring_flashcards = 0;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    // Both generators start from the same seed, so the two sessions differ in their preferences
    // and not in their luck at the start.
    std::mt19937 even(seed), picked(seed);
    auto plain = compose_items(pool, nullptr, even, 20);
    auto preferring = compose_items(pool, nullptr, picked, 20, {"Hangman", "LetterGrid", "Cloze"});
    plain_picked += count(plain, "Hangman") + count(plain, "LetterGrid") + count(plain, "Cloze");
    // The counts are summed over twenty sessions, because a single one could go either way by
    // chance.
    preferring_picked +=
        count(preferring, "Hangman") + count(preferring, "LetterGrid") + count(preferring, "Cloze");
    preferring_flashcards += count(preferring, "Flashcard");
  }
  EXPECT_GT(preferring_picked, plain_picked);
  EXPECT_GT(preferring_flashcards, 0) << "a type that was not picked still comes up";
}

TEST(practice_items, a_letter_grid_hides_its_word_among_letters_of_the_same_alphabet) {
  auto maker = word_maker_of("LetterGrid");
  struct row {
    const char* lemma;
    const char* language;
    // Latin words are hidden among plain a to z. The Cyrillic word must not be, or its own letters
    // would stand out at once from the rest.
    bool latin;  // else the cells are the word's own letters
  };
  const row rows[] = {{"œil", "fr", true},
                      {"müde", "de", true},
                      {"pájaro", "es", true},
                      {"river", "en", true},
                      {"кошка", "ru", false}};
  for (const auto& r : rows) {
    auto w = word(r.lemma, "a meaning", "", r.language);
    // Split into characters, not bytes: "œil" gives œ, i and l. Lower-cased first so that its
    // letters can be compared with the cells.
    auto own = characters_of(lower_text(r.lemma));
    std::set<std::string> others;
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
      std::mt19937 random(seed);
      std::vector<practice_word> pool{w};
      std::vector<practice_phrase> phrases;
      maker_context context{pool, phrases, nullptr, random};
      auto grid = maker(w, context);
      ASSERT_TRUE(grid) << r.lemma;
      for (const auto& cell : grid->prompt["cells"].get<std::vector<std::string>>()) {
        // A cell that is one of the word's own letters says nothing about the filling, so only the
        // others are collected and checked.
        if (std::find(own.begin(), own.end(), cell) != own.end()) continue;
        others.insert(cell);
        EXPECT_TRUE(r.latin) << r.lemma << " shows " << cell;
        // One byte in UTF-8 means plain ASCII. A filler such as é takes two bytes and would fail
        // here.
        EXPECT_EQ(cell.size(), 1u) << r.lemma << " shows " << cell;
      }
    }
    // Over ten grids a word in Latin letters is hidden among many other letters of a to z.
    if (r.latin) {
      // Guards against a narrow filling: if the same few letters came back in grid after grid, the
      // word would be easy to spot.
      EXPECT_GE(others.size(), 10u) << r.lemma;
    }
  }
}

// Flashcard has the same key as Hangman here and still gets an empty result: the exercise type
// decides what is sent, not the shape of the key.
TEST(practice_items, only_the_letter_games_show_their_word_to_the_program) {
  json key = {{"correctAnswer", "river"}};
  EXPECT_EQ(client_answer_key("Hangman", key), key);
  EXPECT_EQ(client_answer_key("LetterGrid", key), key);
  EXPECT_TRUE(client_answer_key("Flashcard", key).empty());
  EXPECT_TRUE(client_answer_key("MultipleChoice", {{"correctOptionId", "2"}}).empty());
}

TEST(practice_items, a_vanishing_cue_shows_less_of_each_word_as_the_phrase_climbs_the_boxes) {
  // Letters are counted word by word. In box 1 "Guten" shows three of five and "Morgen" three of
  // six; box 2 leaves two of each, box 3 one, and box 5 none. Punctuation stays visible, and Ç or
  // В counts as one letter although it takes two bytes.
  const std::tuple<const char*, int, const char*> rows[] = {
      {"Guten Morgen!", 1, "Gut__ Mor___!"},
      {"Guten Morgen!", 2, "Gu___ Mo____!"},
      {"Guten Morgen!", 3, "G____ M_____!"},
      {"Guten Morgen!", 5, "_____ ______!"},
      {"Ça va ?", 1, "Ç_ v_ ?"},
      {"Всё хорошо", 3, "В__ х_____"},
  };
  for (const auto& [text, box, skeleton] : rows) EXPECT_EQ(vanishing_skeleton(text, box), skeleton) << text;
}

// Builds a saved phrase whose target language is English and whose only rendering is the text. The
// id is given by the caller because the tests check which phrase an item belongs to.
practice_phrase phrase(std::int64_t id, const std::string& source, const std::string& text,
                       const std::string& kind = "fixed") {
  practice_phrase p;
  p.id = id;
  p.source_text = source;
  p.target_language = "en";
  p.text = text;
  p.kind = kind;
  // Only a frame has this member filled; for the other kinds it stays as the struct leaves it.
  if (kind == "frame") p.frame = text;
  p.renderings = {text};
  return p;
}

// The types a phrase is given over many sessions (seeds).
std::set<std::string> phrase_types(const std::vector<practice_phrase>& pool,
                                   const std::vector<practice_word>& words) {
  // Gathers types over forty seeds, as a single session shows only part of what a phrase allows.
  // The phrase under test has to be first in the pool: the rest serve as material for wrong
  // options, and an item about one of them fails the id check.
  std::set<std::string> types;
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 random(seed);
    for (const auto& item :
         compose_phrase_items(pool, 1, words, random, &shared_lexicon_analyzer().database())) {
      EXPECT_EQ(item.phrase_id, pool.front().id);
      EXPECT_TRUE(item.word_ids.empty()) << "a phrase item moved a word in the schedule";
      types.insert(item.type);
    }
  }
  return types;
}

TEST(practice_items, a_phrase_gets_only_the_phrase_items_it_supports) {
  // The phrases are in English, so only "apple" can fill a gap; the German "Hund" is there to be
  // passed over.
  std::vector<practice_word> nouns = {word("apple", "fruit", ""), word("Hund", "dog", "", "de")};
  auto good_morning = phrase(1, "Guten Morgen", "Good morning!");
  // Two renderings of one request saved apart are never each other's wrong option, so this
  // book has one phrase too few to ask which one says "Guten Morgen".
  auto good_day = phrase(2, "Guten Morgen", "Good day to you");
  auto thank = phrase(3, "jdm. danken", "to thank sb.", "frame");
  // Good day shares its source text with the phrase asked, which leaves one usable wrong option,
  // "to thank sb.", and no recognition item. Adding "Hello" makes two, and the type appears.
  EXPECT_EQ(phrase_types({good_morning, good_day, thank}, nouns),
            (std::set<std::string>{"PhraseVanishingCue", "PhraseProduction"}));
  EXPECT_TRUE(phrase_types({good_morning, good_day, thank, phrase(4, "Hallo", "Hello")}, nouns)
                  .contains("PhraseRecognition"));
  // A gap for a person is not filled with a saved noun.
  EXPECT_EQ(phrase_types({thank}, nouns), (std::set<std::string>{"PhraseOrder", "PhraseProduction"}));

  // A gap for a thing takes a saved noun of the phrase's language that names a thing, never
  // a place, a person or an act ("I would like river").
  auto like = phrase(5, "Ich hätte gern …", "I would like …", "frame");
  EXPECT_TRUE(phrase_types({like}, nouns).contains("PhraseSlotSwap"));
  // With only a German noun saved, the English gap has nothing to take, so the type must be absent
  // in all forty sessions.
  EXPECT_FALSE(phrase_types({like}, {word("Hund", "dog", "", "de")}).contains("PhraseSlotSwap"));
  // In turn a place, a person and an act; being a saved noun in the right language is not enough.
  for (const char* unfit : {"river", "teacher", "decision"})
    EXPECT_FALSE(phrase_types({like}, {word(unfit, "", "")}).contains("PhraseSlotSwap")) << unfit;
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 random(seed);
    for (const auto& item :
         compose_phrase_items({like}, 1, nouns, random, &shared_lexicon_analyzer().database())) {
      if (item.type != "PhraseSlotSwap") continue;
      // The noun goes in where the … stands, with the article its first sound calls for: "apple"
      // gives "an apple". The prompt still shows the open frame and the bare noun, so the learner
      // has to add the article.
      EXPECT_EQ(item.answer_key["correctAnswer"], "I would like an apple");
      EXPECT_EQ(item.prompt["sourceText"], "apple");
      EXPECT_EQ(item.prompt["frame"], "I would like …");
      // The article may be left out or be the definite one.
      for (const char* given : {"I would like apple", "i would like the apple", "I would like an apple."})
        EXPECT_TRUE(grade_answer(item.graded_by, item.answer_key, {{"answer", given}}, {}).is_correct)
            << given;
      // Leaving out the article is forgiven, leaving out the noun is not.
      EXPECT_FALSE(
          grade_answer(item.graded_by, item.answer_key, {{"answer", "I would like"}}, {}).is_correct);
    }
  }
}

// The lemmas are passed in lower case, so a capital letter cannot give a name away; the decision
// has to come from what the lexicon says about the word.
TEST(practice_items, names_and_slurs_are_never_offered_as_choices) {
  const auto& lexicon = shared_lexicon_analyzer().database();
  const std::pair<const char*, bool> rows[] = {
      {"kid", true},       {"building", true},    {"particle", true},
      {"friend", true},  // "Friend" (a Quaker) is only a later sense
      {"song", true},      {"give up", true},     {"jew", false},         // religion: a name
      {"american", false}, {"christian", false},                          // nationality, religion
      {"arizona", false},  {"yugoslavia", false}, {"yellow man", false},  // marked offensive
      {"rbi", false},                                                     // an abbreviation: "run batted in"
  };
  for (const auto& [lemma, fit] : rows) EXPECT_EQ(fit_for_choices(lexicon, lemma), fit) << lemma;
}

TEST(practice_items, the_word_and_its_forms_are_found_and_masked_in_what_is_shown) {
  const auto* lexicon = &shared_lexicon_analyzer().database();
  struct row {
    const char* text;
    const char* lemma;
    const char* shown;  // the text with the word masked; the text itself when it does not hold it
  };
  // An English lemma is found in its inflected forms, irregular ones included, and a match becomes
  // a single ___ however long it is: "gave up" turns into one gap. A verb with its particle split
  // off, as in "gave the book up", is not matched, so that text stays whole.
  const row rows[] = {
      {"reach a destination; arrive by movement", "arrive", "reach a destination; ___ by movement"},
      {"They arrived late and arrives early", "arrive", "They ___ late and ___ early"},
      {"journeying", "journey", "___"},
      {"he gave up the claim", "give up", "he ___ the claim"},
      {"he gave the book up", "give up", "he gave the book up"},
      {"Mice ran", "mouse", "___ ran"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(masked(r.text, r.lemma, lexicon), r.shown) << r.text;
    // In these rows the two functions must agree: holds_word is true exactly where masking changed
    // the text.
    EXPECT_EQ(holds_word(r.text, r.lemma, lexicon), std::string(r.text) != r.shown) << r.text;
  }
  // A word derived from the lemma, in any of its forms, spells it too where it is shown; it is
  // no form of it, and words merely spelt alike stay.
  const row derived[] = {
      {"the arrival of the train", "arrive", "the ___ of the train"},
      {"express complaints, discontent, displeasure, or unhappiness", "complain",
       "express ___, discontent, displeasure, or unhappiness"},
      {"an arrow in the arrivals hall", "arrive", "an arrow in the ___ hall"},
  };
  for (const auto& r : derived) {
    EXPECT_EQ(masked(r.text, r.lemma, lexicon), r.shown) << r.text;
    // Masking reaches further than holds_word. "arrival" is hidden because it would hint at
    // "arrive", yet the text does not count as holding the word. Code that has to keep hints away
    // needs the masking, not this test alone.
    EXPECT_FALSE(holds_word(r.text, r.lemma, lexicon)) << r.text;
  }
  // Without a lexicon only the word as written is found.
  EXPECT_EQ(masked("Der Hund und die Hunde", "Hund", nullptr), "Der ___ und die Hunde");
}

TEST(practice_items, a_collocation_asks_for_the_neighbour_in_the_class_the_sentence_gives_it) {
  const auto& lexicon = shared_lexicon_analyzer().database();
  auto maker = word_maker_of("Collocation");
  struct row {
    const char* lemma;
    const char* part_of_speech;
    const char* sentence;
    const char* answer;  // empty: no collocation fits the sentence
  };
  const row rows[] = {
      // "felt" before an adjective is the verb, not the fabric; a linking verb takes any
      // adjective, so nothing is asked.
      {"lonely", "adjective", "The old man felt lonely after his wife died.", ""},
      // The noun the adjective goes with.
      {"honest", "adjective", "He is an honest man who always tells the truth.", "man"},
      // "walk" after an adjective is the noun.
      {"lonely", "adjective", "She took a lonely walk along the beach.", "walk"},
      // A verb before its object.
      {"decision", "noun", "We had to make decisions quickly.", "make"},
  };
  for (const auto& r : rows) {
    // The sentence goes in as the passage and the definition is empty, so the sentence is the only
    // source for a neighbouring word.
    auto w = word(r.lemma, "", r.sentence);
    w.part_of_speech = r.part_of_speech;
    for (std::uint32_t seed = 0; seed < 5; ++seed) {
      std::mt19937 random(seed);
      std::vector<practice_word> pool{w};
      std::vector<practice_phrase> phrases;
      maker_context context{pool, phrases, &lexicon, random};
      auto item = maker(w, context);
      // The streamed item is read only when the check fails, and that is just when there is an
      // item to print.
      if (std::string(r.answer).empty()) {
        EXPECT_FALSE(item) << item->prompt.dump();
        continue;
      }
      ASSERT_TRUE(item) << r.lemma;
      // The key holds an option id, not a word, so the option with that id has to be looked up
      // before its text can be compared.
      auto id = item->answer_key["correctOptionId"];
      for (const auto& option : item->prompt["options"]) {
        if (option["id"] == id) {
          EXPECT_EQ(option["text"], r.answer) << item->prompt.dump();
        }
      }
    }
  }
}

TEST(practice_items, a_synonym_written_with_the_word_inside_is_never_its_answer) {
  std::vector<practice_word> pool;
  // "Hausgarten" ends in "garten" and "Landstraße" in "straße", so showing them would spell the
  // lemma. Both words have a second synonym that can be asked for instead.
  for (auto [lemma, synonyms] :
       {std::pair<const char*, std::vector<std::string>>{"Garten", {"Hausgarten", "Park"}},
        {"Auto", {"Wagen"}},
        {"Haus", {"Gebäude"}},
        {"Weg", {"Pfad"}},
        {"Straße", {"Landstraße", "Gasse"}}}) {
    pool.push_back(word(lemma, "", "", "de"));
    pool.back().synonyms = synonyms;
  }
  bool met = false;
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    std::mt19937 random(seed);
    for (const auto& item : compose_items(pool, nullptr, random, 20)) {
      if (item.type != "SynonymOppositeMatch") continue;
      met = true;
      for (const auto& pair : item.prompt["pairs"]) {
        // The options are checked as well as the answers, so such a synonym may not appear even as
        // a wrong choice for another word.
        for (const auto& option : pair["options"]) {
          auto text = option.get<std::string>();
          EXPECT_TRUE(text != "Hausgarten" && text != "Landstraße") << item.prompt.dump();
        }
      }
    }
  }
  // Without this the test would also pass if no session ever made the type and the loop had
  // nothing to check.
  EXPECT_TRUE(met);
}

TEST(practice_items, a_word_shown_shows_the_learners_other_words_of_the_same_meaning) {
  // voiture and bagnole are given the same meaning, "car", and nothing else links them: the
  // sentences differ and there is no lexicon to call them synonyms.
  auto voiture = word("voiture", "car", "Ma voiture est garée devant la maison.", "fr");
  auto bagnole = word("bagnole", "car", "Sa bagnole fait un bruit terrible.", "fr");
  auto chien = word("chien", "dog", "Le chien dort sur le canapé.", "fr");
  std::vector<practice_word> pool = {voiture, bagnole, chien};
  session_memory memory(nullptr, pool);
  // Records an item as already shown, both its prompt and its answer. gives_away then tells
  // whether a later item's answer could be read off what was recorded.
  memory.remember(typed_item("Flashcard", {{"definition", "car"}}, "voiture", {voiture.id}));
  EXPECT_TRUE(memory.gives_away(typed_item("LetterGrid", {{"definition", "car"}}, "bagnole", {bagnole.id})));
  EXPECT_FALSE(memory.gives_away(typed_item("LetterGrid", {{"definition", "dog"}}, "chien", {chien.id})));
  // A whole session asks for one of the two only: the other's answer was just given.
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    std::set<std::string> asked;
    for (const auto& item : compose_items(pool, nullptr, random, 20)) {
      auto answer = item.answer_key.value("correctAnswer", "");
      if (answer == "voiture" || answer == "bagnole") asked.insert(answer);
    }
    // One or none per session: asking for voiture rules out bagnole afterwards, and the other way
    // round.
    EXPECT_LE(asked.size(), 1u) << "seed " << seed;
  }
}

TEST(practice_items, outside_english_a_form_shown_shows_its_lemma_and_the_words_of_its_meaning) {
  struct row {
    const char *language, *shown_lemma, *sentence, *form, *asked;
    bool given_away;
  };
  // A link may come from the forms, the meaning or the sentence itself. "belle" gives away "beau",
  // and "beau" gives away "belles", so it works from form to lemma and back. "mare" is given away
  // because the sentence shows it. "hermana" is not, as it only looks like "hermosa".
  const row rows[] = {
      {"fr", "beau", "Elle porte une ___ robe rouge.", "belle", "beau", true},
      {"fr", "beau", "Il fait ___ aujourd'hui.", "beau", "belles", true},
      {"fr", "beau", "Elle porte une ___ robe rouge.", "belle", "joli", true},  // the same meaning
      {"fr", "beau", "Elle porte une ___ robe rouge.", "belle", "chien", false},
      {"de", "Apfel", "Die ___ liegen auf dem Tisch.", "Äpfel", "Apfel", true},
      {"es", "pájaro", "Los ___ cantan en el jardín.", "pájaros", "pájaro", true},
      {"es", "hermoso", "Es una ciudad muy ___.", "hermosa", "hermoso", true},
      {"es", "hermoso", "Es una ciudad muy ___.", "hermosa", "hermana", false},
      {"it", "andare", "Da bambini ___ al mare ogni estate.", "andavamo", "andare", true},
      {"it", "andare", "Da bambini ___ al mare ogni estate.", "andavamo", "mare", true},  // in the sentence
      {"it", "andare", "Da bambini ___ al mare ogni estate.", "andavamo", "monte", false},
  };
  for (const auto& r : rows) {
    auto shown = word(r.shown_lemma, "pleasing to see", "", r.language);
    // Only joli shares the shown word's meaning. The other asked words get "other", so a true
    // result for them has to come from the forms or the sentence.
    auto asked = word(r.asked, std::string(r.asked) == "joli" ? "pleasing to see" : "other", "", r.language);
    session_memory memory(nullptr, {shown, asked});
    memory.remember(typed_item("Cloze", {{"sentence", r.sentence}}, r.form, {shown.id}));
    // The prompt's "x" matches nothing in the memory, so the result rests on the asked word alone.
    EXPECT_EQ(memory.gives_away(typed_item("Flashcard", {{"definition", "x"}}, r.asked, {asked.id})),
              r.given_away)
        << r.form << " / " << r.asked;
  }
}

// Putting the answer back into the gap gives the passage again. The key must therefore be the form
// as it stands there, such as "chevaux" with its plural, and not the lemma "cheval".
TEST(practice_items, a_gap_lands_on_the_form_the_sentence_uses_in_every_language) {
  struct row {
    const char *language, *lemma, *pos, *passage, *sentence, *answer;
  };
  const row rows[] = {
      {"fr", "beau", "adjective", "Elle porte une belle robe rouge.", "Elle porte une ___ robe rouge.",
       "belle"},
      {"fr", "cheval", "noun", "Les chevaux courent dans le pré.", "Les ___ courent dans le pré.", "chevaux"},
      {"de", "Apfel", "noun", "Die Äpfel liegen auf dem Tisch.", "Die ___ liegen auf dem Tisch.", "Äpfel"},
      {"de", "gehen", "verb", "Gestern ging sie früh nach Hause.", "Gestern ___ sie früh nach Hause.",
       "ging"},
      {"es", "pájaro", "noun", "Los pájaros cantan en el jardín.", "Los ___ cantan en el jardín.", "pájaros"},
      {"es", "hermoso", "adjective", "Es una ciudad muy hermosa.", "Es una ciudad muy ___.", "hermosa"},
  };
  for (const auto& r : rows) {
    auto w = word(r.lemma, "meaning", r.passage, r.language);
    w.part_of_speech = r.pos;
    // A session asks for the word once, by a type of its choice: enough sessions meet the gap.
    std::optional<item_draft> cloze;
    // Stops at the first session that has a Cloze; if forty bring none, the assertion below names
    // the lemma.
    for (std::uint32_t seed = 1; seed <= 40 && !cloze; ++seed) {
      std::mt19937 random(seed);
      for (auto& item : compose_items({w}, nullptr, random, 20)) {
        // The loop variable is not const, so the item can be moved out; the list it belongs to is
        // not used again.
        if (item.type == "Cloze") cloze = std::move(item);
      }
    }
    ASSERT_TRUE(cloze) << r.lemma;
    EXPECT_EQ(cloze->prompt["sentence"], r.sentence);
    EXPECT_EQ(cloze->answer_key["correctAnswer"], r.answer);
  }
}

TEST(practice_items, a_word_family_is_the_words_derived_from_the_lemma_itself) {
  using analysis::word_class;
  const auto& lexicon = shared_lexicon_analyzer().database();
  struct row {
    const char* lemma;
    word_class pos;
    std::set<std::string> in;   // derived from the lemma
    std::set<std::string> out;  // derived from other words of its senses, or the word itself
  };
  // The family is narrower than the word's meanings: "decide" leads to "decision", but not to
  // "determination", which comes from another word of the same sense. The lemma's own spelling
  // stays out too, so the verb "collapse" does not list the noun.
  const row rows[] = {
      {"decide", word_class::verb, {"decision"}, {"determinant", "determination", "decide"}},
      {"decision", word_class::noun, {"decide"}, {"conclude", "determine"}},
      {"brave", word_class::adjective, {"braveness"}, {"audacity", "courage"}},
      {"collapse", word_class::verb, {}, {"collapse", "breakdown"}},
      {"answer", word_class::noun, {"answer"}, {"reply", "respond"}},
  };
  for (const auto& r : rows) {
    std::set<std::string> family;
    for (const auto& [relative, pos] : derivations_of(lexicon, r.lemma, r.pos)) family.insert(relative);
    for (const auto& word : r.in)
      EXPECT_TRUE(family.contains(word) || word == r.lemma) << r.lemma << " " << word;
    for (const auto& word : r.out) EXPECT_FALSE(family.contains(word)) << r.lemma << " " << word;
  }
}

// Another word of the family may fit the same gap: the meaning of the one asked for is named.
TEST(practice_items, a_word_family_item_names_the_meaning_of_the_word_it_asks_for) {
  const auto& lexicon = shared_lexicon_analyzer().database();
  auto maker = word_maker_of("WordFamily");
  // One lemma of each class, because the maker looks up the derived words by part of speech.
  for (auto [lemma, pos] : {std::pair{"employ", "verb"}, {"decision", "noun"}, {"reluctant", "adjective"}}) {
    auto w = word(lemma, "a meaning", "");
    w.part_of_speech = pos;
    std::mt19937 random(1);
    std::vector<practice_word> pool{w};
    std::vector<practice_phrase> phrases;
    maker_context context{pool, phrases, &lexicon, random};
    auto item = maker(w, context);
    ASSERT_TRUE(item) << lemma;
    std::string instruction = item->prompt["instruction"];
    auto cue = instruction.find("that means \"");
    ASSERT_NE(cue, std::string::npos) << instruction;
    // Only the text from the cue on is checked, so the words before it are free to name the lemma.
    auto meaning = instruction.substr(cue);
    // The meaning must not contain the answer in any form the lexicon knows, or the cue would give
    // it away; the next check asks the same for the lemma.
    EXPECT_FALSE(holds_word(meaning, item->answer_key["correctAnswer"].get<std::string>(), &lexicon))
        << meaning;
    EXPECT_FALSE(holds_word(meaning, lemma, &lexicon)) << meaning;
  }
}

}  // namespace
}  // namespace korvel::service
