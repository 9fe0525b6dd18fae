/*
 * Looks up headwords in a sorted list of index line starts and inflates only the chunks of the
 * text that hold their entries. The constructor checks and sorts the lines once; after that a
 * look-up is a binary search, a decoding of the line's offset and length, and a read from the
 * dictzip file. A pass over the whole dictionary goes by offset instead, so that chunks are
 * inflated in order. The text file's stream is shared and moved by each read, so its public reads
 * take a mutex.
 */
#include "analysis/dictd.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include <zlib.h>

namespace korvel::analysis {

namespace {

// The most significant digit comes first: "Cj" is 2 * 64 + 35 = 163. Empty text gives 0.
std::uint64_t decode_base64_number(std::string_view text) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::uint64_t value = 0;
  for (char c : text) {
    auto digit = alphabet.find(c);
    if (digit == std::string_view::npos) throw std::runtime_error("bad number in a dictionary index");
    value = value * 64 + digit;
  }
  return value;
}

std::uint32_t little_endian16(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8);
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. This must agree with
// lower_ascii: entries_beginning() searches in this order and then compares prefixes in that form.
unsigned char fold(unsigned char c) {
  return c < 0x80 ? static_cast<unsigned char>(std::tolower(c)) : c;
}

// Headwords in the order of their lower-case forms (as lower_ascii makes them).
bool folded_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
  });
  return lower;
}

dictzip_file::dictzip_file(const std::filesystem::path& path) : m_file(path, std::ios::binary) {
  if (!m_file) throw std::runtime_error("cannot read " + path.string());
  // Ten fixed bytes of a gzip header, then the two-byte length of the extra field, which is there
  // only when its flag is set.
  std::array<unsigned char, 12> header{};
  m_file.read(reinterpret_cast<char*>(header.data()), header.size());
  constexpr unsigned char extra_flag = 4, name_flag = 8, comment_flag = 16, header_crc_flag = 2;
  if (!m_file || header[0] != 0x1f || header[1] != 0x8b || header[2] != 8 || !(header[3] & extra_flag)) {
    throw std::runtime_error(path.string() + " is not a dictzip file");
  }
  auto flags = header[3];
  std::vector<unsigned char> extra(little_endian16(&header[10]));
  m_file.read(reinterpret_cast<char*>(extra.data()), static_cast<std::streamsize>(extra.size()));

  // Subfields: id (2 bytes), length (2), payload. "RA": version, chunk length, chunk count, sizes.
  std::vector<std::uint32_t> chunk_sizes;
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    auto length = little_endian16(&extra[at + 2]);
    // From `at`: id at 0, length at 2, version at 4, chunk length at 6, count at 8, sizes from 10.
    // The three fixed numbers need 6 bytes, so a table of two chunks has length 10.
    if (extra[at] == 'R' && extra[at + 1] == 'A' && length >= 6 && at + 4 + length <= extra.size()) {
      m_chunk_length = little_endian16(&extra[at + 6]);
      auto count = little_endian16(&extra[at + 8]);
      for (std::uint32_t i = 0; i < count && at + 10 + 2 * i + 1 < extra.size(); ++i) {
        chunk_sizes.push_back(little_endian16(&extra[at + 10 + 2 * i]));
      }
    }
    at += 4 + length;
  }
  if (m_chunk_length == 0 || chunk_sizes.empty())
    throw std::runtime_error(path.string() + " has no chunk table");

  auto skip_zero_terminated = [&] {
    char c = 0;
    while (m_file.get(c) && c != 0) {
    }
  };
  // The gzip format puts these optional fields in this order, before the compressed data. Passing
  // over one wrongly would shift every chunk start computed below.
  if (flags & name_flag) skip_zero_terminated();
  if (flags & comment_flag) skip_zero_terminated();
  if (flags & header_crc_flag) m_file.ignore(2);

  // With data at 100 and chunk sizes 40 and 30 the starts become 100, 140 and 170; a chunk's
  // compressed size is the difference of two neighbours.
  std::uint64_t start = static_cast<std::uint64_t>(m_file.tellg());
  for (auto size : chunk_sizes) {
    m_chunk_starts.push_back(start);
    start += size;
  }
  m_chunk_starts.push_back(start);
}

// The caller holds m_mutex and has checked that `chunk + 1` is within m_chunk_starts.
std::string dictzip_file::inflate_chunk(std::size_t chunk) {
  std::string compressed(m_chunk_starts[chunk + 1] - m_chunk_starts[chunk], '\0');
  // An earlier read that failed leaves the stream's fail flag set, and the seek would then do
  // nothing.
  m_file.clear();
  m_file.seekg(static_cast<std::streamoff>(m_chunk_starts[chunk]));
  m_file.read(compressed.data(), static_cast<std::streamsize>(compressed.size()));
  if (!m_file) throw std::runtime_error("a dictionary file ended early");

  std::string out(m_chunk_length, '\0');
  z_stream stream{};
  // Raw deflate: every chunk ends with a full flush, so each one inflates on its own.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("zlib could not start");
  stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  auto status = inflate(&stream, Z_SYNC_FLUSH);
  auto produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // Z_OK is normal for a chunk in the middle, as the deflate stream goes on after it; Z_STREAM_END
  // comes where the stream is finished.
  if (status != Z_OK && status != Z_STREAM_END) throw std::runtime_error("a dictionary chunk is damaged");
  out.resize(produced);
  return out;
}

std::string dictzip_file::chunk(std::size_t index) {
  std::lock_guard lock(m_mutex);
  // The last element is only the end mark, so there is one chunk fewer than there are elements.
  if (index + 1 >= m_chunk_starts.size()) return {};
  return inflate_chunk(index);
}

std::string dictzip_file::read(std::uint64_t offset, std::uint64_t length) {
  std::lock_guard lock(m_mutex);
  std::string text;
  // With chunks of 1000 bytes, offset 2500 and length 700 start at chunk 2 with 500 to skip; that
  // chunk gives 500 bytes and chunk 3 the other 200. A range past the end of the text comes back
  // shorter, or empty.
  auto chunk = static_cast<std::size_t>(offset / m_chunk_length);
  auto skip = offset % m_chunk_length;
  while (text.size() < length && chunk + 1 < m_chunk_starts.size()) {
    auto piece = inflate_chunk(chunk++);
    if (skip >= piece.size()) break;
    text.append(piece, skip, length - text.size());
    skip = 0;
  }
  return text;
}

dictd_dictionary::dictd_dictionary(const std::filesystem::path& index_path,
                                   const std::filesystem::path& dict_path)
    : m_index_file(index_path), m_dict(dict_path) {
  auto text = m_index_file.text();
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error(index_path.string() + " is too large");
  for (std::size_t start = 0; start < text.size();) {
    auto end = std::min(text.find('\n', start), text.size());
    auto line = text.substr(start, end - start);
    auto tab1 = line.find('\t');
    auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    auto headword = line.substr(0, tab1);
    // Lines without two tabs or without a headword are passed over, and so are dictd's records
    // about the dictionary itself. line_at() and headword_at() rely on the tabs being there.
    if (tab2 != std::string_view::npos && tab1 != 0 && !headword.starts_with("00-database") &&
        !headword.starts_with("00database")) {
      line_at(static_cast<std::uint32_t>(start));  // a damaged number throws here rather than at a look-up
      m_lines.push_back(static_cast<std::uint32_t>(start));
    }
    start = end + 1;
  }
  std::stable_sort(m_lines.begin(), m_lines.end(), [this](std::uint32_t a, std::uint32_t b) {
    return folded_less(headword_at(a), headword_at(b));
  });
  m_lines.shrink_to_fit();
  // Look-ups touch a few pages of the index; the pass over all of it need not stay resident.
  m_index_file.release_pages();
}

std::string_view dictd_dictionary::headword_at(std::uint32_t start) const {
  auto text = m_index_file.text().substr(start);
  return text.substr(0, text.find('\t'));
}

dictd_dictionary::index_line dictd_dictionary::line_at(std::uint32_t start) const {
  auto text = m_index_file.text().substr(start);
  auto line = text.substr(0, text.find('\n'));
  auto tab1 = line.find('\t');
  auto tab2 = line.find('\t', tab1 + 1);
  auto length_text = line.substr(tab2 + 1);
  // In an index with CR LF line ends the carriage return would otherwise be taken for a digit and
  // throw.
  if (!length_text.empty() && length_text.back() == '\r') length_text.remove_suffix(1);
  return {line.substr(0, tab1),
          {decode_base64_number(line.substr(tab1 + 1, tab2 - tab1 - 1)), decode_base64_number(length_text)}};
}

std::vector<std::string> dictd_dictionary::entries(std::string_view headword) {
  // The two searches bound the run of headwords equal to this one but for case: "Polish" and
  // "polish" are both in it.
  auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](std::uint32_t start) {
    return folded_less(headword_at(start), headword);
  });
  auto last = std::partition_point(
      first, m_lines.end(), [&](std::uint32_t start) { return !folded_less(headword, headword_at(start)); });
  std::vector<location> found;
  for (auto it = first; it != last; ++it) found.push_back(line_at(*it).where);
  // Keep the order of the dictionary file, which is the order of its senses.
  std::sort(found.begin(), found.end(),
            [](const location& a, const location& b) { return a.offset < b.offset; });
  std::vector<std::string> texts;
  for (const auto& where : found) texts.push_back(m_dict.read(where.offset, where.length));
  return texts;
}

std::vector<std::string> dictd_dictionary::entries_beginning(std::string_view prefix, std::size_t limit) {
  auto folded = lower_ascii(prefix);
  // Headwords that begin with the prefix stand together in this order, from the first one not less
  // than the prefix, so the loop can stop at the first that does not match.
  auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](std::uint32_t start) {
    return folded_less(headword_at(start), folded);
  });
  std::vector<std::string> texts;
  for (auto it = first; it != m_lines.end() && texts.size() < limit; ++it) {
    auto line = line_at(*it);
    if (!lower_ascii(line.headword).starts_with(folded)) break;
    texts.push_back(m_dict.read(line.where.offset, line.where.length));
  }
  return texts;
}

void dictd_dictionary::for_each_entry(
    const std::function<void(std::string_view headword, std::string_view text)>& visit) {
  std::vector<std::pair<location, std::uint32_t>> all;
  all.reserve(m_lines.size());
  for (auto start : m_lines) all.emplace_back(line_at(start).where, start);
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.first.offset != b.first.offset ? a.first.offset < b.first.offset : a.second < b.second;
  });
  // A window over the text that moves forward a chunk at a time: an entry is read once the
  // window reaches its end, and what lies before it is let go.
  const std::uint64_t chunk_length = m_dict.chunk_length();
  // The window holds the text from window_start on, and next_chunk is the chunk that follows its
  // end. Offsets are sorted, so it never has to move back.
  std::string window;
  std::uint64_t window_start = 0;
  std::size_t next_chunk = 0;
  bool ended = false;
  for (const auto& [where, start] : all) {
    if (where.offset >= window_start + window.size()) {
      if (ended) break;
      // Nothing of the window is needed any more: go straight to the entry's chunk.
      window.clear();
      // With chunks of 1000 bytes and a window ending at 3000, an entry at 5200 sets next_chunk to
      // 5 and window_start to 5000; chunks 3 and 4 are not inflated.
      next_chunk = std::max<std::size_t>(next_chunk, where.offset / chunk_length);
      window_start = next_chunk * chunk_length;
    } else {
      window.erase(0, where.offset - window_start);
      window_start = where.offset;
    }
    while (!ended && window_start + window.size() < where.offset + where.length) {
      auto piece = m_dict.chunk(next_chunk++);
      // A short piece is the last one. If the last chunk is full, the empty piece after it ends
      // the text.
      ended = piece.size() < chunk_length;
      window += piece;
    }
    if (where.offset >= window_start + window.size()) break;
    auto skip = where.offset - window_start;
    // Both views are good only during the call, as the window moves on and the headword is a
    // temporary. No lock is held here, so the visitor may look up entries itself.
    visit(lower_ascii(line_at(start).headword), std::string_view(window).substr(skip, where.length));
  }
  m_index_file.release_pages();
}

}  // namespace korvel::analysis
