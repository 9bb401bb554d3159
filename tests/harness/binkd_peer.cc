/*
 * Runs the installed binkd as child processes on behalf of one test board. Links are collected as
 * configuration lines, and both serve() and poll() write the configuration anew before they start
 * binkd, so a link has to be added before the call that needs it. The server's process id stays in
 * server_ until the destructor stops it, while a poll's child is waited for within the call. Both
 * go through start_binkd and wait_for, and the latter also reaps the child.
 */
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

namespace zobek::test {
namespace {

constexpr int kServeWaitMs = 10 * 1000;
constexpr int kPollWaitMs = 60 * 1000;
constexpr int kStopWaitMs = 5 * 1000;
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

// Starts binkd with the arguments, its output going to log; the child's id.
pid_t start_binkd(const std::vector<std::string>& args, const std::string& log) {
  const std::string program = binkd_program();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  const int in = ::open("/dev/null", O_RDONLY);
  if (in >= 0) ::dup2(in, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv needs the null at the end and returns only on failure. The child then exits with 127,
  // which poll() reports as false.
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Waits up to ms for the child; its exit status, or -1 when it still runs.
int wait_for(pid_t pid, int ms) {
  // With ms = 0 this looks once and returns without sleeping, which serve() uses to see whether
  // the server has died.
  for (int waited = 0;; waited += kStepMs) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    // A child ended by a signal gives 128 plus its number, so SIGTERM (15) gives 143. The child is
    // reaped here and its id must not be used again.
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0) return 255;
    if (waited >= ms) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
}

void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  if (wait_for(pid, kStopWaitMs) < 0) {
    ::kill(pid, SIGKILL);
    wait_for(pid, kStopWaitMs);
  }
}

}  // namespace

std::string binkd_program() {
  for (const char* p : {"/usr/sbin/binkd", "/usr/bin/binkd"}) {
    if (::access(p, X_OK) == 0) return p;
  }
  return "";
}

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
  // The test for a positive id matters: kill with -1 would signal every process the user may
  // signal.
  if (server_ > 0) stop(server_);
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
    if (wait_for(server_, 0) >= 0) {
      // The child is already reaped, so the id is dropped to keep the destructor from signalling
      // it. After a timeout it is kept, and the destructor stops the server.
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
  const int status = wait_for(pid, kPollWaitMs);
  if (status < 0) {
    stop(pid);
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
