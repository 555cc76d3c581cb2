// The platform's UDP socket on the loopback interface: whole lengths of long
// datagrams, reads that never block, a taken port, readiness as events, and
// the Winsock numbers of its failures.
#include "harness/scripted_events.h"
#include "platform/events.h"
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// A socket bound to a port the system chose; closed with the fixture.
class UdpSocketTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so tests do not collide; BoundPort tells which one
    // it was. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    int Bound() {
        const int socket = OpenUdpSocket();
        EXPECT_NE(socket, kNoSocket);
        EXPECT_TRUE(BindUdpSocket(socket, 0));
        opened.push_back(socket);
        return socket;
    }
    void TearDown() override {
        for (int socket : opened) CloseUdpSocket(socket);
    }
    // TearDown closes what is listed here, even after a failed assertion. A test that closes a
    // socket itself must take it out, or its number is closed twice and may by then belong to
    // something else.
    std::vector<int> opened;
};

} // namespace

TEST_F(UdpSocketTest, ADatagramArrivesWithItsSourceAndItsWholeLength) {
    const int a = Bound(), b = Bound();
    const NetAddress toB = {kLoopback, BoundPort(b)};
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
    ASSERT_TRUE(SendDatagram(a, toB, bytes.data(), 4));
    ASSERT_TRUE(SendDatagram(a, toB, bytes.data(), bytes.size()));
    uint8_t buffer[256] = {};
    NetAddress from;
    EXPECT_EQ(ReceiveDatagram(b, buffer, sizeof buffer, from), 4);
    EXPECT_EQ(from, (NetAddress{kLoopback, BoundPort(a)}));
    // Longer than the buffer: the length says so, the buffer holds its start.
    EXPECT_EQ(ReceiveDatagram(b, buffer, sizeof buffer, from), 300);
    EXPECT_EQ(buffer[255], 255);
    // Nothing more waits, and the read does not block.
    EXPECT_EQ(ReceiveDatagram(b, buffer, sizeof buffer, from), -1);
    EXPECT_EQ(LastSocketError(), 10035);
}

TEST_F(UdpSocketTest, ATakenPortCannotBeBoundAgainUntilItsSocketCloses) {
    const int first = Bound();
    const uint16_t port = BoundPort(first);
    const int second = OpenUdpSocket();
    opened.push_back(second);
    EXPECT_FALSE(BindUdpSocket(second, port));
    EXPECT_EQ(LastSocketError(), 10048);
    // A failed bind leaves the socket without a port but still usable, as the second try below
    // shows.
    EXPECT_EQ(BoundPort(second), 0);
    CloseUdpSocket(first);
    opened.erase(opened.begin());
    EXPECT_TRUE(BindUdpSocket(second, port));
}

TEST_F(UdpSocketTest, AWatchedSocketWithADatagramIsReportedAsAnEvent) {
    UseScriptedEvents();
    const int a = Bound(), b = Bound();
    ASSERT_TRUE(WatchSocket(b));
    Event event;
    EXPECT_FALSE(TakeEvent(event));
    const uint8_t byte = 7;
    ASSERT_TRUE(SendDatagram(a, {kLoopback, BoundPort(b)}, &byte, 1));
    ASSERT_TRUE(TakeEvent(event));
    EXPECT_EQ(event.kind, EventKind::SocketReady);
    EXPECT_EQ(event.code, b);
    // The datagram has not been read and still waits in the socket, so the missing event below is
    // due to the unwatching alone.
    UnwatchSocket(b);
    EXPECT_FALSE(TakeEvent(event));
}

TEST(UdpAddress, OnlyDottedIpv4TextParses) {
    const struct {
        const char* text;
        bool parses;
        uint32_t ip;
    } cases[] = {
        {"10.0.0.2", true, 0x0A000002},
        {"234.5.6.7", true, 0xEA050607},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"", false, 0},
        {"10.0.0", false, 0},
        {"10.0.0.256", false, 0},
        {"localhost", false, 0},
        {"10.0.0.2 ", false, 0},
        {"1.2.3.4.5", false, 0},
    };
    for (const auto& c : cases) {
        // No case parses to 99, so finding it afterwards shows that refused text leaves the
        // caller's address alone.
        uint32_t ip = 99;
        EXPECT_EQ(ParseIpv4(c.text, ip), c.parses) << c.text;
        EXPECT_EQ(ip, c.parses ? c.ip : 99u) << c.text;
    }
    uint32_t untouched = 99;
    EXPECT_FALSE(ParseIpv4(nullptr, untouched));
    char text[32];
    FormatAddress({0xEA050607, 4567}, text, sizeof text);
    EXPECT_STREQ(text, "234.5.6.7:4567");
}

TEST(UdpErrors, SystemErrorsTakeTheirWinsockNumbers) {
    // EIO and 0 come back unchanged: an error without a Winsock number keeps its own, and no error
    // stays 0.
    const struct {
        int system, winsock;
    } cases[] = {
        {EADDRINUSE, 10048},  {ECONNREFUSED, 10061},
        {EWOULDBLOCK, 10035}, {ECONNRESET, 10054},
        {EINTR, 10004},       {EACCES, 10013},
        {ENETUNREACH, 10051}, {EREMOTE, 10071},
        {EIO, EIO},           {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WinsockErrorFor(c.system), c.winsock) << c.system;
}
