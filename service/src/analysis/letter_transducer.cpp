#include "analysis/letter_transducer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include <lttoolbox/fst_processor.h>
#include <lttoolbox/input_file.h>
#include <unicode/ustdio.h>

namespace korvel::analysis {

namespace {

// A word longer than this is no word: it is refused before it reaches the transducer.
constexpr std::size_t max_word_bytes = 256;
constexpr auto answer_wait = std::chrono::milliseconds(2000);

// The characters the stream format reserves; a word carrying one has it escaped.
constexpr std::string_view reserved = "[]{}^$/\\@<>";

std::optional<word_class> class_of_tag(std::string_view tag) {
  if (tag == "n" || tag == "np") return word_class::noun;
  if (tag == "vblex" || tag == "vbser" || tag == "vbhaver" || tag == "vbmod" || tag == "vaux")
    return word_class::verb;
  if (tag == "adj") return word_class::adjective;
  if (tag == "adv") return word_class::adverb;
  return std::nullopt;
}

// One analysis: "oeil<n><m><pl>", "pomme<n><f><pl># de terre" (a fixed group whose last part
// does not inflect), "dar<vblex><imp>+me<prn>..." (a verb with its pronouns: the first part).
transducer_reading reading_of(std::string_view analysis) {
  transducer_reading reading;
  std::string tail;
  bool in_tag = false, after_hash = false, escaped = false;
  std::string tag;
  for (std::size_t i = 0; i < analysis.size(); ++i) {
    char c = analysis[i];
    if (escaped) {
      (after_hash ? tail : reading.lemma) += c;
      escaped = false;
      continue;
    }
    if (c == '\\') {
      escaped = true;
    } else if (in_tag) {
      if (c == '>') {
        in_tag = false;
        if (!reading.pos && !after_hash) reading.pos = class_of_tag(tag);
        if (tag == "np") reading.proper_noun = true;
        if (tag == "m" && reading.gender.empty()) reading.gender = "masculine";
        if (tag == "f" && reading.gender.empty()) reading.gender = "feminine";
        tag.clear();
      } else {
        tag += c;
      }
    } else if (c == '<') {
      in_tag = true;
    } else if (c == '+') {
      break;
    } else if (c == '#') {
      after_hash = true;
    } else {
      (after_hash ? tail : reading.lemma) += c;
    }
  }
  reading.lemma += tail;
  // Homographs carry a superscript number ("написать¹"); the word is the same.
  for (;;) {
    auto& l = reading.lemma;
    if (l.size() >= 2 && l[l.size() - 2] == '\xC2' &&
        (l.back() == '\xB9' || l.back() == '\xB2' || l.back() == '\xB3')) {
      l.resize(l.size() - 2);
    } else if (l.size() >= 3 && l.compare(l.size() - 3, 2, "\xE2\x81") == 0 &&
               (l.back() == '\xB0' || (l.back() >= '\xB4' && l.back() <= '\xB9'))) {
      l.resize(l.size() - 3);
    } else {
      break;
    }
  }
  return reading;
}

// Whether `text` is well-formed UTF-8 with no control characters. The transducer's reader
// takes the bytes after a broken sequence's lead as its continuation, the end-of-word mark
// among them, and its answers never line up with the questions again.
bool is_clean_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool wait_readable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

std::vector<transducer_reading> parse_transducer_output(std::string_view output) {
  // Exactly one "^...$" unit, blanks around it allowed.
  auto start = output.find('^');
  if (start == std::string_view::npos) return {};
  std::vector<std::string_view> parts;
  std::size_t from = start + 1;
  bool escaped = false;
  std::size_t end = std::string_view::npos;
  for (std::size_t i = from; i < output.size(); ++i) {
    char c = output[i];
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '/') {
      parts.push_back(output.substr(from, i - from));
      from = i + 1;
    } else if (c == '$') {
      parts.push_back(output.substr(from, i - from));
      end = i;
      break;
    }
  }
  if (end == std::string_view::npos || output.find('^', end) != std::string_view::npos) return {};
  std::vector<transducer_reading> readings;
  for (std::size_t k = 1; k < parts.size(); ++k) {
    if (parts[k].empty() || parts[k].front() == '*') continue;
    auto reading = reading_of(parts[k]);
    if (!reading.lemma.empty()) readings.push_back(std::move(reading));
  }
  return readings;
}

// What the transducer's thread uses. The thread holds it too, so that a thread that never
// returned in time can still finish safely after its owner is gone.
struct letter_transducer::channel {
  FSTProcessor processor;
  int input = -1;    // the thread reads words here
  int output = -1;   // and writes its analyses here (the thread closes it)
  int replies = -1;  // where the owner reads them

  channel() = default;
  channel(const channel&) = delete;
  channel& operator=(const channel&) = delete;
  ~channel() {
    if (input >= 0) ::close(input);
    if (replies >= 0) ::close(replies);
  }
};

letter_transducer::letter_transducer(const std::filesystem::path& file) {
  auto shared = std::make_shared<channel>();
  FILE* data = std::fopen(file.c_str(), "rb");
  if (!data) return;
  try {
    shared->processor.load(data);
  } catch (const std::exception&) {
    std::fclose(data);
    return;
  }
  std::fclose(data);
  shared->processor.setNullFlush(true);
  shared->processor.initAnalysis();
  if (!shared->processor.valid()) return;
  int words[2], analyses[2];
  if (::pipe2(words, O_CLOEXEC) != 0) return;
  if (::pipe2(analyses, O_CLOEXEC) != 0) {
    ::close(words[0]);
    ::close(words[1]);
    return;
  }
  shared->input = words[0];
  m_to_transducer = words[1];
  shared->replies = analyses[0];
  shared->output = analyses[1];
  m_channel = shared;
  m_thread = std::thread([shared] { run(shared); });
  m_ready = true;
}

void letter_transducer::run(const std::shared_ptr<channel>& shared) {
  // The library closes its input when done; it gets a second descriptor of the pipe, so the
  // pipe stays open (a write to it never raises SIGPIPE) as long as the channel lives.
  int input_copy = ::fcntl(shared->input, F_DUPFD_CLOEXEC, 0);
  FILE* input_file = input_copy < 0 ? nullptr : ::fdopen(input_copy, "r");
  FILE* output_file = ::fdopen(shared->output, "w");
  if (input_file && output_file) {
    InputFile input;
    input.wrap(input_file);
    if (UFILE* output = u_finit(output_file, nullptr, "UTF-8")) {
      try {
        shared->processor.analysis(input, output);
      } catch (...) {
        // The reader sees the pipe close and stops asking.
      }
      u_fclose(output);
    }
  } else if (input_file) {
    std::fclose(input_file);
  } else if (input_copy >= 0) {
    ::close(input_copy);
  }
  if (output_file)
    std::fclose(output_file);
  else
    ::close(shared->output);
}

letter_transducer::~letter_transducer() {
  if (!m_ready) return;
  ::close(m_to_transducer);  // the transducer reads the end of its input and returns
  if (m_stuck)
    m_thread.detach();  // it may never return; what it uses goes when it does
  else
    m_thread.join();
}

std::optional<std::string> letter_transducer::ask(std::string_view word) {
  if (!is_clean_text(word)) return std::nullopt;
  std::string message;
  for (char c : word) {
    if (reserved.find(c) != std::string_view::npos) message += '\\';
    message += c;
  }
  message += '\0';
  std::lock_guard lock(m_mutex);
  if (!m_ready || m_broken) return std::nullopt;
  int replies = m_channel->replies;
  for (std::size_t sent = 0; sent < message.size();) {
    auto n = ::write(m_to_transducer, message.data() + sent, message.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_broken = true;
      return std::nullopt;
    }
    sent += static_cast<std::size_t>(n);
  }
  auto deadline = std::chrono::steady_clock::now() + answer_wait;
  std::string answer = std::move(m_pending);
  m_pending.clear();
  char buffer[512];
  for (;;) {
    if (!wait_readable(replies, deadline)) {
      m_broken = true;
      m_stuck = true;
      return std::nullopt;
    }
    auto n = ::read(replies, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_broken = true;
      return std::nullopt;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
    if (auto nul = answer.find('\0'); nul != std::string::npos) {
      m_pending = answer.substr(nul + 1);
      answer.resize(nul);
      return answer;
    }
  }
}

std::vector<transducer_reading> letter_transducer::readings(std::string_view word) {
  if (word.empty() || word.size() > max_word_bytes) return {};
  auto answer = ask(word);
  if (!answer) return {};
  return parse_transducer_output(*answer);
}

}  // namespace korvel::analysis
