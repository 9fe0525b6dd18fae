#include <gtest/gtest.h>

#include <vector>

#include "analysis/sense_groups.hpp"

namespace korvel::analysis {
namespace {

using strings = std::vector<std::string>;

TEST(SenseGroupsTest, ReadsAnEntryOfTheGermanEnglishDictionary) {
  struct row {
    const char* text;
    const char* head;
    std::optional<word_class> pos;
    bool glossed, qualified;
    strings fields, registers, renderings;
  };
  const row rows[] = {
      // objects before the verb and after its rendering, and the past forms, are not the head or a rendering
      {"etw. nehmen\n {vt}\n   to take sth. {took; taken}",
       "nehmen",
       word_class::verb,
       false,
       false,
       {},
       {},
       {"take"}},
      {"jdm. etw. geben\n {vt}\n   to give sth. to sb. {gave; given}",
       "geben",
       word_class::verb,
       false,
       false,
       {},
       {},
       {"give"}},
      // words after the object that complete the verb, not the object, keep it
      {"jdn. anrufen\n\n   to give sb. a ring; to ring sb. up",
       "anrufen",
       std::nullopt,
       false,
       false,
       {},
       {},
       {"give sb. a ring", "ring"}},
      // semicolons inside braces part no renderings; a gloss on either side narrows the sense
      {"geben\n {vt} (Kartenspiel)\n   to deal {dealt; dealt} <delt>; to deal out (card game)",
       "geben",
       word_class::verb,
       true,
       false,
       {},
       {},
       {"deal", "deal out"}},
      // a subject label names a field, a label of region or register does not
      {"Mutter\n {f} [techn.]\n   screw-nut; nut",
       "Mutter",
       word_class::noun,
       false,
       false,
       {"techn."},
       {},
       {"screw-nut", "nut"}},
      // a label of region or register on the English side marks only the rendering it follows
      {"Zug\n {m}\n   draught; draft [Am.]", "Zug", word_class::noun, false, false, {}, {}, {"draught"}},
      {"Decke\n {f}\n   blanket [fig.]", "Decke", word_class::noun, false, false, {}, {"fig."}, {"blanket"}},
      {"nehmen\n [ugs.]\n   to accept a credit card (for a payment transaction)",
       "nehmen",
       std::nullopt,
       true,
       false,
       {},
       {"ugs."},
       {"accept a credit card"}},
      // German words beside the marks make a phrase of the head; renderings run on over lines
      {"Leiter\n {m} der Finanzabteilung\n   chief financial officer /CFO/; corporate\ntreasurer",
       "Leiter",
       word_class::noun,
       false,
       true,
       {},
       {},
       {"chief financial officer /CFO/", "corporate treasurer"}},
  };
  for (const auto& r : rows) {
    auto group = parse_sense_group(r.text);
    EXPECT_EQ(group.head, r.head) << r.text;
    EXPECT_EQ(group.pos, r.pos) << r.text;
    EXPECT_EQ(group.glossed, r.glossed) << r.text;
    EXPECT_EQ(group.qualified, r.qualified) << r.text;
    EXPECT_EQ(group.fields, r.fields) << r.text;
    EXPECT_EQ(group.registers, r.registers) << r.text;
    EXPECT_EQ(group.renderings, r.renderings) << r.text;
  }
  EXPECT_TRUE(parse_sense_group("Tische\n {pl}\n   tables").plural);
}

}  // namespace
}  // namespace korvel::analysis
