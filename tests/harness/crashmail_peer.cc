// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/crashmail_peer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/harness/external_program.h"

namespace zobek::test {
namespace {

constexpr int kRunWaitMs = 60 * 1000;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string crashmail_program() { return program_at({"/usr/bin/crashmail"}); }

CrashmailSystem::CrashmailSystem(std::string root, std::string address, std::string inbound,
                                 std::string outbound)
    : root_(std::move(root)),
      address_(std::move(address)),
      inbound_(std::move(inbound)),
      outbound_(std::move(outbound)) {
  std::error_code ec;
  for (const std::string& f : {root_, inbound_, outbound_, root_ + "/temp", root_ + "/create",
                               root_ + "/packets", root_ + "/msg", root_ + "/posts"}) {
    std::filesystem::create_directories(f, ec);
  }
}

void CrashmailSystem::node(const std::string& address, const std::string& packer,
                           const std::string& password) {
  nodes_.push_back("NODE " + address + " \"" + packer + "\" \"" + password + "\" PACKNETMAIL");
}

void CrashmailSystem::route(const std::string& pattern, const std::string& via) {
  routes_.push_back("ROUTE \"" + pattern + "\" \"" + via + "\" " + address_);
}

void CrashmailSystem::echo(const std::string& tag, bool stored,
                           const std::vector<std::string>& links) {
  std::string area = "AREA \"" + tag + "\" " + address_;
  if (stored) area += " MSG \"" + root_ + "/msg/" + tag + "\"";
  std::string exports = "EXPORT";
  for (const std::string& l : links) exports += " " + l;
  areas_.push_back(area + "\n" + exports);
}

void CrashmailSystem::write_config() const {
  std::ofstream c(config());
  c << "SYSOP \"Test Sysop\"\n"
    << "LOGFILE \"" << root_ << "/crashmail.log\"\nLOGLEVEL 6\n"
    << "DUPEFILE \"" << root_ << "/dupes\" 1000\nDUPEMODE BAD\n"
    << "DEFAULTZONE 2\n"
    << "INBOUND \"" << inbound_ << "\"\n"
    << "OUTBOUND \"" << outbound_ << "\"\n"
    << "TEMPDIR \"" << root_ << "/temp\"\n"
    << "CREATEPKTDIR \"" << root_ << "/create\"\n"
    << "PACKETDIR \"" << root_ << "/packets\"\n"
    << "STATSFILE \"" << root_ << "/stats\"\n"
    << "FORCEINTL\n"
    << "PACKER \"ZIP\" \"/usr/bin/zip -j %a %f\" \"/usr/bin/unzip -j %a\" \"PK\"\n"
    << "AKA " << address_ << "\nDOMAIN \"testnet\"\n";
  for (const std::string& n : nodes_) c << n << "\n";
  for (const std::string& r : routes_) c << r << "\n";
  c << "NETMAIL \"NETMAIL\" " << address_ << " MSG \"" << root_ << "/msg/NETMAIL\"\n";
  c << "AREA \"BAD\" " << address_ << " MSG \"" << root_ << "/msg/BAD\"\n";
  for (const std::string& a : areas_) c << a << "\n";
}

int CrashmailSystem::run_crashmail(const std::vector<std::string>& args) {
  while (std::time(nullptr) == last_second_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  last_second_ = std::time(nullptr);
  std::vector<std::string> all = {"SETTINGS", config()};
  all.insert(all.end(), args.begin(), args.end());
  return run_program(crashmail_program(), all, root_ + "/run.out", kRunWaitMs);
}

bool CrashmailSystem::toss() {
  write_config();
  return run_crashmail({"TOSS"}) == 0;
}

bool CrashmailSystem::post(const std::string& area, const std::string& from_name,
                           const std::string& to_name, const std::string& to_address,
                           const std::string& subject, const std::string& text) {
  write_config();
  const std::string dir = root_ + "/posts/" + std::to_string(++posts_);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string body = root_ + "/post.txt";
  std::ofstream(body) << text << "\n";
  std::vector<std::string> args = {"DIR",    dir,      "FROMNAME",  from_name, "FROMADDR",
                                   address_, "TONAME", to_name,     "SUBJECT", subject,
                                   "TEXT",   body,     "PKTTOADDR", address_};
  if (area.empty()) {
    args.insert(args.end(), {"TOADDR", to_address});
  } else {
    args.insert(args.end(), {"AREA", area, "ORIGIN", "A test system"});
  }
  const std::string writer = program_at({"/usr/bin/crashwrite"});
  return run_program(writer, args, root_ + "/run.out", kRunWaitMs) == 0 &&
         run_crashmail({"TOSSDIR", dir, "NOSECURITY"}) == 0;
}

std::vector<std::string> CrashmailSystem::stored(const std::string& tag) const {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/msg/" + tag, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 5 || name.substr(name.size() - 4) != ".msg") continue;
    found.emplace_back(std::atoi(name.c_str()), read_file(e.path().string()));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [n, text] : found) out.push_back(text);
  return out;
}

std::string CrashmailSystem::log() const {
  return read_file(root_ + "/crashmail.log") + read_file(root_ + "/run.out");
}

}  // namespace zobek::test
