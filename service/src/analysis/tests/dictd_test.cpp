#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analysis/freedict.hpp"

namespace korvel::analysis {
namespace {

bool any_translation(const std::vector<dictionary_entry>& entries, const std::string& text) {
  for (const auto& e : entries) {
    if (std::find(e.translations.begin(), e.translations.end(), text) != e.translations.end()) return true;
  }
  return false;
}

TEST(DictdTest, ReadsEntriesAnywhereInACompressedDictionary) {
  dictd_dictionary small("/usr/share/dictd/freedict-eng-fra.index",
                         "/usr/share/dictd/freedict-eng-fra.dict.dz");
  auto house = small.entries("HOUSE");  // headwords compare without letter case
  ASSERT_EQ(house.size(), 1u);
  EXPECT_EQ(house.front(), "house /haus/\nmaison\n");
  EXPECT_TRUE(small.entries("qwxzzy").empty());

  // The large German dictionary spans thousands of chunks; entries deep inside it and near
  // its end must come out whole.
  dictd_dictionary large("/usr/share/dictd/freedict-eng-deu.index",
                         "/usr/share/dictd/freedict-eng-deu.dict.dz");
  for (const char* word : {"house", "zebra", "yesterday"}) {
    auto texts = large.entries(word);
    ASSERT_FALSE(texts.empty()) << word;
    for (const auto& text : texts) EXPECT_TRUE(text.starts_with(word)) << text;
  }
}

// The pass over every entry moves through the text a chunk at a time; each entry it gives must
// be the whole entry a look-up of its headword reads, including those that cross a chunk's end.
TEST(DictdTest, ThePassOverEveryEntryAgreesWithLookUps) {
  dictd_dictionary turkish("/usr/share/dictd/freedict-eng-tur.index",
                           "/usr/share/dictd/freedict-eng-tur.dict.dz");
  std::size_t visited = 0;
  std::uint64_t read = 0;
  turkish.for_each_entry([&](std::string_view headword, std::string_view text) {
    ++visited;
    EXPECT_EQ(headword, lower_ascii(headword));
    read += text.size();
    if (visited % 10 != 0) return;  // a look-up inflates its chunk again: every tenth is enough
    auto texts = turkish.entries(headword);
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << headword;
  });
  EXPECT_GT(visited, 10'000u);
  EXPECT_GT(read, 4u * 65'536) << "the text spans many chunks, and entries cross from one into the next";
}

TEST(DictdTest, ADamagedIndexIsRefused) {
  auto folder = std::filesystem::temp_directory_path() / ("korvel-dictd-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bad.index") << "house\tA\tB\nroom\tA*\tB\n";
  EXPECT_THROW(dictd_dictionary(folder / "bad.index", "/usr/share/dictd/freedict-eng-fra.dict.dz"),
               std::runtime_error);
  std::filesystem::remove_all(folder);
}

TEST(DictdTest, ReadsTheTranslationClassAndGenderOfAnEntry) {
  struct row {
    const char* text;
    std::vector<std::string> translations;
    std::optional<word_class> pos;
    const char* gender;
  };
  const row rows[] = {
      // Gendered renderings make a noun; their gender belongs to the other language.
      {"house /hˈaʊs/\nHaus <neut>\n      \"build a house\"  - ein Haus bauen\n see: {houses}\n\n",
       {"Haus"},
       word_class::noun,
       ""},
      // A verb mark on the headword line; examples and notes are not translations.
      {"run /ɹˈʌn/ <v>\nbetreiben <v, trans> [Geschäft]\n      \"run a drugstore\"  - eine Drogerie "
       "betreiben\n",
       {"betreiben"},
       word_class::verb,
       ""},
      // Numbered senses: the first is the entry's translation; the others are kept apart.
      {"run /rʌn/\n1. fonctionner\n2. fuite\n3. s'élancer, se précipiter\n",
       {"fonctionner"},
       std::nullopt,
       ""},
      // The headword's own gender.
      {"maison /mɛzɔ̃/ <n, fem>\nhouse\n", {"house"}, word_class::noun, "feminine"},
      {"Laufen /lˈaʊfən/ <neut, n, sg>\n [mach.] operation <n>, running <n>\n         Note: working of a "
       "machine\n",
       {"operation", "running"},
       word_class::noun,
       "neuter"},
      // An abbreviation written on to a rendering's mark, and how it sounds, render nothing.
      {"Lösung /lˈøːzʊŋ/ <fem, n, sg>\n [chem.] solution <n>soltn,  /zˈɔltn/\n",
       {"solution"},
       word_class::noun,
       "feminine"},
      {"Rechnung /rˈɛçnʊŋ/ <fem, n, sg>\n [econ.] account <n>acc.,  /ˈak/ acct.,  /ˈakt/\n",
       {"account"},
       word_class::noun,
       "feminine"},
      // At most six renderings (a line lists them alphabetically, the main one may come late); a
      // run-on sense ends at its first full stop.
      {"house /hˈaʊs/\n1. ev, mesken, hane, yurt, konut, bina, oda. house agent ev simsarı\n",
       {"ev", "mesken", "hane", "yurt", "konut", "bina"},
       std::nullopt,
       ""},
  };
  for (const auto& r : rows) {
    auto entry = parse_dictionary_entry(r.text);
    EXPECT_EQ(entry.translations, r.translations) << r.text;
    EXPECT_EQ(entry.pos, r.pos) << r.text;
    EXPECT_EQ(entry.gender, r.gender) << r.text;
  }
  auto numbered =
      parse_dictionary_entry("run /rʌn/\n1. fonctionner\n2. fuite\n3. s'élancer, se précipiter\n");
  EXPECT_EQ(numbered.later_senses,
            (std::vector<std::vector<std::string>>{{"fuite"}, {"s'élancer", "se précipiter"}}));
  // An unnumbered line after the sense is not another sense.
  EXPECT_TRUE(parse_dictionary_entry("Haus /haʊs/\nhouse <n>\nhome\n").later_senses.empty());
  auto noted =
      parse_dictionary_entry("Laufen /lˈaʊfən/ <neut>\noperation <n>\n  Note: working of a machine\n");
  EXPECT_EQ(noted.note, "working of a machine");
  EXPECT_EQ(noted.headword_ipa, "laʊfən");
}

TEST(DictdTest, TheShelfKnowsWhichLanguagePairsAreInstalled) {
  dictionary_shelf shelf("/usr/share/dictd");
  EXPECT_TRUE(shelf.has_pair("en", "de"));
  EXPECT_TRUE(shelf.has_pair("de", "en"));
  EXPECT_FALSE(shelf.has_pair("en", "ja"));
  EXPECT_TRUE(any_translation(shelf.look_up("en", "fr", "house"), "maison"));
  EXPECT_TRUE(shelf.look_up("en", "ja", "house").empty());
}

}  // namespace
}  // namespace korvel::analysis
