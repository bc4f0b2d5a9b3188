/*
 * Answers whether a wildcard-bound group keeps its port by trying to bind a probe socket with
 * SO_REUSEPORT on loop-back at that port; only a refusal with EADDRINUSE counts as kept, and a
 * test switch can force every answer to false.
 */
#include "platform/detail/port_kept_own.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/sockets.h"

namespace plat {

namespace {

std::atomic<bool> takenForOpen{false};

}  // namespace

namespace detail {

bool PortKeptOwn(const sockaddr_in& bound) {
    // While the test switch is on, every group is refused, as if the kernel left the port open.
    if (takenForOpen.load()) {
        return false;
    }
    if (bound.sin_addr.s_addr != htonl(INADDR_ANY)) {
        return true;
    }
    const int other = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (other < 0) {
        // Without a probe socket the answer is no, so the caller keeps the lead alone.
        return false;
    }
    const int on = 1;
    sockaddr_in closer = bound;
    closer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // IP_FREEBIND: the answer must not depend on whether loop-back carries its address.
    const bool refused =
        ::setsockopt(other, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0 &&
        ::setsockopt(other, IPPROTO_IP, IP_FREEBIND, &on, sizeof on) == 0 &&
        ::bind(other, reinterpret_cast<const sockaddr*>(&closer), sizeof closer) != 0 &&
        errno == EADDRINUSE;
    close(other);
    // A failed option or any bind error other than EADDRINUSE also reads as open.
    return refused;
}

}  // namespace detail

namespace testing {

void TakeGroupPortsForOpen(bool open) {
    takenForOpen.store(open);
}

}  // namespace testing

}  // namespace plat
