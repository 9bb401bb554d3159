// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "shared/version.h"
#include "utility/common/exit_status.h"
#include "utility/web/board_url.h"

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
    "--web DIR writes the live ads as a static web site into DIR instead\n"
    "(index.html, numbered pages per category, a page per ad under ad/, feeds per\n"
    "category and for the board, with --base-url a sitemap): callers keep using\n"
    "the door meanwhile. The site is written beside DIR and swapped in whole, so\n"
    "the folder that holds DIR must be writable; sellers' names and phones\n"
    "appear only with --show-seller and --show-phone.\n"
    "\n"
    "--report reads the same files as a door does, beside the callers, and changes\n"
    "nothing: per category the live, deleted and expired ads, the messages and\n"
    "their recipients, whether MESSNAME.DAT agrees with MESS.DAT, the deletion\n"
    "flags, and what the next compaction would remove.\n"
    "\n"
    "--new-door DIR makes a new door directory: it copies the sample door directory\n"
    "installed with the programs (share/zobek/sample beside their bin/) into DIR,\n"
    "which must be missing or empty, and says what to do next.\n"
    "\n"
    "Every run writes its events (start, what each file held before and after,\n"
    "errors, end) to the log, one line each. Without a terminal (from cron) the\n"
    "run's summary goes to standard output (the wait for callers included) and\n"
    "only what failed or needs a look to standard error, one line each naming the\n"
    "file, the step that failed and the system's reason.\n"
    "\n"
    "Exit status:\n"
    "  0  the job did all its work (the compaction: every pass succeeded)\n"
    "  1  callers stayed in the door (for --web and --report: a compaction or\n"
    "     another export was running): nothing changed\n"
    "  2  a bad command line, or a --new-door DIR that is not empty or not a\n"
    "     folder\n"
    "  3  ZOBEK.LCK cannot be created or locked: nothing changed\n"
    "  4  a file could not be read or written (the message names it and the\n"
    "     reason): the compaction stopped there (a missing or bad ZOBEK.CNF,\n"
    "     CATEGORY.DAT or DELTRK.DAT before any pass, a copy or a replace that\n"
    "     failed) and the next run repeats the work; --web leaves the last site\n"
    "     whole; --new-door leaves DIR as it was; for --report a file cannot be\n"
    "     read or the next run would stop on an error\n"
    "  5  the job went on to its end, but standard error tells of something to\n"
    "     look at: a data file that cannot be read or written (read-only, no\n"
    "     permission), left as it is while the others were compacted; a day\n"
    "     limit that looks like a typo (\"6O\", \"-5\", \"abc\"), so nothing was\n"
    "     removed for age there; a torn record cut (with its size); a file left\n"
    "     for too little disk space; a damaged DELTRK.DAT replaced with every\n"
    "     flag raised; a file left by an interrupted run that could not be\n"
    "     removed. For --report: such a finding, or deleted ads whose deletion\n"
    "     flag is down. For --web: the site is in place, but DIR.zobek-ids was\n"
    "     damaged or another board's, so the pages were named as on a first\n"
    "     export\n"
    "\n"
    "--net exports the ads and messages for other boards to the mailer's outbound\n"
    "(or the board's tosser's inbound) and imports what the mailer received (or\n"
    "the tosser left for it), while callers use the door. Exit status: 0 both\n"
    "went through; 1 a compaction, another --net run, another program holding\n"
    "ZOBEKNET.DB or the mailer (a .bsy flag) kept a step back, run again later;\n"
    "2 ZOBEKNET.CFG missing or bad (the key is named); 3 as above; 4 a step failed\n"
    "(the file, the step and the reason on standard error); 5 it went through, but\n"
    "mail that is not ZOBEK's was kept aside for the tosser (foreign/) or a stale\n"
    "busy flag was taken: standard error tells which.\n";

// With the options in the first 24 columns, 55 of the 79 are left for the text beside them.
constexpr size_t kNameColumn = 24;
constexpr size_t kHelpWidth = 79;

// The help as a sysop reads it on an 80-column terminal: an option and its
// value's name, then its text wrapped beside it. The library would add the
// value's type, its range and which options need or exclude it: the texts
// and the footer say that in words.
class HelpFormatter : public CLI::Formatter {
 public:
  // A flag takes no value and so shows no name. The library adds a validator's description to the
  // type name after a colon, as with the range of --wait; cutting at the first colon leaves just
  // "SECONDS". Without a colon the whole name stays.
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_size() == 0) return "";
    const std::string name = opt->get_type_name();
    return " " + name.substr(0, name.find(':'));
  }

  std::string make_option_desc(const CLI::Option* opt) const override {
    const std::string& text = opt->get_description();
    const size_t width = kHelpWidth - kNameColumn;
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < text.size();) {
      size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(i, end - i);
      // The 1 is the space before the word: after 50 characters a word of 4 still fits in 55, one
      // of 5 starts a new line. A word longer than the width gets a line to itself and is not
      // split.
      if (line > 0 && line + 1 + word.size() > width) {
        out += '\n';
        line = 0;
      } else if (line > 0) {
        out += ' ';
        ++line;
      }
      out += word;
      line += word.size();
      // Steps over the space; after the last word i lies past the end of the text, which ends the
      // loop.
      i = end + 1;
    }
    return out;
  }
};

// The whole table of options, bound to *options. Built afresh for each
// parse, so a parse never sees the values of an earlier one.
std::unique_ptr<CLI::App> make_app(UtilityOptions* options) {
  auto app = std::make_unique<CLI::App>(kDescription, "zobekutl");
  app->footer(kFooter);
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(kNameColumn);
  app->formatter(formatter);
  app->add_option("--wait", options->wait_seconds,
                  "how long to wait for callers to leave the door (default 180, 0: not at all)")
      ->type_name("SECONDS")
      ->check(CLI::Range(int64_t{0}, kMaxWaitSeconds));
  app->add_option("--log", options->log_file,
                  "the log file (default ZOBEK.LOG in the door directory; none: no log)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](const std::string& value) {
            return value.empty() ? std::string("the log needs a file name, or none") : "";
          },
          ""));
  CLI::Option* report = app->add_flag_callback(
      "--report", [options] { options->job = UtilityJob::kReport; },
      "tell what the files hold and what the next run would remove; change nothing");
  app->add_flag("--json", options->json, "with --report: the report as one JSON object")
      ->needs(report);
  CLI::Option* web = app->add_option("--web", options->web_dir,
                                     "write the live ads as a web site into DIR and exit")
                         ->type_name("DIR")
                         ->check([](const std::string& dir) {
                           return dir.empty() ? std::string("the site needs a folder") : "";
                         });
  web->excludes(report);
  app->add_flag("--show-seller", options->show_seller, "web pages name each ad's seller")
      ->needs(web);
  app->add_flag("--show-phone", options->show_phone, "web pages show each ad's phone")->needs(web);
  app->add_option("--board-url", options->board_url,
                  "put \"Answer this ad\" links to URL (telnet://...) on the web pages")
      ->type_name("URL")
      ->needs(web)
      ->check([](const std::string& url) { return board_url_problem(url); });
  app->add_option("--board-web-url", options->board_web_url,
                  "a second \"Answer this ad\" link to the board's web terminal (https://...)")
      ->type_name("URL")
      ->needs(web)
      ->check([](const std::string& url) { return web_url_problem(url); });
  app->add_option("--base-url", options->base_url,
                  "where the site is served (https://...): absolute links in the feeds, "
                  "sitemap.xml and robots.txt")
      ->type_name("URL")
      ->needs(web)
      ->check([](const std::string& url) { return web_url_problem(url); });
  app->add_option("--lang", options->lang, "the language of the web pages (default en)")
      ->type_name("TAG")
      ->needs(web)
      ->check([](const std::string& tag) { return language_tag_problem(tag); });
  CLI::Option* net = app->add_flag_callback(
      "--net", [options] { options->job = UtilityJob::kNet; },
      "exchange ads and messages with the other boards of a network (ZOBEKNET.CFG)");
  net->excludes(report);
  net->excludes(web);
  app->add_option("--forget", options->forget_node,
                  "with --net: delete every ad of the board at ADDRESS here and ignore it from "
                  "then on")
      ->type_name("ADDRESS")
      ->needs(net);
  app->add_flag("--ask-all", options->ask_all,
                "with --net: ask every board of the network to send its live ads again")
      ->needs(net);
  app->add_flag("--resend", options->resend,
                "with --net: send all of this board's live ads again")
      ->needs(net);
  app->add_option("--new-door", options->new_door_dir,
                  "make DIR a new door directory, a copy of the sample one, and exit")
      ->type_name("DIR")
      ->excludes(report)
      ->excludes(web)
      ->excludes(net)
      ->check([](const std::string& dir) {
        return dir.empty() ? std::string("the new door directory needs a folder") : "";
      });
  app->add_option("--kit-config", options->kit_config,
                  "the door's kit configuration, for its date_format (default zobek.cfg)")
      ->type_name("FILE");
  app->set_version_flag("--version", utility_version_line(), "print the version and exit");
  return app;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args, UtilityOptions* options,
                               std::string* error) {
  // The parse fills a local copy, as it may have set some fields before it meets an error; the
  // caller's options change only on kRun. The copy is declared before the app, which points into
  // it, and so outlives it.
  UtilityOptions parsed;
  const std::unique_ptr<CLI::App> app = make_app(&parsed);
  // The library takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The help and version exceptions derive from ParseError, so their handlers must come before its
  // own, or a request for help would be answered as a bad command line.
  try {
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return CommandLine::kHelp;
  } catch (const CLI::CallForAllHelp&) {
    return CommandLine::kHelp;
  } catch (const CLI::CallForVersion&) {
    return CommandLine::kVersion;
  } catch (const CLI::ParseError& e) {
    *error = e.what();
    return CommandLine::kBad;
  }
  // These two options store a folder and no job, so the job follows from it here. They exclude
  // each other and the other jobs, so no choice is overwritten; with no job option the default of
  // UtilityOptions stands.
  if (!parsed.web_dir.empty()) parsed.job = UtilityJob::kWeb;
  if (!parsed.new_door_dir.empty()) parsed.job = UtilityJob::kNewDoor;
  *options = parsed;
  return CommandLine::kRun;
}

std::string utility_version_line() { return std::string("zobekutl ") + zobek_version(); }

std::string utility_usage() {
  // Nothing is parsed here; make_app just needs fields to bind its options to while the help is
  // built.
  UtilityOptions unused;
  return make_app(&unused)->help();
}

}  // namespace zobek
