// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.DB, the exchange's memory, and the one file that sees SQLite:
// which ads went out and under which network id, which far ads came in and
// where they stand in the ad files, which message ids were seen, and the
// steps begun but not yet finished (a packet not yet handed to the mailer,
// ads and messages not yet written to the door's files, sent messages not
// yet marked read). Every step of a run records itself in the same
// transaction as the state it changes, so a run killed at any moment is
// finished by the next one without losing or doubling anything.
//
// One run at a time: the database is opened in exclusive locking mode and
// a second run finds it busy. Every failure is false with error() saying
// what SQLite said.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zobek {

inline constexpr const char* kNetStateFile = "ZOBEKNET.DB";

// An ad this board exchanges: one placed here (home) or one from afar.
struct AdRow {
  std::string net_id;
  bool home = false;
  int category = 0;
  int64_t record_no = -1;  // -1: no longer (or not yet) in the ad file
  std::string seller;      // with date: what no edit changes, to find the record again
  std::string date;
  uint64_t digest = 0;     // of the record as last sent or written, deleted mark left out
  bool withdrawn = false;  // home ads: the withdrawal went out; far ones: it came in
  // Far ads: the serial of the home board's latest message about the ad
  // (its MSGID counts up), so that an older message arriving later is not
  // taken for news; 0 when unknown.
  uint32_t version = 0;
  // The record as last seen in its file (empty when not known yet): what
  // tells it from a neighbour of the same seller and day after a compaction.
  std::string record;
  // Home ads: the message id of the ad's first message, which its
  // replacements and withdrawal answer.
  std::string first_msgid;
};

// A write to an ad file that an import decided on: the record to append
// (record_no -1) or to rewrite, or with empty bytes the ad to mark deleted.
struct AdWrite {
  int64_t id = 0;
  std::string net_id;
  int category = 0;
  int64_t record_no = -1;
  std::string bytes;
};

// A message from afar to append to MESS.DAT, and one of MESS.DAT sent
// afar, to mark read.
struct Delivery {
  int64_t id = 0;
  std::string bytes;
};
struct SentMark {
  int64_t id = 0;
  int64_t record_no = 0;
  uint64_t digest = 0;
};

// A netmail to send back to its sender: it found no one here.
struct Bounce {
  int64_t id = 0;
  std::string to_name;  // the sender of the mail that bounced
  std::string address;  // his board
  std::string subject;  // of the mail that bounced
  std::string reply;    // its MSGID
  std::string reason;   // what the bounce says, one line
};

class NetState {
 public:
  enum class Open { kOpened, kBusy, kFailed };
  // Opens (creating when missing) the database at path; *error says why
  // when not kOpened. first_serial seeds the numbering of a new database.
  static Open open(const std::string& path, uint32_t first_serial, std::unique_ptr<NetState>* out,
                   std::string* error);
  ~NetState();
  NetState(const NetState&) = delete;
  NetState& operator=(const NetState&) = delete;

  const std::string& error() const;

  bool begin();
  bool commit();
  void rollback();

  // A fresh number for a message id, a network id or a packet name; only
  // within a transaction, which stores the last one given at its commit.
  bool next_serial(uint32_t* serial);

  // Records a message id; *added false when it was seen before.
  bool add_seen(std::string_view msgid, bool* added);
  // Forgets one: a damaged message is judged again when it comes again.
  bool drop_seen(std::string_view msgid);

  // Netmail that goes back to its sender at the next export.
  bool add_bounce(const Bounce& bounce);
  bool bounces(std::vector<Bounce>* out);
  bool drop_bounce(int64_t id);

  bool find_ad(std::string_view net_id, std::optional<AdRow>* row);
  // The ads in the category's file, in record order.
  bool ads_in_category(int category, std::vector<AdRow>* rows);
  // The same a batch at a time: at most `most` of them after (record_no,
  // net_id) (0 and "" for the first batch), in that order.
  bool ads_in_category_after(int category, int64_t record_no, std::string_view net_id,
                             int64_t most, std::vector<AdRow>* rows);
  // Home ads no longer in their file whose withdrawal has not gone out.
  bool home_ads_gone(std::vector<AdRow>* rows);
  bool put_ad(const AdRow& row);  // inserts or replaces by net_id
  // Stores the row's record number, digest, withdrawn mark and record.
  bool update_ad(const AdRow& row);
  // Stores only where the ad stands now.
  bool move_ad(std::string_view net_id, int64_t record_no);
  // Stores where the ad stands now and its record as now seen there, with
  // the date that record holds.
  bool see_ad(std::string_view net_id, int64_t record_no, std::string_view record,
              std::string_view date);
  // The far ads of a seller ("NAME@address", as the ad files hold it).
  bool far_ads_of_seller(std::string_view seller, std::vector<AdRow>* rows);
  // The far ads whose network id has that home address, in file order.
  bool far_ads_of(std::string_view home, std::vector<AdRow>* rows);
  // Distinct sellers of home ads whose name starts with prefix, a..z and
  // A..Z counting as one.
  bool home_sellers(std::string_view prefix, std::vector<std::string>* names);

  bool add_write(const AdWrite& write);
  bool writes(std::vector<AdWrite>* out);
  bool clear_writes();

  bool add_delivery(std::string_view bytes);
  bool deliveries(std::vector<Delivery>* out);
  bool drop_delivery(int64_t id);

  bool add_mark(int64_t record_no, uint64_t digest);
  bool marks(std::vector<SentMark>* out);
  bool drop_mark(int64_t id);

  // Packets written and recorded but not yet handed to the mailer.
  bool add_packet(std::string_view name);
  bool packets(std::vector<std::string>* names);
  bool drop_packet(std::string_view name);

  // Local callers who wrote to far boards: a reply is addressed to them.
  bool add_name(std::string_view name);
  // The names that start with prefix, a..z and A..Z counting as one.
  bool names_with_prefix(std::string_view prefix, std::vector<std::string>* names);

  // Small numbers the runs keep: "ask" (a request for every board's ads is
  // due), "resend" (this board's live ads are to go out again), "resent_day"
  // (the day of the last resend). 0 when not set.
  bool meta_value(std::string_view key, int64_t* value);
  bool set_meta_value(std::string_view key, int64_t value);

  // Nodes the sysop forgot: nothing of theirs is taken any more.
  bool add_ignored(std::string_view address);
  bool ignored(std::vector<std::string>* addresses);

  // The message id of the last netmail a local caller got from a far one,
  // which his answer replies to.
  bool put_thread(std::string_view local, std::string_view far, std::string_view msgid);
  bool thread(std::string_view local, std::string_view far, std::string* msgid);

  class Impl;

 private:
  explicit NetState(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  // Ids between low and high (each left out; a side without a bound is
  // open) that no ad row has.
  struct IdGap {
    bool has_low = false, has_high = false;
    std::string low, high;
    bool holds(std::string_view id) const {
      return (!has_low || id > std::string_view(low)) && (!has_high || id < std::string_view(high));
    }
  };
  // For each address part of the ids find_ad missed ("2:250/1 "): the
  // stretch around the last one missed. The run holds the database alone,
  // so only its own put_ad adds rows.
  std::map<std::string, IdGap, std::less<>> gaps_;
  int64_t serial_ = -1;  // the last number given in this transaction; -1: not read yet
  bool serial_changed_ = false;
};

}  // namespace zobek
