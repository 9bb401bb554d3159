// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's start-up and close-down: the command line, the kit
// configuration, the drop file, the caller's line and the time limit.
#include "door/kit/kit.h"

#include <algorithm>

#include "door/kit/colour_codes.h"
#include "door/kit/door32_sys.h"
#include "door/kit/door_sys.h"
#include "door/kit/kit_impl.h"
#include "shared/caller_name.h"
#include "shared/record_file.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr size_t kMaxDoorName = 20;
constexpr int64_t kMinuteMs = 60 * 1000;

// The base name of a path: no directory, no extension.
std::string base_name(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return std::string(path);
}

// Splits a path into its directory and its last name.
void split_path(const std::string& path, std::string* dir, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *dir = ".";
    *name = path;
  } else {
    *dir = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

// Minutes of the day of an "HH:MM" text; -1 when it is none.
int minute_of_day(const std::string& hhmm) {
  auto digit = [&](size_t i) { return hhmm[i] >= '0' && hhmm[i] <= '9'; };
  if (hhmm.size() != 5 || hhmm[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) {
    return -1;
  }
  int hour = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
  int minute = (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
  if (hour > 23 || minute > 59) return -1;
  return hour * 60 + minute;
}

// The file a kind of drop file is read from; auto, until the kit has
// looked, reads as PCBOARD.SYS, the file it reports missing.
const char* drop_file_of(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::kDoor32:
      return "DOOR32.SYS";
    case DropFileKind::kDoorSys:
      return "DOOR.SYS";
    case DropFileKind::kPcboard:
    case DropFileKind::kAuto:
      break;
  }
  return "PCBOARD.SYS";
}

}  // namespace

Kit::Kit(Platform& platform, DoorDir door_dir, std::vector<std::string> args)
    : impl_(std::make_unique<Impl>()),
      platform_(platform),
      door_dir_(std::move(door_dir)),
      args_(std::move(args)),
      door_name_("DOOR") {
  // In LOCAL mode the SYSTEM_DIR is not used, so "CONFIG_FILE LOCAL" is
  // taken as LOCAL mode too. Outside it the terminal belongs to the caller
  // and is never asked for.
  local_ = args_.size() >= 2 && args_.back() == "LOCAL";
  if (local_) impl_->console = platform_.local_console();
}

Kit::~Kit() {
  if (!impl_->shut_down) {
    flush();
    release_terminal();
  }
}

std::vector<std::string> kit_usage_lines(std::string_view program) {
  const std::string name(program);
  return {"Usage:   " + name + " CONFIG_FILE SYSTEM_DIR [LOCAL]",
          "Example: " + name + " " + name + ".cfg /var/spool/bbs/node1"};
}

bool Kit::kit_startup() {
  if (!args_.empty()) set_door_name(base_name(args_[0]));
  if (args_.size() < 2) {
    for (const std::string& line : kit_usage_lines(door_name_)) local_display_line(line);
    return fail_startup(" Invalid command parameters", StartupFailure::kUsage);
  }
  if (!read_kit_config(args_[0])) return false;
  if (local_) {
    if (impl_->console == nullptr) {
      return fail_startup("LOCAL mode needs a terminal on standard input and output",
                          StartupFailure::kCallerLine);
    }
    caller_name_ = "SYSOP";
    ansi_ = impl_->config.local_graphics;
  } else {
    if (!read_drop_file(args_[1])) return false;
    if (!open_caller_line()) return false;
    ansi_ = record_.graphics();
    impl_->utf8 = impl_->config.caller_charset == CallerCharset::kUtf8;
  }
  impl_->started = true;
  start_time_limit();
  return true;
}

std::string Kit::resolve(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  return door_dir_.root() + "/" + path;
}

bool Kit::read_kit_config(const std::string& path) {
  impl_->config_path = path;
  std::string dir, name, text;
  split_path(resolve(path), &dir, &name);
  FileFailure failure;
  if (name.empty() || !DoorDir(dir, &door_dir_.fs()).read_all(name, &text, &failure)) {
    std::string message = "Kit configuration " + path + " cannot be read";
    if (failure.failed()) message += ": " + failure.text();
    return fail_startup(message, StartupFailure::kKitConfig);
  }
  std::string error;
  if (!parse_kit_config(text, path, &impl_->config, &error)) {
    return fail_startup(error, StartupFailure::kKitConfig);
  }
  return true;
}

// With drop_file = auto the first of DOOR32.SYS, PCBOARD.SYS and DOOR.SYS
// that is there counts; with none of them the kit reports PCBOARD.SYS
// missing, as it always did.
bool Kit::read_drop_file(const std::string& system_dir) {
  impl_->system_dir = resolve(system_dir);
  const DoorDir dir(impl_->system_dir, &door_dir_.fs());
  DropFileKind kind = impl_->config.drop_file;
  if (kind == DropFileKind::kAuto) {
    if (dir.exists("DOOR32.SYS"))
      kind = DropFileKind::kDoor32;
    else if (!dir.exists("PCBOARD.SYS") && dir.exists("DOOR.SYS"))
      kind = DropFileKind::kDoorSys;
    else
      kind = DropFileKind::kPcboard;
  }
  impl_->drop_file = kind;
  return kind == DropFileKind::kPcboard ? read_session_record(dir) : read_text_drop_file(dir);
}

bool Kit::drop_file_unreadable(const DoorDir& dir, std::string_view name,
                               const FileFailure& failure) {
  // A file missing from a folder that is itself missing or unreadable: the
  // folder is what the sysop must mend.
  std::vector<std::string> entries;
  FileFailure folder;
  if (failure.error.missing() && !dir.list(&entries, &folder)) {
    return fail_startup("The system folder cannot be read: " + folder.text(),
                        StartupFailure::kDropFile);
  }
  return fail_startup(std::string(name) + " cannot be read: " + failure.text(),
                      StartupFailure::kDropFile);
}

bool Kit::read_session_record(const DoorDir& dir) {
  std::string bytes;
  FileFailure failure;
  if (!dir.read_all("PCBOARD.SYS", &bytes, &failure)) {
    return drop_file_unreadable(dir, "PCBOARD.SYS", failure);
  }
  if (!record_.parse(bytes) || clean_caller_name(record_.full_name()).empty()) {
    std::string user = text_of_number(record_.user_record_no());
    return fail_startup(expand_macros("Not Logged In or Invalid User Number in PCBOARD.SYS! U=$6W$",
                                      {{"6W", user}}),
                        StartupFailure::kDropFile);
  }
  caller_name_ = clean_caller_name(record_.full_name());
  impl_->minutes_left = record_.minutes_remaining();
  impl_->node = record_.node();
  return true;
}

// DOOR32.SYS and DOOR.SYS give the caller and his time; the session record
// that holds the door's alarm and bell settings is then the kit's own and
// is written nowhere.
bool Kit::read_text_drop_file(const DoorDir& dir) {
  const bool door32 = impl_->drop_file == DropFileKind::kDoor32;
  const char* name = drop_file_of(impl_->drop_file);
  std::string bytes;
  DropFileCaller caller;
  FileFailure failure;
  if (!dir.read_all(name, &bytes, &failure)) return drop_file_unreadable(dir, name, failure);
  const bool ok = door32 ? parse_door32_sys(bytes, impl_->config.caller_name, &caller)
                         : parse_door_sys(bytes, impl_->config.caller_name, &caller);
  if (!ok || clean_caller_name(caller.name).empty()) {
    const char* message = door32 ? "Not Logged In or Invalid User Number in DOOR32.SYS! U=$6W$"
                                 : "Not Logged In or Invalid User Number in DOOR.SYS! U=$6W$";
    return fail_startup(expand_macros(message, {{"6W", text_of_number(caller.user_record)}}),
                        StartupFailure::kDropFile);
  }
  record_ = SessionRecord();
  record_.set_graphics(caller.ansi);
  caller_name_ = clean_caller_name(caller.name);
  impl_->minutes_left = caller.minutes_left;
  impl_->node = caller.node;
  if (door32) {
    impl_->comm_type = caller.comm_type;
    impl_->comm_handle = caller.handle;
  }
  return true;
}

// The socket's number: the kit configuration's `socket` when the sysop set
// one, else DOOR32.SYS's handle for a telnet caller.
bool Kit::open_caller_line() {
  Impl& m = *impl_;
  std::string where = "Kit configuration " + m.config_path;
  if (m.config.caller_line > 0) where += ", line " + text_of_number(m.config.caller_line);
  CallerSpec caller;
  caller.kind = m.config.caller;
  // A caller who takes no output for as long as he may type nothing is gone
  // too; without a keyboard limit the default bound still holds.
  if (m.config.keyboard_timeout > 0) caller.write_stall_ms = m.config.keyboard_timeout * kMinuteMs;
  if (caller.kind == "socket") {
    caller.socket = m.config.socket;
    if (caller.socket < 0 && m.comm_type == 2) caller.socket = m.comm_handle;
    if (caller.socket < 0) {
      if (m.comm_type == 1) {
        return fail_startup(
            "DOOR32.SYS names a serial line (comm type 1): serial lines are not supported; "
            "the board must hand the door a telnet socket (comm type 2) or its standard input "
            "and output (caller = stdio)",
            StartupFailure::kCallerLine);
      }
      return fail_startup(where +
                              ": caller = socket needs the socket's number: DOOR32.SYS with comm "
                              "type 2, or socket = N in the kit configuration",
                          StartupFailure::kCallerLine);
    }
  }
  std::string error;
  m.line = platform_.open_caller(caller, &error);
  if (m.line != nullptr) return true;
  return fail_startup(
      where + ": caller " + config_excerpt(m.config.caller) + " cannot be opened: " + error,
      StartupFailure::kCallerLine);
}

// The limit runs on the monotonic clock from here. A scheduled event that
// comes before the caller's time runs out shortens it to the minutes until
// the event, so that the caller is back at the BBS when the event starts.
void Kit::start_time_limit() {
  if (local_) return;
  const int minutes = impl_->minutes_left;
  int limit = minutes;
  int event = record_.event_active() ? minute_of_day(record_.event_time()) : -1;
  if (event >= 0) {
    WallTime now = platform_.clock().wall_time();
    int now_s = now.hour * 3600 + now.minute * 60 + now.second;
    int until_s = event * 60 - now_s;
    if (until_s <= 0) until_s += 24 * 3600;  // past today: tomorrow's
    int until = until_s / 60;
    if (until < minutes) {
      limit = until;
      display_macros(expand_macros(
          "$WHITE$Time limit reduced from ($TIME$) because an event is scheduled in $5W$ minutes.",
          {{"WHITE", "@X0F"}, {"TIME", text_of_number(minutes)}, {"5W", text_of_number(until)}}));
      display("\r\n");
    }
  }
  impl_->limit_end_ms = platform_.clock().now_ms() + limit * kMinuteMs;
}

bool Kit::fail_startup(std::string_view message, StartupFailure why) {
  startup_failure_ = message;
  startup_failure_kind_ = why;
  local_display_line(message);
  release_terminal();
  return false;
}

void Kit::release_terminal() {
  if (impl_->console != nullptr) impl_->console->restore();
  impl_->line.reset();
}

void Kit::kit_shutdown(bool show_banner) {
  if (impl_->shut_down) return;
  impl_->shut_down = true;
  if (show_banner) {
    display("\r\n");
    display("Returning to system.  Please wait...");
    display("\r\n");
  }
  flush();
  if (impl_->started && !local_ && impl_->drop_file == DropFileKind::kPcboard) {
    // Written in place with the length read: the bytes of a longer file
    // behind them stay as the BBS wrote them.
    const std::string& bytes = record_.bytes();
    RecordFile file;
    const DoorDir dir(impl_->system_dir, &door_dir_.fs());
    bool ok = file.open(dir, "PCBOARD.SYS", bytes.size(), RecordFile::Mode::kReadWrite) &&
              file.write(0, reinterpret_cast<const uint8_t*>(bytes.data()));
    ok = file.close() && ok;
    if (!ok) {
      local_display_line("PCBOARD.SYS could not be written back: " + file.failure().text());
    }
  }
  release_terminal();
}

void Kit::set_door_name(std::string_view name) {
  door_name_.assign(name.substr(0, std::min(name.size(), kMaxDoorName)));
}

bool Kit::caller_utf8() const { return impl_->utf8; }

bool Kit::takes_cp437_letters() const { return impl_->config.cp437_letters; }

int Kit::node() const { return impl_->node; }

std::string Kit::log_path() const {
  const std::string& file = impl_->config.log_file;
  return file == kNoDoorLog ? "" : resolve(file);
}

const KitConfig& Kit::config() const { return impl_->config; }

std::string Kit::drop_file_name() const { return local_ ? "none" : drop_file_of(impl_->drop_file); }

std::string Kit::line_kind() const { return local_ ? "local" : impl_->config.caller; }

WallTime Kit::wall_time() { return platform_.clock().wall_time(); }

}  // namespace zobek
