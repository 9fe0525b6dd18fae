// Test helper: a check of what the file mode bits forbid, run as a learner would meet it.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace korvel {

// Runs `check` and answers what it answered ("" when it held). The superuser may write any
// file, so when the tests run as root the check runs in a child process that has become the
// unprivileged user "nobody", to whom `folder` and everything in it is given first.
inline std::string run_unprivileged(const std::filesystem::path& folder,
                                    const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  constexpr uid_t nobody = 65534;
  if (lchown(folder.c_str(), nobody, nobody) != 0) return "cannot give the folder to nobody";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (lchown(entry.path().c_str(), nobody, nobody) != 0)
      return "cannot give " + entry.path().string() + " to nobody";
  }
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    close(pipe_ends[0]);
    std::string answer = setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0
                             ? check()
                             : "cannot become nobody";
    auto written = write(pipe_ends[1], answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the unprivileged check did not finish";
  return answer;
}

}  // namespace korvel
