/*
 * Sends a UDP greeting to one address and waits for a datagram, repeating the greeting until one
 * comes back, an error ends it or the time runs out. Sending and waiting take turns in one loop on
 * one socket, and each way out of that loop reaches the same close.
 */
#include "platform/address_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

ProbeResult ProbeGamePort(uint32_t ip, uint16_t port, int timeoutMs, int& firstByte) {
    firstByte = -1;
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0) return ProbeResult::Failed;
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(ip);
    // Connected, the socket hears the ICMP refusal as an error of its own.
    if (connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        close(handle);
        return ProbeResult::Failed;
    }
    unsigned char greeting[128] = {'b', 'l', 'a', 'h', 0};
    ProbeResult result = ProbeResult::Silent;
    const double end = Now() + timeoutMs / 1000.0;
    // A greeting every half second, so one lost on the way is not silence.
    double nextSend = 0.0;
    for (double now = Now(); now < end; now = Now()) {
        if (now >= nextSend) {
            if (send(handle, greeting, sizeof greeting, 0) < 0) {
                // The refusal of an earlier greeting can surface here instead of in recv.
                if (errno == ECONNREFUSED) {
                    result = ProbeResult::Refused;
                    break;
                }
                if (errno != EINTR) {
                    result = ProbeResult::Failed;
                    break;
                }
            }
            nextSend = now + 0.5;
        }
        pollfd wait = {handle, POLLIN, 0};
        const double until = nextSend < end ? nextSend : end;
        // Rounded up, since a remainder of 0.4 ms would truncate to 0 and make the loop spin;
        // 499.6 becomes 500.
        const int ms = int((until - now) * 1000.0) + 1;
        if (poll(&wait, 1, ms) <= 0) continue;
        unsigned char answer[256];
        const ssize_t length = recv(handle, answer, sizeof answer, 0);
        if (length > 0) {
            firstByte = answer[0];
            result = ProbeResult::Answered;
            break;
        }
        // An empty datagram or another error ends nothing; the loop waits on.
        if (length < 0 && errno == ECONNREFUSED) {
            result = ProbeResult::Refused;
            break;
        }
    }
    close(handle);
    return result;
}
