// SPDX-License-Identifier: GPL-2.0-or-later
// A real crashmail tosser for the tests of the network exchange: one
// system's configuration (its address, its links with their packers and
// packet passwords, its areas, its routes), its folders (inbound, the
// binkley-style outbound a binkd beside it sends from, the packets it
// makes, its *.msg message bases), a toss of what its inbound holds, and
// messages written by crashwrite as a person on that system would post
// them. Every run of crashmail is bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zobek::test {

// The path of the crashmail program, or "" when it is not installed.
std::string crashmail_program();

class CrashmailSystem {
 public:
  // Folders under root; inbound and outbound are those of the mailer
  // beside it (binkd's), made when missing.
  CrashmailSystem(std::string root, std::string address, std::string inbound, std::string outbound);

  const std::string& address() const { return address_; }
  const std::string& inbound() const { return inbound_; }
  const std::string& outbound() const { return outbound_; }

  // A link: packer "" (plain packets) or "ZIP" (ARCmail bundles).
  void node(const std::string& address, const std::string& packer, const std::string& password);
  // Netmail for addresses that match pattern goes to `via`.
  void route(const std::string& pattern, const std::string& via);
  // An echo area sent to the links given; stored in a *.msg base here
  // when `stored`, else only passed through.
  void echo(const std::string& tag, bool stored, const std::vector<std::string>& links);

  // Tosses everything in the inbound (true when crashmail ended with 0).
  bool toss();
  // A message posted here: written by crashwrite and tossed as local mail.
  // An empty area makes it netmail to to_name at to_address.
  bool post(const std::string& area, const std::string& from_name, const std::string& to_name,
            const std::string& to_address, const std::string& subject, const std::string& text);

  // The texts of the messages stored in the area's base (NETMAIL for the
  // netmail area), in the order of their numbers.
  std::vector<std::string> stored(const std::string& tag) const;
  std::string log() const;

 private:
  void write_config() const;
  // crashmail names the packets it makes after the second it runs in, and
  // a second run within that second writes over the first one's: each run
  // on one system starts in a second of its own.
  int run_crashmail(const std::vector<std::string>& args);
  std::string config() const { return root_ + "/crashmail.prefs"; }
  std::string root_, address_, inbound_, outbound_;
  std::vector<std::string> nodes_, routes_, areas_;
  int posts_ = 0;
  int64_t last_second_ = 0;
};

}  // namespace zobek::test
