// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/external_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace zobek::test {
namespace {

constexpr int kStopWaitMs = 5 * 1000;
constexpr int kStepMs = 20;

}  // namespace

std::string program_at(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

int start_program(const std::string& program, const std::vector<std::string>& args,
                  const std::string& log) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  const int in = ::open("/dev/null", O_RDONLY);
  if (in >= 0) ::dup2(in, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

int wait_program(int pid, int ms) {
  for (int waited = 0;; waited += kStepMs) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0) return 255;
    if (waited >= ms) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
}

void stop_program(int pid) {
  ::kill(pid, SIGTERM);
  if (wait_program(pid, kStopWaitMs) < 0) {
    ::kill(pid, SIGKILL);
    wait_program(pid, kStopWaitMs);
  }
}

int run_program(const std::string& program, const std::vector<std::string>& args,
                const std::string& log, int limit_ms) {
  const int pid = start_program(program, args, log);
  const int status = wait_program(pid, limit_ms);
  if (status < 0) stop_program(pid);
  return status;
}

}  // namespace zobek::test
