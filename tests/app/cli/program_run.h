// Running the built orvex program as a script would: its words, standard
// input from a file (or nothing), standard output and error caught, the
// exit code, and a station directory of the test's own (ORVEX_HOME).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace orvex::test {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the program `words[0]` with the rest of `words` as its arguments;
// `home` becomes ORVEX_HOME and holds the caught output; `stdin_path` empty
// means /dev/null.
inline ProgramResult RunProgram(std::vector<std::string> words, const std::string& home,
                                const std::string& stdin_path = "") {
  const std::string out_path = home + "/.stdout";
  const std::string err_path = home + "/.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, STDIN_FILENO, stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_words{"ORVEX_HOME=" + home};
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with("ORVEX_HOME=")) continue;
    env_words.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& word : env_words)
    envp.push_back(word.data());
  envp.push_back(nullptr);
  ProgramResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadWholeFile(out_path);
  result.err = ReadWholeFile(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return result;
}

// Runs ORVEX_PROGRAM with `args`, as RunProgram.
inline ProgramResult RunOrvex(const std::vector<std::string>& args, const std::string& home,
                              const std::string& stdin_path = "") {
  std::vector<std::string> words{ORVEX_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  return RunProgram(std::move(words), home, stdin_path);
}

}  // namespace orvex::test
