// Server addresses as a player types them: dotted addresses as they are,
// names through the system's resolver (only names the machine itself knows
// here, so no test asks a name server), and texts that are no address
// refused, with a sentence, before any lookup.
#include "platform/host_lookup.h"

#include <gtest/gtest.h>

#include <string>

TEST(ResolveHost, TakesAddressesAndLocalNamesAndRefusesTheRestWithAReason) {
    const struct {
        const char* text;
        bool ok;
        uint32_t ip;
        const char* why;
    } cases[] = {
        {"81.2.69.1", true, 0x51024501, ""},
        {"10.0.0.2", true, 0x0A000002, ""},
        {"localhost", true, 0x7F000001, ""},
        {"", false, 0, "no address given"},
        {"10.0.0", false, 0, "\"10.0.0\" is no address: four numbers 0 to 255 with dots"},
        {"300.1.1.1", false, 0, "\"300.1.1.1\" is no address: four numbers 0 to 255 with dots"},
        {"1.2.3.4 ", false, 0, "\"1.2.3.4 \" is no address or host name"},
        {"host;rm -rf /", false, 0, "\"host;rm -rf /\" is no address or host name"},
        {"a_b", false, 0, "\"a_b\" is no address or host name"},
        {"../etc", false, 0, "\"../etc\" is no address or host name"},
    };
    for (const auto& c : cases) {
        uint32_t ip = 0;
        char why[160] = "";
        EXPECT_EQ(ResolveHost(c.text, ip, why, sizeof why), c.ok) << c.text;
        EXPECT_EQ(ip, c.ip) << c.text;
        EXPECT_STREQ(why, c.why) << c.text;
    }
    uint32_t ip = 0;
    char why[160] = "";
    EXPECT_FALSE(ResolveHost(nullptr, ip, why, sizeof why));
    EXPECT_FALSE(ResolveHost(std::string(300, 'a').c_str(), ip, why, sizeof why));
}

TEST(LocalAddresses, LeavesLoopbackOutAndFormatsDotted) {
    uint32_t addresses[8];
    const int count = LocalAddresses(addresses, 8);
    ASSERT_GE(count, 0);
    for (int i = 0; i < count; ++i) EXPECT_NE(addresses[i] >> 24, 127u);
    char text[16];
    FormatIpv4(0xC0A84D02, text, sizeof text);
    EXPECT_STREQ(text, "192.168.77.2");
}
