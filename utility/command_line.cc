#include "utility/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "utility/common/exit_status.h"

namespace zobek {
namespace {

constexpr const char* kDescription =
    "zobekutl: the maintenance utility of the ZOBEK classified-ads door, run in\n"
    "the door directory.";

constexpr const char* kFooter =
    "With no job option, compacts MESS.DAT and the ad files AD01.dat..AD20.dat of\n"
    "the door directory (the current directory), rebuilds MESSNAME.DAT and clears\n"
    "the flags of DELTRK.DAT for the files it processed. It works only while no\n"
    "caller is in the door: it takes the lock file ZOBEK.LCK for itself first, and\n"
    "while a door session holds it, it waits (--wait); when the callers have not\n"
    "left by then, nothing is changed.\n"
    "\n"
    "Every error also goes to standard error as one line naming the file, the\n"
    "step that failed and the system's reason, for cron's mail.\n"
    "\n"
    "Exit status:\n"
    "  0  every pass succeeded\n"
    "  1  callers stayed in the door: nothing changed\n"
    "  2  a bad command line\n"
    "  3  ZOBEK.LCK cannot be created or locked: nothing changed\n"
    "  4  ZOBEK.CNF, CATEGORY.DAT or DELTRK.DAT is missing, bad or unreadable: no\n"
    "     pass ran\n"
    "  5  a pass (or the save of DELTRK.DAT) failed on a file: the run stopped\n"
    "     there, DELTRK.DAT was not written back, and the next run repeats the\n"
    "     work\n"
    "  6  every pass ran, but standard error tells of something to look at: a\n"
    "     torn last record cut from a file, a file left for too little disk\n"
    "     space, or a damaged DELTRK.DAT replaced with every flag raised\n";

// The whole table of options, bound to *options. Built afresh for each
// parse, so a parse never sees the values of an earlier one.
std::unique_ptr<CLI::App> make_app(UtilityOptions* options) {
  auto app = std::make_unique<CLI::App>(kDescription, "zobekutl");
  app->footer(kFooter);
  app->get_formatter()->column_width(24);
  app->add_option("--wait", options->wait_seconds,
                  "how long to wait for callers to leave the door (default 180, 0: not at all)")
      ->type_name("SECONDS")
      ->check(CLI::Range(int64_t{0}, kMaxWaitSeconds));
  return app;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args, UtilityOptions* options,
                               std::string* error) {
  UtilityOptions parsed;
  const std::unique_ptr<CLI::App> app = make_app(&parsed);
  // The library takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return CommandLine::kHelp;
  } catch (const CLI::CallForAllHelp&) {
    return CommandLine::kHelp;
  } catch (const CLI::ParseError& e) {
    *error = e.what();
    return CommandLine::kBad;
  }
  *options = parsed;
  return CommandLine::kRun;
}

std::string utility_usage() {
  UtilityOptions unused;
  return make_app(&unused)->help();
}

}  // namespace zobek
