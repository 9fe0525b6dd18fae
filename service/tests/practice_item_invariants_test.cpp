#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/lexicon_analyzer.hpp"
#include "practice_test_kit.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/choice_words.hpp"
#include "resources/practice/exercise_items.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/phrase_items.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/resources.hpp"

// Sessions generated over many learners, each item checked the way a careful learner would:
// nothing shown before answering gives the answer away, the choices are fair, and the item
// can be answered from what it shows.
namespace korvel::service {
namespace {

using analysis::word_class;
using analysis::wordnet;
using nlohmann::json;

// Words a learner meets, of every class, with the passages they were saved from.
const std::pair<const char*, const char*> seed_words[] = {
    {"decision", "The committee made a decision after a long debate."},
    {"decide", "You must decide before the end of the week."},
    {"brave", "The brave firefighter saved the family from the fire."},
    {"collapse", "The old bridge could collapse at any moment."},
    {"answer", "He gave a quick answer to the question."},
    {"build", "They plan to build a new school in the village."},
    {"arrive", "The guests will arrive at the hotel tonight."},
    {"journey", "The journey across the desert took three days."},
    {"kid", "The kid was playing in the garden all afternoon."},
    {"river", "We walked along the river until the sun went down."},
    {"happy", "She was happy to see her old friends again."},
    {"quickly", "He quickly finished his homework and went out."},
    {"honest", "He gave an honest answer to a difficult question."},
    {"improve", "Reading every day will improve your vocabulary."},
    {"silence", "A long silence followed his strange remark."},
    {"teacher", "Our teacher explained the lesson very clearly."},
    {"forget", "Do not forget to lock the door when you leave."},
    {"narrow", "The narrow street was full of small shops."},
    {"danger", "The sign warned hikers of danger ahead."},
    {"apple", "She ate an apple on the way to school."},
    {"invent", "Edison wanted to invent a better light bulb."},
    {"gentle", "The nurse had a gentle voice and kind eyes."},
    {"carefully", "She carefully opened the old letter."},
    {"car", "He washed the car every Sunday morning."},
    {"house", "They bought a small house near the sea."},
    {"ticket", "I lost my ticket on the way to the station."},
    {"give up", "He refused to give up even when the race seemed lost."},
    {"look after", "Can you look after my cat while I am away?"},
    {"take off", "The plane will take off in ten minutes."},
    {"run out", "We will run out of milk by tomorrow."},
};

// Patterns and fixed phrases a learner keeps in the phrasebook.
struct seed_phrase {
  const char* source;
  const char* text;
  const char* kind;
};
const seed_phrase seed_phrases[] = {
    {"Das kann ich mir nicht leisten.", "I can't afford sth.", "frame"},
    {"Ich hätte gern etwas.", "I would like sth.", "frame"},
    {"Ich suche etwas.", "I'm looking for sth.", "frame"},
    {"Wie geht es dir?", "How are you doing?", "fixed"},
    {"Bis morgen!", "See you tomorrow!", "fixed"},
    {"Wo ist der Bahnhof?", "Where is the station?", "fixed"},
};

const wordnet& lexicon() {
  return shared_lexicon_analyzer().database();
}

std::vector<practice_word> analysed_words() {
  std::vector<practice_word> words;
  std::int64_t next = 1;
  for (const auto& [word, passage] : seed_words) {
    auto entry = shared_lexicon_analyzer().analyze({word, passage, "en", {}});
    auto w = practice_word_of_entry(entry);
    w.id = next;
    w.vocabulary_id = 100 + next++;
    w.language = "en";
    w.lemma = entry.value("lemma", word);
    w.part_of_speech = entry.value("partOfSpeech", "");
    w.passage = passage;
    words.push_back(std::move(w));
  }
  return words;
}

std::vector<practice_phrase> seeded_phrases() {
  std::vector<practice_phrase> phrases;
  std::int64_t next = 1;
  for (const auto& p : seed_phrases) {
    practice_phrase phrase;
    phrase.id = next++;
    phrase.source_text = p.source;
    phrase.target_language = "en";
    phrase.text = p.text;
    phrase.kind = p.kind;
    if (phrase.kind == "frame") phrase.frame = p.text;
    phrase.renderings = {p.text};
    phrase.box = 1 + static_cast<int>(next % 5);
    phrases.push_back(std::move(phrase));
  }
  return phrases;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : " | ") + t;
  return out;
}

bool holds_word(const std::string& text, const std::string& lemma) {
  return service::holds_word(text, lemma, &lexicon());
}

// A word no learner should be offered as a choice: a name (its commonest sense written with a
// capital in the database), or a sense the dictionary marks as offensive, vulgar or a slur.
bool unfit_choice(const std::string& word) {
  static const char* marks[] = {"offensive", "derogatory", "disparaging", "slur", "vulgar", "obscene"};
  std::string key = word;
  std::replace(key.begin(), key.end(), ' ', '_');
  for (auto pos : analysis::all_word_classes) {
    auto offsets = lexicon().senses(key, pos);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      auto sense = lexicon().read_synset(offsets[i], pos);
      if (!sense) continue;
      for (const auto& written : sense->words) {
        if (i == 0 && lower_text(written) == lower_text(key) && written != lower_text(written)) return true;
      }
      for (const char* mark : marks) {
        if (sense->definition.find(mark) != std::string::npos) return true;
      }
      for (const auto& pointer : sense->pointers) {
        if (pointer.symbol != ";u") continue;
        if (auto domain = lexicon().read_synset(pointer.offset, pointer.pos)) {
          for (const auto& name : domain->words) {
            for (const char* mark : {"slur", "obscenity", "vulgarism", "disparagement"}) {
              if (name.find(mark) != std::string::npos) return true;
            }
          }
        }
      }
    }
  }
  return false;
}

std::optional<word_class> class_named(const std::string& name) {
  for (auto pos : analysis::all_word_classes) {
    if (analysis::word_class_name(pos) == name) return pos;
  }
  return std::nullopt;
}

// Whether `relative` (in any form) is one of the words WordNet derives from `lemma` itself.
bool derived_from(const std::string& lemma, word_class pos, const std::string& relative) {
  std::set<std::string> relative_lemmas = {lower_text(relative)};
  for (const auto& form : lexicon().base_forms(lower_text(relative))) relative_lemmas.insert(form.lemma);
  auto family = derivations_of(lexicon(), lower_text(lemma), pos);
  return std::any_of(family.begin(), family.end(),
                     [&](const auto& member) { return relative_lemmas.contains(member.first); });
}

std::vector<std::string> option_texts(const json& prompt) {
  std::vector<std::string> texts;
  for (const auto& option : prompt.value("options", json::array())) texts.push_back(option.value("text", ""));
  return texts;
}

std::string option_text(const json& prompt, const std::string& id) {
  for (const auto& option : prompt.value("options", json::array())) {
    if (option.value("id", "") == id) return option.value("text", "");
  }
  return "";
}

class item_check {
 public:
  item_check(const std::vector<practice_word>& words) : m_words(words) {}

  // Every fault of the item, as lines naming what is wrong.
  std::vector<std::string> faults(const item_draft& item) {
    m_faults.clear();
    const auto& p = item.prompt;
    const practice_word* word = nullptr;
    for (const auto& w : m_words) {
      if (!item.word_ids.empty() && w.id == item.word_ids.front()) word = &w;
    }
    auto text = [&](const char* member) { return p.value(member, std::string()); };
    auto answer = item.answer_key.value("correctAnswer", std::string());

    if (item.type == "Flashcard" || item.type == "Hangman" || item.type == "LetterGrid") {
      expect(!answer.empty() && word, "no answer");
      if (word) {
        for (const char* shown : {"definition", "context", "instruction"})
          expect(!holds_word(text(shown), word->lemma),
                 std::string(shown) + " holds the word: " + text(shown));
      }
      if (item.type == "Hangman")
        expect(p.value("letterCount", 0) == static_cast<int>(code_points(answer)), "letter count");
      if (item.type == "LetterGrid") {
        auto cells = p.value("cells", std::vector<std::string>());
        expect(testing::traceable(cells, p.value("size", 0), characters_of(answer)),
               "the word is not in the grid");
      }
    } else if (item.type == "Cloze" || item.type == "WordFamily") {
      auto sentence = text("sentence");
      expect(sentence.find("___") != std::string::npos, "no blank in " + sentence);
      expect(!answer.empty(), "no answer");
      expect(!holds_word(sentence, answer), "the sentence holds the answer: " + sentence + " / " + answer);
      if (item.type == "WordFamily" && word) {
        auto pos = class_named(word->part_of_speech);
        expect(pos && derived_from(word->lemma, *pos, answer),
               "\"" + answer + "\" is not derived from \"" + word->lemma + "\"");
        expect(!holds_word(answer, word->lemma) && !holds_word(word->lemma, answer),
               "the family word is the word itself: " + answer);
        // The plain form of the expected word is taken as well as the sentence's form.
        for (const auto& form : lexicon().base_forms(lower_text(answer))) {
          if (!derived_from(word->lemma, *pos, form.lemma)) continue;
          auto grade = grade_answer(item.graded_by, item.answer_key, {{"answer", form.lemma}}, item.word_ids);
          expect(grade.is_correct,
                 "the plain form \"" + form.lemma + "\" of \"" + answer + "\" is marked wrong");
        }
      }
    } else if (p.contains("options")) {
      check_choices(item, word);
    } else if (item.type == "Matching") {
      std::set<std::string> meanings;
      for (const auto& pair : p.value("pairs", json::array())) {
        auto meaning = pair.value("definition", std::string());
        expect(!meaning.empty() && meanings.insert(meaning).second, "a meaning is missing or twice");
        expect(!holds_word(meaning, pair.value("lemma", "")), "a meaning holds its word: " + meaning);
      }
    } else if (item.type == "SynonymOppositeMatch") {
      std::map<std::string, std::string> answers;
      for (const auto& pair : item.answer_key["pairs"]) answers[pair["vocabularyId"]] = pair["correctValue"];
      for (const auto& pair : p.value("pairs", json::array())) {
        auto lemma = pair.value("lemma", std::string());
        auto options = pair.value("options", std::vector<std::string>());
        auto right = answers[pair.value("vocabularyId", "")];
        expect(std::count(options.begin(), options.end(), right) == 1, "the answer is not offered once");
        for (const auto& option : options) {
          expect(!holds_word(option, lemma), "\"" + lemma + "\" is offered as \"" + option + "\"");
          expect(!unfit_choice(option), "unfit choice " + option);
        }
      }
    } else if (p.contains("chunks")) {
      auto chunks = p.value("chunks", std::vector<std::string>());
      auto pieces = space_separated(joined(chunks));
      pieces.erase(std::remove(pieces.begin(), pieces.end(), "|"), pieces.end());
      auto expected = space_separated(answer);
      std::sort(pieces.begin(), pieces.end());
      std::sort(expected.begin(), expected.end());
      expect(pieces == expected, "the chunks do not make the answer");
    } else if (item.type == "PhraseSlotSwap") {
      check_pattern(item);
    } else {
      expect(!answer.empty(), "no answer");
    }
    return m_faults;
  }

 private:
  void expect(bool holds, const std::string& fault) {
    if (!holds) m_faults.push_back(fault);
  }

  void check_choices(const item_draft& item, const practice_word* word) {
    const auto& p = item.prompt;
    auto texts = option_texts(p);
    auto key = option_text(p, item.answer_key.value("correctOptionId", ""));
    std::set<std::string> distinct;
    for (const auto& t : texts) distinct.insert(lower_text(t));
    expect(texts.size() >= 2 && distinct.size() == texts.size(),
           "options missing or twice: " + joined(texts));
    expect(!key.empty(), "the key is not an option");
    auto question = p.value("question", std::string());
    if (item.type == "PhraseRecognition" || item.type == "Register") return;
    if (item.type == "ParaphrasePick" && word) {
      expect(!holds_word(key, word->lemma), "the right meaning holds the word: " + key);
      return;
    }
    // The words offered are fit to offer, and the one asked for is not in the question.
    if (item.type == "MultipleChoice" || item.type == "Collocation")
      expect(!holds_word(question, key), "the question holds the answer: " + question + " / " + key);
    for (const auto& t : texts) {
      if (word && lower_text(t) == lower_text(word->lemma)) continue;  // the learner's own word
      expect(!unfit_choice(t), "unfit choice \"" + t + "\" in " + joined(texts));
    }
    if (item.type == "Collocation") {
      // A wrong choice must not fit the gap as well as the right one: in a class all the
      // choices have, none shares a semantic field with the right one.
      auto fields = [&](const std::string& text_of, word_class pos, std::size_t count) {
        std::set<std::string> out;
        auto offsets = lexicon().senses(lower_text(text_of), pos);
        for (std::size_t i = 0; i < offsets.size() && i < count; ++i) {
          if (auto sense = lexicon().read_synset(offsets[i], pos)) out.insert(sense->lexicographer);
        }
        return out;
      };
      bool apart = false;
      for (auto pos : {word_class::noun, word_class::verb}) {
        bool shared = std::all_of(texts.begin(), texts.end(),
                                  [&](const std::string& t) { return lexicon().knows(lower_text(t), pos); });
        if (!shared) continue;
        auto own = fields(key, pos, 3);
        apart =
            apart || std::all_of(texts.begin(), texts.end(), [&](const std::string& t) {
              if (t == key) return true;
              auto other = fields(t, pos, 1);
              return std::none_of(other.begin(), other.end(), [&](const auto& f) { return own.contains(f); });
            });
      }
      expect(apart, "a wrong choice fits the gap like \"" + key + "\": " + joined(texts));
    }
    if (item.type == "OddOneOut" && word) {
      // The learner's word's fellows are things met often, so the group is one a learner can
      // see; a verb's category ("change", "make") is none.
      auto pos = class_named(word->part_of_speech);
      expect(pos == word_class::noun, "a group of " + word->part_of_speech + "s: " + joined(texts));
      for (const auto& t : texts) {
        if (t == key || lower_text(t) == lower_text(word->lemma) || !pos) continue;
        expect(lexicon().tagged_count(lower_text(t), *pos) >= 10,
               "a rare word in the group: " + joined(texts));
      }
    }
    if (item.type == "MultipleChoice") {
      // Words as rare as the key, not its neighbours in the dictionary.
      auto start = lower_text(key).substr(0, 2);
      expect(std::any_of(texts.begin(), texts.end(),
                         [&](const auto& t) { return !lower_text(t).starts_with(start); }),
             "every choice begins like the key: " + joined(texts));
    }
    if (item.type == "MultipleChoice" && word) {
      auto pos = class_named(word->part_of_speech);
      for (const auto& t : texts) {
        std::string key_form = lower_text(t);
        std::replace(key_form.begin(), key_form.end(), ' ', '_');
        expect(!pos || lexicon().knows(key_form, *pos), "\"" + t + "\" is not a " + word->part_of_speech);
      }
    }
  }

  // The filled pattern keeps the pattern's words and closing mark, and the noun goes in with
  // an article when it takes one; the answer without the article is taken too.
  void check_pattern(const item_draft& item) {
    auto frame = item.prompt.value("frame", std::string());
    auto noun = item.prompt.value("sourceText", std::string());
    auto answer = item.answer_key.value("correctAnswer", std::string());
    expect(!noun.empty() && answer.find(noun) != std::string::npos, "the noun is not in " + answer);
    for (auto mark : {'.', '?', '!'}) {
      if (frame.ends_with(mark) && !frame.ends_with("sth.")) expect(answer.ends_with(mark), "lost " + frame);
    }
    if (frame.ends_with("sth.")) expect(answer.ends_with("."), "lost the closing mark: " + answer);
    // A singular noun after a verb or preposition needs a determiner; the answer is graded
    // with and without it.
    auto words = words_in(answer);
    auto at =
        std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.lower == lower_text(noun); });
    if (at == words.end()) return;
    static const std::set<std::string> determiners = {"a", "an", "the", "some", "my", "your"};
    bool with_article = at != words.begin() && determiners.contains(std::prev(at)->lower);
    auto forms = lexicon().base_forms(at->lower);
    bool plural = std::any_of(forms.begin(), forms.end(), [&](const auto& f) { return f.lemma != at->lower; });
    expect(with_article || plural, "a bare singular noun: " + answer);
    if (with_article) {
      auto bare = answer;
      auto article = std::prev(at);
      bare.erase(article->begin, at->begin - article->begin);
      auto grade = grade_answer(item.graded_by, item.answer_key, {{"answer", bare}}, item.word_ids);
      expect(grade.is_correct, "the answer without its article is marked wrong: " + bare);
    }
    auto grade = grade_answer(item.graded_by, item.answer_key, {{"answer", answer}}, item.word_ids);
    expect(grade.is_correct, "the answer itself is marked wrong");
  }

  const std::vector<practice_word>& m_words;
  std::vector<std::string> m_faults;
};

TEST(practice_item_invariants, generated_sessions_are_fair_and_answerable) {
  const auto all_words = analysed_words();
  const auto phrases = seeded_phrases();
  std::map<std::string, int> seen_types;
  std::map<std::string, std::vector<std::string>> faults_by_type;
  constexpr int sessions = 300;
  for (int seed = 1; seed <= sessions; ++seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    // A learner: a dozen of the words, in a shuffled order.
    auto words = all_words;
    std::shuffle(words.begin(), words.end(), random);
    words.resize(12);
    std::vector<item_draft> items = compose_items(words, &lexicon(), random, 20);
    for (auto& item : compose_phrase_items(phrases, 4, words, random, &lexicon()))
      items.push_back(std::move(item));
    item_check check(words);
    for (const auto& item : items) {
      seen_types[item.type] += 1;
      for (const auto& fault : check.faults(item)) {
        auto& list = faults_by_type[item.type];
        if (list.size() < 8)
          list.push_back(fault + "  [seed " + std::to_string(seed) + "] " + item.prompt.dump());
      }
    }
  }
  for (const auto& [type, faults] : faults_by_type) {
    std::ostringstream lines;
    for (const auto& f : faults) lines << "\n  " << f;
    ADD_FAILURE() << type << ":" << lines.str();
  }
  // The sessions met every type the seeded words and phrases allow.
  for (const char* type : {"Flashcard", "Cloze", "MultipleChoice", "Matching", "SynonymOppositeMatch",
                           "Hangman", "LetterGrid", "Collocation", "WordFamily", "OddOneOut",
                           "ParaphrasePick", "SentenceBuilder", "PhraseSlotSwap", "PhraseProduction"})
    EXPECT_GT(seen_types[type], 0) << type;
}

}  // namespace
}  // namespace korvel::service
