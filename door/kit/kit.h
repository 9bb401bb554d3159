// SPDX-License-Identifier: GPL-2.0-or-later
// The door toolkit: the door's whole connection to the caller, the local
// screen, the clock and the BBS. The door's flows see only these operations;
// below them sit a transport, a clock and the local screen (platform.h).
//
// Output is buffered and flushed before every wait and before the door's
// long work (flush_output). The local screen follows
// every byte sent to the caller. session_over() becomes true, and stays
// true, when the carrier is lost, the time limit is used up or the keyboard
// inactivity limit is reached inside get_key; every loop of the door tests it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "door/kit/kit_config.h"
#include "door/kit/session_record.h"
#include "platform/platform.h"
#include "platform/virtual_screen.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

class Kit {
 public:
  // The kit's start-of-program initialisation: the local screen and, when the
  // last of at least two arguments is "LOCAL", the local terminal (outside
  // LOCAL mode the terminal belongs to the caller and is never touched).
  // door_dir is the door's directory (screen files, relative paths); the
  // kit configuration and the drop file are read on its file system too.
  // args are the command-line arguments without the program name.
  Kit(Platform& platform, DoorDir door_dir, std::vector<std::string> args);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // Reads the command line "CONFIG_FILE SYSTEM_DIR [LOCAL]", the kit
  // configuration and, outside LOCAL mode, the drop file it names
  // (PCBOARD.SYS, DOOR32.SYS or DOOR.SYS); opens the caller's line and
  // starts the time-limit and carrier watch. False when the program
  // must end at once: the kit has shown its message and restored the
  // terminal; startup_failure_kind() says why, for the exit status.
  bool kit_startup();

  // Why kit_startup returned false, for the door's exit status.
  enum class StartupFailure {
    kNone,
    kUsage,       // too few arguments
    kKitConfig,   // the kit configuration cannot be read or is wrong
    kDropFile,    // the system folder or the drop file cannot be read, or
                  // the drop file names no caller
    kCallerLine,  // the caller's line (or LOCAL mode's terminal) is not there
  };
  StartupFailure startup_failure_kind() const { return startup_failure_kind_; }

  // Asks the caller's terminal for its cursor position (at most 6000 ms)
  // unless the drop file already says ANSI; in LOCAL mode follows the kit
  // configuration's local_graphics. With caller_charset = auto it then
  // finds out, within the same 6000 ms, whether an ANSI terminal takes
  // UTF-8.
  void detect_ansi();
  bool caller_has_ansi() const { return ansi_; }
  // The caller's terminal gets UTF-8 (the door still speaks CP437).
  bool caller_utf8() const;
  // The door's fields take the CP437 letters and signs (the kit
  // configuration's cp437_letters).
  bool takes_cp437_letters() const;

  // The text as it is. A BEL that begins a text is dropped while the
  // caller's alarm and page bell are both " 0".
  void display(std::string_view text);
  // The text with "@X" colour codes and the kit's "$" macros translated.
  void display_macros(std::string_view text);
  // The terminal's bell (BEL), whatever the caller's alarm and page bell
  // say: those are about the board's page and alarm signals, and this
  // tells the caller that a key he typed was refused.
  void bell();
  void goto_xy(int x, int y);
  void clear_screen();
  // Never waits. True when a key waits, and once the session is over or the
  // line has hung up (so that get_key notices).
  bool key_ready();
  // 227 at once when the session is or becomes over; 255 for the sysop's
  // function and cursor keys in LOCAL mode. A cursor, editing or function
  // key of the caller is one key without a character (kNoCharacterKey of
  // caller_input.h), DEL is Backspace (8), and an Escape that no sequence
  // follows within 100 ms is 27.
  uint8_t get_key();
  // get_key once a key is ready; 255 when ms pass first.
  uint8_t get_key_timed(int32_t ms);
  bool session_over() const { return over_; }
  // A screen file of the door directory (graphics and language variants
  // preferred, name matched in any case, up to a ^Z), codes translated; a
  // missing file shows nothing.
  void display_file(std::string_view name);
  // Waits; reads no keys and watches nothing.
  void delay_ms(int32_t ms);
  // Sends what waits for the caller now. The kit flushes before every wait
  // by itself; the door calls this before work that may take long (a data
  // file read or locked), so the caller sees meanwhile what was shown.
  void flush_output() { flush(); }
  // For a wait outside the kit (a lock the door waits for): looks at the
  // line without waiting, keeping any keys that came, and tells whether the
  // carrier is lost (the caller hung up, the board dropped the line, the
  // program is being stopped, or the caller took no output for the write
  // bound). Once true the session is over. The time limit is not looked at.
  bool line_lost();
  // Ends the session: flushes, writes PCBOARD.SYS back (when it was read),
  // restores the terminal. Returns to the caller, which ends the program
  // with exit code 0.
  void kit_shutdown(bool show_banner);

  // The local screen only.
  void local_goto_xy(int x, int y);
  void local_clear_screen();
  // Writes a text to the local screen only (no colour codes translated).
  // Without a local terminal the text goes to the sysop's diagnostics as one
  // plain line.
  void local_display_line(std::string_view text);
  int local_where_x() const { return screen_.where_x(); }
  int local_where_y() const { return screen_.where_y(); }

  // Why session_over() became true.
  enum class SessionEnd { kNotOver, kCarrierLost, kTimeLimit, kKeyboardTimeout };
  SessionEnd session_end() const { return end_; }
  // The message of a kit_startup that returned false; "" otherwise.
  const std::string& startup_failure() const { return startup_failure_; }
  // Where the session's events go (the kit configuration's log_file, a
  // relative path taken in the door directory); "" for none. Before the
  // configuration is read, and when it cannot be, the default ZOBEK.LOG.
  std::string log_path() const;
  // For the log: the drop file read ("PCBOARD.SYS", "DOOR32.SYS",
  // "DOOR.SYS", "none" in LOCAL mode) and the caller's line ("stdio",
  // "socket", "local").
  std::string drop_file_name() const;
  std::string line_kind() const;

  // The drop file's name cleaned of control bytes and escape sequences
  // (caller_name.h), whole: never cut, so that a name too long to store is
  // seen as such and not taken for a shorter one.
  const std::string& caller_name() const { return caller_name_; }
  const std::string& door_name() const { return door_name_; }
  // The kit configuration as read (the defaults before kit_startup).
  const KitConfig& config() const;
  void set_door_name(std::string_view name);
  // PCBOARD.SYS as read; with another drop file a record that is not
  // written anywhere (display, alarm and bell on, its graphics flag set from
  // the drop file).
  SessionRecord& session_record() { return record_; }
  // The node number of the drop file; 0 in LOCAL mode.
  int node() const;
  bool local_mode() const { return local_; }
  // The system date and time (ads and messages are stamped with it).
  WallTime wall_time();

  const VirtualScreen& screen() const { return screen_; }
  const DoorDir& door_dir() const { return door_dir_; }

 private:
  struct Impl;

  // Output: every byte goes to the local screen at once and to the caller's
  // buffer, which flush() sends in one write.
  void send(std::string_view bytes);
  // send() for a whole output text: drops the BEL that begins it while the
  // caller's alarm and page bell are off.
  void send_text(std::string_view text);
  void flush();

  // Input: waits at most timeout_ms for bytes from the caller (or the local
  // keyboard in LOCAL mode) and turns them into keys.
  void read_input(int64_t timeout_ms);
  // The carrier and time-limit watch; sets over_ with its message.
  void watch();
  // The notices at five and at one minute before the time limit: given by
  // the watch, shown while the door waits, taken away (the screen as it
  // was) before anything else is sent (time_notice.cc).
  void give_time_notices();
  void tend_time_notice();
  void show_time_notice();
  void hide_time_notice();
  // The next moment the watch must look at the time notices; -1 for none.
  int64_t next_notice_ms() const;
  // The carrier half of it.
  void check_carrier();
  void end_session(std::string_view message);
  // The time left before the time limit, or `cap` when it is further away.
  int64_t wait_limit(int64_t cap);

  // Start-up pieces; false after the fatal message is shown.
  bool read_kit_config(const std::string& path);
  bool read_drop_file(const std::string& system_dir);
  bool read_session_record(const DoorDir& dir);
  bool read_text_drop_file(const DoorDir& dir);
  // Ends the start-up on a drop file that cannot be read, naming the file
  // or, when that is what is missing, the system folder.
  bool drop_file_unreadable(const DoorDir& dir, std::string_view name, const FileFailure& failure);
  // The two questions of detect_ansi; end_ms ends the answers of both.
  void ask_for_ansi(int64_t end_ms);
  void detect_utf8(int64_t end_ms);
  bool open_caller_line();
  void start_time_limit();
  bool fail_startup(std::string_view message, StartupFailure why);
  void release_terminal();
  std::string resolve(const std::string& path) const;
  // The bytes of the screen file the caller gets for `name`; false when
  // no variant of it can be read.
  bool read_screen_file(std::string_view name, std::string* bytes) const;
  // One read of the caller's line (the local keyboard in LOCAL mode),
  // decoded into keys.
  LineStatus read_source(int64_t timeout_ms);

  std::unique_ptr<Impl> impl_;
  Platform& platform_;
  DoorDir door_dir_;
  std::vector<std::string> args_;
  VirtualScreen screen_;
  SessionRecord record_;
  std::string caller_name_;
  std::string door_name_;
  std::string startup_failure_;
  SessionEnd end_ = SessionEnd::kNotOver;
  bool local_ = false;
  bool ansi_ = false;
  bool over_ = false;
  StartupFailure startup_failure_kind_ = StartupFailure::kNone;
};

// The door's command line in two lines, the form and an example, for a
// door program called `program`: what kit_startup shows for too few
// arguments, and the head of the door's --help.
std::vector<std::string> kit_usage_lines(std::string_view program);

}  // namespace zobek
