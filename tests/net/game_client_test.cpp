// The network client against a stand-in socket: set-up and closing, the
// handshake from both sides, the peer rule, the record rules, the silence
// and keep-alive, and every kind of datagram that must change nothing.
#include "media/console_text.h"
#include "net/game_client.h"
#include "net/net_client.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "support/fake_sockets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const NetAddress kGroup = {kMulticastGroupAddress, kGamePort};
const NetAddress kSelf = {0x0A000001, kGamePort};
const NetAddress kPeer = {0x0A000002, kGamePort};
const NetAddress kStranger = {0x0A000003, kGamePort};
// The same machine as kPeer and only the port differs, so a peer check that compared the IP alone
// would let it through.
const NetAddress kPeerOtherPort = {0x0A000002, 4568};

// A control message is four bytes with the code in the first. The cast keeps the low byte only, so
// -1 goes out as 255 and -128 as 128.
std::vector<uint8_t> Code(int code) {
    return {uint8_t(code), 0, 0, 0};
}

// Sender 1 is the joining side, so the default suits a hosting client. A joining client has id 1
// itself and must be fed sender 0, or the record is dropped as its own. The values are all in
// range, so a test that changes one field fails for that field alone.
PlayerUpdate Record(uint32_t sequence, int32_t sender = 1) {
    PlayerUpdate r;
    r.senderId = sender;
    r.sequence = sequence;
    r.position = {10.0f, 30.0f, -20.0f};
    r.velocity = {0.1f, 0.0f, -0.2f};
    r.heading = 90.0f;
    r.health = 0.75f;
    r.walking = 1;
    return r;
}

// The datagram is longer than the encoded record; the bytes after the record stay zero.
std::vector<uint8_t> UpdateDatagram(const PlayerUpdate& r) {
    std::vector<uint8_t> bytes(kUpdateDatagramSize, 0);
    EncodePlayerUpdate(r, bytes.data());
    return bytes;
}

std::string Console() {
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

class GameClientTest : public ::testing::Test {
protected:
    // The console, the clock and the message box mode are shared by the whole process, so each
    // test sets them again. The client needs its sockets before Start, because Start opens and
    // sends at once.
    void SetUp() override {
        // Error reports go to stderr instead of a box that waits for a user, and the tests read
        // them from there.
        SetMessageBoxesLogOnly(true);
        UseFixedStepClock();
        ConsoleClear();
        client.sockets = &fake;
        hooks.applyRemote = [this](const PlayerUpdate& r) { applied.push_back(r); };
        hooks.sendLocal = [this] { ++sendSteps; };
        hooks.connectionChanged = [this](bool c) { changes.push_back(c); };
    }
    // CloseSocket sends a leave while the flag is set, so the flag is cleared first and the end of
    // a test sends nothing.
    void TearDown() override {
        client.connected = false;
        client.CloseSocket();
    }

    void Start(bool host, const char* address = nullptr) { client.Start(host, hooks, address); }
    // Delivery and the read notice happen in one call, so a test can check the outcome on the next
    // line. The socket is looked up at each call, so after a second Start the datagram goes to the
    // new one.
    void Receive(const NetAddress& from, const std::vector<uint8_t>& bytes) {
        fake.Deliver(client.socket, from, bytes);
        client.handlemsg(client.socket, kSocketRead);
    }
    // Hosting or joining, connected to kPeer, the console and the sends emptied.
    void Connected(bool host) {
        // A host is connected by a join and a joiner by an acceptance. The applied records are not
        // emptied here, so a test that connects more than once clears them itself where it
        // matters. A failed ASSERT leaves only this helper, not the test that called it.
        Start(host);
        Receive(kPeer, Code(host ? kCodeJoin : kCodeAccept));
        ASSERT_TRUE(client.connected);
        ConsoleClear();
        fake.sent.clear();
        changes.clear();
    }
    // Frames of the fixed clock, each ticked as the frame loop does.
    void Frames(int count) {
        // One step of the fixed clock is 10 ms unless a test changes it, so 100 frames are a
        // second. Only Tick runs here; the announcements and the sendLocal step belong to Update
        // and do not occur.
        for (int i = 0; i < count; ++i) {
            AdvanceFixedClock();
            client.Tick();
        }
    }
    std::vector<uint32_t> AppliedSequences() const {
        std::vector<uint32_t> sequences;
        for (const PlayerUpdate& r : applied) sequences.push_back(r.sequence);
        return sequences;
    }

    // Declared before the client, which keeps a pointer to it: members are destroyed in reverse
    // order, so the fake outlives the client.
    FakeSockets fake;
    GameClient client;
    DuelPlayerHooks hooks;
    std::vector<PlayerUpdate> applied;
    int sendSteps = 0;
    std::vector<bool> changes;
};

} // namespace

TEST_F(GameClientTest, SetupOnTheLanBindsJoinsTheGroupAndGreetsIt) {
    Start(true);
    // The two last messages run together because the first of them ends without a line break; the
    // comparison is exact.
    EXPECT_EQ(Console(), "entering multiplayer game...\nBroadcast socket bound\n"
                         "WSAAsyncSelect OKsend successful");
    EXPECT_TRUE(client.socketOpen);
    EXPECT_EQ(fake.PortOf(client.socket), kGamePort);
    EXPECT_TRUE(fake.InGroup(client.socket));
    EXPECT_EQ(fake.ttl, kMulticastTtl);
    EXPECT_FALSE(fake.loop);
    EXPECT_TRUE(fake.IsWatched(client.socket));
    EXPECT_EQ(client.peer, kGroup);
    ASSERT_EQ(fake.sent.size(), 1u);
    EXPECT_EQ(fake.sent[0].address, kGroup);
    std::vector<uint8_t> greeting(128, 0);
    // Five bytes take in the terminating zero. The first byte, 'b', is what SentCodes shows for a
    // greeting in the keep-alive tests.
    std::memcpy(greeting.data(), "blah", 5);
    EXPECT_EQ(fake.sent[0].bytes, greeting);
    EXPECT_EQ(client.ownId, 0);
}

TEST_F(GameClientTest, SetupWithAnAddressJoinsNoGroupAndSendsToTheAddress) {
    Start(false, "10.0.0.2");
    EXPECT_FALSE(fake.InGroup(client.socket));
    EXPECT_EQ(client.peer, kPeer);
    ASSERT_EQ(fake.sent.size(), 1u);
    EXPECT_EQ(fake.sent[0].address, kPeer);
    EXPECT_EQ(client.ownId, 1);
    // With an address given the peer is known before any datagram arrives, so the first join
    // request already goes to that machine and not to the group.
    client.Update();
    EXPECT_EQ(fake.sent.back().address, kPeer);
    EXPECT_EQ(fake.SentCodes().back(), kCodeJoin);
}

TEST_F(GameClientTest, AnEmptyOrUnusableAddressSaysSoAndUsesTheLan) {
    const struct {
        const char* address;
        const char* line;
    } cases[] = {
        {"", "no server address in config.cfg or the Multiplayer menu\n"},
        {"localhost", "config.cfg's server address is no IPv4 address: localhost\n"},
        {"10.0.0", "config.cfg's server address is no IPv4 address: 10.0.0\n"},
    };
    for (const auto& c : cases) {
        ConsoleClear();
        Start(true, c.address);
        // rfind with position 0 can match only at the start, so this asks whether the console
        // begins with the complaint followed by the usual first line. What set-up prints later is
        // left open.
        EXPECT_EQ(Console().rfind(std::string(c.line) + "entering multiplayer game...\n", 0), 0u)
            << c.address;
        EXPECT_TRUE(fake.InGroup(client.socket)) << c.address;
        EXPECT_EQ(client.peer, kGroup) << c.address;
    }
}

TEST_F(GameClientTest, FailedStepsSayWhyAndTheStepsAfterThemStillRun) {
    fake.failJoin = true;
    fake.failSend = true;
    ::testing::internal::CaptureStderr();
    Start(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Console(), "entering multiplayer game...\nBroadcast socket bound\n"
                         "Error joining multicast group\nWSAAsyncSelect OKsend error:\n");
    // One line for the failed join and one for the failed send, since each step reports its own
    // error.
    EXPECT_EQ(log, "vesk: WSAENETDOWN\nvesk: WSAENETDOWN\n");
    EXPECT_TRUE(fake.IsWatched(client.socket));
    EXPECT_EQ(fake.ttl, kMulticastTtl);
}

TEST_F(GameClientTest, APortTakenByAnotherProgramPrintsProblemAndSetupGoesOn) {
    fake.takenPorts = {kGamePort};
    Start(true);
    // The bound line follows \"Problem\" even though the port was taken, so only the absence of
    // \"Problem\" tells that the port was free.
    EXPECT_EQ(Console(), "entering multiplayer game...\nProblem\nBroadcast socket bound\n"
                         "WSAAsyncSelect OKsend successful");
    EXPECT_TRUE(fake.InGroup(client.socket));
    EXPECT_EQ(fake.sent.size(), 1u);
}

TEST_F(GameClientTest, ASecondSetupClosesTheFirstSocketAndBindsTheGamePortAgain) {
    Connected(true);
    const int first = client.socket;
    Start(true);
    EXPECT_FALSE(fake.IsOpen(first));
    EXPECT_FALSE(fake.IsWatched(first));
    // Connected emptied the list, so entry 0 is the first thing the second Start sends: the leave,
    // through the old socket and to the old peer. The new socket's greeting can only come after
    // it.
    ASSERT_GE(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[0].socket, first); // the old peer is told it was left
    EXPECT_EQ(fake.sent[0].bytes, Code(kCodeLeave));
    EXPECT_EQ(fake.sent[0].address, kPeer);
    EXPECT_NE(client.socket, first);
    EXPECT_EQ(fake.PortOf(client.socket), kGamePort);
    // Set-up prints \"Problem\" when the port is taken, so its absence shows that the first socket
    // gave the port up before the second one bound it.
    EXPECT_EQ(Console().find("Problem"), std::string::npos);
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(client.peer, kGroup);
}

TEST_F(GameClientTest, CloseSocketSaysLeaveWhenConnectedAndKeepsTheFlag) {
    Connected(true);
    const int socket = client.socket;
    client.CloseSocket();
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeLeave});
    // Closing does not touch the connected flag, unlike Leave and Stop. Whoever closes the socket
    // and goes on using the client has to clear the flag as well.
    EXPECT_TRUE(client.connected);
    EXPECT_FALSE(client.socketOpen);
    EXPECT_FALSE(fake.IsOpen(socket));
    EXPECT_FALSE(fake.InGroup(socket));
    EXPECT_FALSE(fake.IsWatched(socket));
    // Nothing more is sent or read through a closed socket.
    client.connected = false;
    client.SendCode(kCodeHost);
    client.handlemsg(socket, kSocketRead);
    // The one datagram is the leave sent on closing; SendCode and the late read notice for the old
    // socket added nothing.
    EXPECT_EQ(fake.sent.size(), 1u);
}

// The run's end closes the client it is given and logs the drops it is
// given, whatever the game's own client holds.
TEST_F(GameClientTest, NetShutdownClosesTheGivenClientAndLogsTheGivenDrops) {
    Connected(true);
    const int socket = client.socket;
    // The global client's total is taken before and compared after, which shows that the shutdown
    // works on its arguments alone.
    const uint32_t globalDrops = gameClient.drops.Total();
    DatagramDrops drops;
    // 3 stale and 2 of a wrong size make the 5 the log line begins with, while the client's own
    // counts stay out of it.
    drops.stale = 3;
    drops.wrongSize = 2;
    ::testing::internal::CaptureStderr();
    NetShutdown(client, drops);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeLeave});
    EXPECT_FALSE(client.socketOpen);
    EXPECT_FALSE(fake.IsOpen(socket));
    EXPECT_NE(log.find("5 datagrams dropped: 2 of a wrong size"), std::string::npos) << log;
    EXPECT_NE(log.find("3 out of order"), std::string::npos) << log;
    EXPECT_EQ(gameClient.drops.Total(), globalDrops);
    // Nothing dropped, nothing logged.
    ::testing::internal::CaptureStderr();
    NetShutdown(client, DatagramDrops());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(GameClientTest, TheHostAnnouncesEveryFrameAndAcceptsAJoin) {
    Start(true);
    fake.sent.clear();
    client.Update();
    client.Update();
    // Each Update of an unconnected host sends one announcement. It also runs the sendLocal step
    // once, connected or not, which is why the step count goes on to 3 below while the
    // announcements stop.
    EXPECT_EQ(fake.SentCodes(), (std::vector<int>{kCodeHost, kCodeHost}));
    EXPECT_EQ(fake.sent[0].address, kGroup);
    EXPECT_EQ(sendSteps, 2);
    Receive(kPeer, Code(kCodeJoin));
    EXPECT_TRUE(client.connected);
    // Start's messages were not cleared by the test, so this exact match shows that the client
    // empties the console before printing the line.
    EXPECT_EQ(Console(), "connected to client\n");
    EXPECT_EQ(fake.SentCodes().back(), kCodeAccept);
    EXPECT_EQ(fake.sent.back().address, kPeer);
    EXPECT_EQ(changes, std::vector<bool>{true});
    fake.sent.clear();
    client.Update();
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(sendSteps, 3);
}

TEST_F(GameClientTest, TheJoinerAsksEveryFrameAnswersAHostAndConnectsOnAcceptance) {
    Start(false);
    fake.sent.clear();
    client.Update();
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeJoin});
    Receive(kPeer, Code(kCodeHost));
    EXPECT_EQ(Console(), "server found. Connecting...\n");
    // The first join came from Update and went to the group. The second answers the announcement
    // and goes straight to the machine that sent it. Neither connects; only the acceptance does.
    EXPECT_EQ(fake.SentCodes(), (std::vector<int>{kCodeJoin, kCodeJoin}));
    EXPECT_EQ(fake.sent.back().address, kPeer);
    EXPECT_FALSE(client.connected);
    Receive(kPeer, Code(kCodeAccept));
    EXPECT_TRUE(client.connected);
    EXPECT_EQ(Console(), "Connected!\n");
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(GameClientTest, UntilConnectedEveryDatagramNamesThePeerWhateverItHolds) {
    Start(true);
    fake.sent.clear();
    ConsoleClear();
    ConsolePrintf("before");
    // The host's own announcement coming back: only the peer changes.
    Receive(kSelf, Code(kCodeHost));
    EXPECT_EQ(client.peer, kSelf);
    EXPECT_FALSE(client.connected);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(Console(), "before");
    // Three bytes are no valid message, yet the sender becomes the peer, because the address is
    // taken before the content is judged. The next announcement therefore goes to the stranger and
    // no longer to the group.
    Receive(kStranger, {1, 2, 3});
    EXPECT_EQ(client.peer, kStranger);
    client.Update();
    EXPECT_EQ(fake.sent.back().address, kStranger);
}

TEST_F(GameClientTest, EachSideIgnoresTheMessagesOfItsOwnRole) {
    const struct {
        bool host;
        int code;
    } cases[] = {{false, kCodeJoin}, {true, kCodeHost}, {true, kCodeAccept}};
    for (const auto& c : cases) {
        Start(c.host);
        fake.sent.clear();
        ConsoleClear();
        Receive(kPeer, Code(c.code));
        EXPECT_FALSE(client.connected) << c.code;
        EXPECT_TRUE(fake.sent.empty()) << c.code;
        EXPECT_EQ(Console(), "") << c.code;
        // The message is ignored but its sender is still noted, as for any datagram before the
        // handshake.
        EXPECT_EQ(client.peer, kPeer) << c.code;
    }
}

// A peer that asks to join, or announces a host, is not connected: it missed
// the acceptance, gave up waiting or was started again. It gets the answer
// that connects it, and its records count from the start.
TEST_F(GameClientTest, AConnectedSideAnswersAPeerThatLostTheConnection) {
    for (bool host : {true, false}) {
        Connected(host);
        applied.clear();
        // With 900 as the last sequence taken, the 0 sent below would be dropped as stale unless
        // answering the peer also restarts the count.
        Receive(kPeer, UpdateDatagram(Record(900, host ? 1 : 0)));
        Receive(kPeer, Code(host ? kCodeJoin : kCodeHost));
        EXPECT_EQ(fake.SentCodes(), std::vector<int>{host ? kCodeAccept : kCodeJoin}) << host;
        EXPECT_TRUE(client.connected) << host;
        EXPECT_EQ(Console(), "") << host;
        // The side was connected all along, so neither the hook nor the console reports a new
        // connection.
        EXPECT_TRUE(changes.empty()) << host;
        Receive(kPeer, UpdateDatagram(Record(0, host ? 1 : 0)));
        EXPECT_EQ(AppliedSequences(), (std::vector<uint32_t>{900, 0})) << host;
    }
}

TEST_F(GameClientTest, AnUpdateBeforeTheHandshakeIsDropped) {
    Start(true);
    Receive(kPeer, UpdateDatagram(Record(3)));
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(client.drops.early, 1u);
}

TEST_F(GameClientTest, OlderRecordsAreDroppedAndTheLastOneIsTakenAgain) {
    Connected(true);
    // After 7 the 6 is behind and dropped, while the second 7 equals the last one and is taken:
    // only a lower sequence is stale.
    for (uint32_t sequence : {5u, 7u, 6u, 7u}) Receive(kPeer, UpdateDatagram(Record(sequence)));
    EXPECT_EQ(AppliedSequences(), (std::vector<uint32_t>{5, 7, 7}));
    EXPECT_EQ(client.lastSequence, 7u);
    EXPECT_EQ(client.drops.stale, 1u);
}

// A record far ahead of the last one taken (one forged from the peer's
// address, say) is dropped and counted, and the peer's own records go on
// being taken; a record taken after a second of none resyncs wherever it
// stands, so neither a peer that skipped far ahead nor a forged record that
// got in holds the peer back for longer.
TEST_F(GameClientTest, ARecordFarAheadIsDroppedAndThePeersRecordsGoOn) {
    // The wait moves the clock without calling Tick, so neither the silence limit nor the
    // keep-alive plays a part in these cases.
    struct Step {
        uint32_t sequence;
        int framesBefore = 0; // hundredths of a second of the clock before it
    };
    // In the step case 10 + kSequenceStep is exactly one step ahead of 10 and is taken. 11 + 2 *
    // kSequenceStep is then one more than a step ahead and is dropped, while 11 + kSequenceStep is
    // just one ahead of the last taken.
    const struct {
        const char* what;
        // The second is measured from the last record taken, not the last received. In the
        // skipping case 5001 comes 0.6 s after 10 and is dropped; 5002 comes 1.2 s after 10 and is
        // taken, although 5001 arrived in between.
        std::vector<Step> steps;
        // A resync also goes backwards. In the last case 900000 is taken after 1.1 s, 11 is then
        // stale, and 12 is taken after another 1.1 s although it is far lower.
        std::vector<uint32_t> applied;
        uint32_t farAhead, stale;
    } cases[] = {
        {"a forged record with the highest plausible sequence",
         {{10}, {0x7FFFFFFFu}, {11}, {12}},
         {10, 11, 12},
         1,
         0},
        {"the step itself is taken, one more is not",
         {{10}, {10 + kSequenceStep}, {11 + 2 * kSequenceStep}, {11 + kSequenceStep}},
         {10, 10 + kSequenceStep, 11 + kSequenceStep},
         1,
         0},
        {"a connection's first record counts on from anywhere",
         {{250000}, {250001}},
         {250000, 250001},
         0,
         0},
        {"forged records among the peer's, each dropped",
         {{10}, {5000}, {11}, {90000}, {12}, {2000000}, {13}},
         {10, 11, 12, 13},
         3,
         0},
        {"a peer that skipped far ahead is taken after a second of none",
         {{10}, {5000}, {5001, 60}, {5002, 60}, {5003}},
         {10, 5002, 5003},
         2,
         0},
        {"a forged record taken after a second of none holds the peer back a second",
         {{10}, {900000, 110}, {11}, {12, 110}, {13}},
         {10, 900000, 12, 13},
         0,
         1},
    };
    for (const auto& c : cases) {
        // The counts are emptied for each case so that its expected numbers stand alone.
        client.drops = DatagramDrops();
        applied.clear();
        Connected(true);
        for (const Step& step : c.steps) {
            for (int i = 0; i < step.framesBefore; ++i) AdvanceFixedClock();
            Receive(kPeer, UpdateDatagram(Record(step.sequence)));
        }
        EXPECT_EQ(AppliedSequences(), c.applied) << c.what;
        EXPECT_EQ(client.drops.farAhead, c.farAhead) << c.what;
        EXPECT_EQ(client.drops.stale, c.stale) << c.what;
        EXPECT_TRUE(client.connected) << c.what;
        // Cleared before closing, so no leave is sent and the next case starts unconnected.
        client.connected = false;
        client.CloseSocket();
    }
    ::testing::internal::CaptureStderr();
    client.LogDrops();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Only the last case's counts are left by now: one stale record and none too far ahead.
    EXPECT_NE(log.find("1 out of order, 0 too far ahead"), std::string::npos) << log;
}

TEST_F(GameClientTest, ARecordWithTheReceiversOwnSenderIdIsDropped) {
    Connected(true); // the host is 0
    Receive(kPeer, UpdateDatagram(Record(4, 0)));
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(client.drops.own, 1u);
    Receive(kPeer, UpdateDatagram(Record(4, 1)));
    EXPECT_EQ(AppliedSequences(), std::vector<uint32_t>{4});
}

TEST_F(GameClientTest, AfterTheOtherPlayerLeavesANewJoinIsAcceptedWithoutANewStart) {
    Connected(true);
    Receive(kPeer, UpdateDatagram(Record(500)));
    Receive(kPeer, Code(kCodeLeave));
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(Console(), "other player disconnected\n");
    EXPECT_EQ(changes, std::vector<bool>{false});
    client.Update();
    EXPECT_EQ(fake.SentCodes().back(), kCodeHost);
    // A player on another machine, or the same one started again, counting
    // its records from the start.
    Receive(kStranger, Code(kCodeJoin));
    EXPECT_TRUE(client.connected);
    EXPECT_EQ(client.peer, kStranger);
    EXPECT_EQ(fake.sent.back().address, kStranger);
    EXPECT_EQ(fake.SentCodes().back(), kCodeAccept);
    // Sequence 1 after 500 would be stale within one connection; the new handshake starts the
    // comparison afresh.
    Receive(kStranger, UpdateDatagram(Record(1)));
    EXPECT_EQ(AppliedSequences(), (std::vector<uint32_t>{500, 1}));
}

TEST_F(GameClientTest, TheDebugMessagePrintsInEveryState) {
    Start(false);
    ConsoleClear();
    ConsolePrintf("kept ");
    Receive(kPeer, Code(kCodeDebug));
    // This message is added to the console without emptying it, unlike the connection messages, so
    // \"kept \" stays in front.
    EXPECT_EQ(Console(), "kept debug message received\n");
    Receive(kPeer, Code(kCodeAccept));
    ConsoleClear();
    Receive(kPeer, Code(kCodeDebug));
    EXPECT_EQ(Console(), "debug message received\n");
    client.SendCode(kCodeDebug);
    EXPECT_EQ(fake.sent.back().bytes, Code(kCodeDebug));
}

TEST_F(GameClientTest, OnceConnectedOnlyThePeerIsHeard) {
    Connected(false);
    for (const NetAddress& from : {kStranger, kPeerOtherPort}) {
        Receive(from, Code(kCodeLeave));
        // Sender 0 is the host, which is right for this joining client, so only the address can be
        // the reason for the drop. The same record from kPeer is taken below.
        Receive(from, UpdateDatagram(Record(9, 0)));
    }
    EXPECT_TRUE(client.connected);
    EXPECT_EQ(client.peer, kPeer);
    EXPECT_TRUE(applied.empty());
    // Two addresses with two datagrams each; a leave from a stranger is counted like a record.
    EXPECT_EQ(client.drops.stranger, 4u);
    Receive(kPeer, UpdateDatagram(Record(9, 0)));
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(GameClientTest, LeaveSaysSoOnceAndDisconnects) {
    Connected(false);
    client.Leave();
    client.Leave();
    // The first call clears the connected flag, so the second finds nothing to leave and neither
    // sends nor calls the hook.
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeLeave});
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(GameClientTest, SentRecordsCarryTheSenderAndARunningSequenceAcrossDuels) {
    // Sender 7 is no valid id; SendUpdate must replace it with the client's own, 1.
    PlayerUpdate record = Record(0, 7);
    Start(false);
    fake.sent.clear();
    client.SendUpdate(record);
    EXPECT_TRUE(fake.sent.empty()); // not connected
    Connected(false);
    client.SendUpdate(record);
    client.SendUpdate(record);
    Connected(false); // a new duel: the count goes on
    client.SendUpdate(record);
    ASSERT_EQ(fake.sent.size(), 1u);
    const std::vector<uint8_t>& bytes = fake.sent[0].bytes;
    ASSERT_EQ(bytes.size(), kUpdateDatagramSize);
    PlayerUpdate decoded;
    ASSERT_TRUE(DecodePlayerUpdate(bytes.data(), bytes.size(), decoded));
    EXPECT_EQ(decoded.senderId, 1);
    // The unconnected call used up no number, the first duel sent 0 and 1, and the record after
    // the reconnection carries 2. Connected emptied the list, so that record is the only one in
    // it.
    EXPECT_EQ(decoded.sequence, 2u);
    EXPECT_EQ(decoded.position.x, record.position.x);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + kPlayerUpdateSize, bytes.end()),
              std::vector<uint8_t>(kUpdateDatagramSize - kPlayerUpdateSize, 0));
    EXPECT_EQ(client.nextSequence, 3u);
}

TEST_F(GameClientTest, TenSecondsOfSilenceEndTheConnectionAsALeaveWould) {
    Connected(true);
    // 995 frames are 9.95 s and the ten after them make 10.05 s, so the limit lies between the two
    // checks with a few frames to spare on either side.
    Frames(995);
    EXPECT_TRUE(client.connected);
    Frames(10);
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(Console(), "other player disconnected\n");
    EXPECT_EQ(changes, std::vector<bool>{false});
    // As after a leave, the host announces itself again.
    fake.sent.clear();
    client.Update();
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeHost});
}

TEST_F(GameClientTest, APeerThatKeepsSendingIsNeverDropped) {
    Connected(false);
    std::vector<uint8_t> greeting(kUpdateDatagramSize, 0);
    greeting[0] = 'b';
    // Only its keep-alive, every nine seconds, for three minutes.
    for (int i = 0; i < 20; ++i) {
        // Nine seconds is just inside the ten-second limit, so each greeting has to restart the
        // count for the connection to last the 20 rounds.
        Frames(900);
        Receive(kPeer, greeting);
    }
    EXPECT_TRUE(client.connected);
    EXPECT_TRUE(changes.empty());
    // Strangers do not keep it alive.
    Frames(500);
    // The strangers are heard once a second, but the peer's own silence grows from 5 s to 15 s and
    // passes the limit.
    for (int i = 0; i < 10; ++i) {
        Receive(kStranger, greeting);
        Frames(100);
    }
    EXPECT_FALSE(client.connected);
}

TEST_F(GameClientTest, AFrameThatStoodStillCountsOneSecondOfSilence) {
    Connected(true);
    // The pause's wait: a minute without frames, then the peer's datagrams,
    // which waited meanwhile, are read before the next frame.
    SetFixedClockStep(60 * 1000000);
    Frames(1);
    EXPECT_TRUE(client.connected);
    // Back to 10 ms a frame. The long frame counts as one second, so with the 9.5 s below the
    // silence would come to 10.5 s; the connection holds because the datagram read in between
    // restarts the count.
    SetFixedClockStep(10000);
    Receive(kPeer, Code(kCodeDebug));
    Frames(950);
    EXPECT_TRUE(client.connected);
}

TEST_F(GameClientTest, AConnectedMachineThatSendsNothingGreetsOnceASecond) {
    Connected(true);
    Frames(350);
    // 350 frames are 3.5 s, so greetings fall due after one, two and three seconds; ending half a
    // second later keeps the count clear of the boundary.
    EXPECT_EQ(fake.SentCodes(), (std::vector<int>{'b', 'b', 'b'}));
    for (const FakeDatagram& d : fake.sent) {
        EXPECT_EQ(d.bytes.size(), kUpdateDatagramSize);
        EXPECT_EQ(d.address, kPeer);
    }
    // A duel that runs sends its records and needs no greeting.
    fake.sent.clear();
    PlayerUpdate record;
    // A record every 10 ms restarts the one-second wait each time, so exactly the 300 records go
    // out. Both parts together last 6.5 s, too short for the silence limit to end the connection.
    for (int i = 0; i < 300; ++i) {
        client.SendUpdate(record);
        Frames(1);
    }
    EXPECT_EQ(fake.sent.size(), 300u);
    for (const FakeDatagram& d : fake.sent) EXPECT_EQ(d.bytes[0], kCodeUpdate);
    // Nor does a machine that is not connected.
    client.Leave();
    fake.sent.clear();
    Frames(300);
    EXPECT_TRUE(fake.sent.empty());
}

TEST_F(GameClientTest, StopLeavesClosesAndForgetsThePlayers) {
    Connected(true);
    const int socket = client.socket;
    client.Stop();
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{kCodeLeave});
    EXPECT_FALSE(client.connected);
    EXPECT_FALSE(fake.IsOpen(socket));
    // Stop also empties the hooks taken over at Start, so a later frame has nothing of the old
    // duel to call.
    EXPECT_FALSE(bool(client.players.applyRemote));
    EXPECT_FALSE(bool(client.players.sendLocal));
}

// Real records at the edges of what a duel sends are all taken.
TEST_F(GameClientTest, RecordsAtTheEdgesOfADuelAreTaken) {
    // These values and the refused ones in the next test enclose the limits from both sides:
    // health -0.2 is taken and -50 is not, heading 270 is and 100000 is not. The spell number is
    // not checked against the known spells, so 77 passes.
    const struct {
        const char* what;
        void (*change)(PlayerUpdate&);
    } cases[] = {
        {"on the sea's far corner",
         [](PlayerUpdate& r) {
             r.position = {-600, 0, 600};
         }},
        {"high in a tornado", [](PlayerUpdate& r) { r.position.y = 900; }},
        {"flung",
         [](PlayerUpdate& r) {
             r.velocity = {-40, 60, 40};
         }},
        {"facing back", [](PlayerUpdate& r) { r.heading = 270; }},
        {"facing back the other way", [](PlayerUpdate& r) { r.heading = -180; }},
        {"hit past death", [](PlayerUpdate& r) { r.health = -0.2f; }},
        {"whole", [](PlayerUpdate& r) { r.health = 1.0f; }},
        {"aimed at the sky",
         [](PlayerUpdate& r) {
             r.castTarget = {25000, -3000, 18000};
         }},
        {"every flag", [](PlayerUpdate& r) { r.walking = r.drowned = r.casting = r.dead = 1; }},
        {"a spell that casts nothing", [](PlayerUpdate& r) { r.spell = 77; }},
    };
    Connected(true);
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        // Each record gets the next sequence, so none can be dropped as stale; after the
        // increment, sequence - 1 is the number sent so far.
        PlayerUpdate r = Record(sequence++);
        c.change(r);
        Receive(kPeer, UpdateDatagram(r));
        EXPECT_EQ(applied.size(), sequence - 1) << c.what;
    }
    EXPECT_EQ(client.drops.Total(), 0u);
}

// Each of these, arriving from the peer of a connected client, must change
// nothing but a drop count.
TEST_F(GameClientTest, MalformedDatagramsChangeNothing) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Sequence 50, like the 60 used for the field cases, is ahead of the 40 taken first, so a drop
    // is due to the datagram's form and not to its order.
    const std::vector<uint8_t> good = UpdateDatagram(Record(50));
    // Every length but the two the game sends, with a leave's first byte
    // and with a whole record; and each message at the other's size.
    for (size_t length = 0; length <= 130; ++length) {
        if (length == kControlSize || length == kUpdateDatagramSize) continue;
        std::vector<uint8_t> leave(length, 0);
        if (length > 0) leave[0] = kCodeLeave;
        cases.push_back({"leave in " + std::to_string(length) + " bytes", leave});
        std::vector<uint8_t> record(length, 0);
        // For lengths 129 and 130 the whole record is copied and the rest stays zero; shorter
        // lengths cut it off. The min keeps the copy from reading past the end of the good
        // datagram.
        std::copy_n(good.begin(), std::min(length, good.size()), record.begin());
        cases.push_back({"record in " + std::to_string(length) + " bytes", record});
    }
    cases.push_back({"update code in 4 bytes", Code(kCodeUpdate)});
    for (int code : {0, 1, 3, 8, 14, 127, -1, -128})
        cases.push_back({"code " + std::to_string(code), Code(code)});
    // Valid codes in a datagram of the other size: size and code have to agree, or a long leave
    // would end the connection.
    for (int code : {int(kCodeLeave), int(kCodeJoin), int(kCodeAccept), 0}) {
        std::vector<uint8_t> long_(kUpdateDatagramSize, 0);
        long_[0] = uint8_t(code);
        cases.push_back({"code " + std::to_string(code) + " in 128 bytes", long_});
    }
    // Records with one field out of its range.
    auto field = [&](const std::string& what, void (*change)(PlayerUpdate&)) {
        PlayerUpdate r = Record(60);
        change(r);
        cases.push_back({what, UpdateDatagram(r)});
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const size_t floatOffsets[] = {12, 16, 20, 24, 28, 32, 36, 40, 48, 52, 56};
    for (size_t offset : floatOffsets) {
        // NaN compares false with everything, so a check of the form \"greater than the limit\"
        // would let it pass; infinity in either direction must be caught too.
        for (float bad : {nan, inf, -inf}) {
            std::vector<uint8_t> bytes = UpdateDatagram(Record(60));
            uint32_t bits;
            std::memcpy(&bits, &bad, 4);
            // The float's bits are written lowest byte first straight into the finished datagram,
            // so the bad value arrives whatever the encoder does with it.
            for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(bits >> (8 * i));
            cases.push_back(
                {"float at " + std::to_string(offset) + " = " + std::to_string(bad), bytes});
        }
    }
    field("position far out", [](PlayerUpdate& r) { r.position.x = 1.0e6f; });
    field("position far up", [](PlayerUpdate& r) { r.position.y = -20000.0f; });
    field("speed", [](PlayerUpdate& r) { r.velocity.z = 5000.0f; });
    field("heading", [](PlayerUpdate& r) { r.heading = 1.0e5f; });
    field("health above whole", [](PlayerUpdate& r) { r.health = 1.5f; });
    field("health far below dead", [](PlayerUpdate& r) { r.health = -50.0f; });
    field("cast target", [](PlayerUpdate& r) { r.castTarget.y = 3.0e7f; });
    // 1e20 is a finite float, but its square, 1e40, is beyond float's maximum of about 3.4e38, so
    // a check on the squared length has to cope with infinity.
    field("cast target's square overflowing", [](PlayerUpdate& r) { r.castTarget.x = 1.0e20f; });
    // From 2^31 on a sequence counts as a bad record; 0x7FFFFFFF, used in the far-ahead test, is
    // still plausible and is only judged by its distance.
    field("sequence 2^31", [](PlayerUpdate& r) { r.sequence = 0x80000000u; });
    field("sequence 2^32 - 1", [](PlayerUpdate& r) { r.sequence = 0xFFFFFFFFu; });
    field("sender -1", [](PlayerUpdate& r) { r.senderId = -1; });
    field("sender 2", [](PlayerUpdate& r) { r.senderId = 2; });
    field("sender huge", [](PlayerUpdate& r) { r.senderId = 0x7FFFFFFF; });
    field("kind 0x102", [](PlayerUpdate& r) { r.kind = 0x102; });
    // The flag bytes allow 0 and 1 only, not just any nonzero value.
    field("walking 2", [](PlayerUpdate& r) { r.walking = 2; });
    field("drowned 255", [](PlayerUpdate& r) { r.drowned = 255; });
    field("casting 7", [](PlayerUpdate& r) { r.casting = 7; });
    field("dead 128", [](PlayerUpdate& r) { r.dead = 128; });

    Connected(true);
    // One good record first, so that the last sequence, the applied list and the console text all
    // have known values that a wrongly accepted datagram would disturb.
    Receive(kPeer, UpdateDatagram(Record(40)));
    ASSERT_EQ(applied.size(), 1u);
    ConsolePrintf("before");
    uint32_t dropped = client.drops.Total();
    // The clock is not moved inside the loop, so neither the silence limit nor the resync after a
    // second can affect a case.
    for (const Case& c : cases) {
        Receive(kPeer, c.bytes);
        EXPECT_TRUE(client.connected) << c.what;
        EXPECT_EQ(client.peer, kPeer) << c.what;
        EXPECT_EQ(client.lastSequence, 40u) << c.what;
        EXPECT_EQ(applied.size(), 1u) << c.what;
        EXPECT_TRUE(fake.sent.empty()) << c.what;
        EXPECT_EQ(Console(), "before") << c.what;
        // Each datagram must raise the total by exactly one, so one that is ignored without being
        // counted fails here, as does one counted twice.
        EXPECT_EQ(client.drops.Total(), ++dropped) << c.what;
    }
    // The log has them by reason.
    ::testing::internal::CaptureStderr();
    client.LogDrops();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::to_string(client.drops.Total()) + " datagrams dropped: " +
                       std::to_string(client.drops.wrongSize) + " of a wrong size"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(std::to_string(client.drops.badRecord) + " bad records"), std::string::npos);
    // The same datagrams before the handshake change nothing but the peer.
    client.connected = false;
    // The flag was cleared directly, so no leave went out and the list of sent datagrams is still
    // empty. The join and acceptance codes in 128 bytes must not complete a handshake here.
    for (const Case& c : cases) {
        Receive(kStranger, c.bytes);
        EXPECT_FALSE(client.connected) << c.what;
        EXPECT_TRUE(fake.sent.empty()) << c.what;
    }
    EXPECT_EQ(applied.size(), 1u);
}

TEST(ReportSocketError, ShowsTheWinsockNameOrTheNumber) {
    // This test runs without the fixture, so it has to turn the boxes into stderr lines itself.
    SetMessageBoxesLogOnly(true);
    const struct {
        int code;
        const char* shown;
    } cases[] = {
        {10061, "WSAECONNREFUSED"},      {10035, "WSAEWOULDBLOCK"},
        {10048, "WSAEADDRINUSE"},        {10054, "WSAECONNRESET"},
        {10101, "WSAEDISCON"},           {10004, "WSAEINTR"},
        {10067, "WSAEPROCLIM"},          {10092, "WSAVERNOTSUPPORTED"},
        {10000, "Unknown error: 10000"}, {10005, "Unknown error: 10005"},
        {10093, "Unknown error: 10093"}, {10102, "Unknown error: 10102"},
    };
    // A code without a name in the function's list is shown by its number, including 10005, which
    // lies between codes that have one.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ReportSocketError(c.code);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vesk: " + std::string(c.shown) + "\n");
    }
}
