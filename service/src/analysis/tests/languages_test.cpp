// Words of the other learning languages: inflected forms back to their dictionary form and
// class, with what their dictionaries say.
#include <gtest/gtest.h>

#include <optional>

#include "analysis/languages.hpp"
#include "analysis/lexicon_analyzer.hpp"
#include "analysis/morphology.hpp"
#include "analysis/reverse_dictionary.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

using nlohmann::json;

// Fixes English as the one target language, so the tests below read their results under
// "translations" and "en".
json analyze_into_english(const std::string& word, const std::string& passage, const std::string& language) {
  return analyze(word, passage, language, {"en"});
}

TEST(LanguagesTest, BringsInflectedWordsBackToTheirLemmaAndClass) {
  struct row {
    const char* language;
    const char* word;
    const char* passage;
    const char* lemma;
    const char* pos;
  };
  // The word may differ from the passage in letter case, as "kitaplar" does from "Kitaplar".
  // "casas" stands under both Spanish and Portuguese, so the language given must decide which data
  // is used.
  const row rows[] = {
      {"fr", "mangeaient", "Ils mangeaient du pain.", "manger", "verb"},
      {"fr", "chevaux", "Les chevaux courent.", "cheval", "noun"},
      {"de", "Häuser", "Die Häuser sind alt.", "Haus", "noun"},
      {"de", "Kinder", "Die Kinder spielen.", "Kind", "noun"},
      {"es", "comieron", "Ellos comieron pan.", "comer", "verb"},
      {"es", "casas", "Las casas son blancas.", "casa", "noun"},
      {"it", "parlavano", "Loro parlavano piano.", "parlare", "verb"},
      {"pt", "comeram", "Eles comeram pão.", "comer", "verb"},
      {"pt", "casas", "As casas são brancas.", "casa", "noun"},
      {"ru", "книги", "Я читаю книги.", "книга", "noun"},
      {"ru", "говорили", "Они говорили долго.", "говорить", "verb"},
      {"tr", "kitaplar", "Kitaplar masada.", "kitap", "noun"},
      {"tr", "geldi", "O dün geldi.", "gelmek", "verb"},
  };
  for (const auto& r : rows) {
    auto result = analyze_into_english(r.word, r.passage, r.language);
    SCOPED_TRACE(std::string(r.language) + " " + r.word);
    EXPECT_EQ(result["language"], r.language);
    EXPECT_EQ(result["lemma"], r.lemma);
    // value with a default turns a missing field into an empty string, so the check fails with a
    // readable message instead of an exception about a missing key.
    EXPECT_EQ(result.value("partOfSpeech", ""), r.pos);
    EXPECT_FALSE(result.value("ipa", "").empty());
    EXPECT_FALSE(result["translations"].value("en", json::object()).value("translation", "").empty());
  }
}

TEST(LanguagesTest, GivesGenderArticleExamplesAndAnEstimatedLevel) {
  auto haus = analyze_into_english("Häuser", "Die Häuser sind alt.", "de");
  EXPECT_EQ(haus["gender"], "neuter");
  EXPECT_EQ(haus["articleForm"], "das Haus");
  EXPECT_EQ(haus["translations"]["en"]["translation"], "house");
  EXPECT_FALSE(haus["examples"].empty());
  EXPECT_EQ(haus["cefrLevel"], "a1");  // the level of "house"
  EXPECT_FALSE(haus.value("definition", "").empty());

  // The article goes with the lemma and its gender, not with the passage: "Les maisons" is plural,
  // yet the form is "la maison".
  auto maisons = analyze_into_english("maisons", "Les maisons sont grandes.", "fr");
  EXPECT_EQ(maisons["lemma"], "maison");
  EXPECT_EQ(maisons["articleForm"], "la maison");

  auto book = analyze_into_english("книги", "Я читаю книги.", "ru");
  // Only the first four bytes are compared, so the translation may run on after "book".
  EXPECT_EQ(book["translations"]["en"]["translation"].get<std::string>().substr(0, 4), "book");
  // Into another language through English.
  auto through = shared_analyzer().analyze({"книги", "Я читаю книги.", "ru", {"de"}});
  EXPECT_FALSE(through["translations"].value("de", json::object()).value("translation", "").empty());
}

TEST(LanguagesTest, NamesTheLanguageOfAWordItCannotRead) {
  // The first element spells out std::pair so that the list has a type to deduce; the bare braces
  // after it are converted to that type.
  for (const auto& [language, name] : {std::pair{"fr", "French"}, {"de", "German"}, {"ru", "Russian"}}) {
    try {
      analyze_into_english("qwxzzyv", "qwxzzyv", language);
      // Reached only when the analysis returns normally, which would mean that it accepted a
      // made-up word. An exception of another type is not caught below and fails the test too.
      ADD_FAILURE() << language;
    } catch (const unknown_word& unknown) {
      EXPECT_EQ(std::string(unknown.what()),
                std::string("\"qwxzzyv\" is not in the ") + name + " word lists.");
    }
  }
}

// The strings are the morphological fields of Hunspell dictionaries, whose layout differs between
// languages. The French one has three po: fields, of which only the first names a class, so "iimp"
// and "3pl" must not undo the verb. The Spanish one gives class and gender inside brackets, as
// CAT=nc and G=f.
TEST(LanguagesTest, ReadsMorphologyAndLetterCase) {
  auto verb = parse_morphology(" st:manger po:v1_it_x__a po:iimp po:3pl");
  EXPECT_EQ(verb.stem, "manger");
  EXPECT_EQ(verb.pos, word_class::verb);
  auto noun = parse_morphology(" st:casa [CAT=nc,G=f,N=s] +N=p");
  EXPECT_EQ(noun.stem, "casa");
  EXPECT_EQ(noun.pos, word_class::noun);
  EXPECT_EQ(noun.gender, "feminine");

  EXPECT_EQ(lower_case("ÉCOLE Straße КНИГА", "fr"), "école straße книга");
  EXPECT_EQ(lower_case("IŞIK İSTANBUL", "tr"), "ışık istanbul");
  EXPECT_EQ(lower_case("IŞIK", "en"), "işik");
}

// Entries are added first, then finish is called, and only then are hits asked for; the next test
// keeps the same order. Each Russian rendering becomes a key that leads back to the English
// headword.
TEST(LanguagesTest, ReadsADictionaryBackwards) {
  reverse_dictionary backwards("ru");
  backwards.add_entry("book",
                      "book\n   [bʊk]\n   1. _n.\n      1) книга, литературное произведение\n      2) том\n");
  backwards.add_entry("volume", "volume\n   [ˈvɔljum]\n   _n.\n   1) том, книга\n");
  backwards.finish();
  const auto& hits = backwards.hits("книга");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].english, "book");
  EXPECT_EQ(hits[0].pos, word_class::noun);
  EXPECT_EQ(hits[1].english, "volume");
  // The sound in square brackets is not a rendering, while a rendering of several words is kept
  // whole as one key.
  EXPECT_TRUE(backwards.hits("[bʊk]").empty());
  EXPECT_EQ(backwards.hits("литературное произведение").size(), 1u);
}

// The expected ranks fit ten for each earlier sense of the same class plus one for each earlier
// rendering within the sense. "засыпать" is second in the first verb sense of "sleep" and gets 1;
// the five noun senses before it do not count.
TEST(LanguagesTest, RanksAWordReadBackwardsByTheSenseOfItsClassItRenders) {
  reverse_dictionary backwards("ru");
  // a homonym's mark and sound are no sense; a class ("2. _v. (slept)") numbers its senses anew
  backwards.add_entry("key",
                      "key\n   _I  [ki:]\n      1. _n.\n         1) ключ; false key отмычка\n"
                      "         2) ключ, разгадка\n");
  backwards.add_entry("sleep",
                      "sleep\n   [sli:p]\n   1. _n.\n      1) сон; to go to sleep заснуть; to get enough\n"
                      "      sleep выспаться\n      2) спячка\n      3) покой\n      4) смерть\n"
                      "      5) дремота\n   2. _v. (slept)\n      1) спать, засыпать\n");
  // the class on the sound's line, before the renderings
  backwards.add_entry("world", "world\n   [wɜ:ld] _n. мир, свет\n");
  backwards.add_entry("roost",
                      "roost\n   [ru:st]\n   1. _n.\n      1) насест\n   2. _v.\n"
                      "      1) усаживаться на насест\n      2) спать\n");
  backwards.finish();
  struct row {
    const char* word;
    const char* english;
    int rank;
    std::optional<word_class> pos;
  };
  const row rows[] = {
      {"ключ", "key", 0, word_class::noun},    {"спать", "sleep", 0, word_class::verb},
      {"мир", "world", 0, word_class::noun},   {"засыпать", "sleep", 1, word_class::verb},
      {"выспаться", nullptr, 0, std::nullopt},  // a line that runs a sense on is no sense of its own
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.word);
    auto hits = backwards.hits(r.word);
    // A null headword marks a word that must have no hits at all, so the row's rank and class are
    // not looked at.
    if (!r.english) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    // An ASSERT rather than an EXPECT, because it leaves the test before hits[0] could read from
    // an empty list.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].english, r.english);
    EXPECT_EQ(hits[0].rank, r.rank);
    EXPECT_EQ(hits[0].pos, r.pos);
  }
  // "ключ" renders two senses of "key"; "спать" the second sense of the verb "roost" after "sleep"
  EXPECT_EQ(backwards.hits("ключ").size(), 2u);
  auto sleeping = backwards.hits("спать");
  ASSERT_EQ(sleeping.size(), 2u);
  EXPECT_EQ(sleeping[1].english, "roost");
  // "спать" opens the second verb sense of "roost", so one earlier sense gives 10. Had the noun
  // sense "насест" been counted as well, it would be 20. The hit in "sleep" has rank 0 and so
  // comes first.
  EXPECT_EQ(sleeping[1].rank, 10);
}

}  // namespace
}  // namespace korvel::analysis
