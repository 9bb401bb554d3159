// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/ad_places.h"

#include <map>
#include <set>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/message_name_index.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/text_field.h"
#include "utility/common/ad_alignment.h"
#include "utility/net/category_rows.h"
#include "utility/net/record_scan.h"

namespace zobek {
namespace {

// The known ad of a row.
KnownAd known_of(const AdRow& row) {
  KnownAd k;
  k.tag = row.net_id;
  k.record_no = row.record_no;
  k.digest = row.digest;
  k.seller = row.seller;
  k.date = row.date;
  k.seen = row.record.size() == kAdRecordSize;
  if (k.seen) k.last_seen = ad_signature(reinterpret_cast<const uint8_t*>(row.record.data()));
  return k;
}

// The known ads read, and the rows' changes written, this many at a time.
constexpr size_t kBatch = 512;

// A row's change that the alignment found: where the ad stands now, and
// for an ad edited here (or renewed) its record as now seen there.
struct RowChange {
  std::string net_id;
  int64_t now = -1;
  std::string record;  // empty: only moved
};

// Finds every known ad of the category in its file again. The rows come
// in batches and their changes go back in batches inside one transaction,
// so neither the file nor the category is ever held whole.
bool align_category(NetRun& run, int category) {
  CategoryBatches batches(run.state, category, static_cast<int64_t>(kBatch));
  const KnownAdBatches known = [&](std::vector<KnownAd>* batch, FileFailure*) {
    batch->clear();
    std::vector<AdRow> rows;
    if (!batches.next(&rows)) return false;
    for (const AdRow& row : rows) batch->push_back(known_of(row));
    return true;
  };
  std::vector<RowChange> changes;
  bool begun = false;
  const auto write = [&] {
    if (changes.empty()) return true;
    if (!begun && !run.state.begin()) return false;
    begun = true;
    for (const RowChange& c : changes) {
      // A renewal moved its date: the key it is found by from now on.
      const bool ok =
          c.record.empty()
              ? run.state.move_ad(c.net_id, c.now)
              : run.state.see_ad(c.net_id, c.now, c.record,
                                 text_field_view(reinterpret_cast<const uint8_t*>(c.record.data()) +
                                                     kAdDateOffset,
                                                 kAdDateWidth));
      if (!ok) return false;
    }
    changes.clear();
    return true;
  };
  bool state_failed = false;
  // Most rows stand where they stood, or only moved down; an ad edited
  // here keeps its record as now seen.
  const PlaceOfAd place = [&](const KnownAd& ad, int64_t now, const uint8_t* record) {
    const bool same_record = now < 0 || (ad.seen && ad_digest(record) == ad.last_seen.digest);
    if (!same_record) {
      changes.push_back(RowChange{
          ad.tag, now, std::string(reinterpret_cast<const char*>(record), kAdRecordSize)});
    } else if (now != ad.record_no) {
      changes.push_back(RowChange{ad.tag, now, {}});
    }
    if (changes.size() < kBatch || write()) return true;
    state_failed = true;
    return false;
  };
  FileFailure failure;
  const bool aligned = align_known_ads(run.dir, ad_file_name(category), known, place, &failure);
  if (aligned && write()) return !begun || run.state.commit() || run.fail_state();
  if (begun) run.state.rollback();
  if (!aligned && !state_failed && failure.failed()) return run.fail(failure);
  return run.fail_state();
}

// The record number of a record with that digest among those not claimed;
// -1 when there is none. after a crash only.
int64_t find_record(const DoorDir& dir, const std::string& name, size_t size, uint64_t digest,
                    uint64_t (*digest_of)(const uint8_t*), std::set<int64_t>* claimed, bool* ok,
                    FileFailure* failure) {
  int64_t found = -1;
  *ok = each_record(
      dir, name, size,
      [&](int64_t n, const uint8_t* r) {
        if (found < 0 && claimed->count(n) == 0 && digest_of(r) == digest) found = n;
      },
      failure);
  if (found >= 0) claimed->insert(found);
  return found;
}

// A new ad of an import: a record to append for a row that has no place yet.
bool is_new_ad(const PendingWrite& pw) {
  return pw.write.bytes.size() == kAdRecordSize && pw.row.record_no < 0;
}

// Makes a write that appends nothing: the record rewritten where the row
// stands (a deletion made here since stays), or, with no bytes, the ad
// marked deleted as the door deletes, raising its category's flag.
// After a crash the flag is raised for a record found deleted too: the
// deletion may be this job's, made before it was killed.
bool write_in_place(NetRun& run, const AdWrite& w, const AdRow& row, DeletionFlags* flags,
                    bool after_crash) {
  const std::string name = ad_file_name(row.category);
  FileFailure failure;
  if (!w.bytes.empty()) {
    if (w.bytes.size() != kAdRecordSize || row.record_no < 0) return true;
    return store_record(run.dir, name, kAdRecordSize, row.record_no,
                        reinterpret_cast<const uint8_t*>(w.bytes.data()), kAdDeletedOffset,
                        &failure) ||
           run.fail(failure);
  }
  if (row.record_no < 0) return true;
  RecordFile file;
  AdBytes record;
  if (!file.open(run.dir, name, kAdRecordSize, RecordFile::Mode::kRead) ||
      !file.read(row.record_no, record.data()) || !file.close()) {
    return run.fail(file.failure().failed() ? file.failure().text()
                                            : run.dir.path_of(name) + ": read: the ad is gone");
  }
  if (record[kAdDeletedOffset] != 0) {
    if (after_crash) (*flags)[row.category] = 1;
    return true;
  }
  record[kAdDeletedOffset] = 1;
  if (!store_record(run.dir, name, kAdRecordSize, row.record_no, record.data(), -1, &failure)) {
    return run.fail(failure);
  }
  (*flags)[row.category] = 1;
  return true;
}

// Whether record record_no of the file holds bytes already (its deleted
// mark left out): after a crash, a write that was made needs no second
// one. *there false when it does not, or the record is not whole.
bool already_there(const DoorDir& dir, const std::string& name, int64_t record_no,
                   const uint8_t* bytes, bool* there, FileFailure* failure) {
  *there = false;
  if (record_no < 0 || !dir.exists(name)) return true;
  RecordFile file;
  if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  AdBytes record;
  const int64_t got = file.read_run(record_no, 1, record.data());
  if (got < 0) return fail(failure, file.failure());
  *there = got == 1 && ad_digest(record.data()) == ad_digest(bytes);
  return file.close() || fail(failure, file.failure());
}

}  // namespace

bool align_places(NetRun& run) {
  for (int c = 1; c <= kCategoryCount; ++c) {
    if (!align_category(run, c)) return false;
  }
  return true;
}

bool raise_flags(NetRun& run, const DeletionFlags& flags) {
  bool any = false;
  for (uint8_t b : flags.bytes) any = any || b != 0;
  FileFailure failure;
  if (!any || merge_deletion_flags_file(run.dir, DeletionFlags{}, flags, &failure)) return true;
  return run.fail(failure);
}

bool finish_writes(NetRun& run, bool after_crash) {
  std::vector<AdWrite> writes;
  if (!run.state.writes(&writes)) return run.fail_state();
  if (writes.empty()) return true;
  std::vector<PendingWrite> pending;
  for (AdWrite& w : writes) {
    std::optional<AdRow> found;
    if (!run.state.find_ad(w.net_id, &found)) return run.fail_state();
    if (found) pending.push_back(PendingWrite{std::move(w), *found});
  }
  return apply_writes(run, pending, after_crash);
}

bool apply_writes(NetRun& run, const std::vector<PendingWrite>& writes, bool after_crash) {
  std::vector<AdRow> done;
  std::vector<const std::string*> done_bytes;  // beside done: what an append writes
  std::map<int, std::vector<size_t>> appends;  // category -> indexes into done
  std::map<int, std::set<int64_t>> claimed;    // records that known rows hold
  DeletionFlags flags;
  FileFailure failure;
  for (const PendingWrite& pw : writes) {
    const AdWrite& w = pw.write;
    AdRow row = pw.row;
    const std::string name = ad_file_name(row.category);
    if (!w.bytes.empty() && w.bytes.size() != kAdRecordSize) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(w.bytes.data());
    if (!w.bytes.empty() && row.record_no < 0) {
      row.digest = ad_digest(bytes);
      if (after_crash) {
        auto& taken = claimed[row.category];
        if (taken.empty()) {
          std::vector<AdRow> known;
          if (!run.state.ads_in_category(row.category, &known)) return run.fail_state();
          for (const AdRow& k : known) taken.insert(k.record_no);
          taken.insert(-1);
        }
        bool ok = true;
        row.record_no =
            find_record(run.dir, name, kAdRecordSize, row.digest, ad_digest, &taken, &ok, &failure);
        if (!ok) return run.fail(failure);
        if (row.record_no >= 0) {
          done.push_back(std::move(row));
          continue;
        }
      }
      appends[row.category].push_back(done.size());
      done_bytes.resize(done.size() + 1, nullptr);
      done_bytes[done.size()] = &w.bytes;
      done.push_back(std::move(row));
      continue;
    }
    bool made = false;
    if (after_crash && !w.bytes.empty() &&
        !already_there(run.dir, name, row.record_no, bytes, &made, &failure)) {
      return run.fail(failure);
    }
    if (!made && !write_in_place(run, w, row, &flags, after_crash)) return false;
    if (w.bytes.empty()) {
      row.withdrawn = true;
    } else {
      row.digest = ad_digest(bytes);
    }
    done.push_back(std::move(row));
  }
  for (auto& [category, indexes] : appends) {
    std::string bytes;
    bytes.reserve(indexes.size() * kAdRecordSize);
    for (size_t i : indexes) bytes += *done_bytes[i];
    int64_t first = 0;
    const std::string name = ad_file_name(category);
    if (!append_records(run.dir, name, kAdRecordSize,
                        reinterpret_cast<const uint8_t*>(bytes.data()), indexes.size(), &first,
                        &failure)) {
      return run.fail(failure);
    }
    for (size_t k = 0; k < indexes.size(); ++k) {
      done[indexes[k]].record_no = first + static_cast<int64_t>(k);
    }
  }
  run.at("records written");
  if (!run.state.begin()) return run.fail_state();
  bool ok = true;
  for (const AdRow& row : done) ok = ok && run.state.update_ad(row);
  ok = ok && run.state.clear_writes();
  if (!ok || !run.state.commit()) {
    run.state.rollback();
    return run.fail_state();
  }
  return raise_flags(run, flags);
}

bool commit_and_write(NetRun& run, std::vector<PendingWrite>& writes) {
  // The new ads of each category, in the order they came.
  std::map<int, std::vector<PendingWrite*>> appends;
  std::vector<const PendingWrite*> in_place;
  for (PendingWrite& pw : writes) {
    if (is_new_ad(pw)) {
      appends[pw.row.category].push_back(&pw);
    } else {
      in_place.push_back(&pw);
    }
  }
  // Held from before the ends are read until the records are appended, in
  // the order of the categories (as any other holder of several takes
  // them): no door appends in between, so the numbers the rows take are
  // those the records get.
  std::vector<FileHold> holds(appends.size());
  std::vector<int64_t> firsts;
  FileFailure failure;
  bool ok = true;
  size_t h = 0;
  for (auto& [category, list] : appends) {
    const std::string name = ad_file_name(category);
    int64_t next = 0;
    if (!hold_for_write(run.dir, name, &holds[h++], &failure) ||
        !record_count(run.dir, name, kAdRecordSize, &next, &failure)) {
      run.state.rollback();
      return run.fail(failure);
    }
    firsts.push_back(next);
    for (PendingWrite* pw : list) {
      pw->row.record_no = next++;
      ok = ok && run.state.put_ad(pw->row) && run.state.add_write(pw->write);
    }
  }
  if (!ok || !run.state.commit()) {
    run.state.rollback();
    return run.fail_state();
  }
  run.at("rows placed");
  h = 0;
  std::string bytes;
  for (auto& [category, list] : appends) {
    bytes.clear();
    bytes.reserve(list.size() * kAdRecordSize);
    for (const PendingWrite* pw : list) bytes += pw->write.bytes;
    const std::string name = ad_file_name(category);
    int64_t first = 0;
    if (!append_records(run.dir, name, kAdRecordSize,
                        reinterpret_cast<const uint8_t*>(bytes.data()), list.size(), &first,
                        &failure)) {
      return run.fail(failure);
    }
    // Cannot be while the file is held; should it be, the rows are wrong
    // and the next run finds the records again.
    if (first != firsts[h]) {
      return run.fail(run.dir.path_of(name) + ": write: the records went to " +
                      std::to_string(first) + " instead of " + std::to_string(firsts[h]));
    }
    holds[h++].release();
  }
  DeletionFlags flags;
  for (const PendingWrite* pw : in_place) {
    if (!write_in_place(run, pw->write, pw->row, &flags, false)) return false;
  }
  run.at("records written");
  return raise_flags(run, flags);
}

bool drop_made_writes(NetRun& run) { return run.state.clear_writes() || run.fail_state(); }

bool finish_deliveries(NetRun& run, bool after_crash) {
  std::vector<Delivery> deliveries;
  if (!run.state.deliveries(&deliveries)) return run.fail_state();
  std::set<int64_t> claimed{-1};
  FileFailure failure;
  for (const Delivery& d : deliveries) {
    if (d.bytes.size() != kMessageRecordSize) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(d.bytes.data());
    bool there = false;
    if (after_crash) {
      bool ok = true;
      there = find_record(run.dir, kMessageFile, kMessageRecordSize, message_digest(bytes),
                          message_digest, &claimed, &ok, &failure) >= 0;
      if (!ok) return run.fail(failure);
    }
    if (!there &&
        !store_record(run.dir, kMessageFile, kMessageRecordSize, -1, bytes, -1, &failure)) {
      return run.fail(failure);
    }
    const MessageRecord m = decode_message(bytes);
    if (!add_live_message_name(run.dir, m.recipient, &failure)) return run.fail(failure);
    run.at("records written");
    if (!run.state.begin() || !run.state.drop_delivery(d.id) || !run.state.commit()) {
      run.state.rollback();
      return run.fail_state();
    }
  }
  return true;
}

}  // namespace zobek
