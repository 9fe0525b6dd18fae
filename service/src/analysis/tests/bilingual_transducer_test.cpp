// The machine-translation bilingual dictionaries: their answers read back into renderings, and
// look-ups in the installed English-Spanish one.
#include <gtest/gtest.h>

#include "analysis/bilingual_transducer.hpp"
#include "analysis/tests/installed_data.hpp"

namespace korvel::analysis {
namespace {

TEST(BilingualTransducerTest, ReadsTheRenderingsOfAnAnswer) {
  struct row {
    const char* output;
    std::vector<std::string> renderings;
  };
  const row rows[] = {
      {"^banco<n><m>/orilla<n><f>$", {"banco", "orilla"}},
      // not in the dictionary
      {"^@xyzzy<n>$", {}},
      {"", {}},
      // a fixed group: the words after the mark belong to the rendering
      {"^orilla# del río<n><f><sg>$", {"orilla del río"}},
      // the same rendering under two tag sets is one rendering
      {"^ligero<adj>/ligero<adj><mf>$", {"ligero"}},
      {"^unterminated<n>", {}},
  };
  for (const auto& r : rows) EXPECT_EQ(parse_bilingual_output(r.output), r.renderings) << r.output;
}

TEST(BilingualTransducerTest, RendersADictionaryFormByItsClass) {
  for (const char* path : {"apertium-eng-spa/eng-spa.autobil.bin", "apertium-eng-spa/spa-eng.autobil.bin"})
    ASSERT_TRUE(installed(data_folder::analysers, path));
  bilingual_shelf shelf;
  struct row {
    const char *from, *to, *lemma;
    word_class pos;
    std::vector<std::string> wanted;  // among the renderings
  };
  const row rows[] = {
      {"en", "es", "bank", word_class::noun, {"banco", "orilla"}},
      {"en", "es", "run", word_class::verb, {"correr"}},
      {"en", "es", "light", word_class::adjective, {"ligero"}},  // filed with its degree
      {"es", "en", "orilla", word_class::noun, {"bank"}},        // filed with its gender
  };
  for (const auto& r : rows) {
    auto found = shelf.renderings(r.from, r.to, r.lemma, r.pos);
    for (const auto& w : r.wanted)
      EXPECT_NE(std::find(found.begin(), found.end(), w), found.end()) << r.lemma << " -> " << w;
  }
  // Another class, an unknown word, reserved characters, broken text or a missing pair: nothing.
  EXPECT_TRUE(shelf.renderings("en", "es", "bank", word_class::adverb).empty());
  EXPECT_TRUE(shelf.renderings("en", "es", "xyzzyq", word_class::noun).empty());
  EXPECT_TRUE(shelf.renderings("en", "es", "bank<n>/x$^", word_class::noun).empty());
  EXPECT_TRUE(shelf.renderings("en", "es", "ba\xC3nk", word_class::noun).empty());
  EXPECT_TRUE(shelf.renderings("en", "tr", "bank", word_class::noun).empty());
}

}  // namespace
}  // namespace korvel::analysis
