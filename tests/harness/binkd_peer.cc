// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/binkd_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/harness/external_program.h"

namespace zobek::test {
namespace {

constexpr int kServeWaitMs = 10 * 1000;
constexpr int kPollWaitMs = 60 * 1000;
// The waits add up these steps and not clock time: 10 seconds are 500 steps of 20 ms, plus
// whatever the checks between them take.
constexpr int kStepMs = 20;

bool port_answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

pid_t start_binkd(const std::vector<std::string>& args, const std::string& log) {
  return start_program(binkd_program(), args, log);
}

}  // namespace

std::string binkd_program() { return program_at({"/usr/sbin/binkd", "/usr/bin/binkd"}); }

int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Port 0 lets the kernel choose a free port, which getsockname then tells. The socket is closed
  // again before the return, so the port is not reserved; 0 is returned when the bind fails.
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(fd);
  return port;
}

BinkdBoard::BinkdBoard(std::string root, std::string address)
    : root_(std::move(root)), address_(std::move(address)), port_(free_loopback_port()) {
  // The empty name comes first because it makes root itself, and mkdir creates one level only.
  for (const char* sub : {"", "/outbound", "/inbound", "/inbound-nonsecure", "/temp-inbound"}) {
    ::mkdir((root_ + sub).c_str(), 0755);
  }
}

BinkdBoard::~BinkdBoard() {
  if (server_ > 0) stop_program(server_);
}

void BinkdBoard::link(const BinkdBoard& other, const std::string& password) {
  links_.push_back("node " + other.address() +
                   "@testnet 127.0.0.1:" + std::to_string(other.port()) + " " + password);
}

void BinkdBoard::write_config() const {
  std::ofstream c(config());
  c << "address " << address_ << "@testnet\n"
    << "domain testnet " << outbound() << " " << address_.substr(0, address_.find(':')) << "\n"
    << "sysname \"" << address_ << "\"\nsysop \"Test\"\nlocation \"loopback\"\n"
    << "nodeinfo 115200,TCP,BINKP\n"
    << "iport " << port_ << "\n"
    << "inbound " << inbound() << "\n"
    << "inbound-nonsecure " << root_ << "/inbound-nonsecure\n"
    << "temp-inbound " << root_ << "/temp-inbound\n"
    << "pid-file " << root_ << "/binkd.pid\n"
    << "log " << root_ << "/binkd.log\nloglevel 6\nconlog 0\n"
    << "try 1\nhold 0\n";
  for (const std::string& l : links_) c << l << "\n";
}

bool BinkdBoard::serve() {
  write_config();
  server_ = start_binkd({"-s", config()}, root_ + "/server.out");
  for (int waited = 0; waited < kServeWaitMs; waited += kStepMs) {
    if (port_answers(port_)) return true;
    if (wait_program(server_, 0) >= 0) {
      server_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
  return false;
}

bool BinkdBoard::poll(const BinkdBoard& other) {
  write_config();
  const pid_t pid =
      start_binkd({"-p", "-P", other.address() + "@testnet", config()}, root_ + "/poll.out");
  const int status = wait_program(pid, kPollWaitMs);
  if (status < 0) {
    stop_program(pid);
    return false;
  }
  return status == 0;
}

std::string BinkdBoard::log() const {
  std::ifstream in(root_ + "/binkd.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace zobek::test
