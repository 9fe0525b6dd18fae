#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/level_estimate.hpp"
#include "analysis/lexicon_analyzer.hpp"
#include "analysis/tests/installed_data.hpp"
#include "analysis/tests/shared_analyzer.hpp"

namespace korvel::analysis {
namespace {

using nlohmann::json;

bool contains(const json& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(LexiconAnalyzerTest, GivesTheLemmaAndClassOfAWordInItsPassage) {
  struct row {
    const char* word;
    const char* passage;
    const char* lemma;
    const char* pos;
  };
  const row rows[] = {
      {"running", "She was running to the station.", "run", "verb"},
      {"went", "We went home early.", "go", "verb"},
      {"Studies", "He studies French every evening.", "study", "verb"},  // after a pronoun
      {"studies", "Her studies took five years.", "study", "noun"},      // after a determiner
      {"mice", "The mice ran under the floor.", "mouse", "noun"},
      {"good", "It was a good result.", "good", "adjective"},  // determiner, then a noun
      {"quickly", "He answered quickly.", "quickly", "adverb"},
      {"gave up", "He gave up smoking last year.", "give up", "verb"},           // a collocation
      {"house,", "They bought an old house, near the river.", "house", "noun"},  // punctuation caught
  };
  for (const auto& r : rows) {
    auto result = analyze(r.word, r.passage);
    EXPECT_EQ(result["lemma"], r.lemma) << r.word << " in: " << r.passage;
    EXPECT_EQ(result["partOfSpeech"], r.pos) << r.word << " in: " << r.passage;
    EXPECT_EQ(result["language"], "en");
  }
}

TEST(LexiconAnalyzerTest, DescribesANounFully) {
  auto house = analyze("house", "They bought an old house near the river. It was cheap.", "en",
                       {"de", "fr", "ja", "en"});
  EXPECT_EQ(house["definition"], "a dwelling that serves as living quarters for one or more families");
  EXPECT_TRUE(contains(house["examples"], "he has a house on Cape Cod"));
  EXPECT_EQ(house["ipa"], "hˈaʊs");
  EXPECT_EQ(house["pronunciations"].size(), 2u);
  EXPECT_EQ(house["pluralForm"], "houses");
  EXPECT_EQ(house["articleForm"], "a house");
  EXPECT_EQ(house["cefrLevel"], "a1");
  EXPECT_EQ(house["context"], "artifact");
  EXPECT_EQ(house["sourceText"], "They bought an old house near the river.");
  // Translations where a dictionary pair exists, none for the text's own language or a missing pair.
  EXPECT_EQ(house["translations"]["de"]["translation"], "Haus");
  EXPECT_EQ(house["translations"]["fr"]["translation"], "maison");
  EXPECT_FALSE(house["translations"].contains("ja"));
  EXPECT_FALSE(house["translations"].contains("en"));
  // English has no grammatical gender and the data says nothing of formality here.
  EXPECT_FALSE(house.contains("gender"));
  EXPECT_FALSE(house.contains("formal"));

  EXPECT_EQ(analyze("hour", "Wait an hour.")["articleForm"], "an hour");  // by sound, not spelling
  EXPECT_EQ(analyze("mouse", "A mouse ran.")["pluralForm"], "mice");
}

TEST(LexiconAnalyzerTest, ChoosesTheSenseThatFitsThePassage) {
  // Passages where the most frequent sense, or the gloss that shares one word by chance, reads wrong.
  struct reading {
    std::string word, passage, part_of_speech, definition_part;
  };
  const reading cases[] = {
      {"bank", "I paid the money into my account at the bank.", "noun", "financial institution"},
      {"bank", "We sat on the bank of the river and watched the water flow.", "noun", "sloping land"},
      {"hammer", "He hit the nail with a hammer.", "noun", "hand tool"},
      {"nail", "He hit the nail with a hammer.", "noun", "thin pointed piece of metal"},
      {"give up", "She decided to give up smoking.", "verb", "put an end to a state or an activity"},
      {"build", "They plan to build a new bridge.", "verb", "make by combining materials"},
      {"bucks", "The ticket cost me ten bucks.", "noun", "paper money worth one dollar"},
      {"runs", "He runs five kilometres every morning.", "verb", "move fast by using one's feet"},
      {"bright", "She is a bright student who learns quickly.", "adjective",
       "quickness and ease in learning"},
      {"Water", "Water the plant on the windowsill.", "verb", "water"},
      {"plant", "Water the plant on the windowsill.", "noun", "living organism"},
      {"won", "Our team won the match.", "verb", "be the winner in a contest"},
      // Not "the score needed to win a match": that gloss names the match it is about.
      {"match", "Our team won the match.", "noun", "formal contest"},
      {"lie", "Please don't lie to me about the money.", "verb", "untruth"},
      {"mean", "What does this word mean?", "verb", "intend to express"},
      // Not the rush at someone whose example says "charging at him": a pronoun tells no sense apart.
      // A game's own use of a word only where the passage speaks of the game.
      {"plate", "She put the cake on a plate.", "noun", "dish on which food is served"},
      {"plate", "The batter stepped up to the plate and waited for the pitch.", "noun", "(baseball)"},
      {"charge", "The police will charge him with theft.", "verb", "blame for, make a claim of wrongdoing"},
  };
  for (const auto& c : cases) {
    auto found = analyze(c.word, c.passage);
    EXPECT_EQ(found["partOfSpeech"], c.part_of_speech) << c.word << " in " << c.passage;
    EXPECT_NE(found.value("definition", "").find(c.definition_part), std::string::npos)
        << c.word << " in " << c.passage << ": " << found.value("definition", "");
  }
}

TEST(LexiconAnalyzerTest, ShowsExamplesAndOppositesOfTheChosenSenseOnly) {
  // The hand tool has no example of its own; another sense's ("the sudden hammer of fists") would
  // teach a meaning the passage does not have.
  auto hammer = analyze("hammer", "He hit the nail with a hammer.");
  EXPECT_TRUE(hammer["examples"].empty()) << hammer["examples"];
  auto light = analyze("light", "The box is light enough for a child to carry.");
  EXPECT_TRUE(contains(light["opposites"], "heavy")) << light["opposites"];
  EXPECT_FALSE(contains(light["opposites"], "dark")) << light["opposites"];
}

TEST(LexiconAnalyzerTest, GivesSynonymsOppositesAndFormality) {
  auto hot = analyze("hot", "The soup is hot.");
  EXPECT_TRUE(contains(hot["opposites"], "cold")) << hot["opposites"];
  // A satellite adjective takes the opposites of its head: "scorching" is a kind of "hot".
  auto scorching = analyze("scorching", "a scorching day");
  EXPECT_TRUE(contains(scorching["opposites"], "cold")) << scorching["opposites"];
  EXPECT_TRUE(contains(scorching["synonyms"], "hot")) << scorching["synonyms"];

  auto car = analyze("car", "He parked the car outside.");
  EXPECT_TRUE(contains(car["synonyms"], "automobile")) << car["synonyms"];
  EXPECT_FALSE(contains(car["synonyms"], "car"));

  auto easy = analyze("no-brainer", "Taking the job was a no-brainer.");
  EXPECT_EQ(easy["informal"], true);
  EXPECT_EQ(easy["formal"], false);
}

TEST(LexiconAnalyzerTest, EstimatesLevelsFromHowCommonWordsAre) {
  struct row {
    const char* word;
    const char* level;
  };
  const row rows[] = {
      {"house", "a1"}, {"decide", "a2"}, {"comprehensive", "b2"}, {"mitigate", "c1"}, {"ubiquitous", "c2"}};
  for (const auto& r : rows) EXPECT_EQ(analyze(r.word, r.word)["cefrLevel"], r.level) << r.word;
  EXPECT_EQ(cefr_level({}), "c2");
}

TEST(LexiconAnalyzerTest, ReadsOtherLanguagesFromTheirDictionaries) {
  auto haus = analyze("Haus", "Das Haus ist alt.", "de", {"en"});
  EXPECT_EQ(haus["lemma"], "Haus");
  EXPECT_EQ(haus["partOfSpeech"], "noun");
  EXPECT_EQ(haus["gender"], "neuter");
  EXPECT_EQ(haus["articleForm"], "das Haus");
  EXPECT_FALSE(haus["ipa"].get<std::string>().empty());
  EXPECT_TRUE(haus["translations"].contains("en"));

  auto maison = analyze("maison", "La maison est grande.", "fr", {"en"});
  EXPECT_EQ(maison["articleForm"], "la maison");
  EXPECT_EQ(maison["translations"]["en"]["translation"], "house");

  // The topic of the English sense read, as for an English word: what themes dialogues and
  // filters group saved words by.
  const std::tuple<const char*, const char*, const char*, const char*> topics[] = {
      {"собака", "Собака спит у двери.", "ru", "animal"},
      {"maison", "La maison est grande.", "fr", "artifact"},
      {"Brot", "Ich esse Brot zum Frühstück.", "de", "food"},
  };
  for (const auto& [word, passage, language, topic] : topics)
    EXPECT_EQ(analyze(word, passage, language, {"en"}).value("context", ""), topic) << word;
}

TEST(LexiconAnalyzerTest, RendersCommonGermanWordsByTheirSenseGroups) {
  // The German word's common rendering, or the one its passage clearly means; where neither is
  // sure ("Zug": train, move, draught, trait, procession...), nothing rather than a guess.
  struct row {
    const char* word;
    const char* passage;
    std::vector<std::string> right;  // the first rendering shown is one of these; "" for none
  };
  const row rows[] = {
      {"nimmt", "Sie nimmt das Buch aus dem Regal.", {"take"}},
      {"gibt", "Er gibt dem Kind einen Apfel.", {"give"}},
      {"kauft", "Sie kauft Milch im Supermarkt.", {"buy"}},
      {"Tisch", "Die Kinder sitzen am Tisch.", {"table"}},
      {"Mutter", "Ihre Mutter kommt morgen zu Besuch.", {"mother"}},
      {"Kind", "Das Kind schläft schon.", {"child", "kid"}},
      {"Gift", "Die Schlange hat ein starkes Gift.", {"poison", "venom"}},
      {"Zug", "Der Zug kommt um acht Uhr in München an.", {"train", ""}},
      {"Decke", "Die Lampe hängt an der Decke des Zimmers.", {"ceiling", ""}},
      {"Feder", "Der Vogel hat eine blaue Feder verloren.", {"feather", ""}},
      {"Geschenk", "Sie hat ein Geschenk für ihren Bruder gekauft.", {"present", "gift"}},
  };
  for (const auto& r : rows) {
    auto result = analyze(r.word, r.passage, "de", {"en"});
    auto shown = result["translations"].value("en", json::object()).value("translation", "");
    EXPECT_TRUE(contains(r.right, shown.substr(0, shown.find(','))))
        << r.word << " in: " << r.passage << ": " << shown;
  }
}

TEST(LexiconAnalyzerTest, ReadsAWordInTheClassAndGenderItsPassageTells) {
  // A form that is also a verb's stays the noun or adjective the dictionary files it as where the
  // words before it ask for one, and the verb where they do not; a German article chooses the
  // noun of its gender. Where the data has no word of that gender, nothing is shown rather than
  // the other noun's rendering.
  struct row {
    const char* language;
    const char* word;
    const char* passage;
    const char* lemma;
    std::vector<std::string> right;  // the first English rendering is one of these; "" for none
  };
  const row rows[] = {
      {"es", "sed", "Después de correr, tengo mucha sed.", "sed", {"thirst"}},
      {"es", "educado", "Tu hijo es muy educado.", "educado", {"polite", "well-mannered", "courteous"}},
      {"es", "vino", "Bebimos un poco de vino.", "vino", {"wine"}},
      {"es", "vino", "Mi padre vino ayer a casa.", "venir", {"come"}},  // no word asks for a noun
      {"fr",
       "poli",
       "Il est toujours très poli avec les clients.",
       "poli",
       {"polite", "courteous", "smooth"}},
      {"fr", "allée", "Elle est allée au marché.", "aller", {"go"}},  // a noun, where an adjective is asked
      {"fr", "enfants", "Les enfants jouent dans la cour.", "enfant", {"child", "bairn", "infant"}},
      // after a subject pronoun an article's form is an object pronoun before a verb
      {"fr", "porte", "Je le porte tous les jours.", "porter", {"wear", "carry"}},
      {"fr", "lit", "Il le lit chaque soir.", "lire", {"read"}},
      // each language's own subject pronouns
      {"es", "cocina", "Usted la cocina muy bien.", "cocinar", {"cook"}},
      {"pt", "cozinha", "Você a cozinha muito bem.", "cozinhar", {"cook"}},
      {"it", "occupata", "Oggi mia sorella è molto occupata.", "occupato", {"busy"}},
      {"de", "mache", "Ich mache meine Hausaufgaben immer am Abend.", "machen", {"make", "do"}},
      {"de", "Sprichst", "Sprichst du Deutsch?", "sprechen", {"speak", "talk"}},
      {"de",
       "Messe",
       "Die Messe sieht heute sehr voll aus.",
       "Messe",
       {"mass", "fair", ""}},  // not "ausmessen"
      {"de", "Leiter", "Er stieg auf die Leiter, um die Lampe zu wechseln.", "Leiter", {"ladder"}},
      {"de", "Leiter", "Der Leiter der Abteilung ist heute krank.", "Leiter", {"head", "manager", ""}},
      {"de", "See", "Im Urlaub fahren wir an die See.", "See", {"sea"}},
      {"de", "See", "Im Sommer schwimmen wir jeden Tag im See.", "See", {"lake", ""}},
      // the pine, which no dictionary has, is not the jaw
      {"de", "Kiefer", "Vor unserem Haus steht eine alte Kiefer.", "Kiefer", {""}},
      {"de", "Bäume", "Im Herbst verlieren die Bäume ihre Blätter.", "Baum", {"tree"}},  // "die" of a plural
      {"de", "Hahn", "Der Hahn kräht jeden Morgen um fünf Uhr.", "Hahn", {"cock", "rooster", ""}},
  };
  for (const auto& r : rows) {
    auto result = analyze(r.word, r.passage, r.language, {"en"});
    EXPECT_EQ(result["lemma"], r.lemma) << r.word << " in: " << r.passage;
    auto shown = result["translations"].value("en", json::object()).value("translation", "");
    EXPECT_TRUE(contains(r.right, shown.substr(0, shown.find(','))))
        << r.word << " in: " << r.passage << ": " << shown;
  }
  // "langsam" is an adjective, though one entry of the dictionary is a verb phrase's.
  EXPECT_EQ(analyze("langsam", "Bitte sprich langsam.", "de", {"en"})["partOfSpeech"], "adjective");
  // Of a verb's lemmas, the one met most: a tenant rents a room, nothing is torn.
  EXPECT_EQ(analyze("rent", "As a student I rent a small room near the university.")["lemma"], "rent");
}

TEST(LexiconAnalyzerTest, NeverShowsADictionarysNoteAsTheDefinition) {
  // The German dictionary's notes name a field, a complement or one rendering's use: they may
  // stand beside the English rendering, but the word's definition is its English sense's, or none.
  const std::tuple<const char*, const char*, const char*> notes[] = {
      {"Wagen", "Der Wagen steht vor dem Haus.", "railway"},
      {"Zug", "Der Zug kommt um acht.", "railway"},
      {"spricht", "Er spricht Deutsch.", "with sb. about sth."},
      {"Hund", "Der Hund bellt.", "used to represent American speech"},
      {"schnell", "Er läuft schnell.", "lapse of time"},
  };
  for (const auto& [word, passage, note] : notes)
    EXPECT_NE(analyze(word, passage, "de", {"en"}).value("definition", ""), note) << word;
}

TEST(LexiconAnalyzerTest, TranslatesTheSenseThePassageMeans) {
  for (const char* path : {"apertium-eng-spa/eng-spa.autobil.bin", "apertium-eng-spa/spa-eng.autobil.bin"})
    ASSERT_TRUE(installed(data_folder::analysers, path));
  // The dictionaries list every sense of a word; the translation is the one of the sense read,
  // checked by reading the candidates back into English.
  struct translation {
    std::string word, passage, language, native, wanted;
  };
  const translation cases[] = {
      {"bank", "We sat on the bank of the river and watched the boats.", "en", "de", "Ufer"},
      {"cold", "I caught a cold and stayed in bed with a fever.", "en", "es", "resfriado"},
      {"fly", "A fly landed on my soup.", "en", "es", "mosca"},
      {"Water", "Water the plant on the windowsill.", "en", "es", "regar"},
      {"fire", "The company will fire him for stealing money.", "en", "es", "despedir"},
      // Renderings the second English-Spanish dictionary adds, weighed the same way.
      {"bat", "A bat flew out of the cave at dusk.", "en", "es", "murciélago"},
      {"book", "We need to book a table for four at the restaurant.", "en", "es", "reservar"},
      // A noun offered for a verb or an adjective renders another sense ("arranque", "luz").
      {"runs", "He runs five kilometres every morning.", "en", "es", "correr"},
      {"light", "The box is light enough for a child to carry.", "en", "es", "ligero"},
      // The dictionary labels the animal's entry with its field.
      {"bat", "A bat flew out of the cave at dusk.", "en", "de", "Fledermaus"},
      // "touche de clavier" names the keyboard's key.
      {"key", "I lost the key to my front door.", "en", "fr", "clef"},
      // One word of many that the rendering comes back as is near a rare other sense ("central" of
      // "Schlüssel", "equation" of "Spiel"): it still renders the passage's sense.
      {"key", "I lost the key to my front door.", "en", "de", "Schlüssel"},
      {"match", "Our team won the match on Saturday.", "en", "de", "Spiel"},
      // "ouvrier" reads back as "hand" first, but also as the words of the hired hand.
      {"hand", "She held the cup in her hand.", "en", "fr", "main"},
      // No entry of its own: found through "quit", and kept because it reads back as "give up".
      {"give up", "She decided to give up smoking.", "en", "es", "abandonar"},
      // Through English: "jouer" is "act" and "play"; children in a garden play.
      {"jouaient", "Les enfants jouaient dans le jardin.", "fr", "es", "jugar"},
  };
  for (const auto& c : cases) {
    auto found = analyze(c.word, c.passage, c.language, {c.native});
    auto offered = found["translations"].value(c.native, json::object()).value("translation", "");
    EXPECT_NE(offered.find(c.wanted), std::string::npos) << c.word << " in " << c.passage << ": " << offered;
  }
  // The definition of a foreign word is that of its English rendering in the passage's sense.
  auto jouaient = analyze("jouaient", "Les enfants jouaient dans le jardin.", "fr", {"es"});
  EXPECT_NE(jouaient.value("definition", "").find("play"), std::string::npos) << jouaient["definition"];
}

TEST(LexiconAnalyzerTest, RendersARareSenseOnlyByWhatShowsIt) {
  // A sense the tagged corpus meets rarely or never is rendered only by a rendering that comes back
  // near it, or by an entry whose note or label names it: one that comes back only as the word
  // itself renders a commoner sense more likely. Nothing is shown rather than that.
  struct reading {
    std::string word, passage, native, wrong;
  };
  const reading cases[] = {
      {"crane", "A crane stood on one leg in the shallow marsh.", "es", "grúa"},
      {"toast", "He raised his glass and proposed a toast to the bride.", "es", "tostada"},
      {"bug", "The programmer fixed a bug that crashed the app.", "fr", "insecte"},
      {"match", "Our team won the match on Saturday.", "es", "fósforo"},
      {"sentence", "The judge gave the thief a long prison sentence.", "es", "frase"},
      // "Schrank" comes back as "locker", near the furniture, one of the word's commonest senses.
      {"cabinet", "The prime minister reshuffled her cabinet after the election.", "de", "Schrank"},
  };
  for (const auto& c : cases) {
    auto found = analyze(c.word, c.passage, "en", {c.native});
    auto offered = found["translations"].value(c.native, json::object()).value("translation", "");
    EXPECT_EQ(offered.find(c.wrong), std::string::npos) << c.word << " in " << c.passage << ": " << offered;
  }
}

TEST(LexiconAnalyzerTest, RendersThroughEnglishOnlyWhereEachStepKeepsTheSense) {
  // Native languages other than English are reached through the word's English rendering; the
  // rendering must come back to the sense the passage means, else none is shown.
  struct row {
    const char* language;
    const char* native;
    const char* word;
    const char* passage;
    const char* wanted;  // the first rendering; "" for none
  };
  const row rows[] = {
      {"tr", "de", "çay", "Kahvaltıda bir bardak çay içtim.", "Tee"},
      {"es", "de", "perro", "El perro duerme en el jardín.", "Hund"},
      {"ru", "es", "книгу", "Я читаю интересную книгу.", "libro"},
      {"es", "it", "llevaba", "Ella llevaba un vestido rojo en la fiesta.", "portare"},
      // "take" of taking hold: "tanken" comes back as "fuel", and "dauern" as "take" in a note
      // that names the time something requires.
      {"ru", "de", "взял", "Он взял чемодан и пошёл на вокзал.", ""},
      {"pt", "de", "pegou", "Ele pegou o ônibus para o centro.", ""},
      {"it", "de", "prende", "Prende sempre il treno.", ""},
      // "wear": the dictionary's renderings of it come back to no word of the sense.
      {"fr", "de", "porte", "Il porte un manteau noir.", ""},
  };
  for (const auto& r : rows) {
    auto found = analyze(r.word, r.passage, r.language, {r.native});
    auto shown = found["translations"].value(r.native, json::object()).value("translation", "");
    EXPECT_EQ(shown.substr(0, shown.find(',')), r.wanted) << r.word << " in: " << r.passage << ": " << shown;
    // The lemma and class stay where no rendering is shown.
    EXPECT_FALSE(found.value("lemma", "").empty()) << r.word;
    EXPECT_FALSE(found.value("partOfSpeech", "").empty()) << r.word;
  }
}

TEST(LexiconAnalyzerTest, PutsTheEnglishRenderingThatRendersTheWordBackFirst) {
  // The dictionaries list renderings alphabetically and senses in no order of use; the English
  // word whose own translation is the word comes first.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"fiz", "Eu fiz o jantar ontem.", "pt", "do"},
      {"tenho", "Eu tenho dois irmãos.", "pt", "have"},
      {"allions", "Nous allions à la plage chaque été.", "fr", "go"},
      {"duermen", "Los niños duermen en su cuarto.", "es", "sleep"},
  };
  for (const auto& [word, passage, language, first] : cases) {
    auto offered = analyze(word, passage, language, {"en"})["translations"]["en"].value("translation", "");
    EXPECT_EQ(offered.substr(0, offered.find(',')), first) << word << ": " << offered;
  }
  // A Turkish noun's voiced final consonant before a vowel ending is its dictionary form's p.
  EXPECT_EQ(analyze("kitabı", "Kitabı masaya koydum.", "tr", {"en"})["lemma"], "kitap");
}

TEST(LexiconAnalyzerTest, ShowsOnlyTheEnglishRenderingsBothKindsOfDictionaryGive) {
  // A thin dictionary entry lists side senses beside the main one in no order of use; the
  // machine-translation dictionaries (through Spanish) confirm the renderings that are the word's;
  // where they confirm none, their own where it is sure, else nothing rather than a side sense.
  struct row {
    const char* language;
    const char* word;
    const char* passage;
    std::vector<std::string> right;  // the first English rendering is one of these; "" for none
    std::vector<std::string> wrong;  // renderings of another sense, shown nowhere
  };
  const row rows[] = {
      {"fr", "prend", "Elle prend un café le matin.", {"take"}, {"lay hold of", "pick up"}},
      {"it", "prende", "Prende sempre il treno.", {"take"}, {"lay hold of", "grapple"}},
      {"pt", "jogo", "O jogo terminou empatado.", {"game"}, {"outfit", "set", "suit"}},
      {"es", "pone", "Siempre pone sal en la sopa.", {"put"}, {"start", "switch on"}},
      {"es", "llevaba", "Mi abuelo siempre llevaba sombrero.", {"wear"}, {"bring", "fetch", "carry"}},
      // the machine dictionaries' sole rendering where the entry has only side senses
      {"fr",
       "distraite",
       "Elle était distraite pendant la réunion.",
       {"absent-minded"},
       {"careless", "negligent"}},
      {"es", "comió", "Mi hermano comió pan con queso.", {"eat"}, {"lunch"}},
      {"pt", "pasta", "Guardei a pasta com os papéis.", {"folder", ""}, {"dough", "paste"}},
  };
  for (const auto& r : rows) {
    auto shown = analyze(r.word, r.passage, r.language, {"en"})["translations"]
                     .value("en", json::object())
                     .value("translation", "");
    EXPECT_TRUE(contains(r.right, shown.substr(0, shown.find(','))))
        << r.word << " in: " << r.passage << ": " << shown;
    for (const auto& wrong : r.wrong) {
      std::string padded = ", " + shown + ",";
      EXPECT_EQ(padded.find(", " + wrong + ","), std::string::npos) << r.word << ": " << shown;
    }
  }
}

TEST(LexiconAnalyzerTest, ReadsStrongPastsAndWordsReadBackwardsByTheirMainSense) {
  // A strong verb's past is its verb, not an entry of the same spelling ("trug": "bore"); a word
  // read backwards renders the English word whose first sense it is, and beside it only words of
  // that sense ("ключ": "key", not "clue"; "yedik": "eat", not "eats, food").
  struct row {
    const char* language;
    const char* word;
    const char* passage;
    const char* lemma;
    std::vector<std::string> right;  // the first English rendering is one of these; empty: not checked
    std::vector<std::string> wrong;  // shown nowhere
  };
  const row rows[] = {
      {"de", "trug", "Er trug den schweren Koffer zum Bahnhof.", "tragen", {}, {"bore"}},
      {"de", "fing", "Der Torwart fing den Ball sicher.", "fangen", {}, {}},
      {"de", "Mäuse", "Im Keller leben viele Mäuse.", "Maus", {"mouse", "mice"}, {"dough", "loot"}},
      {"ru", "ключ", "Где мой ключ от машины?", "ключ", {"key"}, {"clue", "fountain"}},
      {"ru", "спит", "Ребёнок спит в своей кровати.", "спать", {"sleep"}, {"roost", "doss"}},
      {"ru", "купил", "Отец купил новый телевизор.", "купить", {"buy"}, {"acquire"}},
      {"tr", "yedik", "Dün akşam pilav yedik.", "yemek", {"eat"}, {"eats", "food"}},
  };
  for (const auto& r : rows) {
    auto result = analyze(r.word, r.passage, r.language, {"en"});
    EXPECT_EQ(result["lemma"], r.lemma) << r.word << " in: " << r.passage;
    auto shown = result["translations"].value("en", json::object()).value("translation", "");
    if (!r.right.empty())
      EXPECT_TRUE(contains(r.right, shown.substr(0, shown.find(',')))) << r.word << ": " << shown;
    for (const auto& wrong : r.wrong) {
      std::string padded = ", " + shown + ",";
      EXPECT_EQ(padded.find(", " + wrong + ","), std::string::npos) << r.word << ": " << shown;
    }
  }
}

TEST(LexiconAnalyzerTest, RefusesWordsNoDataKnows) {
  for (const char* word : {"qwxzzy", "", "  ...  "}) {
    EXPECT_THROW(analyze(word, "It said qwxzzy."), unknown_word) << word;
  }
  EXPECT_THROW(analyze("qwxzzy", "qwxzzy", "de"), unknown_word);
  EXPECT_THROW(analyze("house", "house", "xx"), unknown_word);  // no data at all for the language
}

TEST(LexiconAnalyzerTest, SendsTheFirstLookEarlyAndAnswersARepeatFromMemory) {
  lexicon_request request{"jumped", "The cat jumped onto the table.", "en", {"de"}};
  std::vector<json> first_looks;
  auto result = shared_analyzer().analyze(request, [&](const json& look) { first_looks.push_back(look); });
  ASSERT_EQ(first_looks.size(), 1u);
  EXPECT_EQ(first_looks[0]["lemma"], "jump");
  EXPECT_EQ(first_looks[0]["partOfSpeech"], "verb");
  EXPECT_TRUE(first_looks[0].contains("ipa"));
  EXPECT_FALSE(first_looks[0].contains("definition"));  // the slower fields come with the whole analysis

  auto repeat = shared_analyzer().analyze(request, [&](const json& look) { first_looks.push_back(look); });
  EXPECT_EQ(first_looks.size(), 1u);
  EXPECT_EQ(repeat, result);
}

}  // namespace
}  // namespace korvel::analysis
