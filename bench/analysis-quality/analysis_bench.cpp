// Evaluations of the analysis that no hand-written case can be fitted to.
//
//   korvel-analysis-quality-bench senses
//     Every usage example WordNet gives for a word of several senses in a class, read as a
//     passage: the sense chosen for the word there, with the example's own sense's gloss and
//     examples left unread (leave-one-out), beside the first sense of the class. Per class.
//
//   korvel-analysis-quality-bench forms < cases.tsv
//     Lines "language<TAB>form<TAB>lemma|lemma...<TAB>kind": each form analysed alone, right
//     when the lemma given is one of the listed ones. Counted per language and kind.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/languages.hpp"
#include "analysis/lexicon_analyzer.hpp"
#include "analysis/sense_in_context.hpp"
#include "analysis/wordnet.hpp"

using namespace korvel::analysis;

namespace {

const std::filesystem::path wordnet_directory = "/usr/share/wordnet";

struct tally {
  int cases = 0, chosen_right = 0, first_right = 0;
};

// How often the chosen sense is right among the choices made by at least each margin over the
// runner-up, and how many choices that is: where a choice is sure enough to be shown.
constexpr double margins[] = {0, 0.25, 0.5, 1, 1.5, 2, 3};
struct by_margin {
  int shown[std::size(margins)] = {}, right[std::size(margins)] = {};
};

// A choice the passage supports (its words meet the sense) or that the corpus makes plain (the
// sense holds at least two thirds of the word's tagged uses in its class).
struct supported {
  int shown = 0, right = 0;
};

std::string percent(int part, int whole) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << (whole ? 100.0 * part / whole : 0.0) << " %";
  return out.str();
}

// The surface word of `example` that is a form of `lemma` in `pos`, if one is.
std::string form_in(const wordnet& database, const std::string& example, const std::string& lemma,
                    word_class pos) {
  for (const auto& w : words_of(example)) {
    if (w == lemma) return w;
    for (const auto& base : database.base_forms(w)) {
      if (base.pos == pos && base.lemma == lemma) return w;
    }
  }
  return {};
}

int senses() {
  wordnet database(wordnet_directory);
  std::map<std::string, tally> by_class;
  by_margin calibration;
  supported backed;
  for (auto pos : all_word_classes) {
    std::string name(word_class_name(pos));
    std::ifstream index(wordnet_directory / ("index." + std::string(pos == word_class::adjective ? "adj"
                                                                    : pos == word_class::adverb  ? "adv"
                                                                                                 : name)));
    std::string line;
    auto& counts = by_class[name];
    while (std::getline(index, line)) {
      if (line.empty() || line[0] == ' ') continue;
      auto lemma = line.substr(0, line.find(' '));
      if (lemma.find('_') != std::string::npos) continue;
      auto offsets = database.senses(lemma, pos);
      if (offsets.size() < 2) continue;
      std::vector<synset> all;
      for (auto offset : offsets) {
        if (auto s = database.read_synset(offset, pos)) all.push_back(std::move(*s));
      }
      if (all.size() != offsets.size()) continue;
      for (std::size_t own = 0; own < all.size(); ++own) {
        for (const auto& example : all[own].examples) {
          auto surface = form_in(database, example, lemma, pos);
          if (surface.empty()) continue;
          auto unread = all;
          unread[own].definition.clear();
          unread[own].examples.clear();
          passage_context context(database, example, surface);
          auto fit = best_sense(database, lemma, pos, unread, context);
          ++counts.cases;
          counts.chosen_right += fit.index == own ? 1 : 0;
          counts.first_right += own == 0 ? 1 : 0;
          if (sense_is_supported(database, lemma, pos, fit)) {
            ++backed.shown;
            backed.right += fit.index == own ? 1 : 0;
          }
          for (std::size_t m = 0; m < std::size(margins); ++m) {
            if (fit.margin < margins[m]) continue;
            ++calibration.shown[m];
            calibration.right[m] += fit.index == own ? 1 : 0;
          }
        }
      }
    }
  }
  tally total;
  std::cout << "sense, leave-one-out over WordNet's usage examples of words of several senses\n";
  for (const auto& [name, t] : by_class) {
    std::cout << "  " << std::left << std::setw(10) << name << std::right << std::setw(6) << t.cases
              << " examples: chosen " << percent(t.chosen_right, t.cases) << ", first sense "
              << percent(t.first_right, t.cases) << "\n";
    total.cases += t.cases;
    total.chosen_right += t.chosen_right;
    total.first_right += t.first_right;
  }
  std::cout << "  " << std::left << std::setw(10) << "all" << std::right << std::setw(6) << total.cases
            << " examples: chosen " << percent(total.chosen_right, total.cases) << ", first sense "
            << percent(total.first_right, total.cases) << "\n";
  std::cout << "  supported by the passage or the corpus: " << backed.shown << " choices ("
            << percent(backed.shown, total.cases) << "), right " << percent(backed.right, backed.shown)
            << "\n";
  std::cout << "  chosen with at least a margin over the runner-up:\n";
  for (std::size_t m = 0; m < std::size(margins); ++m) {
    std::cout << "    margin " << std::setw(4) << margins[m] << ": " << std::setw(6) << calibration.shown[m]
              << " choices (" << percent(calibration.shown[m], total.cases) << "), right "
              << percent(calibration.right[m], calibration.shown[m]) << "\n";
  }
  return 0;
}

int forms() {
  lexicon_analyzer analyzer;
  struct counts {
    int cases = 0, right = 0, unknown = 0;
    std::vector<std::string> misses;
  };
  std::map<std::string, counts> by_kind;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string language, form, lemmas, kind;
    if (!std::getline(fields, language, '\t') || !std::getline(fields, form, '\t') ||
        !std::getline(fields, lemmas, '\t') || !std::getline(fields, kind, '\t'))
      continue;
    auto& c = by_kind[language + " " + kind];
    ++c.cases;
    lexicon_request request;
    request.word = form;
    request.passage = form;
    request.language = language;
    std::string lemma;
    try {
      lemma = analyzer.analyze(request).value("lemma", "");
    } catch (const unknown_word&) {
      ++c.unknown;
    }
    auto folded = lower_case(lemma, language);
    bool right = false;
    std::istringstream wanted(lemmas);
    for (std::string w; std::getline(wanted, w, '|');) right = right || lower_case(w, language) == folded;
    if (right) {
      ++c.right;
    } else if (c.misses.size() < 12) {
      c.misses.push_back(form + " -> " + (lemma.empty() ? "unknown" : lemma) + " (" + lemmas + ")");
    }
  }
  std::cout << "lemma of forms generated from each language's own data\n";
  for (const auto& [name, c] : by_kind) {
    std::cout << "  " << std::left << std::setw(14) << name << std::right << std::setw(6) << c.cases
              << " forms: right " << percent(c.right, c.cases) << ", unknown " << c.unknown << "\n";
    for (const auto& miss : c.misses) std::cout << "      " << miss << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "senses") return senses();
  if (what == "forms") return forms();
  std::cerr << "usage: korvel-analysis-quality-bench senses | forms < cases.tsv\n";
  return 2;
}
