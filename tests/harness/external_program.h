// SPDX-License-Identifier: GPL-2.0-or-later
// Real outside programs the tests talk to as peers (binkd, crashmail):
// started with their output going to a log file, waited for with a bound
// (they are real peers: their work takes real time), stopped when a test
// is done with them.
#pragma once

#include <string>
#include <vector>

namespace zobek::test {

// The first of the paths that is an executable program, or "".
std::string program_at(const std::vector<std::string>& paths);

// Starts program with the arguments, standard output and error appended to
// log, standard input from /dev/null; the child's id.
int start_program(const std::string& program, const std::vector<std::string>& args,
                  const std::string& log);

// Waits up to ms for the child; its exit status (128 + signal when one
// ended it), or -1 when it still runs.
int wait_program(int pid, int ms);

// Ends the child: SIGTERM, then SIGKILL when it does not go.
void stop_program(int pid);

// Runs the program to its end within limit_ms; its exit status, or -1 when
// it had to be stopped.
int run_program(const std::string& program, const std::vector<std::string>& args,
                const std::string& log, int limit_ms);

}  // namespace zobek::test
