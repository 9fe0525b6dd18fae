// korvel-service: the local learning service and identity server.
//
//   korvel-service [--port N] [--data-dir DIR | --db FILE] [--browser-origin ORIGIN]... [--public-url URL]
//                  [--access-token-seconds N]
//
// It listens on 127.0.0.1 only. --port 0 takes any free port; the first line on standard
// output names the address it listens on.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/system_data.hpp"
#include "resources/practice/session_builder.hpp"
#include "resources/resources.hpp"
#include "server/http_server.hpp"
#include "service_app.hpp"

namespace {

using korvel::service::service_config;

constexpr int default_port = 8787;
constexpr const char* default_browser_origin = "http://localhost:5173";

struct options {
  int port = default_port;
  std::string data_dir;
  std::string database;
  std::string public_url;
  std::vector<std::string> browser_origins;
  int access_token_seconds = 0;  // 0: the service's default
};

void usage(std::ostream& out) {
  out << "usage: korvel-service [--port N] [--data-dir DIR | --db FILE] [--browser-origin ORIGIN]... "
         "[--public-url URL] [--access-token-seconds N]\n"
         "  --port N               port on 127.0.0.1 (default 8787; 0 takes any free port)\n"
         "  --data-dir DIR         folder of the database (default: the user's data folder)\n"
         "  --db FILE              the database file itself\n"
         "  --browser-origin URL   a page origin besides the desktop windows' that may call the service\n"
         "                         (default http://localhost:5173); may be given more than once\n"
         "  --public-url URL       the address clients use (default http://127.0.0.1:<port>)\n"
         "  --access-token-seconds N  how long an access token stays valid (default 900)\n";
}

// The text as a whole number within [low, high], or nothing.
std::optional<int> whole_number(const std::string& text, int low, int high) {
  try {
    std::size_t used = 0;
    int number = std::stoi(text, &used);
    if (used != text.size() || number < low || number > high) return std::nullopt;
    return number;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<options> parse(int argc, char** argv) {
  options out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      std::exit(0);
    } else if (arg == "--port" && (v = value())) {
      auto port = whole_number(*v, 0, 65535);
      if (!port) return std::nullopt;
      out.port = *port;
    } else if (arg == "--data-dir" && (v = value())) {
      out.data_dir = *v;
    } else if (arg == "--db" && (v = value())) {
      out.database = *v;
    } else if (arg == "--browser-origin" && (v = value())) {
      out.browser_origins.push_back(*v);
    } else if (arg == "--public-url" && (v = value())) {
      out.public_url = *v;
    } else if (arg == "--access-token-seconds" && (v = value())) {
      auto seconds = whole_number(*v, 1, 24 * 3600);
      if (!seconds) return std::nullopt;
      out.access_token_seconds = *seconds;
    } else {
      return std::nullopt;
    }
  }
  if (out.browser_origins.empty()) out.browser_origins.push_back(default_browser_origin);
  return out;
}

std::filesystem::path user_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "korvel-service";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "korvel-service";
}

// The database holds the signing key and password hashes. The folder the service keeps it in
// (its own, or the one --data-dir names) is the learner's alone, and so are the database and its
// journal files, even when an earlier version, or the learner, made them open: SQLite gives new
// journal files the database's own permissions. A file named with --db is tightened, its folder
// (the learner's, perhaps shared) left as it is.
void make_private(const std::filesystem::path& database, const std::filesystem::path* folder) {
  if (folder) {
    std::filesystem::create_directories(*folder);
    std::filesystem::permissions(*folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code absent;  // a journal file that is not there needs nothing
    std::filesystem::permissions(database.string() + suffix,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, absent);
  }
}

std::string database_path(const options& opts) {
  if (!opts.database.empty()) {
    make_private(opts.database, nullptr);
    return opts.database;
  }
  auto dir = opts.data_dir.empty() ? user_data_dir() : std::filesystem::path(opts.data_dir);
  auto database = dir / "korvel.db";
  make_private(database, &dir);
  return database.string();
}

// One line of the language data found in the system's folders, and one of what is missing
// with the package that would bring it.
void report_language_data(std::ostream& out) {
  std::vector<std::string> found;
  std::map<std::string, std::string> missing;  // what it serves -> its package
  for (const auto& file : korvel::analysis::system_data_files()) {
    std::string serves(file.serves);
    if (!std::filesystem::exists(korvel::analysis::default_location(file.folder) / std::string(file.path)))
      missing.emplace(serves, file.package);
    else if (std::find(found.begin(), found.end(), serves) == found.end())
      found.push_back(serves);
  }
  std::erase_if(found, [&](const std::string& serves) { return missing.contains(serves); });
  out << "korvel-service: language data found: ";
  for (std::size_t i = 0; i < found.size(); ++i) out << (i ? ", " : "") << found[i];
  out << (found.empty() ? "none\n" : "\n");
  if (missing.empty()) return;
  out << "korvel-service: language data missing: ";
  bool first = true;
  for (const auto& [serves, package] : missing) {
    out << (first ? "" : ", ") << serves << " (Debian package " << package << ")";
    first = false;
  }
  out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  auto opts = parse(argc, argv);
  if (!opts) {
    usage(std::cerr);
    return 2;
  }

  // The database holds the signing key and password hashes: everything the service creates
  // (its folder, the database and its journal files) is the learner's alone.
  umask(077);

  // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    korvel::service::http_server server;
    int port = server.bind(opts->port);
    if (port < 0) {
      std::cerr << "korvel-service: cannot listen on 127.0.0.1:" << opts->port
                << " (the port is taken: is another korvel-service running?)\n";
      return 1;
    }
    service_config config;
    config.database_path = database_path(*opts);
    config.public_url =
        opts->public_url.empty() ? "http://127.0.0.1:" + std::to_string(port) : opts->public_url;
    while (!config.public_url.empty() && config.public_url.back() == '/') config.public_url.pop_back();
    config.browser_origins = opts->browser_origins;
    if (opts->access_token_seconds > 0) config.access_token_seconds = opts->access_token_seconds;
    korvel::service::service_app app(std::move(config));
    korvel::service::warm_up_analysis_in_background();
    korvel::service::start_daily_sessions(app.config().database_path, app.config().clock);

    std::thread stopper([&server, signals] {
      int received = 0;
      sigwait(&signals, &received);
      // A signal that comes while the server is still starting finds nothing to stop, and
      // would be lost: it is passed on until the server has stopped.
      while (!server.stop()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    stopper.detach();

    std::cout << "korvel-service listening on http://127.0.0.1:" << port << " (database "
              << app.config().database_path << ")" << std::endl;
    // After the line that says where it listens, which whoever started it waits for first.
    report_language_data(std::cerr);
    bool served =
        server.serve([&app](const korvel::service::http_request& request) { return app.handle(request); });
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "korvel-service: " << error.what() << "\n";
    return 1;
  }
}
