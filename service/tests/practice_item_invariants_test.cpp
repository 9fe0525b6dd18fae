#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/lexicon_analyzer.hpp"
#include "practice_test_kit.hpp"
#include "resources/practice/answer_text.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/session_memory.hpp"
#include "resources/resources.hpp"

// Sessions generated over many learners, read item by item the way a careful learner would,
// by a reader of its own: its own rules for English word forms and classes, for French forms,
// and a small word list of its own, nothing of the engine's matcher or filters. Each item must be answerable
// from what it shows and from nothing else, its options must share the answer's class, no wrong option may be
// right as well, and nothing it asks for may have been shown earlier in the session.
namespace korvel::service {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------- the reader's own rules

// Lower-case words: runs of letters (any byte of a multi-byte character counts as one),
// apostrophes and hyphens inside.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto letter = [](unsigned char ch) { return std::isalnum(ch) || ch >= 0x80; };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    bool inner = (ch == '\'' || ch == '-') && !word.empty() && i + 1 < text.size() &&
                 letter(static_cast<unsigned char>(text[i + 1]));
    if (letter(ch) || inner) {
      word += static_cast<char>(std::tolower(ch));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// English forms that no rule makes.
const std::map<std::string, std::vector<std::string>> irregular = {
    {"give", {"gave", "given"}},
    {"make", {"made"}},
    {"run", {"ran"}},
    {"take", {"took", "taken"}},
    {"forget", {"forgot", "forgotten"}},
    {"build", {"built"}},
    {"mouse", {"mice"}},
    {"go", {"went", "gone"}},
    {"see", {"saw", "seen"}},
    {"buy", {"bought"}},
    {"come", {"came"}},
    {"have", {"has", "had"}},
    {"leave", {"left"}},
    {"lose", {"lost"}},
    {"find", {"found"}},
    {"begin", {"began", "begun"}},
    {"grow", {"grew", "grown"}},
    {"eat", {"ate", "eaten"}},
    {"feel", {"felt"}},
    {"keep", {"kept"}},
    {"say", {"said"}},
    {"tell", {"told"}},
    {"think", {"thought"}},
    {"child", {"children"}},
    {"man", {"men"}},
    {"woman", {"women"}},
    {"foot", {"feet"}},
    {"tooth", {"teeth"}},
    {"good", {"better", "best"}},
    {"bad", {"worse", "worst"}},
};

bool vowel(char ch) {
  return std::string_view("aeiou").find(ch) != std::string_view::npos;
}

// Every form of an English word the reader knows: plurals, the third person, past and -ing
// forms, comparatives, with their spelling changes, and the irregular ones above.
std::set<std::string> forms_of(const std::string& lemma) {
  std::set<std::string> forms = {lemma};
  if (lemma.size() < 2) return forms;
  if (auto found = irregular.find(lemma); found != irregular.end())
    forms.insert(found->second.begin(), found->second.end());
  auto stem = lemma.substr(0, lemma.size() - 1);
  char last = lemma.back();
  bool sibilant = last == 's' || last == 'x' || last == 'z' || lemma.ends_with("ch") || lemma.ends_with("sh");
  bool consonant_y = last == 'y' && !vowel(lemma[lemma.size() - 2]);
  std::string doubled = lemma;
  if (lemma.size() >= 3 && !vowel(last) && last != 'w' && last != 'x' && last != 'y' &&
      vowel(lemma[lemma.size() - 2]) && !vowel(lemma[lemma.size() - 3]))
    doubled += last;
  for (const auto& ending : {"s", "es", "ed", "ing", "er", "est"}) {
    forms.insert(lemma + ending);
    forms.insert(doubled + ending);
  }
  if (consonant_y) forms.insert({stem + "ies", stem + "ied", stem + "ier", stem + "iest"});
  if (last == 'e') forms.insert({lemma + "d", stem + "ing", lemma + "r", lemma + "st"});
  if (sibilant) forms.insert(lemma + "es");
  return forms;
}

// Whether `text` shows `lemma` or a form of it; a lemma of several words shows with its first
// word in any form and the rest as written.
bool shows(const std::string& text, const std::string& lemma) {
  auto parts = words_of(lemma);
  auto words = words_of(text);
  if (parts.empty()) return false;
  auto first = forms_of(parts.front());
  for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
    bool match = first.contains(words[i]);
    for (std::size_t k = 1; k < parts.size() && match; ++k) match = words[i + k] == parts[k];
    if (match) return true;
  }
  return false;
}

// French forms the reader knows, by the lemma they read back to; any other word ending in s or x
// is read as the plural of the word without it.
const std::map<std::string, std::vector<std::string>> french_forms = {
    {"beau", {"belle", "belles", "beaux", "bel"}},
    {"oeil", {"yeux", "œil"}},
    {"manger", {"mange", "manges", "mangeons", "mangez", "mangent", "mangé", "mangée", "mangeait"}},
    {"courir", {"cours", "court", "courons", "courez", "courent", "couru", "courait"}},
    {"aller", {"vais", "vas", "va", "allons", "allez", "vont", "allé", "allait"}},
};

// The French lemma a lower-case word reads back to.
std::string french_lemma(const std::string& word) {
  for (const auto& [lemma, forms] : french_forms) {
    if (word == lemma || std::find(forms.begin(), forms.end(), word) != forms.end()) return lemma;
  }
  if (word.size() > 3 && (word.ends_with("s") || word.ends_with("x"))) return word.substr(0, word.size() - 1);
  return word;
}

// Whether one word is built on the other as written ("employ", "employment"; "decide",
// "decision"): the longer begins with the shorter, or with the shorter less its final e or y.
bool built_on(const std::string& a, const std::string& b) {
  auto x = a.size() <= b.size() ? a : b, y = a.size() <= b.size() ? b : a;
  if (x.size() < 3) return false;
  if (y.starts_with(x)) return true;
  return (x.back() == 'e' || x.back() == 'y') && x.size() >= 5 && y.starts_with(x.substr(0, x.size() - 1));
}

enum class cls { noun, verb, adjective, adverb };

// The reader's own small word list: words met as options, with the classes they can have.
const std::map<std::string, std::set<cls>> listed_classes = {
    {"past", {cls::noun, cls::adjective, cls::adverb}},
    {"abandon", {cls::verb, cls::noun}},
    {"lend", {cls::verb}},
    {"ancient", {cls::adjective, cls::noun}},
    {"old", {cls::adjective}},
    {"antique", {cls::adjective, cls::noun, cls::verb}},
    {"happy", {cls::adjective}},
    {"glad", {cls::adjective}},
    {"sad", {cls::adjective}},
    {"unhappy", {cls::adjective}},
    {"brave", {cls::adjective, cls::verb, cls::noun}},
    {"cowardly", {cls::adjective}},
    {"courageous", {cls::adjective}},
    {"narrow", {cls::adjective, cls::verb, cls::noun}},
    {"wide", {cls::adjective, cls::adverb}},
    {"broad", {cls::adjective, cls::noun}},
    {"honest", {cls::adjective}},
    {"dishonest", {cls::adjective}},
    {"gentle", {cls::adjective, cls::verb}},
    {"quickly", {cls::adverb}},
    {"slowly", {cls::adverb}},
    {"carefully", {cls::adverb}},
    {"carelessly", {cls::adverb}},
    {"decide", {cls::verb}},
    {"decision", {cls::noun}},
    {"improve", {cls::verb}},
    {"worsen", {cls::verb}},
    {"arrive", {cls::verb}},
    {"depart", {cls::verb}},
    {"leave", {cls::verb, cls::noun}},
    {"forget", {cls::verb}},
    {"remember", {cls::verb}},
    {"invent", {cls::verb}},
    {"collapse", {cls::verb, cls::noun}},
    {"silence", {cls::noun, cls::verb}},
    {"noise", {cls::noun, cls::verb}},
    {"danger", {cls::noun}},
    {"safety", {cls::noun}},
    {"kid", {cls::noun, cls::verb}},
    {"child", {cls::noun}},
    {"journey", {cls::noun, cls::verb}},
    {"trip", {cls::noun, cls::verb}},
    {"employ", {cls::verb, cls::noun}},
    {"employment", {cls::noun}},
    {"hire", {cls::verb, cls::noun}},
    {"use", {cls::verb, cls::noun}},
    {"answer", {cls::noun, cls::verb}},
    {"reply", {cls::noun, cls::verb}},
    {"better", {cls::adjective, cls::adverb, cls::verb, cls::noun}},
    {"mention", {cls::noun, cls::verb}},
    {"smile", {cls::noun, cls::verb}},
    {"shake", {cls::noun, cls::verb}},
    {"stop", {cls::noun, cls::verb}},
    {"hide", {cls::noun, cls::verb}},
    {"wire", {cls::noun, cls::verb}},
    {"total", {cls::noun, cls::adjective, cls::verb}},
    {"contrive", {cls::verb}},
    {"forfeit", {cls::verb, cls::noun, cls::adjective}},
    {"construct", {cls::verb, cls::noun}},
    {"child", {cls::noun}},
    {"particle", {cls::noun}},
    {"property", {cls::noun}},
    {"hurry", {cls::verb, cls::noun}},
    {"determination", {cls::noun}},
    {"speedy", {cls::adjective}},
    {"capable", {cls::adjective}},
    {"following", {cls::adjective, cls::noun}},
    {"cite", {cls::verb}},
    {"accuse", {cls::verb}},
    {"worker", {cls::noun}},
    {"flower", {cls::noun, cls::verb}},
    {"float", {cls::verb, cls::noun}},
    {"omnipresent", {cls::adjective}},
    {"instructor", {cls::noun}},
    {"auto", {cls::noun}},
    {"today", {cls::noun, cls::adverb}},
    {"certainly", {cls::adverb}},
};

// Verbs that link a subject to an adjective: many fit a gap before one ("have ___ ubiquitous").
const std::set<std::string> linking_verbs = {"be",  "become", "seem", "feel", "look",  "appear", "remain",
                                             "get", "grow",   "stay", "turn", "sound", "prove",  "keep"};
// Numbers: a gap before "hundred" takes a number whatever the word.
const std::set<std::string> numerals = {"one",   "two",  "three", "four",   "five",    "six",      "seven",
                                        "eight", "nine", "ten",   "twenty", "hundred", "thousand", "million"};

// The classes a word may have: the list above, else its ending; empty when neither tells.
std::set<cls> classes_of(const std::string& word) {
  if (auto found = listed_classes.find(word); found != listed_classes.end()) return found->second;
  if (word.find(' ') != std::string::npos) return {};
  auto ends = [&](std::initializer_list<const char*> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](const char* e) {
      return word.size() > std::string_view(e).size() + 2 && word.ends_with(e);
    });
  };
  auto spelt_with = [&](std::initializer_list<const char*> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](const char* e) { return word.ends_with(e); });
  };
  // Only endings that tell a class alone ("-ise" and "-ive" words are of several).
  if (ends({"ly"}) && !spelt_with({"ily", "ply", "ally", "bly"})) return {cls::adverb, cls::adjective};
  if (ends({"tion", "sion", "ment", "ness", "ity", "ism", "ship", "hood"})) return {cls::noun};
  if (ends({"ous", "ful", "less", "able", "ible"})) return {cls::adjective};
  if (ends({"ize", "ify"})) return {cls::verb};
  return {};
}

bool classes_apart(const std::set<cls>& a, const std::set<cls>& b) {
  return !a.empty() && !b.empty() && std::none_of(a.begin(), a.end(), [&](cls c) { return b.contains(c); });
}

// Words never to offer beside a learner's word: names, nationalities, slurs and abbreviations.
const std::set<std::string> never_offered = {"jew",  "american", "christian", "arizona", "yugoslavia",
                                             "rbi",  "ufo",      "usa",       "nigger",  "kike",
                                             "dago", "wop",      "chink",     "gook",    "yellow man"};

bool unfit_to_offer(const std::string& option) {
  auto lower = words_of(option);
  std::string joined;
  for (const auto& w : lower) joined += (joined.empty() ? "" : " ") + w;
  if (never_offered.contains(joined)) return true;
  // A capital or a word without a vowel marks a name or an abbreviation.
  bool capital = std::any_of(option.begin(), option.end(),
                             [](char ch) { return std::isupper(static_cast<unsigned char>(ch)); });
  bool no_vowel = std::none_of(joined.begin(), joined.end(), [](char ch) { return vowel(ch) || ch == 'y'; });
  return capital || no_vowel;
}

// Whether `text` holds the words of `answer` in a row, as written.
bool holds_words(const std::string& text, const std::string& answer) {
  auto words = words_of(text), wanted = words_of(answer);
  if (wanted.empty()) return false;
  for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
    if (std::equal(wanted.begin(), wanted.end(), words.begin() + static_cast<std::ptrdiff_t>(i))) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : " | ") + t;
  return out;
}

std::string folded(const std::string& text) {
  std::string out;
  for (const auto& w : words_of(text)) out += (out.empty() ? "" : " ") + w;
  return out;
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

// ---------------------------------------------------------------- the learners

// Words a learner meets, of every class, with the passages they were saved from.
const std::pair<const char*, const char*> seed_words[] = {
    {"decision", "The committee made a decision after a long debate."},
    {"decide", "You must decide before the end of the week."},
    {"brave", "The brave firefighter saved the family from the fire."},
    {"collapse", "The old bridge could collapse at any moment."},
    {"answer", "He gave a quick answer to the question."},
    {"build", "They plan to build a new school in the village."},
    // The word twice, in two forms: a gap at one would leave the other showing.
    {"arrive", "The guests arrive at the hotel tonight and more arrived yesterday."},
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
    {"ancient", "They visited the ancient ruins outside the city."},
    {"employ", "The factory will employ two hundred workers."},
    {"ubiquitous", "Smartphones have become ubiquitous in modern life."},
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

const analysis::wordnet& lexicon() {
  return shared_lexicon_analyzer().database();
}

// Whether `option` means about what `key` means in WordNet, read here from the database itself:
// a word of the key's sense (the one glossed `definition`, else its first), the sense's broader
// or narrower term, or a term under the same broader one ("truck" beside "car").
bool near_by_wordnet(const std::string& key, const std::string& option, analysis::word_class pos,
                     const std::string& definition = "") {
  const auto& lex = lexicon();
  std::optional<analysis::synset> sense;
  for (auto offset : lex.senses(key, pos)) {
    auto candidate = lex.read_synset(offset, pos);
    if (!candidate) continue;
    if (!sense || candidate->definition == definition) sense = candidate;
    if (candidate->definition == definition) break;
  }
  if (!sense) return false;
  auto broader = [](const std::string& symbol) { return symbol == "@" || symbol == "@i"; };
  std::set<std::uint32_t> up, close = {sense->offset};
  for (const auto& p : sense->pointers) {
    if (broader(p.symbol)) up.insert(p.offset);
    if (broader(p.symbol) || p.symbol == "~" || p.symbol == "~i") close.insert(p.offset);
  }
  std::string written = option;
  std::replace(written.begin(), written.end(), ' ', '_');
  for (auto offset : lex.senses(written, pos)) {
    if (close.contains(offset)) return true;
    auto other = lex.read_synset(offset, pos);
    if (!other) continue;
    for (const auto& p : other->pointers) {
      if (broader(p.symbol) && up.contains(p.offset)) return true;
    }
  }
  return false;
}

std::optional<analysis::word_class> class_named(const std::string& name) {
  for (auto pos : analysis::all_word_classes) {
    if (analysis::word_class_name(pos) == name) return pos;
  }
  return std::nullopt;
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

// A French learner's words as the dictionaries give them: two of them mean the same, and a
// passage holds a form of another ("belle" of "beau").
std::vector<practice_word> french_words() {
  struct row {
    const char *lemma, *pos, *definition, *passage, *example;
  };
  const row rows[] = {
      {"voiture", "noun", "car", "Ma voiture est garée devant la maison.", ""},
      {"bagnole", "noun", "car", "Sa bagnole fait un bruit terrible.", ""},
      {"chien", "noun", "dog", "Le chien dort sur le canapé.", "promener le chien - walk the dog"},
      {"livre", "noun", "book", "Elle lit un livre chaque semaine.",
       "un livre de poche / un poche - a paperback"},
      {"maison", "noun", "house", "Nous avons acheté une belle maison à la campagne.", ""},
      {"oeil", "noun", "eye", "Il a mal à l'oeil depuis hier.", ""},
      {"manger", "verb", "to eat", "Nous allons manger au restaurant ce soir.", ""},
      {"courir", "verb", "to run", "Il aime courir le long de la rivière.", ""},
      {"beau", "adjective", "beautiful", "Le temps est beau aujourd'hui.", ""},
      {"souvenir", "noun", "", "", ""},
  };
  std::vector<practice_word> words;
  std::int64_t next = 500;
  for (const auto& r : rows) {
    practice_word w;
    w.id = next;
    w.vocabulary_id = 1000 + next++;
    w.language = "fr";
    w.lemma = r.lemma;
    w.part_of_speech = r.pos;
    w.definition = r.definition;
    w.passage = r.passage;
    if (*r.example) w.examples = {r.example};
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

// ---------------------------------------------------------------- the reading

// What the reader takes an item to ask for: the typed word or text, the option to pick, the
// value of each pair (a register label is a label, not a word of the session).
std::vector<std::string> asked_for(const item_draft& item) {
  const auto& key = item.answer_key;
  std::vector<std::string> answers;
  if (key.contains("correctOptionId")) {
    if (item.type != "Register") answers.push_back(option_text(item.prompt, key["correctOptionId"]));
  } else if (key.contains("pairs")) {
    for (const auto& pair : key["pairs"]) answers.push_back(pair.value("correctValue", ""));
  } else {
    answers.push_back(key.value("correctAnswer", ""));
  }
  return answers;
}

void texts_of(const json& value, std::vector<std::string>& out) {
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_array() || value.is_object()) {
    for (const auto& member : value) texts_of(member, out);
  }
}

class session_reader {
 public:
  explicit session_reader(const std::vector<practice_word>& words) : m_words(words) {}

  // Every fault of the item, read after the items before it.
  std::vector<std::string> read(const item_draft& item) {
    m_faults.clear();
    const practice_word* word = nullptr;
    for (const auto& w : m_words) {
      if (!item.word_ids.empty() && w.id == item.word_ids.front()) word = &w;
    }
    bool english = word ? word->language == "en" : true;
    std::vector<std::string> prompt_texts;
    texts_of(item.prompt, prompt_texts);
    auto answers = asked_for(item);
    std::vector<std::string> prompt_texts_to_check;

    // Nothing it asks for was shown by an item before it.
    for (const auto& answer : answers) {
      expect(!answer.empty(), "no answer");
      expect(!shown_before(answer, english), "asks for \"" + answer + "\", shown earlier in the session");
    }
    // Nor is a word asked for once the learner's other word of the same meaning was shown: its
    // meaning was just answered ("bagnole" after "voiture").
    static const std::set<std::string> asking_for_the_word = {"Flashcard", "Cloze", "MultipleChoice",
                                                              "Hangman", "LetterGrid"};
    if (word && asking_for_the_word.contains(item.type)) {
      for (const auto& same : right_beside(*word, m_words)) {
        bool saved = std::any_of(m_words.begin(), m_words.end(),
                                 [&](const auto& w) { return folded(w.lemma) == same; });
        expect(
            !saved || !shown_before(same, english),
            "asks for \"" + word->lemma + "\" after its word of the same meaning \"" + same + "\" was shown");
      }
    }
    // Nothing it shows before the answer gives the answer away (a choice's options and a
    // chunk game's pieces are the answer's own parts).
    if (item.prompt.contains("options"))
      prompt_texts_to_check = {item.prompt.value("question", std::string())};
    else if (item.prompt.contains("chunks") || item.type == "Matching" ||
             item.type == "SynonymOppositeMatch" || item.type == "PhraseSlotSwap")
      prompt_texts_to_check.clear();
    else
      prompt_texts_to_check = prompt_texts;
    if (item.type != "ParaphrasePick") {
      for (const auto& text : prompt_texts_to_check) {
        for (const auto& answer : answers) {
          expect(!(english ? shows(text, answer) : holds_words(text, answer)),
                 "shows its answer \"" + answer + "\" in: " + text);
        }
      }
    }
    check_cue(item, word);
    if (item.prompt.contains("options")) check_options(item, word);
    if (item.type == "Matching" || item.type == "SynonymOppositeMatch") check_pairs(item);
    if (item.prompt.contains("chunks")) check_chunks(item);
    if (item.type == "PhraseSlotSwap") check_pattern(item);
    check_grading(item, word);

    for (const auto& text : prompt_texts) remember(text);
    for (const auto& answer : answers) remember(answer);
    auto sentence = item.prompt.value("sentence", std::string());
    if (auto blank = sentence.find("___"); blank != std::string::npos && !answers.empty())
      remember(sentence.substr(0, blank) + answers.front() + sentence.substr(blank + 3));
    return m_faults;
  }

 private:
  void expect(bool holds, const std::string& fault) {
    if (!holds) m_faults.push_back(fault);
  }

  void remember(const std::string& text) { m_shown += text + "\n"; }

  bool shown_before(const std::string& answer, bool english) const {
    auto words = words_of(answer);
    if (words.size() > 3 || !english) {
      auto whole = folded(answer);
      if (words.size() > 3) return folded(m_shown).find(whole) != std::string::npos || read_with_a_gap(words);
      // Outside English a word shows its lemma and every other form of it ("belle" shows "beau").
      auto shown = words_of(m_shown);
      auto same = [](const std::string& a, const std::string& b) {
        return french_lemma(a) == french_lemma(b);
      };
      for (std::size_t i = 0; i + words.size() <= shown.size(); ++i) {
        if (std::equal(words.begin(), words.end(), shown.begin() + static_cast<std::ptrdiff_t>(i), same))
          return true;
      }
      return false;
    }
    return shows(m_shown, answer);
  }

  // Whether a sentence was shown with one to three of its words as a gap: two words before the
  // gap and two after stand in it in that order, that far apart.
  bool read_with_a_gap(const std::vector<std::string>& sentence) const {
    std::size_t at = 0;
    for (std::size_t blank = m_shown.find("___"); blank != std::string::npos;
         at = blank + 3, blank = m_shown.find("___", at)) {
      auto line_start = m_shown.rfind('\n', blank);
      auto before = words_of(m_shown.substr(line_start == std::string::npos ? 0 : line_start,
                                            blank - (line_start == std::string::npos ? 0 : line_start)));
      auto after = words_of(m_shown.substr(blank + 3, m_shown.find('\n', blank) - blank - 3));
      if (before.size() < 2 || after.size() < 2) continue;
      for (std::size_t i = 0; i + 1 < sentence.size(); ++i) {
        if (sentence[i] != before[before.size() - 2] || sentence[i + 1] != before.back()) continue;
        for (std::size_t gap = 1; gap <= 3 && i + 3 + gap < sentence.size() + 1; ++gap) {
          if (i + 2 + gap + 1 < sentence.size() + 0 && sentence[i + 2 + gap] == after[0] &&
              sentence[i + 3 + gap] == after[1])
            return true;
        }
      }
    }
    return false;
  }

  // Something points to the answer: a meaning, a sentence with the word named, a first letter,
  // a source text to say.
  void check_cue(const item_draft& item, const practice_word* word) {
    const auto& p = item.prompt;
    auto text = [&](const char* member) { return p.value(member, std::string()); };
    if (item.type == "Flashcard" || item.type == "Hangman" || item.type == "LetterGrid") {
      expect(!words_of(text("definition")).empty(), "no meaning to go by");
    } else if (item.type == "Cloze") {
      // A sentence with a gap alone takes any word that fits: the instruction names a cue.
      auto cue = text("instruction");
      expect(cue.find('"') != std::string::npos, "no cue beside the gap: " + text("sentence") + " / " + cue);
    } else if (item.type == "WordFamily") {
      expect(word && shows(text("instruction"), word->lemma),
             "the family is not named: " + text("instruction"));
    } else if (item.type == "MultipleChoice" || item.type == "Collocation" || item.type == "Register" ||
               item.type == "PhraseRecognition") {
      expect(text("question").find('"') != std::string::npos,
             "the question names nothing: " + text("question"));
    } else if (item.type == "PhraseProduction" || item.type == "PhraseVanishingCue") {
      expect(!text("sourceText").empty(), "nothing to say");
    }
    if (item.type == "PhraseVanishingCue") {
      auto skeleton = text("skeleton");
      auto answer = item.answer_key.value("correctAnswer", "");
      expect(skeleton.size() == answer.size(), "the cue is not the answer's shape: " + skeleton);
      for (std::size_t i = 0; i < skeleton.size() && i < answer.size(); ++i)
        expect(skeleton[i] == '_' || skeleton[i] == answer[i],
               "the cue differs from the answer: " + skeleton);
    }
    if (item.type == "LetterGrid") {
      auto answer = item.answer_key.value("correctAnswer", "");
      expect(testing::traceable(p.value("cells", std::vector<std::string>()), p.value("size", 0),
                                characters_of(answer)),
             "the word is not in the grid");
    }
    if (item.type == "Hangman") {
      auto answer = item.answer_key.value("correctAnswer", "");
      expect(p.value("letterCount", 0) == static_cast<int>(code_points(answer)), "letter count");
    }
  }

  // The relatives the learner saved with `w`: each is right where `w` is asked about.
  static std::set<std::string> right_beside(const practice_word& w, const std::vector<practice_word>& words) {
    std::set<std::string> right;
    for (const auto& s : w.synonyms) right.insert(folded(s));
    for (const auto& o : w.opposites) right.insert(folded(o));
    for (const auto& other : words) {
      if (other.id != w.id && other.language == w.language && !w.definition.empty() &&
          folded(other.definition) == folded(w.definition))
        right.insert(folded(other.lemma));
    }
    return right;
  }

  static std::set<cls> classes_in_session(const std::string& option) { return classes_of(folded(option)); }

  void check_options(const item_draft& item, const practice_word* word) {
    const auto& p = item.prompt;
    auto texts = option_texts(p);
    auto key = option_text(p, item.answer_key.value("correctOptionId", ""));
    std::set<std::string> distinct;
    for (const auto& t : texts) distinct.insert(folded(t));
    expect(texts.size() >= 2 && distinct.size() == texts.size(),
           "options missing or twice: " + joined(texts));
    expect(!key.empty(), "the key is not an option");
    if (item.type == "PhraseRecognition" || item.type == "Register" || item.type == "ParaphrasePick") return;
    for (const auto& t : texts) {
      if (word && folded(t) == folded(word->lemma)) continue;  // the learner's own word
      expect(!unfit_to_offer(t), "unfit option \"" + t + "\" in " + joined(texts));
      if (t == key) continue;
      expect(!classes_apart(classes_in_session(t), classes_in_session(key)),
             "\"" + t + "\" is of another class than \"" + key + "\": " + joined(texts));
      if (word && item.type == "MultipleChoice") {
        expect(!right_beside(*word, m_words).contains(folded(t)),
               "\"" + t + "\" is right too: " + joined(texts));
        auto pos = class_named(word->part_of_speech);
        expect(!(word->language == "en" && pos &&
                 near_by_wordnet(folded(key), folded(t), *pos, word->definition)),
               "\"" + t + "\" means about what \"" + key + "\" means: " + joined(texts));
      }
      if (item.type == "Collocation") {
        // A linking verb fits before an adjective and a noun alike ("become a teacher").
        expect(!linking_verbs.contains(folded(t)),
               "the linking verb \"" + t + "\" fits too: " + joined(texts));
        // Near in every class all the options may be of (the gap's class is not shown).
        bool near = false;
        for (auto pos : {analysis::word_class::noun, analysis::word_class::verb}) {
          bool options_of_class = std::all_of(texts.begin(), texts.end(),
                                              [&](const auto& o) { return lexicon().knows(folded(o), pos); });
          if (!options_of_class) continue;
          near = near_by_wordnet(folded(key), folded(t), pos);
          if (!near) break;
        }
        expect(!near, "\"" + t + "\" fits where \"" + key + "\" does: " + joined(texts));
      }
    }
    if (item.type == "Collocation" && word) {
      // A gap before the learner's adjective takes any linking verb ("have ___ ubiquitous":
      // "become", "feel", "seem"), and a gap before "hundred" takes a number, whatever the word.
      expect(!(word->part_of_speech != "noun" && linking_verbs.contains(folded(key))),
             "a linking verb is asked for: " + p.value("question", std::string()) + " / " + key);
      expect(!numerals.contains(folded(key)), "a number is asked for: " + p.value("question", std::string()));
    }
    if (item.type == "MultipleChoice") {
      // Words as rare as the key, not its neighbours in the dictionary.
      auto start = folded(key).substr(0, 2);
      expect(std::any_of(texts.begin(), texts.end(),
                         [&](const auto& t) { return !folded(t).starts_with(start); }),
             "every choice begins like the key: " + joined(texts));
    }
  }

  void check_pairs(const item_draft& item) {
    const auto& p = item.prompt;
    std::map<std::string, std::string> answers;
    for (const auto& pair : item.answer_key["pairs"]) answers[pair["vocabularyId"]] = pair["correctValue"];
    std::set<std::string> meanings;
    for (const auto& pair : p.value("pairs", json::array())) {
      auto lemma = pair.value("lemma", std::string());
      auto right = answers[pair.value("vocabularyId", "")];
      if (item.type == "Matching") {
        auto meaning = pair.value("definition", std::string());
        expect(!meaning.empty() && meanings.insert(meaning).second, "a meaning is missing or twice");
        expect(!shows(meaning, lemma), "a meaning shows its word: " + meaning);
        continue;
      }
      auto options = pair.value("options", std::vector<std::string>());
      expect(std::count(options.begin(), options.end(), right) == 1, "the answer is not offered once");
      const practice_word* word = nullptr;
      for (const auto& w : m_words) {
        if (std::to_string(w.vocabulary_id) == pair.value("vocabularyId", "")) word = &w;
      }
      for (const auto& option : options) {
        expect(!shows(option, lemma) && !built_on(folded(option), folded(lemma)),
               "\"" + lemma + "\" is offered as \"" + option + "\"");
        expect(!unfit_to_offer(option), "unfit option " + option);
        if (option == right) continue;
        expect(!classes_apart(classes_in_session(option), classes_in_session(right)),
               "for \"" + lemma + "\", \"" + option + "\" is of another class than \"" + right +
                   "\": " + joined(options));
        if (word) {
          expect(!right_beside(*word, m_words).contains(folded(option)), "\"" + option + "\" is right too");
          auto pos = class_named(word->part_of_speech);
          expect(!(word->language == "en" && pos &&
                   near_by_wordnet(folded(word->lemma), folded(option), *pos, word->definition)),
                 "\"" + option + "\" means about what \"" + lemma + "\" means: " + joined(options));
        }
      }
    }
  }

  void check_chunks(const item_draft& item) {
    auto chunks = item.prompt.value("chunks", std::vector<std::string>());
    auto answer = item.answer_key.value("correctAnswer", std::string());
    std::vector<std::string> pieces;
    for (const auto& chunk : chunks) {
      for (const auto& part : space_separated(chunk)) pieces.push_back(part);
    }
    auto expected = space_separated(answer);
    std::sort(pieces.begin(), pieces.end());
    std::sort(expected.begin(), expected.end());
    expect(pieces == expected, "the chunks do not make the answer");
    // A dictionary's line (a phrase, a dash and its rendering) is no sentence to rebuild.
    for (const char* mark : {" - ", " / ", "/"})
      expect(answer.find(mark) == std::string::npos, "a dictionary line as a sentence: " + answer);
  }

  // The filled pattern keeps the pattern's words and closing mark, and the noun goes in with
  // an article; the answer without the article is taken too.
  void check_pattern(const item_draft& item) {
    auto frame = item.prompt.value("frame", std::string());
    auto noun = item.prompt.value("sourceText", std::string());
    auto answer = item.answer_key.value("correctAnswer", std::string());
    expect(!noun.empty() && answer.find(noun) != std::string::npos, "the noun is not in " + answer);
    if (frame.ends_with("sth.")) expect(answer.ends_with("."), "lost the closing mark: " + answer);
    auto words = words_of(answer);
    auto at = std::find(words.begin(), words.end(), folded(noun));
    if (at == words.end()) return;
    static const std::set<std::string> determiners = {"a", "an", "the", "some", "my", "your"};
    expect(at != words.begin() && determiners.contains(*std::prev(at)), "a bare singular noun: " + answer);
    auto bare = answer;
    for (const char* article : {"a ", "an ", "the "}) {
      auto found = bare.find(std::string(article) + noun);
      if (found != std::string::npos) bare.erase(found, std::string_view(article).size());
    }
    expect(grade_answer(item.graded_by, item.answer_key, {{"answer", bare}}, item.word_ids).is_correct,
           "the answer without its article is marked wrong: " + bare);
  }

  // The answer itself is right; a word asked for is right with an article too, and so is the
  // learner's other word of the same meaning. Sentences with a gap take only the form that fits.
  void check_grading(const item_draft& item, const practice_word* word) {
    if (!item.answer_key.contains("correctAnswer")) return;
    auto answer = item.answer_key.value("correctAnswer", "");
    auto grade = [&](const std::string& given) {
      return grade_answer(item.graded_by, item.answer_key, {{"answer", given}}, item.word_ids,
                          lexical_lemmas())
          .is_correct;
    };
    expect(grade(answer), "the answer itself is marked wrong");
    if (!word) return;
    if (item.type == "Flashcard") {
      static const std::map<std::string, std::string> articles = {
          {"en", "the "}, {"fr", "le "}, {"de", "das "}};
      if (word->part_of_speech == "noun" && articles.contains(word->language))
        expect(grade(articles.at(word->language) + answer), "the word with an article is marked wrong");
    }
    if (item.type == "Flashcard" || item.type == "Cloze") {
      for (const auto& same : right_beside(*word, m_words)) {
        bool saved = std::any_of(m_words.begin(), m_words.end(),
                                 [&](const auto& w) { return folded(w.lemma) == same; });
        if (saved)
          expect(grade(same), "the learner's word \"" + same + "\" of the same meaning is marked wrong");
      }
    }
    if (item.type == "WordFamily") {
      // Another form of the family word does not fit the sentence's gap.
      for (const auto& other : other_forms(folded(answer)))
        expect(!grade(other), "\"" + other + "\" is taken where only \"" + answer + "\" fits");
    }
  }

  // The other forms of an English word that may be written in its place: its plain form and
  // its other endings, read off its own ending.
  static std::set<std::string> other_forms(const std::string& word) {
    std::set<std::string> bases = {word};
    for (const char* ending : {"ed", "ing", "s", "es", "d"}) {
      if (word.size() > std::string_view(ending).size() + 2 && word.ends_with(ending)) {
        auto base = word.substr(0, word.size() - std::string_view(ending).size());
        bases.insert({base, base + "e"});
        if (base.size() >= 2 && base.back() == base[base.size() - 2])
          bases.insert(base.substr(0, base.size() - 1));
      }
    }
    for (const auto& [lemma, forms] : irregular) {
      if (lemma == word || std::find(forms.begin(), forms.end(), word) != forms.end()) {
        bases.insert(lemma);
        bases.insert(forms.begin(), forms.end());
      }
    }
    std::set<std::string> others;
    for (const auto& base : bases) {
      for (const auto& form : forms_of(base)) {
        if (form != word && lexicon().knows(base, analysis::word_class::verb)) others.insert(form);
      }
    }
    return others;
  }

  const std::vector<practice_word>& m_words;
  std::vector<std::string> m_faults;
  std::string m_shown;
};

void read_sessions(const std::vector<practice_word>& all_words, const std::vector<practice_phrase>& phrases,
                   const analysis::wordnet* lex, int sessions, std::size_t per_learner,
                   std::map<std::string, int>& seen_types,
                   std::map<std::string, std::vector<std::string>>& faults) {
  for (int seed = 1; seed <= sessions; ++seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    // A learner: some of the words, in a shuffled order.
    auto words = all_words;
    std::shuffle(words.begin(), words.end(), random);
    words.resize(std::min(per_learner, words.size()));
    session_reader reader(all_words);
    for (const auto& item : compose_session(words, phrases, lex, random)) {
      seen_types[item.type] += 1;
      for (const auto& fault : reader.read(item)) {
        auto& list = faults[item.type];
        if (list.size() < 8)
          list.push_back(fault + "  [seed " + std::to_string(seed) + "] " + item.prompt.dump());
      }
    }
  }
}

void report(const std::map<std::string, std::vector<std::string>>& faults) {
  for (const auto& [type, lines] : faults) {
    std::ostringstream out;
    for (const auto& f : lines) out << "\n  " << f;
    ADD_FAILURE() << type << ":" << out.str();
  }
}

TEST(practice_item_invariants, generated_sessions_are_fair_and_answerable) {
  std::map<std::string, int> seen_types;
  std::map<std::string, std::vector<std::string>> faults;
  read_sessions(analysed_words(), seeded_phrases(), &lexicon(), 300, 12, seen_types, faults);
  report(faults);
  // The sessions met every type the seeded words and phrases allow.
  for (const char* type :
       {"Flashcard", "Cloze", "MultipleChoice", "Matching", "SynonymOppositeMatch", "Hangman", "LetterGrid",
        "Collocation", "WordFamily", "OddOneOut", "ParaphrasePick", "SentenceBuilder", "PhraseSlotSwap",
        "PhraseProduction", "PhraseRecognition", "PhraseOrder", "PhraseVanishingCue"})
    EXPECT_GT(seen_types[type], 0) << type;
}

TEST(practice_item_invariants, sessions_in_a_language_without_wordnet_are_fair_and_answerable) {
  std::map<std::string, int> seen_types;
  std::map<std::string, std::vector<std::string>> faults;
  read_sessions(french_words(), {}, nullptr, 100, 10, seen_types, faults);
  report(faults);
  for (const char* type : {"Flashcard", "Cloze", "MultipleChoice", "Matching", "Hangman", "LetterGrid"})
    EXPECT_GT(seen_types[type], 0) << type;
}

}  // namespace
}  // namespace korvel::service
