// The caller on a telnet socket that the board accepted and handed to the
// door: the only place with socket system calls. The telnet filter takes the
// protocol out of the input and answers it at once; every byte the door
// sends is escaped. The socket belongs to the board: the door only reads and
// writes it, and it closes when the door exits.
#include <errno.h>
#include <sys/socket.h>

#include "platform/posix_io.h"
#include "platform/posix_tty.h"
#include "platform/telnet.h"

namespace zobek {

namespace {

class SocketLine : public Transport {
 public:
  explicit SocketLine(int fd) : fd_(fd) {}

  // Bytes that were all telnet commands give kData with nothing appended;
  // the kit simply reads again.
  LineStatus read(std::string* out, int64_t timeout_ms) override {
    std::string raw;
    LineStatus status = posix::read_fd(fd_, &raw, timeout_ms);
    if (status != LineStatus::kData) return status;
    std::string answer;
    filter_.feed(raw, out, &answer);
    if (!answer.empty() && !posix::write_fd(fd_, answer, /*socket=*/true))
      return LineStatus::kHangup;
    return LineStatus::kData;
  }

  bool write(std::string_view bytes) override {
    if (posix::hangup_signalled()) return false;
    return posix::write_fd(fd_, TelnetFilter::escape(bytes), /*socket=*/true);
  }

 private:
  int fd_;
  TelnetFilter filter_;
};

}  // namespace

std::unique_ptr<Transport> open_socket_caller(int fd, std::string* error) {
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
  return std::make_unique<SocketLine>(fd);
}

}  // namespace zobek
