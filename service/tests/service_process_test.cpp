#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

// The korvel-service executable started as a separate process, its output read through pipes.
namespace {

namespace fs = std::filesystem;

struct child {
  pid_t pid = -1;
  int out = -1;  // standard output and standard error together
  std::string seen;

  // Reads until `pattern` appears in the output, the process closes it, or the time is up.
  bool wait_for(const std::string& pattern, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (seen.find(pattern) == std::string::npos) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[512];
      auto n = ::read(out, buffer, sizeof buffer);
      if (n <= 0) return seen.find(pattern) != std::string::npos;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // The exit status, after the process ends by itself or within the time.
  std::optional<int> exit_status(std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    wait_for("\x01never\x01", limit);  // drains the output until it is closed
    for (;;) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      ::usleep(10'000);
    }
  }

  ~child() {
    // Killed outright: a service that no longer answers a stop signal must not hang the test.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }
};

std::unique_ptr<child> start_service(const std::vector<std::string>& args, const fs::path& home) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<std::string> argv_text{KORVEL_SERVICE_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text{"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                                    "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  auto started = std::make_unique<child>();
  int rc = posix_spawn(&started->pid, KORVEL_SERVICE_EXE, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  started->out = pipe_fds[0];
  if (rc != 0) return nullptr;
  return started;
}

class service_process_test : public ::testing::Test {
 protected:
  service_process_test() {
    char pattern[] = "/tmp/korvel-service-process-XXXXXX";
    home = ::mkdtemp(pattern);
  }
  ~service_process_test() override { fs::remove_all(home); }
  fs::path home;
};

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST_F(service_process_test, the_database_is_private_and_a_taken_port_ends_a_second_service) {
  ::umask(022);  // what a desktop session usually has; children inherit it
  auto first = start_service({"--port", "0"}, home);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->wait_for("\n")) << first->seen;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(first->seen, found, std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)")))
      << first->seen;
  const std::string port = found[1];

  const auto data = home / "data" / "korvel-service";
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data / "korvel.db"), 0600u);

  auto second = start_service({"--port", port, "--data-dir", (home / "second").string()}, home);
  ASSERT_TRUE(second);
  auto status = second->exit_status();
  ASSERT_TRUE(status) << "a second service on port " << port << " kept running: " << second->seen;
  EXPECT_NE(*status, 0);
  EXPECT_NE(second->seen.find("korvel-service: cannot listen on 127.0.0.1:" + port), std::string::npos)
      << second->seen;
  EXPECT_EQ(second->seen.find("listening on"), std::string::npos) << second->seen;
}

// An earlier build created the database with the session's umask (0644), and SQLite gives new
// journal files the database's permissions: the files are made the learner's alone at start,
// as is the folder the service keeps them in, whichever way that folder was named. A file named
// with --db is tightened; its folder is the learner's own business.
TEST_F(service_process_test, an_existing_database_and_its_journal_are_made_private_at_start) {
  ::umask(022);
  struct naming {
    const char* name;
    fs::path folder;
    std::vector<std::string> args;
    mode_t folder_mode;
  };
  const naming namings[] = {
      {"the user's data folder", home / "data" / "korvel-service", {}, 0700},
      {"--data-dir", home / "chosen", {"--data-dir", (home / "chosen").string()}, 0700},
      {"--db", home / "shared", {"--db", (home / "shared" / "korvel.db").string()}, 0755},
  };
  for (const auto& n : namings) {
    fs::create_directories(n.folder);
    fs::permissions(n.folder, fs::perms(0755));
    for (const char* name : {"korvel.db", "korvel.db-wal"}) {
      std::ofstream(n.folder / name).flush();
      fs::permissions(n.folder / name, fs::perms(0644));
    }
    std::vector<std::string> args = {"--port", "0"};
    args.insert(args.end(), n.args.begin(), n.args.end());
    auto service = start_service(args, home);
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->wait_for("listening on")) << n.name << ": " << service->seen;
    EXPECT_EQ(mode_of(n.folder), n.folder_mode) << n.name;
    for (const char* name : {"korvel.db", "korvel.db-wal", "korvel.db-shm"})
      EXPECT_EQ(mode_of(n.folder / name), 0600u) << n.name << ": " << name;
  }
}

// A stop signal that comes as the service has only just said it listens (the desktop quitting
// as it starts) ends it, every time.
TEST_F(service_process_test, a_stop_signal_at_start_ends_the_service) {
  for (int round = 0; round < 10; ++round) {
    auto service = start_service({"--port", "0"}, home);
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->wait_for("listening on")) << service->seen;
    ::kill(service->pid, SIGTERM);
    EXPECT_EQ(service->exit_status(), 0) << "round " << round << ": " << service->seen;
  }
}

}  // namespace
