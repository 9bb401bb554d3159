/*
 * Turns the command-line words into a wait time and a verdict: run, show help or refuse. The words
 * are read left to right, and the first bad one ends the reading with its message, while a help
 * option ends it at once. Each accepted wait overwrites the one before, so the last one counts.
 */
#include "utility/utility_options.h"

namespace zobek {
namespace {

// The seconds of a text of decimal digits only; false for anything else
// or a value beyond the limit.
bool parse_seconds(const std::string& text, int64_t* seconds) {
  // Six digits at most keep the sum below 1000000, so it cannot overflow. Leading zeros pass
  // within that length: "000180" gives 180.
  if (text.empty() || text.size() > 6) return false;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The output is written only after this check, so a refused value leaves the caller's default as
  // it was.
  if (value > kMaxWaitSeconds) return false;
  *seconds = value;
  return true;
}

}  // namespace

CommandLine parse_utility_options(const std::vector<std::string>& args, UtilityOptions* options,
                                  std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return CommandLine::kHelp;
    std::string value;
    if (arg == "--wait") {
      if (i + 1 == args.size()) {
        *error = "--wait needs a number of seconds";
        return CommandLine::kBad;
      }
      // The next word is taken as the value whatever it looks like, so "--wait --help" is refused
      // as a bad number and shows no help.
      value = args[++i];
    } else if (arg.rfind("--wait=", 0) == 0) {
      // 7 is the length of "--wait="; with nothing after it the value is empty, which
      // parse_seconds refuses.
      value = arg.substr(7);
    } else {
      *error = "unknown argument: " + arg;
      return CommandLine::kBad;
    }
    if (!parse_seconds(value, &options->wait_seconds)) {
      *error = "--wait takes 0 to 86400 seconds, not \"" + value + "\"";
      return CommandLine::kBad;
    }
  }
  return CommandLine::kRun;
}

std::string utility_usage() {
  return "Usage: zobekutl [--wait SECONDS]\n"
         "\n"
         "Compacts MESS.DAT and the ad files AD01.dat..AD20.dat of the door directory\n"
         "(the current directory), rebuilds MESSNAME.DAT and clears the flags of\n"
         "DELTRK.DAT for the files it processed.\n"
         "\n"
         "The utility works only while no caller is in the door: it takes the lock\n"
         "file ZOBEK.LCK for itself first, and while a door session holds it, it waits.\n"
         "\n"
         "  --wait SECONDS  how long to wait for callers to leave the door (default\n"
         "                  180, 0 to give up at once). When they have not left by\n"
         "                  then, nothing is changed and the exit status is 1.\n"
         "  --help          this text\n"
         "\n"
         "Exit status: 0 the run took place (errors of the passes are shown on the\n"
         "screen, as always); 1 callers stayed in the door, nothing changed; 2 a bad\n"
         "command line; 3 ZOBEK.LCK cannot be created or locked, nothing changed.\n";
}

}  // namespace zobek
