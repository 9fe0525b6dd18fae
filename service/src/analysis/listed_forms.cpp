#include "analysis/listed_forms.hpp"

#include <algorithm>
#include <array>

#include "analysis/dictd.hpp"

namespace korvel::analysis {

namespace {

constexpr std::string_view pronouns[] = {"ich", "du", "er", "sie", "es", "wir", "ihr", "Sie"};

bool is_pronoun_group(std::string_view text) {
  // "ich/er/sie", "wir/sie", "du"
  while (!text.empty()) {
    auto slash = std::min(text.find('/'), text.size());
    auto word = text.substr(0, slash);
    if (std::find(std::begin(pronouns), std::end(pronouns), word) == std::end(pronouns)) return false;
    text.remove_prefix(std::min(slash + 1, text.size()));
  }
  return true;
}

bool is_single_word(std::string_view text) {
  return !text.empty() && text.find_first_of(" /.,;()[]{}") == std::string_view::npos;
}

std::string_view last_word(std::string_view text) {
  auto space = text.rfind(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

std::optional<std::string_view> noun_gender(std::string_view tags) {
  if (tags == "{m}") return "masculine";
  if (tags == "{f}") return "feminine";
  if (tags == "{n}") return "neuter";
  return std::nullopt;
}

bool is_verb_tag(std::string_view tags) {
  return tags == "{vi}" || tags == "{vt}" || tags == "{vr}" || tags.starts_with("{vi; vt}") ||
         tags.starts_with("{vt; vi}") || tags == "{v}";
}

}  // namespace

// Walks the entries in their order: a head word opens a block, and the form entries that
// follow it (no tags of their own) are listed under it until an entry that is not one.
class listed_forms::reader {
 public:
  explicit reader(listed_forms& out) : m_out(out) {}

  // The text line after line: an entry is a head line, a tag line (" {n}", " {vt}", "" for
  // none), then indented lines of translations.
  void line(std::string_view text) {
    if (!text.empty() && text.front() != ' ') {
      m_head = std::string(text);
      m_line_in_entry = 1;
    } else if (m_line_in_entry == 1) {
      entry(m_head, text);
      m_line_in_entry = 2;
    }
  }

 private:
  void entry(std::string_view head, std::string_view tags) {
    auto first = tags.find_first_not_of(' ');
    tags = first == std::string_view::npos ? std::string_view() : tags.substr(first);
    if (m_verb && tags.empty() && m_forms_left > 0) {
      --m_forms_left;
      // The present participle comes first ("nehmen", "nehmend"); without it this is no
      // verb's list of forms.
      if (!m_confirmed) {
        m_confirmed = head == m_lemma + "d";
        if (!m_confirmed) m_verb = false;
      }
      if (m_confirmed) {
        if (auto space = head.find(' '); space != std::string_view::npos) {
          auto rest = head.substr(space + 1);
          if (is_pronoun_group(head.substr(0, space)) && is_single_word(rest))
            m_out.add(rest, m_lemma, word_class::verb, "");
        } else if (is_single_word(head)) {
          m_out.add(head, m_lemma, word_class::verb, "");
        }
        return;
      }
    }
    if (m_noun && tags == "{pl}" && is_single_word(head) && head != m_lemma)
      m_out.add(head, m_lemma, word_class::noun, m_gender);
    m_verb = m_noun = false;
    if (auto gender = noun_gender(tags); gender && is_single_word(head)) {
      m_noun = true;
      m_lemma = std::string(head);
      m_gender = std::string(*gender);
    } else if (is_verb_tag(tags) && is_single_word(last_word(head))) {
      // "etw. nehmen {vt}", "sich freuen {vr}": the verb is the last word.
      m_verb = true;
      m_confirmed = false;
      m_forms_left = 12;
      m_lemma = std::string(last_word(head));
    }
  }

  listed_forms& m_out;
  std::string m_head;
  int m_line_in_entry = 0;
  bool m_noun = false, m_verb = false, m_confirmed = false;
  int m_forms_left = 0;
  std::string m_lemma, m_gender;
};

namespace {

// Hands `reader` each whole line of `text` and returns what is left after the last one.
template <typename Reader>
std::string_view read_lines(std::string_view text, Reader& reader) {
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    reader.line(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return text;
}

}  // namespace

listed_forms listed_forms::from_text(std::string_view text) {
  listed_forms forms;
  reader read(forms);
  read.line(read_lines(text, read));
  forms.finish();
  return forms;
}

listed_forms::listed_forms(const std::filesystem::path& dict_path) {
  // A chunk at a time: the whole text is tens of megabytes.
  reader read(*this);
  std::string pending;  // a line cut at a chunk's end
  try {
    dictzip_file file(dict_path);
    for (std::size_t i = 0;; ++i) {
      auto chunk = file.chunk(i);
      if (chunk.empty()) break;
      pending += chunk;
      pending = std::string(read_lines(pending, read));
    }
  } catch (const std::exception&) {
    m_records.clear();
    m_order.clear();
  }
  read.line(pending);
  finish();
}

void listed_forms::add(std::string_view form, std::string_view lemma, word_class pos,
                       std::string_view gender) {
  m_order.push_back(static_cast<std::uint32_t>(m_records.size()));
  m_records.append(form).append("\t").append(lemma).append("\t");
  m_records += static_cast<char>('0' + static_cast<int>(pos));
  m_records.append(gender).append("\n");
}

namespace {

std::string_view field(std::string_view records, std::uint32_t start, int index) {
  auto record = records.substr(start, records.find('\n', start) - start);
  for (int i = 0; i < index; ++i) record.remove_prefix(record.find('\t') + 1);
  return record.substr(0, record.find('\t'));
}

}  // namespace

void listed_forms::finish() {
  m_records.shrink_to_fit();
  std::stable_sort(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return field(m_records, a, 0) < field(m_records, b, 0);
  });
  m_order.shrink_to_fit();
}

std::vector<listed_form> listed_forms::lemmas_of(std::string_view form) const {
  auto [first, last] =
      std::equal_range(m_order.begin(), m_order.end(), form, [this](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>)
          return field(m_records, a, 0) < b;
        else
          return a < field(m_records, b, 0);
      });
  std::vector<listed_form> found;
  for (auto at = first; at != last; ++at) {
    auto rest = field(m_records, *at, 2);
    listed_form f{std::string(field(m_records, *at, 1)), static_cast<word_class>(rest.front() - '0'),
                  std::string(rest.substr(1))};
    if (std::none_of(found.begin(), found.end(), [&](const listed_form& k) { return k.lemma == f.lemma; }))
      found.push_back(std::move(f));
  }
  return found;
}

}  // namespace korvel::analysis
