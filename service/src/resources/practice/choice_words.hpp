#pragma once

#include <string>
#include <string_view>

namespace korvel::analysis {
class wordnet;
}

// Which words may be offered as choices beside a learner's word.
namespace korvel::service {

// Whether `lemma` (lower case, spaces or underscores between the parts of a collocation) is
// fit to offer: no sense of it is a name (the database writes those with a capital: people,
// places, nationalities, religions), and no sense is marked as offensive, derogatory or a slur,
// by its gloss or by its usage domain.
bool fit_for_choices(const analysis::wordnet& lexicon, std::string_view lemma);

// Whether `text` holds `lemma` or one of its inflections as words of its own. A lemma of
// several words matches with its first word in any form and the others as written ("gave up"
// holds "give up"). `lexicon` may be null: then only the lemma as written matches.
bool holds_word(std::string_view text, std::string_view lemma, const analysis::wordnet* lexicon);

// Whether two words share their stem as written ("employ" and "employment", "decide" and
// "decision") or one is written inside the other ("Garten" in "Hausgarten"): one spells the
// other out even where it is no form of it.
bool spelt_alike(std::string_view a, std::string_view b);

// `text` with every occurrence of `lemma` or its inflections (as `holds_word` finds them), and
// of the words the lexicon derives from a one-word lemma ("complaints" for "complain"), written
// as three underscores.
std::string masked(std::string_view text, std::string_view lemma, const analysis::wordnet* lexicon);

}  // namespace korvel::service
