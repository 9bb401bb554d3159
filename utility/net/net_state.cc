// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_state.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <variant>

namespace zobek {

namespace {

constexpr int kSchemaVersion = 2;

constexpr const char* kMeta =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// The tables as this version makes them. A database of an earlier version
// is brought to this form by the steps of kUpgrades first.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS ads(
  net_id TEXT PRIMARY KEY,
  home INTEGER NOT NULL,
  category INTEGER NOT NULL,
  record_no INTEGER NOT NULL,
  seller BLOB NOT NULL,
  date BLOB NOT NULL,
  digest INTEGER NOT NULL,
  withdrawn INTEGER NOT NULL,
  version INTEGER NOT NULL,
  record BLOB NOT NULL DEFAULT x'',
  first_msgid BLOB NOT NULL DEFAULT x'');
CREATE INDEX IF NOT EXISTS ads_by_place ON ads(category, record_no);
CREATE TABLE IF NOT EXISTS seen(msgid BLOB PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS writes(id INTEGER PRIMARY KEY, net_id TEXT NOT NULL,
  category INTEGER NOT NULL, record_no INTEGER NOT NULL, bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS deliveries(id INTEGER PRIMARY KEY, bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS marks(id INTEGER PRIMARY KEY, record_no INTEGER NOT NULL,
  digest INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS packets(name TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS names(name BLOB PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ignored(address TEXT PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS bounces(id INTEGER PRIMARY KEY, to_name BLOB NOT NULL,
  address TEXT NOT NULL, subject BLOB NOT NULL, reply BLOB NOT NULL, reason BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS threads(local BLOB NOT NULL, far BLOB NOT NULL, msgid BLOB NOT NULL,
  PRIMARY KEY(local, far)) WITHOUT ROWID;
)";

// What turns a database of version n into one of version n + 1: [0] from 1
// to 2. The tables added by a version need no step, kSchema makes them.
constexpr const char* kUpgrades[] = {
    // 2: each ad keeps its record as last seen, to be told from its
    // neighbours after a compaction, and the message id it first went out
    // under, for the replies of its replacements and withdrawal.
    "ALTER TABLE ads ADD COLUMN record BLOB NOT NULL DEFAULT x'';"
    " ALTER TABLE ads ADD COLUMN first_msgid BLOB NOT NULL DEFAULT x''",
};
static_assert(sizeof(kUpgrades) / sizeof(kUpgrades[0]) == kSchemaVersion - 1);

// The columns ad_of reads, in its order.
#define ZOBEK_AD_FIELDS                                                                  \
  "net_id, home, category, record_no, seller, date, digest, withdrawn, version, record," \
  " first_msgid"
#define ZOBEK_AD_COLUMNS "SELECT " ZOBEK_AD_FIELDS " FROM ads "

// A value bound to a statement: a number, bytes (blobs keep CP437 texts
// exactly as they are) or text.
struct Blob {
  // Only a view: the bytes must stay alive until run has bound them.
  std::string_view bytes;
};
using Value = std::variant<int64_t, Blob, std::string_view>;

// What a row of a result gives.
class Row {
 public:
  explicit Row(sqlite3_stmt* s) : s_(s) {}
  int64_t number(int i) const { return sqlite3_column_int64(s_, i); }
  bool null(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  std::string bytes(int i) const {
    const void* p = sqlite3_column_blob(s_, i);
    const int n = sqlite3_column_bytes(s_, i);
    return p == nullptr ? std::string() : std::string(static_cast<const char*>(p), n);
  }

 private:
  sqlite3_stmt* s_;
};

AdRow ad_of(const Row& r) {
  AdRow a;
  a.net_id = r.bytes(0);
  a.home = r.number(1) != 0;
  a.category = static_cast<int>(r.number(2));
  a.record_no = r.number(3);
  a.seller = r.bytes(4);
  a.date = r.bytes(5);
  a.digest = static_cast<uint64_t>(r.number(6));
  a.withdrawn = r.number(7) != 0;
  a.version = static_cast<uint32_t>(r.number(8));
  a.record = r.bytes(9);
  a.first_msgid = r.bytes(10);
  return a;
}

}  // namespace

class NetState::Impl {
 public:
  explicit Impl(sqlite3* db) : db_(db) {}
  ~Impl() {
    // Statements go first, because sqlite3_close refuses while one is left. An entry that a failed
    // prepare left null is ignored, and closing rolls back a transaction still open.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // Runs one statement with its values, calling each for every row.
  bool run(const char* sql, std::initializer_list<Value> values,
           const std::function<void(const Row&)>& each = nullptr) {
    sqlite3_stmt*& s = statements_[sql];
    if (s == nullptr && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
      return fail(sql);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // The values outlive every step of the statement, and the bindings are
    // cleared before its next use, so SQLite may read them in place.
    int i = 1;
    for (const Value& v : values) {
      int rc = SQLITE_OK;
      if (const int64_t* n = std::get_if<int64_t>(&v)) {
        rc = sqlite3_bind_int64(s, i, *n);
      } else if (const Blob* b = std::get_if<Blob>(&v)) {
        rc = sqlite3_bind_blob(s, i, b->bytes.data(), static_cast<int>(b->bytes.size()),
                               SQLITE_STATIC);
      } else {
        const std::string_view t = std::get<std::string_view>(v);
        rc = sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
      }
      if (rc != SQLITE_OK) return fail(sql);
      ++i;
    }
    for (;;) {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return fail(sql);
      if (each) each(Row(s));
    }
    sqlite3_reset(s);
    return true;
  }

  // For SQL without values. Several statements may stand in one string; the first failure stops
  // the rest, and result rows are ignored.
  bool exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = std::string("ZOBEKNET.DB: ") + (message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
  }

  bool fail(const char*) {
    // Must directly follow the failed call, as a later one on this connection can replace the
    // message.
    error_ = std::string("ZOBEKNET.DB: ") + sqlite3_errmsg(db_);
    return false;
  }

  // Reads the code of the latest call, so it only means something straight after a failure.
  bool busy() const {
    const int code = sqlite3_errcode(db_);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
  }

  sqlite3* db_;
  std::map<const char*, sqlite3_stmt*> statements_;
  std::string error_;
};

NetState::NetState(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Stands here because unique_ptr needs the complete Impl to delete it.
NetState::~NetState() = default;

const std::string& NetState::error() const { return impl_->error_; }

NetState::Open NetState::open(const std::string& path, uint32_t first_serial,
                              std::unique_ptr<NetState>* out, std::string* error) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    *error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
    sqlite3_close(db);
    return Open::kFailed;
  }
  auto impl = std::make_unique<Impl>(db);
  // Exclusive locking: the first write takes the lock and keeps it until
  // the run closes the database, so a second run finds it busy at once.
  // Full sync: a transaction that committed is on the disk.
  if (!impl->exec("PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=FULL;"
                  " PRAGMA cache_size=-2048;") ||
      !impl->exec("BEGIN EXCLUSIVE")) {
    const bool busy = impl->busy();
    // Another run of ours is kept out before this (ZOBEKNET.LCK): the
    // holder is another program, a sqlite3 shell perhaps.
    *error = busy ? path + " is in use by another program (" + impl->error_ + ")" : impl->error_;
    return busy ? Open::kBusy : Open::kFailed;
  }
  bool ok = impl->exec(kMeta);
  int64_t version = 0;
  ok = ok && impl->run("SELECT value FROM meta WHERE key = 'version'", {},
                       [&](const Row& r) { version = r.number(0); });
  if (ok && version > kSchemaVersion) {
    impl->error_ =
        path + " was made by another version of zobekutl (" + std::to_string(version) + ")";
    ok = false;
  }
  // An earlier version's database is brought up to date in the same
  // transaction: a run killed meanwhile leaves it as it was.
  for (int64_t v = version; ok && v >= 1 && v < kSchemaVersion; ++v) {
    ok = impl->exec(kUpgrades[v - 1]);
  }
  ok = ok && impl->exec(kSchema);
  if (ok && version == 0) {
    // A new board: its first run asks the others for their ads.
    ok = impl->run("INSERT INTO meta(key, value) VALUES('version', ?), ('serial', ?), ('ask', 1)",
                   {int64_t{kSchemaVersion}, int64_t{first_serial}});
  } else if (ok && version < kSchemaVersion) {
    ok = impl->run("UPDATE meta SET value = ? WHERE key = 'version'", {int64_t{kSchemaVersion}});
  }
  ok = ok && impl->exec("COMMIT") && impl->exec("PRAGMA journal_mode=WAL");
  if (!ok) {
    *error = impl->error_;
    return Open::kFailed;
  }
  out->reset(new NetState(std::move(impl)));
  return Open::kOpened;
}

bool NetState::begin() {
  serial_ = -1;
  serial_changed_ = false;
  // IMMEDIATE asks for the write lock now rather than at the first write, so a conflict shows
  // before any work is done.
  return impl_->exec("BEGIN IMMEDIATE");
}

bool NetState::commit() {
  // Numbers are counted in memory and stored once, with the rows that use
  // them: a rolled-back transaction gives its numbers out again.
  if (serial_changed_ && !impl_->run("UPDATE meta SET value = ? WHERE key = 'serial'", {serial_})) {
    // The transaction is still open here; the caller ends it with rollback.
    return false;
  }
  serial_changed_ = false;
  serial_ = -1;
  return impl_->exec("COMMIT");
}

void NetState::rollback() {
  serial_ = -1;
  serial_changed_ = false;
  // SQLite ends a transaction by itself on some errors, such as a full disk. A ROLLBACK would then
  // fail and overwrite the error text the caller may still want.
  if (!sqlite3_get_autocommit(impl_->db_)) impl_->exec("ROLLBACK");
}

bool NetState::next_serial(uint32_t* serial) {
  // Only the first call in a transaction reads the table; later ones count on in memory.
  if (serial_ < 0 && !impl_->run("SELECT value FROM meta WHERE key = 'serial'", {},
                                 [&](const Row& r) { serial_ = r.number(0); })) {
    return false;
  }
  // Wraps within 32 bits: 4294967295 is followed by 0. The member is wider so that -1 can mean
  // "not read".
  serial_ = (serial_ + 1) % 4294967296;
  serial_changed_ = true;
  *serial = static_cast<uint32_t>(serial_);
  return true;
}

bool NetState::add_seen(std::string_view msgid, bool* added) {
  // A repeated id is a success that inserts nothing, so the change count below is 1 for a new id
  // and 0 for a known one.
  if (!impl_->run("INSERT OR IGNORE INTO seen(msgid) VALUES(?)", {Blob{msgid}})) return false;
  *added = sqlite3_changes(impl_->db_) > 0;
  return true;
}

bool NetState::drop_seen(std::string_view msgid) {
  return impl_->run("DELETE FROM seen WHERE msgid = ?", {Blob{msgid}});
}

bool NetState::add_bounce(const Bounce& b) {
  return impl_->run(
      "INSERT INTO bounces(to_name, address, subject, reply, reason) VALUES(?, ?, ?, ?, ?)",
      {Blob{b.to_name}, std::string_view(b.address), Blob{b.subject}, Blob{b.reply},
       Blob{b.reason}});
}

bool NetState::bounces(std::vector<Bounce>* out) {
  out->clear();
  return impl_->run("SELECT id, to_name, address, subject, reply, reason FROM bounces ORDER BY id",
                    {}, [&](const Row& r) {
                      out->push_back(Bounce{r.number(0), r.bytes(1), r.bytes(2), r.bytes(3),
                                            r.bytes(4), r.bytes(5)});
                    });
}

bool NetState::drop_bounce(int64_t id) {
  return impl_->run("DELETE FROM bounces WHERE id = ?", {id});
}

bool NetState::find_ad(std::string_view net_id, std::optional<AdRow>* row) {
  row->reset();
  // An import of a board's new ads asks for one id after the other, each
  // above the last: once one is missed, the ids around it tell how far no
  // row lies, and the next ones in that stretch need no lookup.
  const size_t blank = net_id.find(' ');
  const std::string_view prefix = net_id.substr(0, blank == std::string_view::npos ? 0 : blank + 1);
  auto gap = prefix.empty() ? gaps_.end() : gaps_.find(prefix);
  if (gap != gaps_.end() && gap->second.holds(net_id)) return true;
  if (!impl_->run(ZOBEK_AD_COLUMNS "WHERE net_id = ?", {net_id},
                  [&](const Row& r) { *row = ad_of(r); })) {
    return false;
  }
  if (*row || prefix.empty()) return true;
  // The ids with that address part run from the part itself up to, not
  // including, the part ending in '!' instead of its blank (the key's byte
  // order).
  std::string limit(prefix);
  limit.back() = '!';
  IdGap around;
  if (!impl_->run(
          "SELECT (SELECT net_id FROM ads WHERE net_id >= ? AND net_id < ?"
          " ORDER BY net_id DESC LIMIT 1),"
          " (SELECT net_id FROM ads WHERE net_id > ? AND net_id < ? ORDER BY net_id LIMIT 1)",
          {prefix, net_id, net_id, std::string_view(limit)}, [&](const Row& r) {
            around.has_low = !r.null(0);
            around.low = r.bytes(0);
            around.has_high = !r.null(1);
            around.high = r.bytes(1);
          })) {
    return false;
  }
  if (gap == gaps_.end()) {
    gaps_.emplace(std::string(prefix), std::move(around));
  } else {
    gap->second = std::move(around);
  }
  return true;
}

bool NetState::ads_in_category(int category, std::vector<AdRow>* rows) {
  rows->clear();
  return impl_->run(ZOBEK_AD_COLUMNS "WHERE category = ? AND record_no >= 0 ORDER BY record_no",
                    {int64_t{category}}, [&](const Row& r) { rows->push_back(ad_of(r)); });
}

bool NetState::ads_in_category_after(int category, int64_t record_no, std::string_view net_id,
                                     int64_t most, std::vector<AdRow>* rows) {
  rows->clear();
  // The plain bound on record_no is what the index is sought by: the pair
  // alone would be tested row by row from the category's first.
  return impl_->run(ZOBEK_AD_COLUMNS
                    "WHERE category = ? AND record_no >= ? AND (record_no, net_id) > (?, ?)"
                    " ORDER BY record_no, net_id LIMIT ?",
                    {int64_t{category}, std::max<int64_t>(record_no, 0), record_no, net_id, most},
                    [&](const Row& r) { rows->push_back(ad_of(r)); });
}

bool NetState::home_ads_gone_after(int64_t* cursor, int64_t most, std::vector<AdRow>* rows) {
  rows->clear();
  // The rowid as read, before the rows are written again: a row replaced
  // moves on.
  return impl_->run("SELECT " ZOBEK_AD_FIELDS
                    ", rowid FROM ads"
                    " WHERE rowid > ? AND home = 1 AND record_no < 0 AND withdrawn = 0"
                    " ORDER BY rowid LIMIT ?",
                    {*cursor, most}, [&](const Row& r) {
                      rows->push_back(ad_of(r));
                      *cursor = r.number(11);
                    });
}

bool NetState::put_ad(const AdRow& a) {
  // A row inside a stretch known to be empty: the stretch goes on above it
  // (ids come in rising). A rollback only takes rows away, which leaves
  // every stretch empty still.
  const size_t blank = a.net_id.find(' ');
  if (blank != std::string::npos) {
    const auto gap = gaps_.find(std::string_view(a.net_id).substr(0, blank + 1));
    if (gap != gaps_.end() && gap->second.holds(a.net_id)) {
      gap->second.low = a.net_id;
      gap->second.has_low = true;
    }
  }
  return impl_->run(
      "INSERT OR REPLACE INTO ads(net_id, home, category, record_no, seller, date, digest,"
      " withdrawn, version, record, first_msgid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {std::string_view(a.net_id), int64_t{a.home}, int64_t{a.category}, a.record_no,
       Blob{a.seller}, Blob{a.date}, static_cast<int64_t>(a.digest), int64_t{a.withdrawn},
       int64_t{a.version}, Blob{a.record}, Blob{a.first_msgid}});
}

bool NetState::update_ad(const AdRow& a) {
  return impl_->run(
      "UPDATE ads SET record_no = ?, digest = ?, withdrawn = ?, record = ? WHERE net_id = ?",
      {a.record_no, static_cast<int64_t>(a.digest), int64_t{a.withdrawn}, Blob{a.record},
       std::string_view(a.net_id)});
}

bool NetState::move_ad(std::string_view net_id, int64_t record_no) {
  return impl_->run("UPDATE ads SET record_no = ? WHERE net_id = ?", {record_no, net_id});
}

bool NetState::see_ad(std::string_view net_id, int64_t record_no, std::string_view record,
                      std::string_view date) {
  return impl_->run("UPDATE ads SET record_no = ?, record = ?, date = ? WHERE net_id = ?",
                    {record_no, Blob{record}, Blob{date}, net_id});
}

bool NetState::far_ads_of_seller(std::string_view seller, std::vector<AdRow>* rows) {
  rows->clear();
  return impl_->run(ZOBEK_AD_COLUMNS "WHERE home = 0 AND seller = ? AND withdrawn = 0",
                    {Blob{seller}}, [&](const Row& r) { rows->push_back(ad_of(r)); });
}

bool NetState::far_ads_of(std::string_view home, std::vector<AdRow>* rows) {
  rows->clear();
  return impl_->run(
      ZOBEK_AD_COLUMNS "WHERE home = 0 AND substr(net_id, 1, ?) = ? ORDER BY category, record_no",
      {static_cast<int64_t>(home.size() + 1), std::string_view(std::string(home) + " ")},
      [&](const Row& r) { rows->push_back(ad_of(r)); });
}

bool NetState::meta_value(std::string_view key, int64_t* value) {
  *value = 0;
  return impl_->run("SELECT value FROM meta WHERE key = ?", {key},
                    [&](const Row& r) { *value = r.number(0); });
}

bool NetState::set_meta_value(std::string_view key, int64_t value) {
  return impl_->run("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", {key, value});
}

bool NetState::add_ignored(std::string_view address) {
  return impl_->run("INSERT OR IGNORE INTO ignored(address) VALUES(?)", {address});
}

bool NetState::ignored(std::vector<std::string>* addresses) {
  addresses->clear();
  return impl_->run("SELECT address FROM ignored ORDER BY address", {},
                    [&](const Row& r) { addresses->push_back(r.bytes(0)); });
}

bool NetState::put_thread(std::string_view local, std::string_view far, std::string_view msgid) {
  return impl_->run("INSERT OR REPLACE INTO threads(local, far, msgid) VALUES(?, ?, ?)",
                    {Blob{local}, Blob{far}, Blob{msgid}});
}

bool NetState::thread(std::string_view local, std::string_view far, std::string* msgid) {
  msgid->clear();
  return impl_->run("SELECT msgid FROM threads WHERE local = ? AND far = ?",
                    {Blob{local}, Blob{far}}, [&](const Row& r) { *msgid = r.bytes(0); });
}

bool NetState::home_sellers(std::string_view prefix, std::vector<std::string>* names) {
  names->clear();
  // Letter case does not count in a caller's name: upper() folds a..z here,
  // the caller finds the rest (same_caller).
  return impl_->run(
      "SELECT DISTINCT seller FROM ads WHERE home = 1 AND upper(substr(seller, 1, ?)) = upper(?)",
      {static_cast<int64_t>(prefix.size()), Blob{prefix}},
      [&](const Row& r) { names->push_back(r.bytes(0)); });
}

// The id in w is ignored, as SQLite assigns one. Empty bytes go in as a blob of length zero, which
// NOT NULL accepts.
bool NetState::add_write(const AdWrite& w) {
  return impl_->run("INSERT INTO writes(net_id, category, record_no, bytes) VALUES(?, ?, ?, ?)",
                    {std::string_view(w.net_id), int64_t{w.category}, w.record_no, Blob{w.bytes}});
}

// Listed in the order they were added, so two writes to one record can be replayed with the later
// one last.
bool NetState::writes(std::vector<AdWrite>* out) {
  out->clear();
  return impl_->run("SELECT id, net_id, category, record_no, bytes FROM writes ORDER BY id", {},
                    [&](const Row& r) {
                      out->push_back(AdWrite{r.number(0), r.bytes(1), static_cast<int>(r.number(2)),
                                             r.number(3), r.bytes(4)});
                    });
}

// Drops the whole list, whereas deliveries, marks and packets go one at a time; call it only once
// every write has been carried out.
bool NetState::clear_writes() { return impl_->run("DELETE FROM writes", {}); }

bool NetState::add_delivery(std::string_view bytes) {
  return impl_->run("INSERT INTO deliveries(bytes) VALUES(?)", {Blob{bytes}});
}

bool NetState::deliveries(std::vector<Delivery>* out) {
  out->clear();
  return impl_->run("SELECT id, bytes FROM deliveries ORDER BY id", {}, [&](const Row& r) {
    out->push_back(Delivery{r.number(0), r.bytes(1)});
  });
}

// Dropping an id that is already gone succeeds, so a repeat does no harm.
bool NetState::drop_delivery(int64_t id) {
  return impl_->run("DELETE FROM deliveries WHERE id = ?", {id});
}

bool NetState::add_mark(int64_t record_no, uint64_t digest) {
  return impl_->run("INSERT INTO marks(record_no, digest) VALUES(?, ?)",
                    {record_no, static_cast<int64_t>(digest)});
}

bool NetState::marks(std::vector<SentMark>* out) {
  out->clear();
  return impl_->run("SELECT id, record_no, digest FROM marks ORDER BY id", {}, [&](const Row& r) {
    out->push_back(SentMark{r.number(0), r.number(1), static_cast<uint64_t>(r.number(2))});
  });
}

bool NetState::drop_mark(int64_t id) { return impl_->run("DELETE FROM marks WHERE id = ?", {id}); }

// Recording the same name twice leaves one row.
bool NetState::add_packet(std::string_view name) {
  return impl_->run("INSERT OR IGNORE INTO packets(name) VALUES(?)", {name});
}

bool NetState::packets(std::vector<std::string>* names) {
  names->clear();
  return impl_->run("SELECT name FROM packets ORDER BY name", {},
                    [&](const Row& r) { names->push_back(r.bytes(0)); });
}

bool NetState::drop_packet(std::string_view name) {
  return impl_->run("DELETE FROM packets WHERE name = ?", {name});
}

// Bound as a blob to suit the comparison in names_with_prefix; a name stored as text would never
// match there.
bool NetState::add_name(std::string_view name) {
  return impl_->run("INSERT OR IGNORE INTO names(name) VALUES(?)", {Blob{name}});
}

bool NetState::names_with_prefix(std::string_view prefix, std::vector<std::string>* names) {
  names->clear();
  return impl_->run("SELECT name FROM names WHERE upper(substr(name, 1, ?)) = upper(?)",
                    {static_cast<int64_t>(prefix.size()), Blob{prefix}},
                    [&](const Row& r) { names->push_back(r.bytes(0)); });
}

}  // namespace zobek
