/*
 * Finds the renderings of a dictionary form by asking lttoolbox's bilingual look-up for a tagged
 * unit such as "^light<adj>$" and reading the lemmas out of the answer. The shelf picks the file
 * for a language pair, loads it when the pair is first asked for and keeps the outcome. An unknown
 * word, a file that does not load and an absent pair all give an empty list. The shelf and each
 * transducer lock separately, so look-ups in different pairs can run side by side.
 */
#include "analysis/bilingual_transducer.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <lttoolbox/fst_processor.h>
#include <lttoolbox/ustring.h>

#include "analysis/letter_transducer.hpp"

namespace korvel::analysis {

namespace {

// A lemma longer than this is no word: it is not looked up.
constexpr std::size_t max_lemma_bytes = 256;
// These characters have a meaning in the unit notation, so renderings() puts a backslash before
// each: "a/b" is asked for as "a\/b".
constexpr std::string_view reserved_in_patterns = "[]{}^$/\\@<>#+";

// The tags a dictionary form of each class is filed under; the source side carries the
// class and, in some dictionaries, a gender or a degree too ("orilla<n><f>", "light<adj><sint>"),
// or a verb's infinitive where its other forms render otherwise ("prendere<vblex><inf>").
const std::vector<std::string_view>& tag_variants(word_class pos) {
  // Order counts: what an earlier tag string finds comes earlier in the result of renderings().
  static const std::vector<std::string_view> noun = {"<n>", "<n><m>", "<n><f>", "<n><mf>", "<n><nt>"};
  static const std::vector<std::string_view> verb = {"<vblex>", "<vblex><inf>"};
  static const std::vector<std::string_view> adjective = {"<adj>", "<adj><sint>", "<adj><mf>"};
  static const std::vector<std::string_view> adverb = {"<adv>"};
  switch (pos) {
    case word_class::noun:
      return noun;
    case word_class::verb:
      return verb;
    case word_class::adjective:
      return adjective;
    default:
      return adverb;
  }
}

// Where each pair's dictionary is, under the machine-translation data folder.
struct pair_file {
  std::string_view from, to, path;
};
constexpr pair_file pair_files[] = {
    {"en", "es", "apertium-eng-spa/eng-spa.autobil.bin"},
    {"es", "en", "apertium-eng-spa/spa-eng.autobil.bin"},
    {"fr", "es", "apertium-fr-es/fr-es.autobil.bin"},
    {"it", "es", "apertium-spa-ita/ita-spa.autobil.bin"},
    {"pt", "es", "apertium-es-pt/pt-es.autobil.bin"},
};

}  // namespace

std::vector<std::string> parse_bilingual_output(std::string_view output) {
  // The unit holds only renderings; read as an analysis, its first part would be the word read.
  if (!output.starts_with('^')) return {};
  // An empty first part takes the place of the word read: "^banco<n><m>$" becomes
  // "^/banco<n><m>$", so banco counts as a reading.
  std::string unit = "^/";
  unit += output.substr(1);
  std::vector<std::string> renderings;
  for (auto& reading : parse_transducer_output(unit)) {
    if (reading.lemma.starts_with('@')) continue;
    // Renderings that differ only in their tags share a lemma and are kept once, at the first
    // place.
    if (std::find(renderings.begin(), renderings.end(), reading.lemma) == renderings.end())
      renderings.push_back(std::move(reading.lemma));
  }
  return renderings;
}

// A file that cannot be opened, loaded or accepted as valid leaves m_processor null, which is what
// ready() reports.
bilingual_transducer::bilingual_transducer(const std::filesystem::path& file) {
  FILE* data = std::fopen(file.c_str(), "rb");
  if (!data) return;
  auto processor = std::make_unique<FSTProcessor>();
  try {
    processor->load(data);
    processor->initBiltrans();
  } catch (const std::exception&) {
    std::fclose(data);
    return;
  }
  std::fclose(data);
  if (processor->valid()) m_processor = std::move(processor);
}

// Defined here because the header only declares FSTProcessor, and unique_ptr needs the whole type
// to delete it.
bilingual_transducer::~bilingual_transducer() = default;

std::vector<std::string> bilingual_transducer::renderings(std::string_view lemma, word_class pos) {
  if (!m_processor || lemma.empty() || lemma.size() > max_lemma_bytes) return {};
  std::string escaped;
  for (char c : lemma) {
    // The unit is passed on as a C string, which a zero byte would cut short; a lemma with any
    // control byte is refused.
    if (static_cast<unsigned char>(c) < 0x20) return {};
    if (reserved_in_patterns.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  std::vector<std::string> found;
  std::lock_guard lock(m_mutex);
  for (auto tags : tag_variants(pos)) {
    auto unit = "^" + escaped + std::string(tags) + "$";
    std::ostringstream answer;
    try {
      answer << m_processor->biltrans(to_ustring(unit.c_str()));
    } catch (const std::exception&) {
      return {};  // not UTF-8
    }
    for (auto& r : parse_bilingual_output(answer.str())) {
      if (std::find(found.begin(), found.end(), r) == found.end()) found.push_back(std::move(r));
    }
  }
  return found;
}

bilingual_shelf::bilingual_shelf(std::filesystem::path analysers) : m_directory(std::move(analysers)) {}
bilingual_shelf::~bilingual_shelf() = default;

bool bilingual_shelf::has_pair(std::string_view from, std::string_view to) const {
  // Only the file's presence is checked, so a file that does not load still counts as a pair here.
  return std::any_of(std::begin(pair_files), std::end(pair_files), [&](const pair_file& p) {
    return p.from == from && p.to == to && std::filesystem::exists(m_directory / p.path);
  });
}

std::vector<std::string_view> bilingual_shelf::files() {
  std::vector<std::string_view> paths;
  for (const auto& p : pair_files) paths.push_back(p.path);
  return paths;
}

bilingual_transducer* bilingual_shelf::open(std::string_view from, std::string_view to) {
  auto key = std::string(from) + "-" + std::string(to);
  // Held while loading too, so two callers cannot load the same pair twice.
  std::lock_guard lock(m_mutex);
  for (auto& [name, transducer] : m_open) {
    if (name == key) return transducer.get();
  }
  std::unique_ptr<bilingual_transducer> transducer;
  for (const auto& p : pair_files) {
    if (p.from == from && p.to == to)
      transducer = std::make_unique<bilingual_transducer>(m_directory / p.path);
  }
  if (transducer && !transducer->ready()) transducer.reset();
  // A null is stored as well, so a pair that failed is not tried again. The returned pointer
  // outlives growth of m_open, since the transducer itself is on the heap and no entry is removed.
  m_open.emplace_back(key, std::move(transducer));
  return m_open.back().second.get();
}

std::vector<std::string> bilingual_shelf::renderings(std::string_view from, std::string_view to,
                                                     std::string_view lemma, word_class pos) {
  auto* transducer = open(from, to);
  return transducer ? transducer->renderings(lemma, pos) : std::vector<std::string>{};
}

}  // namespace korvel::analysis
