// Build step: packs directories of a built front end into a generated C++ source
// that defines the program's asset table (korvel::context::embedded_assets()).
//
//   korvel-asset-pack --output <file.cpp> --blobs <dir> --source <dir> <prefix> [--source <dir> <prefix>]...
//
// Every regular file under a source directory becomes one entry keyed by
// <prefix> + "/" + its path relative to the directory ("" as prefix for the front
// end itself, so "/index.html"). Each file is compressed as one Brotli stream at
// quality 11 into the blob directory; the generated source embeds the blobs with
// .incbin. Blobs of unchanged files are reused from the previous run (checked by
// decompressing them), and the source is only rewritten when it changes.

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

namespace {

struct source_dir {
  fs::path dir;
  std::string prefix;
};

struct options {
  fs::path output;
  fs::path blobs;
  std::vector<source_dir> sources;
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "korvel-asset-pack: " << message << "\n";
  std::exit(1);
}

bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const void* data, std::size_t size) {
  // Write beside the target and rename, so a reader never sees half a file.
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

std::uint64_t fnv1a(const bytes& data) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::uint8_t b : data) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

bytes compress(const bytes& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  bytes out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             data.data(), &size, out.data()))
    fail("Brotli compression failed");
  out.resize(size);
  return out;
}

bool decompresses_to(const bytes& compressed, const bytes& expected) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  bytes out(expected.size());
  std::size_t available_in = compressed.size(), available_out = out.size();
  const std::uint8_t* next_in = compressed.data();
  std::uint8_t* next_out = out.data();
  BrotliDecoderResult result =
      BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
  BrotliDecoderDestroyInstance(state);
  return result == BROTLI_DECODER_RESULT_SUCCESS && available_in == 0 && available_out == 0 &&
         out == expected;
}

options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) {
      o.output = argv[++i];
    } else if (arg == "--blobs" && i + 1 < argc) {
      o.blobs = argv[++i];
    } else if (arg == "--source" && i + 2 < argc) {
      std::string dir = argv[++i], prefix = argv[++i];
      if (prefix == "/") prefix.clear();
      if (!prefix.empty() && (prefix.front() != '/' || prefix.back() == '/'))
        fail("a prefix begins with \"/\" and does not end with one: " + prefix);
      o.sources.push_back({dir, prefix});
    } else {
      fail("unknown or incomplete argument: " + arg);
    }
  }
  if (o.output.empty() || o.blobs.empty() || o.sources.empty())
    fail("usage: korvel-asset-pack --output <file.cpp> --blobs <dir> --source <dir> <prefix>...");
  return o;
}

// key -> file, over every source directory; a key found twice is an error.
std::map<std::string, fs::path> collect(const std::vector<source_dir>& sources) {
  std::map<std::string, fs::path> files;
  for (const source_dir& source : sources) {
    if (!fs::is_directory(source.dir))
      fail("no such directory: " + source.dir.string() + " (build the front end first)");
    for (const auto& item : fs::recursive_directory_iterator(source.dir)) {
      if (!item.is_regular_file()) continue;
      std::string key = source.prefix + "/" + item.path().lexically_relative(source.dir).generic_string();
      if (!files.emplace(key, item.path()).second) fail("two files for the key " + key);
    }
  }
  return files;
}

std::string quoted_for_assembler(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::string quoted_for_cpp(const std::string& text) {
  std::ostringstream out;
  out << '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);  // octal: never swallows the next character
      out << escaped;
    } else {
      out << c;
    }
  }
  out << '"';
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const options o = parse(argc, argv);
  fs::create_directories(o.blobs);
  const std::map<std::string, fs::path> files = collect(o.sources);

  struct packed {
    std::string key;
    fs::path blob;
    std::size_t size;
  };
  std::vector<packed> entries;
  std::set<fs::path> kept;
  for (const auto& [key, path] : files) {
    const bytes data = read_file(path);
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zu.br", static_cast<unsigned long long>(fnv1a(data)),
                  data.size());
    const fs::path blob = fs::absolute(o.blobs / name);
    std::size_t size = 0;
    if (fs::exists(blob)) {
      bytes previous = read_file(blob);
      if (decompresses_to(previous, data)) size = previous.size();
    }
    if (size == 0) {
      const bytes compressed = compress(data);
      if (!decompresses_to(compressed, data))
        fail("compressed bytes of " + key + " do not decompress to the file");
      write_file(blob, compressed.data(), compressed.size());
      size = compressed.size();
    }
    entries.push_back({key, blob, size});
    kept.insert(blob);
  }
  for (const auto& item : fs::directory_iterator(o.blobs)) {
    if (item.path().extension() == ".br" && !kept.count(fs::absolute(item.path()))) fs::remove(item.path());
  }

  // std::map iterates in byte order of the keys, the order the table's binary search expects.
  std::ostringstream cpp;
  cpp << "// Generated by korvel-asset-pack; do not edit.\n"
      << "#include \"korvel/context/asset_table.hpp\"\n\n"
      << "asm(R\"korvel(\n"
      << "  .section .rodata.korvel_assets,\"a\",@progbits\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    cpp << "  .balign 16\n"
        << "  .local korvel_asset_" << i << "\n"
        << "korvel_asset_" << i << ":\n"
        << "  .incbin " << quoted_for_assembler(entries[i].blob.string()) << "\n";
  }
  cpp << "  .previous\n)korvel\");\n\n";
  for (std::size_t i = 0; i < entries.size(); ++i)
    cpp << "extern \"C\" const std::uint8_t korvel_asset_" << i << "[];\n";
  cpp << "\nnamespace korvel::context {\nnamespace {\n\n"
      << "const asset_entry entries[] = {\n";
  if (entries.empty()) cpp << "    {\"\", {}},  // placeholder: an array has at least one element\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The blob's name (content hash and size) makes this source change whenever a blob does.
    cpp << "    {" << quoted_for_cpp(entries[i].key) << ", {korvel_asset_" << i << ", " << entries[i].size
        << "}},  // " << entries[i].blob.filename().string() << "\n";
  }
  cpp << "};\n\n}  // namespace\n\n"
      << "const asset_table& embedded_assets() {\n"
      << "  static const asset_table table{std::span<const asset_entry>(entries, " << entries.size()
      << ")};\n"
      << "  return table;\n}\n\n}  // namespace korvel::context\n";

  const std::string text = cpp.str();
  if (!fs::exists(o.output) || [&] {
        bytes old = read_file(o.output);
        return std::string(old.begin(), old.end()) != text;
      }()) {
    fs::create_directories(o.output.parent_path());
    write_file(o.output, text.data(), text.size());
  }
  return 0;
}
