// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's speed report: each heavy job of the door and the utility timed
// next to a yardstick measured in the same run on the same bytes, with the
// ratio of the two and the peak memory of the process. One case per run of
// the program, so that the peak memory is the case's own; bench/run.sh runs
// them all and prints the table.
//
//   speed_report compact N   compaction of an ad file of N ads, one in ten
//                            deleted or expired, against `cp` + `sync FILE`
//                            (a copy made durable) of the same file
//   speed_report compact N F  the same over F ad files of N / F ads each,
//                            every flag raised, against `cp` of the F files
//                            + `sync` of the copies
//   speed_report search N [C]  a keyword search through a whole category of
//                            N ads, page by page, against `cat FILE`; with
//                            C, through categories 1 to C of N ads each
//                            (View Ads for all categories), against `cat`
//                            of the C files
//   speed_report search-newest N  the same search of one category with the
//                            kit's list_order = newest: the file read from
//                            its end, against `cat FILE`
//   speed_report names N D   the names rebuild of N messages to D recipients
//                            in random order, against `cat` of MESS.DAT
//   speed_report names-io N D  the same rebuild's reading of MESS.DAT and its
//                            durable writing of D entries alone, no name
//                            looked up, against `cat` of MESS.DAT
//   speed_report flood MB    a caller on a real socket who sends MB megabytes
//                            at once and then Q: the time until the kit
//                            answers the Q, against reading the same bytes
//                            straight from the socket
//   speed_report web N       the first web export of N live ads in 20
//                            categories (a page each) into a new folder,
//                            against `cat` of the ad files followed by
//                            `cp -r` of the finished site
//   speed_report web-again N the export after 100 new ads in category 1,
//                            over the site and working copy of the board
//                            before them, against the same yardstick
//   speed_report net-export N  `zobekutl --net` as cron runs it (the default
//                            log ZOBEK.LOG and the run's summary) on a board
//                            with N new ads: packets of 512 KB holding N
//                            messages to the outbound, against `cat` of
//                            those packets plus the N rows of the state it
//                            stores, inserted alone
//   speed_report net-import N  the same on the packets of N far ads in the
//                            inbound, against `cat` of the packets plus the
//                            3 N rows it stores (ads, message ids seen,
//                            writes), inserted alone
//   speed_report notice N    the counts of the log-on notice for a caller
//                            with 5 saved searches on a board of N ads in 20
//                            categories (and 10,000 callers in CALLERS.DAT),
//                            a seventh of them placed since his last visit,
//                            against
//                            one keyword search over all 20 categories of
//                            the same board
//   speed_report net-align N  `zobekutl --net` on a board of N exported ads
//                            after a compaction dropped every other one: each
//                            ad found again, N / 2 withdrawals sent, against
//                            `cat` of the ad file plus N / 2 rows inserted
//                            alone
//   speed_report net-export N floor, net-import N floor  the floor of those
//                            jobs against the same yardstick: the same
//                            files read, the same packets (export) or ad
//                            file (import) written and made durable as the
//                            job makes them, the same rows inserted; no
//                            message built, parsed or checked
//   speed_report net-import N safe-floor  the import's floor with the rows
//                            written as a crash-safe import must: a
//                            transaction per chunk of 2,000 ads (rows at
//                            their places, ids seen, writes), its commit,
//                            the chunk's records appended and synced under
//                            the file's lock, the writes dropped in the
//                            next chunk's transaction
//
// Each case is run in pairs with its yardstick, in alternating order, after
// a `sync` so that no earlier writes are pending; the medians are reported.
// The page cache is warm: every file has just been written or read. The
// files go to a scratch folder under $TMPDIR (or /tmp), removed at the end;
// the largest ad file is 470 MB.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "door/ads/ad_files.h"
#include "door/ads/ad_search_order.h"
#include "door/ads/caller_news.h"
#include "door/kit/kit.h"
#include "platform/platform.h"
#include "shared/caller_file.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "shared/file_event_log.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "shared/text.h"
#include "utility/common/exit_status.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/common/utility_options.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/new_names.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/utility_console.h"
#include "utility/net/net_job.h"
#include "utility/net/net_state.h"
#include "utility/run_job.h"
#include "utility/web/web_export.h"

namespace zobek {
namespace {

using bench::QuietPlatform;
using bench::ScratchDir;

// Writes count records made by make(i) to the file, a thousand at a time,
// so that making the file takes little memory itself.
template <typename Make>
void write_records(const std::string& path, int64_t count, Make make) {
  bench::FileWriter out(path);
  std::string chunk;
  for (int64_t i = 0; i < count; ++i) {
    const auto bytes = make(i);
    chunk.append(bytes.begin(), bytes.end());
    if (chunk.size() >= 1000 * bytes.size()) {
      out.write(chunk);
      chunk.clear();
    }
  }
  out.write(chunk);
}

const char* const kWords[] = {"BIKE",  "CHAIR", "TABLE",  "RED",   "BLUE",  "GOOD",  "USED",
                              "NEW",   "CHEAP", "LAMP",   "SOFA",  "DESK",  "BOOKS", "RADIO",
                              "MODEM", "DISKS", "CABLES", "GREEN", "SMALL", "LARGE"};

std::string words(std::mt19937& random, size_t max) {
  std::string text;
  while (true) {
    const std::string word = kWords[random() % std::size(kWords)];
    if (text.size() + 1 + word.size() > max) return text;
    text += (text.empty() ? "" : " ") + word;
  }
}

// One in ten ads goes: half of them deleted, half expired. One ad in ten
// thousand holds the word ZEBRA in its fourth description line.
AdBytes make_ad(int64_t i, std::mt19937& random) {
  AdRecord ad;
  ad.seller = "CALLER " + std::to_string(i % 997);
  ad.date = i % 20 == 19 ? "20250101" : "20261201";
  ad.deleted = i % 20 == 9 ? 1 : 0;
  ad.phone = "555-" + std::to_string(1000 + i % 9000);
  ad.extra = "X";
  ad.title = words(random, kAdTitleWidth);
  for (std::string& line : ad.description) line = words(random, kAdDescriptionWidth);
  if (i % 10000 == 5000) ad.description[3] = "A ZEBRA FOR SALE";
  ad.price = std::to_string(i % 500);
  return encode_ad(ad);
}

// make_ad's ad with none deleted, for the jobs that take live ads.
AdBytes live_ad(int64_t i, std::mt19937& random) {
  AdBytes bytes = make_ad(i, random);
  bytes[kAdDeletedOffset] = 0;
  return bytes;
}

double seconds_of(const std::function<bool()>& job, bool* ok) {
  const double start = bench::seconds_now();
  *ok = job() && *ok;
  return bench::seconds_now() - start;
}

bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Pairing {
  int runs;
  std::function<void()> before_each;  // not timed
  std::function<bool()> job;
  std::function<bool()> yardstick;
};

// Prints one line: case, records, job, yardstick, ratio, peak RSS.
int run_pairs(const std::string& name, int64_t records, const std::string& yardstick_name,
              const Pairing& p) {
  std::vector<double> job, yard;
  bool ok = true;
  for (int r = 0; r < p.runs && ok; ++r) {
    for (int k = 0; k < 2; ++k) {
      const bool job_turn = (k == 0) == (r % 2 == 0);
      if (p.before_each) p.before_each();
      shell("sync");
      if (job_turn) {
        job.push_back(seconds_of(p.job, &ok));
      } else {
        yard.push_back(seconds_of(p.yardstick, &ok));
      }
    }
  }
  if (!ok) {
    bench::print_error("%s: a run failed\n", name.c_str());
    return 1;
  }
  const double j = median(job), y = median(yard);
  bench::print("| %s | %lld | %.3f s | %s %.3f s | %.2f | %.1f MB |\n", name.c_str(),
               static_cast<long long>(records), j, yardstick_name.c_str(), y, j / y,
               static_cast<double>(bench::peak_rss_kb()) / 1024);
  return 0;
}

int runs_for(int64_t records) { return records >= 1000000 ? 5 : records >= 100000 ? 9 : 21; }

int compact_case(int64_t records) {
  ScratchDir scratch;
  std::mt19937 random(1);
  write_records(scratch.file("SOURCE.dat"), records, [&](int64_t i) { return make_ad(i, random); });
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  UtilityConsole console(platform);
  const std::string source = scratch.file("SOURCE.dat");
  const std::string ad_file = scratch.file("AD01.dat");
  const std::string copy = scratch.file("COPY.dat");
  Pairing p;
  p.runs = runs_for(records);
  p.before_each = [&] {
    bench::copy_file(source, ad_file);
    bench::remove_file(copy);
  };
  p.job = [&] {
    ExpiryDays expiry{};
    expiry[1] = 365;
    DeletionFlags flags;
    flags.bytes.fill(0);
    flags[1] = 1;
    PassContext context{dir, console, platform.free_bytes(""), CivilDate{2026, 12, 21}, {}};
    int error_ad = 0;
    return compact_ads(context, expiry, flags, &error_ad) == UtilityError::kNone && flags[1] == 0;
  };
  p.yardstick = [&] { return shell("cp " + source + " " + copy + " && sync " + copy); };
  return run_pairs("compaction", records, "cp + sync", p);
}

// The ad pass over `files` ad files sharing `records` ads: what a board's
// nightly run does, one folder sync for all of them.
int compact_files_case(int64_t records, int files) {
  ScratchDir scratch;
  std::mt19937 random(1);
  const int64_t each = records / files;
  std::string copies;
  for (int n = 1; n <= files; ++n) {
    const std::string source = scratch.file("SOURCE" + std::to_string(n) + ".dat");
    write_records(source, each, [&](int64_t i) { return make_ad(i, random); });
    copies += " " + scratch.file("COPY" + std::to_string(n) + ".dat");
  }
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  UtilityConsole console(platform);
  Pairing p;
  p.runs = runs_for(records);
  p.before_each = [&] {
    for (int n = 1; n <= files; ++n) {
      bench::copy_file(scratch.file("SOURCE" + std::to_string(n) + ".dat"),
                       scratch.file(ad_file_name(n)));
      bench::remove_file(scratch.file("COPY" + std::to_string(n) + ".dat"));
    }
  };
  p.job = [&] {
    ExpiryDays expiry{};
    DeletionFlags flags;
    flags.bytes.fill(0);
    for (int n = 1; n <= files; ++n) {
      expiry[static_cast<size_t>(n)] = 365;
      flags[n] = 1;
    }
    PassContext context{dir, console, platform.free_bytes(""), CivilDate{2026, 12, 21}, {}};
    int error_ad = 0;
    return compact_ads(context, expiry, flags, &error_ad) == UtilityError::kNone && flags[1] == 0;
  };
  // cp of each file to its copy, then one sync of the copies.
  std::string cp;
  for (int n = 1; n <= files; ++n) {
    cp += "cp " + scratch.file("SOURCE" + std::to_string(n) + ".dat") + " " +
          scratch.file("COPY" + std::to_string(n) + ".dat") + " && ";
  }
  p.yardstick = [&] { return shell(cp + "sync" + copies); };
  return run_pairs("compaction, " + std::to_string(files) + " files", records, "cp + sync", p);
}

// Page by page through the whole category, as the browse list does; the
// number of ads found, -1 when a search failed.
int64_t search_category(const DoorDir& dir, int category, ListOrder order = ListOrder::kFileOrder) {
  auto page = std::make_unique<AdPage>();
  int32_t position = -1;
  int count = 0;
  int64_t found = 0;
  do {
    if (search_ads_in_order(dir, order, *page, "", "", "zebra", category, position, count) !=
        DoorError::kNone) {
      return -1;
    }
    found += count;
  } while (count == kAdPageSize);
  return found;
}

// categories = 1: AD01.dat alone. More: the walk over the categories 1 to
// that number, as View Ads makes it for all categories; their files are
// names of one file (hard links), so the page cache holds them all and the
// disk needs room for one.
int search_case(int64_t records, int categories, ListOrder order = ListOrder::kFileOrder) {
  ScratchDir scratch;
  std::mt19937 random(2);
  write_records(scratch.file("AD01.dat"), records, [&](int64_t i) { return make_ad(i, random); });
  std::string files = scratch.file("AD01.dat");
  for (int n = 2; n <= categories; ++n) {
    const std::string name = ad_file_name(n);
    bench::hard_link(scratch.file("AD01.dat"), scratch.file(name));
    files += " " + scratch.file(name);
  }
  const DoorDir dir(scratch.path(), &posix_file_system());
  Pairing p;
  p.runs = categories > 1 ? 5 : 3 * runs_for(records);
  p.job = [&] {
    for (int n = 1; n <= categories; ++n) {
      const int64_t found = search_category(dir, n, order);
      if (found < 0 || (found == 0 && records >= 10000)) return false;
    }
    return true;
  };
  p.yardstick = [&] { return shell("cat " + files + " > /dev/null"); };
  if (order == ListOrder::kNewestFirst) {
    return run_pairs("keyword search, newest first", records, "cat", p);
  }
  if (categories == 1) return run_pairs("keyword search", records, "cat", p);
  return run_pairs("keyword search, " + std::to_string(categories) + " categories",
                   records * categories, "cat", p);
}

// The notice's counts on a board of `records` ads, a twentieth in each
// category (one file of them under twenty names, as the search's walk),
// placed in order over the first 21 days of December but for make_ad's
// expired ones, which stand among them as a far board's backlog would.
// The caller was last here on the 19th: a seventh of the ads are new, and
// his five searches (two of them for words in nearly every ad) test those;
// his own ads are looked for in every category (each keeps ads a year).
int notice_case(int64_t records) {
  ScratchDir scratch;
  std::mt19937 random(3);
  const int64_t per_category = records / kCategoryCount;
  write_records(scratch.file("AD01.dat"), per_category, [&](int64_t i) {
    AdBytes ad = make_ad(i, random);
    if (i % 20 != 19) {
      const std::string date = "202612" + two_digits(static_cast<int>(1 + i * 21 / per_category));
      std::copy(date.begin(), date.end(), ad.begin() + kAdDateOffset + 1);
    }
    return ad;
  });
  for (int n = 2; n <= kCategoryCount; ++n) {
    bench::hard_link(scratch.file("AD01.dat"), scratch.file(ad_file_name(n)));
  }
  write_records(scratch.file(kCallerFile), 10000, [&](int64_t i) {
    CallerRecord caller;
    caller.name = "CALLER " + std::to_string(i);
    caller.last_visit = "20261219";
    return encode_caller(caller);
  });
  const std::string me = "CALLER 5";
  CallerRecord mine;
  mine.name = me;
  mine.last_visit = "20261219";
  for (const auto& [category, keyword] : std::vector<std::pair<int16_t, std::string>>{
           {0, "zebra"}, {0, "quilt"}, {3, ""}, {7, "violin"}, {0, "jukebox"}}) {
    SavedSearch search;
    search.category = category;
    search.keyword = keyword;
    mine.searches.push_back(search);
  }
  const DoorDir dir(scratch.path(), &posix_file_system());
  if (!update_caller(dir, me, [&](CallerRecord& caller) {
        caller = mine;
        return true;
      })) {
    return 1;
  }
  CategoryTable categories;
  for (int n = 1; n <= kCategoryCount; ++n) {
    categories[n].name = "CATEGORY " + std::to_string(n);
    categories[n].expiry_days = 365;
  }
  Pairing p;
  p.runs = 5;
  p.job = [&] {
    CallerRecord caller;
    CallerNews news;
    int16_t error_category = 0;
    return read_caller(dir, me, &caller) && caller.searches.size() == 5 &&
           gather_news(dir, categories, me, caller, CivilDate{2026, 12, 21}, &news,
                       &error_category) == DoorError::kNone &&
           news.new_ads[0] > 0;
  };
  p.yardstick = [&] {
    for (int n = 1; n <= kCategoryCount; ++n) {
      if (search_category(dir, n) <= 0) return false;
    }
    return true;
  };
  return run_pairs("notice, 5 saved searches", per_category * kCategoryCount,
                   "keyword search, 20 categories", p);
}

// MESS.DAT in the scratch folder: every recipient at least once, the rest
// at random, all in random order. Message i goes to the recipient of slot
// p(i) of a shuffle of the messages (p a bijection of 0..messages-1, so no
// table of them takes memory before the rebuild is measured); slots below
// the number of recipients name each once, the others one at random. The
// door stores recipients padded with blanks to 40.
void write_messages(const ScratchDir& scratch, int64_t messages, int64_t recipients) {
  std::mt19937 random(3);
  const uint64_t size = static_cast<uint64_t>(messages);
  uint64_t step = size / 2 + 7919;
  while (std::gcd(step, size) != 1) ++step;
  const uint64_t offset = random() % size;
  write_records(scratch.file("MESS.DAT"), messages, [&](int64_t i) {
    const uint64_t slot = (static_cast<uint64_t>(i) * step + offset) % size;
    const int64_t to = slot < static_cast<uint64_t>(recipients)
                           ? static_cast<int64_t>(slot)
                           : static_cast<int64_t>(std::hash<uint64_t>{}(slot * 2654435761u) %
                                                  static_cast<uint64_t>(recipients));
    MessageRecord m;
    m.recipient = "CALLER " + std::to_string(to);
    m.sender = "SENDER";
    m.date = "20261220";
    m.title = "BIKE";
    return encode_message(m, /*pad=*/true);
  });
}

int names_case(int64_t messages, int64_t recipients) {
  ScratchDir scratch;
  write_messages(scratch, messages, recipients);
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  UtilityConsole console(platform);
  const std::string mess = scratch.file("MESS.DAT");
  Pairing p;
  p.runs = 7;
  p.job = [&] {
    DeletionFlags flags;
    flags.bytes.fill(1);
    PassContext context{dir, console, platform.free_bytes(""), CivilDate{2026, 12, 21}, {}};
    return rebuild_names(context, flags) == UtilityError::kNone &&
           bench::file_size(scratch.file("MESSNAME.DAT")) ==
               recipients * static_cast<int64_t>(kNameRecordSize);
  };
  p.yardstick = [&] { return shell("cat " + mess + " > /dev/null"); };
  return run_pairs("names rebuild, " + std::to_string(recipients) + " recipients", messages, "cat",
                   p);
}

// What the names rebuild costs before it looks a single name up: MESS.DAT
// read in the rebuild's runs of 512 messages, as many entries as there are
// recipients gathered and written through the rebuild's own writer, the
// file made durable and renamed over MESSNAME.DAT. No name is hashed, so
// the entries are those of the first messages.
int names_io_case(int64_t messages, int64_t recipients) {
  ScratchDir scratch;
  write_messages(scratch, messages, recipients);
  const DoorDir dir(scratch.path(), &posix_file_system());
  const std::string mess = scratch.file("MESS.DAT");
  constexpr int64_t kRun = 512;
  std::vector<uint8_t> run(kRun * kMessageRecordSize);
  Pairing p;
  p.runs = 7;
  p.job = [&] {
    RecordFile messages_file;
    if (!messages_file.open(dir, kMessageFile, kMessageRecordSize, RecordFile::Mode::kRead)) {
      return false;
    }
    NewNames names(dir);
    for (int64_t n = 0;;) {
      const int64_t got = messages_file.read_run(n, kRun, run.data());
      if (got < 0) return false;
      if (got == 0) break;
      for (int64_t i = 0; i < got && n + i < recipients; ++i) {
        if (!names.add(
                entry_of_message(run.data() + static_cast<size_t>(i) * kMessageRecordSize))) {
          return false;
        }
      }
      n += got;
    }
    FileFailure why;
    return names.write_out() && messages_file.close() && names.temp().sync() &&
           names.temp().close() && dir.rename(kNamesTempFile, kMessageNameFile, &why) &&
           bench::file_size(scratch.file("MESSNAME.DAT")) ==
               recipients * static_cast<int64_t>(kNameRecordSize);
  };
  p.yardstick = [&] { return shell("cat " + mess + " > /dev/null"); };
  return run_pairs(
      "names rebuild's reading and writing alone, " + std::to_string(recipients) + " recipients",
      messages, "cat", p);
}

int flood_case(int64_t megabytes) {
  ScratchDir scratch;
  // A PCBOARD.SYS of 128 blanks but the caller's name, ANSI and 60 minutes.
  std::string pcboard(128, ' ');
  pcboard.replace(0, 2, "-1");
  pcboard.replace(84, 8, "FLOODING");
  pcboard[11] = 'Y';
  pcboard[109] = 60;
  pcboard[110] = 0;
  scratch.write("PCBOARD.SYS", pcboard);
  const std::unique_ptr<Platform> platform = make_posix_platform();
  int fds[2] = {-1, -1};
  int writer = -1;
  Pairing p;
  p.runs = 5;
  p.before_each = [&] {
    bench::close_fd(fds[0]);
    if (!bench::socket_pair(fds)) fds[0] = fds[1] = -1;
    scratch.write("zobek.cfg", "caller = socket\nsocket = " + std::to_string(fds[0]) + "\n");
  };
  // Starts the caller and ends him once the Q arrived.
  const auto with_caller = [&](const std::function<bool()>& until_q) {
    writer = bench::start_flood(fds[1], megabytes);
    bench::close_fd(fds[1]);
    const bool got_q = until_q();
    bench::shut_down(fds[0]);
    return bench::child_succeeded(writer) && got_q;
  };
  p.job = [&] {
    Kit kit(*platform, DoorDir(scratch.path(), &posix_file_system()),
            {scratch.file("zobek.cfg"), scratch.path()});
    if (!kit.kit_startup()) return false;
    return with_caller([&] {
      while (!kit.session_over()) {
        if (kit.get_key() == 'Q') return true;
      }
      return false;
    });
  };
  p.yardstick = [&] {
    return with_caller([&] {
      std::vector<char> buf(64 * 1024);
      for (;;) {
        const int64_t n = bench::read_fd(fds[0], buf.data(), buf.size());
        if (n <= 0) return false;
        if (buf[static_cast<size_t>(n) - 1] == 'Q') return true;
      }
    });
  };
  return run_pairs("a key after a flood of " + std::to_string(megabytes) + " MB", megabytes, "read",
                   p);
}

// N live ads, spread evenly over the twenty categories, placed on the
// days of the last two months. again: not the first export into a new
// folder, but the one after 100 new ads in category 1, over the site and
// working copy of the board before them.
int web_case(int64_t ads, bool again) {
  ScratchDir scratch;
  std::mt19937 random(4);
  scratch.write("ZOBEK.CNF", "free\r\nZOBEK Bench BBS\r\nreserved\r\n30\r\n");
  std::string categories;
  for (int n = 1; n <= kCategoryCount; ++n) {
    categories += two_digits(n) + " 90,@X0" + std::string(1, "9ABCDE"[n % 6]) + "CATEGORY " +
                  std::to_string(n) + "\r\n";
  }
  scratch.write("CATEGORY.DAT", categories);
  std::string files;
  for (int n = 1; n <= kCategoryCount; ++n) {
    const int64_t count = ads / kCategoryCount + (n <= ads % kCategoryCount ? 1 : 0);
    write_records(scratch.file(ad_file_name(n)), count, [&](int64_t i) {
      AdBytes bytes = live_ad(i, random);
      const std::string date = i * 60 / std::max<int64_t>(count, 1) < 30 ? "20261101" : "20261201";
      std::copy(date.begin(), date.end(), bytes.begin() + kAdDateOffset + 1);
      return bytes;
    });
    files += " " + scratch.file(ad_file_name(n));
  }
  const std::string first_file = scratch.file(ad_file_name(1));
  const int64_t first_size = ads / kCategoryCount * static_cast<int64_t>(kAdRecordSize) +
                             (ads % kCategoryCount > 0 ? static_cast<int64_t>(kAdRecordSize) : 0);
  std::string new_ads;
  for (int64_t i = 0; i < 100; ++i) {
    AdBytes bytes = live_ad(ads + i, random);
    const std::string date = "20261202";
    std::copy(date.begin(), date.end(), bytes.begin() + kAdDateOffset + 1);
    new_ads.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  NullEventLog log;
  UtilityOptions options;
  options.job = UtilityJob::kWeb;
  options.board_url = "telnet://bbs.example.org";
  options.base_url = "https://bbs.example.org/ads";
  const std::string site = scratch.file("site");
  const std::string copy = scratch.file("copy");
  const auto export_to = [&](const std::string& folder) {
    options.web_dir = folder;
    return export_web(platform, dir, options, log) == kUtilityDone;
  };
  Pairing p;
  // A pair at a million ads takes minutes (a million pages written, copied
  // and removed again): one pair there.
  p.runs = ads >= 1000000 ? 1 : std::max(3, runs_for(ads) / 2);
  std::string yardstick_site = site;
  if (!again) {
    // Each run into a new folder; the yardstick copies a site made once.
    yardstick_site = scratch.file("finished");
    if (!export_to(yardstick_site)) {
      bench::print_error("web: the export failed\n");
      return 1;
    }
    // Its ids too, so that each run is a first export.
    p.before_each = [&] {
      shell("rm -rf " + copy + " " + site + " " + site + ".zobek-new " + site + ".zobek-ids");
    };
  } else {
    // The site and its working copy of the board before, then the new ads.
    p.before_each = [&] {
      shell("rm -rf " + copy);
      bench::truncate_file(first_file, first_size);
      export_to(site);
      export_to(site);
      bench::append_file(first_file, new_ads);
    };
  }
  p.job = [&] { return export_to(site); };
  p.yardstick = [&] {
    return shell("cat" + files + " > /dev/null && cp -r " + yardstick_site + " " + copy);
  };
  if (again) {
    // The yardstick copies the finished site: make it once first.
    p.before_each();
    if (!p.job()) {
      bench::print_error("web: the export failed\n");
      return 1;
    }
  }
  return run_pairs(again ? "web re-export after 100 new ads" : "web export, first", ads,
                   "cat + cp -r", p);
}

// A board for the exchange in the scratch folder: CATEGORY.DAT, ZOBEK.CNF,
// ZOBEKNET.CFG and the mailer's folders.
// far_ads: the board takes every far ad (no day limit, no limit per home),
// as an import of a whole far board's ads of any date needs.
void lay_out_board(const ScratchDir& scratch, const std::string& address, const std::string& uplink,
                   bool far_ads = false) {
  std::string categories;
  for (int n = 1; n <= kCategoryCount; ++n) {
    categories +=
        two_digits(n) + (far_ads ? " 0" : " 30") + ",@X0ECATEGORY " + std::to_string(n) + "\r\n";
  }
  scratch.write("CATEGORY.DAT", categories);
  scratch.write("ZOBEK.CNF", "ZOBEK\r\nBENCH BOARD\r\n\r\n30\r\n");
  bench::make_folders(scratch.file("out"));
  bench::make_folders(scratch.file("in"));
  scratch.write("ZOBEKNET.CFG", "address = " + address + "\nuplink = " + uplink +
                                    "\npassword = BENCH\noutbound = " + scratch.file("out") +
                                    "\ninbound = " + scratch.file("in") + "\n" +
                                    (far_ads ? "max_far_ads = 9999999\n" : ""));
}

// The yardstick's database part: the rows the job stores for n ads, inserted
// alone in one transaction into a database made afresh: the ad's row, and
// for an import also the message id seen and the write recorded before it
// is made.
bool sqlite_inserts(const std::string& path, int64_t n, bool import) {
  bench::remove_file(path);
  bench::remove_file(path + "-wal");
  std::unique_ptr<NetState> state;
  std::string error;
  if (NetState::open(path, 1, &state, &error) != NetState::Open::kOpened) return false;
  if (!state->begin()) return false;
  AdRow row;
  row.home = true;
  row.category = 1;
  row.seller = "CALLER 1";
  row.date = "20261201";
  row.record.assign(kAdRecordSize, 'r');  // the record as last seen, kept with the row
  row.first_msgid = "2:250/1 6b2a496e";
  for (int64_t i = 0; i < n; ++i) {
    row.net_id = "2:250/1 " + std::to_string(i);
    row.record_no = i;
    row.digest = static_cast<uint64_t>(i) * 2654435761u;
    if (!state->put_ad(row)) return false;
    if (!import) continue;
    bool added = false;
    AdWrite write;
    write.net_id = row.net_id;
    write.category = 1;
    write.bytes.assign(kAdRecordSize, 'x');
    if (!state->add_seen("2:250/1 m" + std::to_string(i), &added) || !state->add_write(write)) {
      return false;
    }
  }
  return state->commit();
}

// The least a crash-safe import of the n records of `made` writes: chunk
// by chunk (2,000 ads, as the import commits them) each ad's row at the
// place it takes in the ad file, its message id seen and its write in one
// transaction, the commit, the chunk's records appended to `name` of dir
// (synced, under its lock) and the writes dropped in the next chunk's
// transaction. No message parsed, no row looked up.
bool safe_import_rows(const std::string& path, const std::string& made, const DoorDir& dir,
                      const std::string& name, int64_t n) {
  constexpr int64_t kChunk = 2000;
  bench::remove_file(path);
  bench::remove_file(path + "-wal");
  std::unique_ptr<NetState> state;
  std::string error;
  if (NetState::open(path, 1, &state, &error) != NetState::Open::kOpened) return false;
  std::unique_ptr<File> in = posix_file_system().open_existing(made, FileSystem::Access::kRead);
  if (in == nullptr) return false;
  std::string bytes;
  AdRow row;
  row.category = 1;
  row.seller = "ANN LEE@2:250/1";
  row.date = "20261201";
  row.first_msgid = "2:250/1 6b2a496e";
  AdWrite write;
  write.category = 1;
  for (int64_t first = 0; first < n; first += kChunk) {
    const int64_t count = std::min(kChunk, n - first);
    bytes.resize(static_cast<size_t>(count) * kAdRecordSize);
    if (in->read_at(first * static_cast<int64_t>(kAdRecordSize),
                    reinterpret_cast<uint8_t*>(bytes.data()),
                    bytes.size()) != static_cast<int64_t>(bytes.size()) ||
        !state->begin() || (first > 0 && !state->clear_writes())) {
      return false;
    }
    for (int64_t i = 0; i < count; ++i) {
      row.net_id = "2:250/1 " + std::to_string(first + i);
      row.record_no = first + i;
      row.digest = static_cast<uint64_t>(first + i) * 2654435761u;
      row.record.assign(bytes, static_cast<size_t>(i) * kAdRecordSize, kAdRecordSize);
      write.net_id = row.net_id;
      write.bytes = row.record;
      bool added = false;
      if (!state->put_ad(row) ||
          !state->add_seen("2:250/1 m" + std::to_string(first + i), &added) ||
          !state->add_write(write)) {
        return false;
      }
    }
    if (!state->commit() ||
        !append_records(dir, name, kAdRecordSize, reinterpret_cast<const uint8_t*>(bytes.data()),
                        static_cast<size_t>(count))) {
      return false;
    }
  }
  return state->begin() && state->clear_writes() && state->commit();
}

// The floor of a net run's own writes: the files' bytes read (from the
// page cache) and written afresh into folder under temp names, made durable
// as the export makes its packets (one sync of the file system per ~8 MB
// batch, then the renames and one sync of the folder); no message built or
// parsed, no row looked up.
bool durable_copies(const std::vector<std::string>& files, const std::string& folder) {
  FileSystem& fs = posix_file_system();
  std::vector<std::pair<std::string, std::string>> batch;
  int64_t batch_bytes = 0;
  std::vector<uint8_t> bytes;
  auto end_batch = [&] {
    if (batch.empty()) return true;
    if (!fs.sync_file_system(folder)) return false;
    for (const auto& [temp, name] : batch) {
      if (!fs.rename(temp, name)) return false;
    }
    batch.clear();
    batch_bytes = 0;
    return fs.sync_dir(folder);
  };
  for (const std::string& file : files) {
    std::unique_ptr<File> in = fs.open_existing(file, FileSystem::Access::kRead);
    if (in == nullptr) return false;
    const std::string name = folder + "/" + file.substr(file.rfind('/') + 1);
    std::unique_ptr<File> out = fs.create_exclusive(name + ".tmp");
    if (out == nullptr) return false;
    const int64_t size = in->size();
    for (int64_t at = 0; at < size; at += static_cast<int64_t>(bytes.size())) {
      bytes.resize(static_cast<size_t>(std::min<int64_t>(size - at, 1 << 20)));
      if (in->read_at(at, bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size()) ||
          !out->write_at(at, bytes.data(), bytes.size())) {
        return false;
      }
    }
    out->start_sync(0, size);
    if (!out->close()) return false;
    batch.emplace_back(name + ".tmp", name);
    batch_bytes += size;
    if (batch_bytes >= 8 * 1024 * 1024 && !end_batch()) return false;
  }
  return end_batch();
}

int net_run_once(const ScratchDir& scratch) {
  QuietPlatform platform;
  FileEventLog log(platform, posix_file_system(), scratch.file("ZOBEK.LOG"), "zobekutl");
  log.set_buffer_bytes(kUtilityLogBuffer);  // as zobekutl's main sets it
  UtilityOptions options;
  options.job = UtilityJob::kNet;
  return run_job(platform, DoorDir(scratch.path(), &posix_file_system()), options, log);
}

void clear_state(const ScratchDir& scratch) {
  for (const char* name : {"ZOBEKNET.DB", "ZOBEKNET.DB-wal", "ZOBEKNET.DB-journal"}) {
    bench::remove_file(scratch.file(name));
  }
  for (const std::string& file : bench::list_folder(scratch.file("out"))) bench::remove_file(file);
  bench::remove_file(scratch.file("ZOBEK.LOG"));
}

// The packets of the board's one export, as the mailer would take them.
std::vector<std::string> packets_of(const ScratchDir& scratch) {
  std::vector<std::string> packets;
  for (const std::string& file : bench::list_folder(scratch.file("out"))) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pkt") == 0) packets.push_back(file);
  }
  std::sort(packets.begin(), packets.end());
  return packets;
}

int net_export_case(int64_t records, bool floor) {
  ScratchDir scratch;
  lay_out_board(scratch, "2:250/1", "2:250/2");
  std::mt19937 random(4);
  write_records(scratch.file("AD01.dat"), records, [&](int64_t i) { return live_ad(i, random); });
  clear_state(scratch);
  if (net_run_once(scratch) != 0) return 1;
  // The rows the run stores: one for each ad it sent (an expired ad is
  // never sent).
  int64_t sent_ads = 0;
  sent_ads = bench::count_lines_holding(scratch.file("ZOBEK.LOG"), "net: ad exported");
  bench::make_folders(scratch.file("sent"));
  std::string cat = "cat";
  for (const std::string& file : packets_of(scratch)) {
    const std::string kept = scratch.file("sent/" + file.substr(file.rfind('/') + 1));
    bench::copy_file(file, kept);
    cat += " " + kept;
  }
  Pairing p;
  p.runs = 7;
  p.before_each = [&] { clear_state(scratch); };
  p.job = [&] { return net_run_once(scratch) == 0 && !packets_of(scratch).empty(); };
  p.yardstick = [&] {
    return shell(cat + " > /dev/null") && sqlite_inserts(scratch.file("YARD.DB"), sent_ads, false);
  };
  if (!floor) return run_pairs("net export, new ads", records, "cat + inserts", p);
  // The export's floor: the ad file read, the same packets written durably,
  // the same rows inserted.
  std::vector<std::string> sent = bench::list_folder(scratch.file("sent"));
  std::sort(sent.begin(), sent.end());
  p.job = [&] {
    return shell("cat " + scratch.file("AD01.dat") + " > /dev/null") &&
           durable_copies(sent, scratch.file("out")) &&
           sqlite_inserts(scratch.file("FLOOR.DB"), sent_ads, false);
  };
  return run_pairs("net export floor: reads, packets, rows", records, "cat + inserts", p);
}

int net_import_case(int64_t records, bool floor, bool safe) {
  // The packet: one export of a board of that many ads.
  ScratchDir source;
  lay_out_board(source, "2:250/1", "2:250/2");
  std::mt19937 random(5);
  write_records(source.file("AD01.dat"), records, [&](int64_t i) { return live_ad(i, random); });
  if (net_run_once(source) != 0) return 1;
  ScratchDir scratch;
  lay_out_board(scratch, "2:250/2", "2:250/1", true);
  bench::make_folders(scratch.file("sent"));
  std::vector<std::string> packets;
  std::string cat = "cat";
  for (const std::string& file : packets_of(source)) {
    packets.push_back(file.substr(file.rfind('/') + 1));
    bench::copy_file(file, scratch.file("sent/" + packets.back()));
    cat += " " + scratch.file("sent/" + packets.back());
  }
  Pairing p;
  p.runs = 7;
  p.before_each = [&] {
    clear_state(scratch);
    bench::remove_file(scratch.file("AD01.dat"));
    for (const std::string& name : packets) {
      bench::copy_file(scratch.file("sent/" + name), scratch.file("in/" + name));
    }
  };
  // The ads the packets carry: the source's live ones (an expired ad is
  // never sent), as one untimed import finds them.
  p.before_each();
  if (net_run_once(scratch) != 0) return 1;
  const int64_t imported = bench::file_size(scratch.file("AD01.dat"));
  const int64_t imported_ads = imported / static_cast<int64_t>(kAdRecordSize);
  p.job = [&] {
    return net_run_once(scratch) == 0 && imported > 0 &&
           bench::file_size(scratch.file("AD01.dat")) == imported;
  };
  p.yardstick = [&] {
    return shell(cat + " > /dev/null") &&
           sqlite_inserts(scratch.file("YARD.DB"), imported_ads, true);
  };
  if (!floor) return run_pairs("net import, far ads", records, "cat + inserts", p);
  // The import's floor: the packets read, the ad file it ends with written
  // durably, the same rows inserted.
  p.before_each();
  if (!p.job()) return 1;
  bench::make_folders(scratch.file("made"));
  bench::copy_file(scratch.file("AD01.dat"), scratch.file("made/AD01.dat"));
  p.before_each = [&] {
    clear_state(scratch);
    bench::remove_file(scratch.file("AD01.dat"));
  };
  p.job = [&] {
    return shell(cat + " > /dev/null") &&
           durable_copies({scratch.file("made/AD01.dat")}, scratch.path()) &&
           sqlite_inserts(scratch.file("FLOOR.DB"), imported_ads, true);
  };
  if (!safe)
    return run_pairs("net import floor: reads, ad file, rows", records, "cat + inserts", p);
  // The crash-safe import's floor: the rows, the seen ids and the writes
  // as the import stores them, chunk by chunk beside the appends.
  p.job = [&] {
    return shell(cat + " > /dev/null") &&
           safe_import_rows(scratch.file("FLOOR.DB"), scratch.file("made/AD01.dat"),
                            DoorDir(scratch.path(), &posix_file_system()), "AD01.dat",
                            imported_ads);
  };
  return run_pairs("net import floor: reads, rows and appends chunk by chunk", records,
                   "cat + inserts", p);
}

int net_align_case(int64_t records) {
  ScratchDir scratch;
  lay_out_board(scratch, "2:250/1", "2:250/2");
  std::mt19937 random(6);
  write_records(scratch.file("AD01.dat"), records, [&](int64_t i) { return live_ad(i, random); });
  clear_state(scratch);
  if (net_run_once(scratch) != 0) return 1;
  bench::copy_file(scratch.file("ZOBEKNET.DB"), scratch.file("BASE.DB"));
  // What the nightly compaction leaves when every other ad was deleted:
  // the same ads made again, every other one written to a file of its own
  // a run at a time, so that the bench never holds the file (its peak
  // memory is the process's, the run's included).
  {
    std::mt19937 again(6);
    bench::FileWriter out(scratch.file("KEPT.dat"));
    std::string chunk;
    for (int64_t i = 0; i < records; ++i) {
      const AdBytes bytes = live_ad(i, again);
      if (i % 2 == 0) chunk.append(bytes.begin(), bytes.end());
      if (chunk.size() >= 1000 * kAdRecordSize) {
        out.write(chunk);
        chunk.clear();
      }
    }
    out.write(chunk);
  }
  Pairing p;
  p.runs = 7;
  p.before_each = [&] {
    clear_state(scratch);
    bench::copy_file(scratch.file("BASE.DB"), scratch.file("ZOBEKNET.DB"));
    bench::copy_file(scratch.file("KEPT.dat"), scratch.file("AD01.dat"));
  };
  p.job = [&] { return net_run_once(scratch) == 0 && !packets_of(scratch).empty(); };
  p.yardstick = [&] {
    return shell("cat " + scratch.file("AD01.dat") + " > /dev/null") &&
           sqlite_inserts(scratch.file("YARD.DB"), records / 2, false);
  };
  return run_pairs("net run after a compaction", records, "cat + inserts", p);
}

}  // namespace
}  // namespace zobek

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const int64_t n = argc > 2 ? std::atoll(argv[2]) : 0;
  if (what == "compact" && n > 0) {
    const int files = argc > 3 ? std::atoi(argv[3]) : 1;
    if (files == 1) return zobek::compact_case(n);
    if (files > 1 && files <= zobek::kCategoryCount) return zobek::compact_files_case(n, files);
  }
  if (what == "search" && n > 0) {
    const int categories = argc > 3 ? std::atoi(argv[3]) : 1;
    if (categories >= 1 && categories <= zobek::kCategoryCount) {
      return zobek::search_case(n, categories);
    }
  }
  if (what == "search-newest" && n > 0) {
    return zobek::search_case(n, 1, zobek::ListOrder::kNewestFirst);
  }
  if (what == "web" && n > 0) return zobek::web_case(n, false);
  if (what == "web-again" && n > 0) return zobek::web_case(n, true);
  if (what == "notice" && n > 0) return zobek::notice_case(n);
  if (what == "names" && n > 0 && argc > 3 && std::atoll(argv[3]) > 0) {
    return zobek::names_case(n, std::atoll(argv[3]));
  }
  if (what == "names-io" && n > 0 && argc > 3 && std::atoll(argv[3]) > 0) {
    return zobek::names_io_case(n, std::atoll(argv[3]));
  }
  if (what == "flood" && n > 0) return zobek::flood_case(n);
  const bool safe = argc > 3 && std::string(argv[3]) == "safe-floor";
  const bool floor = safe || (argc > 3 && std::string(argv[3]) == "floor");
  if (what == "net-export" && n > 0) return zobek::net_export_case(n, floor);
  if (what == "net-import" && n > 0) return zobek::net_import_case(n, floor, safe);
  if (what == "net-align" && n > 0) return zobek::net_align_case(n);
  zobek::bench::print_error(
      "usage: speed_report compact N [FILES] | search N [CATEGORIES] | search-newest N | "
      "names N RECIPIENTS | "
      "names-io N RECIPIENTS | "
      "web N | web-again N | notice N | net-export N [floor] | net-import N [floor|safe-floor] | "
      "net-align N | "
      "flood MB\n");
  return 2;
}
