// SPDX-License-Identifier: GPL-2.0-or-later
// The caller on a telnet socket that the board accepted and handed to the
// door: the only place with socket system calls. The telnet filter takes the
// protocol out of the input and answers it at once; every byte the door
// sends is escaped. The socket belongs to the board: the door only reads and
// writes it, and it closes when the door exits. Its flags are left as they
// are: every send is non-blocking by itself and waits only in a poll with
// the line's bound.
#include <errno.h>
#include <sys/socket.h>

#include "platform/posix_io.h"
#include "platform/telnet.h"

namespace zobek {

namespace {

class SocketLine : public Transport {
 public:
  SocketLine(int fd, int64_t write_stall_ms)
      : fd_(fd), bound_{/*socket=*/true, write_stall_ms, /*end_on_signal=*/true} {}

  // Bytes that were all telnet commands give kData with nothing appended;
  // the kit simply reads again. The answers go out at once, with the bound
  // of every write.
  LineStatus read(std::string* out, int64_t timeout_ms) override {
    std::string raw;
    LineStatus status = posix::read_fd(fd_, &raw, timeout_ms);
    if (status != LineStatus::kData) return status;
    std::string answer;
    filter_.feed(raw, out, &answer);
    if (!answer.empty() && !posix::write_fd(fd_, answer, bound_)) return LineStatus::kHangup;
    return LineStatus::kData;
  }

  bool write(std::string_view bytes) override {
    return posix::write_fd(fd_, TelnetFilter::escape(bytes), bound_);
  }

 private:
  int fd_;
  posix::WriteBound bound_;
  TelnetFilter filter_;
};

}  // namespace

std::unique_ptr<Transport> open_socket_caller(int fd, int64_t write_stall_ms, std::string* error) {
  int type = 0;
  socklen_t len = sizeof type;
  if (fd < 0) {
    *error = "no socket number";
    return nullptr;
  }
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0) {
    *error = errno == EBADF ? "socket " + std::to_string(fd) + " is not open in the door"
                            : "handle " + std::to_string(fd) + " is not a socket";
    return nullptr;
  }
  if (type != SOCK_STREAM) {
    *error = "socket " + std::to_string(fd) + " is not a stream (telnet) socket";
    return nullptr;
  }
  return std::make_unique<SocketLine>(fd, write_stall_ms);
}

}  // namespace zobek
