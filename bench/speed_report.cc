// The sysop's speed report: each heavy job of the door and the utility timed
// next to a yardstick measured in the same run on the same bytes, with the
// ratio of the two and the peak memory of the process. One case per run of
// the program, so that the peak memory is the case's own; bench/run.sh runs
// them all and prints the table.
//
//   speed_report compact N   compaction of an ad file of N ads, one in ten
//                            deleted or expired, against `cp` + `sync FILE`
//                            (a copy made durable) of the same file
//   speed_report search N    a keyword search through a whole category of N
//                            ads, page by page, against `cat FILE`
//   speed_report names N D   the names rebuild of N messages to D recipients
//                            in random order, against `cat` of MESS.DAT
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
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "door/ads/ad_files.h"
#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/records.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/utility_console.h"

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

int search_case(int64_t records) {
  ScratchDir scratch;
  std::mt19937 random(2);
  write_records(scratch.file("AD01.dat"), records, [&](int64_t i) { return make_ad(i, random); });
  const DoorDir dir(scratch.path(), &posix_file_system());
  const std::string ad_file = scratch.file("AD01.dat");
  int64_t found = 0;
  Pairing p;
  p.runs = runs_for(records);
  p.job = [&] {
    // Page by page through the whole category, as the browse list does.
    auto page = std::make_unique<AdPage>();
    int32_t position = -1;
    int count = 0;
    found = 0;
    do {
      if (search_ads(dir, *page, "", "", "zebra", 1, position, count) != DoorError::kNone) {
        return false;
      }
      found += count;
    } while (count == kAdPageSize);
    return found > 0 || records < 10000;
  };
  p.yardstick = [&] { return shell("cat " + ad_file + " > /dev/null"); };
  return run_pairs("keyword search", records, "cat", p);
}

int names_case(int64_t messages, int64_t recipients) {
  ScratchDir scratch;
  std::mt19937 random(3);
  // Every recipient at least once, the rest at random, all in random order.
  std::vector<int64_t> to(static_cast<size_t>(messages));
  for (int64_t i = 0; i < messages; ++i) {
    to[static_cast<size_t>(i)] = i < recipients ? i : static_cast<int64_t>(random() % recipients);
  }
  std::shuffle(to.begin(), to.end(), random);
  write_records(scratch.file("MESS.DAT"), messages, [&](int64_t i) {
    MessageRecord m;
    m.recipient = "CALLER " + std::to_string(to[static_cast<size_t>(i)]);
    m.sender = "SENDER";
    m.date = "20261220";
    m.title = "BIKE";
    return encode_message(m);
  });
  to = {};
  to.shrink_to_fit();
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

}  // namespace
}  // namespace zobek

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const int64_t n = argc > 2 ? std::atoll(argv[2]) : 0;
  if (what == "compact" && n > 0) return zobek::compact_case(n);
  if (what == "search" && n > 0) return zobek::search_case(n);
  if (what == "names" && n > 0 && argc > 3 && std::atoll(argv[3]) > 0) {
    return zobek::names_case(n, std::atoll(argv[3]));
  }
  zobek::bench::print_error("usage: speed_report compact N | search N | names N RECIPIENTS\n");
  return 2;
}
