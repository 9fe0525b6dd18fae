// The morphological analysers and the forms a dictionary lists: their answers read back into
// readings, and the word forms the spelling dictionaries could not bring back to a dictionary form.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "analysis/letter_transducer.hpp"
#include "analysis/listed_forms.hpp"
#include "analysis/morphology.hpp"
#include "analysis/tests/installed_data.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

TEST(LetterTransducerTest, ReadsTheStreamAnswer) {
  struct row {
    const char* output;
    std::vector<std::string> lemmas;
    std::optional<word_class> first_class;
    const char* first_gender;
  };
  const row rows[] = {
      {"^yeux/oeil<n><m><pl>$", {"oeil"}, word_class::noun, "masculine"},
      {"^detto/dire<vblex><pp><m><sg>/dettare<vblex><pri><p1><sg>$",
       {"dire", "dettare"},
       word_class::verb,
       "masculine"},
      // a fixed group whose last part does not inflect
      {"^pommes de terre/pomme<n><f><pl># de terre$", {"pomme de terre"}, word_class::noun, "feminine"},
      // a verb with its pronouns joined on: the verb
      {"^dámelo/dar<vblex><imp><p2><sg>+me<prn><enc><p1><mf><sg>+lo<prn><enc><p3><m><sg>$",
       {"dar"},
       word_class::verb,
       ""},
      // escaped reserved characters stay in the lemma
      {"^a\\/b/a\\/b<n><f><sg>$", {"a/b"}, word_class::noun, "feminine"},
      {"^Les/Le<det><def><mf><pl>$", {"Le"}, std::nullopt, ""},
      // homographs are numbered
      {"^ели/есть¹<vblex><impf><tv><past><mfn><pl>/ель<n><f><nn><pl><nom>$",
       {"есть", "ель"},
       word_class::verb,
       ""},
      // unknown, several words, or cut short: nothing
      {"^xyzzy/*xyzzy$", {}, std::nullopt, ""},
      {"^l'/le<det><def><m><sg>$^homme/homme<n><m><sg>$", {}, std::nullopt, ""},
      {"^jouaient/jouer<vblex", {}, std::nullopt, ""},
      {"", {}, std::nullopt, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.output);
    auto readings = parse_transducer_output(r.output);
    std::vector<std::string> lemmas;
    for (const auto& reading : readings) lemmas.push_back(reading.lemma);
    EXPECT_EQ(lemmas, r.lemmas);
    if (readings.empty()) continue;
    EXPECT_EQ(readings.front().pos, r.first_class);
    EXPECT_EQ(readings.front().gender, r.first_gender);
  }
}

TEST(LetterTransducerTest, AnswersWordAfterWordAndRefusesWhatIsNoWord) {
  letter_transducer french("/usr/share/apertium/apertium-fr-es/fr-es.automorf.bin");
  ASSERT_TRUE(french.ready());
  // Reserved characters and a word the analyser does not know must not shift the answers
  // of the words after them.
  const std::pair<const char*, const char*> rows[] = {
      {"jouaient", "jouer"}, {"a$b^c/d", ""}, {"xyzzyq", ""},
      {"yeux", "oeil"},      {"[x]", ""},     {"tranquillement", "tranquillement"},
      {"allé", "aller"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& [word, lemma] : rows) {
      SCOPED_TRACE(word);
      auto readings = french.readings(word);
      EXPECT_EQ(readings.empty() ? std::string() : readings.front().lemma, lemma);
    }
  }
  // Broken UTF-8 would swallow the end-of-word mark and put every later answer out of step.
  for (std::string broken :
       {"\xff\xfe", "\xc3", "a\xe2\x82", "\xf4\x90\x80\x80", "\xed\xa0\x80", "\xc0\xaf"}) {
    EXPECT_TRUE(french.readings(broken).empty());
    ASSERT_EQ(french.readings("yeux").size(), 1u) << "after a word of " << broken.size() << " broken bytes";
  }
  EXPECT_TRUE(french.readings("line\nbreak").empty());
  EXPECT_TRUE(french.readings(std::string(300, 'a')).empty());

  letter_transducer missing("/nonexistent/none.automorf.bin");
  EXPECT_FALSE(missing.ready());
  EXPECT_TRUE(missing.readings("jouaient").empty());
}

// Callers on several threads each get the answer to their own word.
TEST(LetterTransducerTest, AnswersEachCallerItsOwnWord) {
  letter_transducer italian("/usr/share/apertium/apertium-spa-ita/ita-spa.automorf.bin");
  ASSERT_TRUE(italian.ready());
  const std::pair<const char*, const char*> words[] = {
      {"andavano", "andare"}, {"uova", "uovo"}, {"bevvero", "bere"}, {"uomini", "uomo"}};
  std::vector<std::thread> callers;
  std::atomic<int> wrong = 0;
  for (const auto& [word, lemma] : words) {
    callers.emplace_back([&, word, lemma] {
      for (int i = 0; i < 200; ++i) {
        auto readings = italian.readings(word);
        if (readings.empty() || readings.front().lemma != lemma) ++wrong;
      }
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(wrong, 0);
}

// The forms that went without a definition or translation, irregular ones first.
TEST(LetterTransducerTest, BringsIrregularFormsBackToTheirDictionaryForm) {
  for (const char* path : {"apertium-eng-spa/eng-spa.autobil.bin", "apertium-eng-spa/spa-eng.autobil.bin"})
    ASSERT_TRUE(installed(data_folder::analysers, path));
  struct row {
    const char* language;
    const char* word;
    const char* passage;
    const char* lemma;
    bool translated;  // a dictionary renders the lemma into English
  };
  const row rows[] = {
      // No dictionary here has the adverb; the machine-translation dictionaries lead to one
      // English word through Spanish.
      {"fr", "tranquillement", "Il dormait tranquillement.", "tranquillement", true},
      {"fr", "yeux", "Elle a les yeux bleus.", "oeil", true},
      {"fr", "jouaient", "Les enfants jouaient dans le jardin.", "jouer", true},
      {"it", "andavano", "Andavano al mare ogni estate.", "andare", true},
      {"it", "uova", "Ho comprato sei uova.", "uovo", true},
      // the past participle, not the noun "bed"
      {"it", "letto", "Ho letto un libro interessante.", "leggere", true},
      // after an article, the noun that is its own lemma; after an auxiliary, the verb
      {"it", "fatto", "Il fatto è strano.", "fatto", true},
      {"it", "fatto", "Ho fatto i compiti.", "fare", true},
      {"es", "vestido", "El vestido es rojo.", "vestido", true},
      {"es", "tuvieron", "Tuvieron mucha suerte.", "tener", true},
      {"es", "vengas", "Quiero que vengas conmigo.", "venir", true},
      {"pt", "fiz", "Eu fiz o jantar.", "fazer", true},
      {"pt", "pôs", "Ele pôs o livro na mesa.", "pôr", true},
      {"ru", "шёл", "Он шёл домой.", "идти", true},
      {"ru", "людей", "Там много людей.", "человек", true},
      // known only to the second analyser
      {"ru", "легла", "Она легла спать рано.", "лечь", false},
      // a numbered homograph
      {"ru", "написала", "Она написала письмо.", "написать", false},
      // a tense ending makes the verb come before an adjective of the same stem ("aç": hungry);
      // a noun with the past of "to be" stays the noun, there being no such verb
      {"tr", "açtı", "Kapıyı açtı.", "açmak", true},
      {"tr", "kitaptı", "O bir kitaptı.", "kitap", true},
      {"de", "ging", "Er ging gestern nach Hause.", "gehen", true},
      {"de", "nahm", "Er nahm das letzte Stück.", "nehmen", true},
      {"de", "Bücher", "Die Bücher liegen auf dem Tisch.", "Buch", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.language) + " " + r.word);
    auto result = analyze(r.word, r.passage, r.language, {"en"});
    EXPECT_EQ(result["lemma"], r.lemma);
    if (r.translated) {
      EXPECT_FALSE(
          result["translations"].value("en", nlohmann::json::object()).value("translation", "").empty())
          << result.dump();
    }
  }
}

TEST(ListedFormsTest, ListsTheFormsThatFollowAHeadWord) {
  auto forms = listed_forms::from_text(
      "Buch\n {n}\n   book\n"
      "Bücher\n {pl}\n   books\n"
      "etw. nehmen\n {vt}\n   to take sth.\n"
      "nehmend\n\n   taking\n"
      "genommen\n\n   taken\n"
      "du nimmst\n\n   you take\n"
      "ich/er/sie nahm\n\n   I/he/she took\n"
      "er/sie hat/hatte genommen\n\n   he/she has/had taken\n"
      "Nehmer\n {m}\n   taker\n"
      // verbs of one sense share their list, form by form
      "finden\n\n   to find\n"
      "vorfinden\n\n   to find\n"
      "auffinden\n {vt}\n   to find\n"
      "findend\n\n   finding\n"
      "vorfindend\n\n   finding\n"
      "auffindend\n\n   finding\n"
      "gefunden\n\n   found\n"
      "vorgefunden\n\n   found\n"
      "aufgefunden\n\n   found\n"
      "er/sie findet\n\n   he/she finds\n"
      "er/sie findet vor\n\n   he/she finds\n"
      "er/sie findet auf\n\n   he/she finds\n"
      "ich/er/sie fand\n\n   I/he/she found\n"
      "Fundort\n {m}\n   site\n"
      // a verb whose forms are not listed: the untagged word after it is no form of it
      "negoziieren\n {vt}\n   to negotiate\n"
      "negrid\n\n   negro\n"
      // a plural right after another word's plural is nobody's
      "Mäuse\n {pl}\n   mice\n"
      // nor one whose noun is another word
      "Erfolgsgeheimnis\n {n}\n   secret of success\n"
      "Männer\n {pl}\n   menfolk\n"
      // a head of several words keeps its place in its group
      "etw. kontrollieren\n\n   to check\n"
      "unter Aufsicht stellen\n\n   to supervise\n"
      "überwachen\n {vt}\n   to monitor\n"
      "kontrollierend\n\n   checking\n"
      "unter Aufsicht stellend\n\n   supervising\n"
      "überwachend\n\n   monitoring\n"
      "kontrolliert\n\n   checked\n"
      "unter Aufsicht gestellt\n\n   supervised\n"
      "überwacht\n\n   monitored\n"
      "ist\n\n   is\n"
      // a noun's tags may carry labels
      "Mutter\n {f} [soc.]\n   mother\n"
      "Mütter\n {pl}\n   mothers\n"
      // objects one for another before the verb; persons given for the first verb only
      "jdn./etw. fangen\n\n   to catch sb./sth.\n"
      "auffangen\n\n   to catch\n"
      "fassen\n {vt}\n   to catch\n"
      "fangend\n\n   catching\n"
      "auffangend\n\n   catching\n"
      "fassend\n\n   catching\n"
      "gefangen\n\n   caught\n"
      "aufgefangen\n\n   caught\n"
      "gefasst\n\n   caught\n"
      "du fängst\n\n   you catch\n"
      "er/sie fängt\n\n   he/she catches\n"
      "ich/er/sie fing\n\n   I/he/she caught\n"
      "Fänger\n {m}\n   catcher\n"
      // a gloss before the tags, or in their place
      "etw. tragen\n\n   to wear sth.\n"
      "aufhaben\n (Kopfbedeckung)\n   to wear sth.\n"
      "umhaben\n (Schmuck) {vt} (Kleidung)\n   to wear sth.\n"
      "tragend\n\n   wearing\n"
      "aufhabend\n\n   wearing\n"
      "umhabend\n\n   wearing\n"
      "getragen\n\n   worn\n"
      "aufgehabt\n\n   worn\n"
      "umgehabt\n\n   worn\n"
      "er/sie trägt\n\n   he/she wears\n"
      "ich/er/sie trug\n\n   I/he/she wore\n"
      "Träger\n {m}\n   wearer\n"
      // a head that names its objects opens a new group; a label before the tags
      "etw. rütteln\n {vt}\n   to riddle sth.\n"
      "rüttelnd\n\n   riddling\n"
      "gerüttelt\n\n   riddled\n"
      "jdn. rufen\n\n   to call sb.\n"
      "herbeirufen\n [geh.] {vt}\n   to call sb.\n"
      "rufend\n\n   calling\n"
      "herbeirufend\n\n   calling\n"
      "gerufen\n\n   called\n"
      "herbeigerufen\n\n   called\n"
      "ich/er/sie rief\n\n   I/he/she called\n");
  struct row {
    const char* form;
    const char* lemma;  // "" for none
    word_class pos;
    const char* gender;
  };
  const row rows[] = {
      {"Bücher", "Buch", word_class::noun, "neuter"},
      {"nahm", "nehmen", word_class::verb, ""},
      {"nimmst", "nehmen", word_class::verb, ""},
      {"genommen", "nehmen", word_class::verb, ""},
      {"nehmend", "nehmen", word_class::verb, ""},
      {"negrid", "", word_class::noun, ""},
      {"Mäuse", "", word_class::noun, ""},
      {"bücher", "", word_class::noun, ""},
      {"hat/hatte genommen", "", word_class::noun, ""},
      {"fand", "finden", word_class::verb, ""},
      {"aufgefunden", "auffinden", word_class::verb, ""},
      {"vorgefunden", "vorfinden", word_class::verb, ""},
      {"Männer", "", word_class::noun, ""},
      {"überwacht", "überwachen", word_class::verb, ""},
      {"kontrolliert", "kontrollieren", word_class::verb, ""},
      {"ist", "", word_class::noun, ""},
      {"Mütter", "Mutter", word_class::noun, "feminine"},
      // the persons of the past tense the list leaves out
      {"fanden", "finden", word_class::verb, ""},
      {"fandest", "finden", word_class::verb, ""},
      {"nahmen", "nehmen", word_class::verb, ""},
      {"nahmt", "nehmen", word_class::verb, ""},
      {"findet", "finden", word_class::verb, ""},
      {"fing", "fangen", word_class::verb, ""},
      {"fingen", "fangen", word_class::verb, ""},
      {"fängst", "fangen", word_class::verb, ""},
      {"gefasst", "fassen", word_class::verb, ""},
      {"aufgefangen", "auffangen", word_class::verb, ""},
      {"trug", "tragen", word_class::verb, ""},
      {"trägt", "tragen", word_class::verb, ""},
      {"aufgehabt", "aufhaben", word_class::verb, ""},
      {"umgehabt", "umhaben", word_class::verb, ""},
      {"gerüttelt", "rütteln", word_class::verb, ""},
      {"rief", "rufen", word_class::verb, ""},
      {"riefen", "rufen", word_class::verb, ""},
      {"herbeigerufen", "herbeirufen", word_class::verb, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.form);
    auto found = forms.lemmas_of(r.form);
    if (std::string_view(r.lemma).empty()) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().lemma, r.lemma);
    EXPECT_EQ(found.front().pos, r.pos);
    EXPECT_EQ(found.front().gender, r.gender);
  }
  EXPECT_EQ(listed_forms("/nonexistent/none.dict.dz").size(), 0u);
}

}  // namespace
}  // namespace korvel::analysis
