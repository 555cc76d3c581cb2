// The game client from both sides, before and after connecting: the input
// is a script of steps (datagrams from the peer, a stranger, the peer on
// another port and the machine itself; frames; silence; the pause's
// keep-alive; leaving and starting again), and after every step the
// client's connected flag, its peer, its last sequence and every datagram it
// sent must be what a small model of the protocol's rules says.
#include "fuzz/fuzz_support.h"
#include "media/console_text.h"
#include "net/game_client.h"
#include "net/player_update.h"
#include "platform/clock.h"
#include "support/fake_sockets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Where the client is expected to send first when Start gets no address text; with kPeerText it is
// kPeer instead.
const NetAddress kGroup = {kMulticastGroupAddress, kGamePort};
const NetAddress kPeer = {0x0A000002, kGamePort};
// Steps 0 to 3 of the script index this table with op % 4, so the step number also picks the
// sender.
const NetAddress kSenders[4] = {
    kPeer,
    {0x0A000003, kGamePort}, // a stranger
    {0x0A000002, 4568},      // the peer from another port
    {0x0A000001, kGamePort}, // this machine, as the group loops it back
};
const char* const kPeerText = "10.0.0.2";

struct Script {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Done() const { return at >= size; }
    // Past the end every read gives 0, so a step cut short by the end of the input still
    // completes.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Low byte first: the bytes 01 02 00 00 give 0x0201, or 513.
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= uint32_t(Byte()) << (8 * i);
        return w;
    }
};

// The record this machine's user player sends each connected frame.
PlayerUpdate LocalRecord() {
    PlayerUpdate r;
    r.position = {1.0f, 30.0f, 2.0f};
    r.health = 1.0f;
    return r;
}

std::vector<uint8_t> Control(int code) {
    return {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16), uint8_t(code >> 24)};
}

std::vector<uint8_t> Greeting() {
    std::vector<uint8_t> bytes(kUpdateDatagramSize, 0);
    // Five bytes, so the text's closing zero is copied too. The datagram has the full update size,
    // and Receive tells it from a record by its first byte alone.
    std::memcpy(bytes.data(), "blah", 5);
    return bytes;
}

// The rules, written out plainly.
struct Model {
    bool host = false;
    bool open = false;
    bool connected = false;
    NetAddress peer;
    uint32_t lastSequence = 0;
    // Start and Fresh leave this alone, so the numbering of sent records runs on across
    // reconnections.
    uint32_t nextSequence = 0;
    // While false, the next plausible record from the other side is accepted whatever its
    // sequence.
    bool taken = false;
    double takenAt = 0.0;
    double silence = 0.0;
    double tickAt = 0.0;
    double sentAt = 0.0;
    std::vector<FakeDatagram> sends;

    // Uses the peer as it is at the call, so a caller that changes the peer must do so before or
    // after on purpose. Any datagram restarts the keep-alive interval, not just a greeting.
    void Send(const std::vector<uint8_t>& bytes) {
        if (!open) return;
        sentAt = ClockSeconds();
        sends.push_back({kNoSocket, peer, bytes});
    }
    void Fresh() {
        lastSequence = 0;
        taken = false;
    }
    void Start(bool asHost, bool lan) {
        if (open) {
            // The leave has to go out before the peer is replaced below, or it would reach the new
            // address instead of the old one.
            if (connected) Send(Control(kCodeLeave));
            connected = false;
        }
        host = asHost;
        open = true;
        peer = lan ? kGroup : kPeer;
        Send(Greeting());
    }
    void Receive(const NetAddress& from, const std::vector<uint8_t>& bytes) {
        if (!open) return;
        // Once connected, other senders are dropped before they can reset the silence or change
        // the peer. While unconnected, any sender becomes the peer, whatever its datagram holds.
        if (connected && from != peer) return;
        peer = from;
        silence = 0.0;
        if (bytes.size() == kControlSize) {
            switch (int8_t(bytes[0])) {
            case kCodeLeave:
                connected = false;
                break;
            case kCodeJoin:
                // A join repeated on a connected host is accepted again and restarts the sequence
                // check.
                if (!host) break;
                Fresh();
                Send(Control(kCodeAccept));
                connected = true;
                break;
            case kCodeHost:
                if (host) break;
                // A joiner that is already connected stays so, but forgets the last sequence and
                // asks to join again.
                if (connected) Fresh();
                Send(Control(kCodeJoin));
                break;
            case kCodeAccept:
                // A repeated accept changes nothing here, so it cannot reopen the sequence check
                // in mid-connection.
                if (host || connected) break;
                connected = true;
                Fresh();
                break;
            default:
                break;
            }
        } else if (bytes.size() == kUpdateDatagramSize && bytes[0] == kCodeUpdate && connected) {
            PlayerUpdate r;
            // A record refused here or below has already reset the silence, so it still keeps the
            // connection up.
            if (!DecodePlayerUpdate(bytes.data(), bytes.size(), r) || !PlausibleUpdate(r)) return;
            if (r.senderId == (host ? 0 : 1)) return;
            const bool lapsed = ClockSeconds() - takenAt >= kSequenceResyncSeconds;
            // A repeat of the last sequence passes. With 10 as the last, 9 fails and 10 +
            // kSequenceStep is the highest that follows. The first comparison also stops 0 from
            // following 0xFFFFFFFF until the resync time has passed.
            const bool follows =
                r.sequence >= lastSequence && r.sequence - lastSequence <= kSequenceStep;
            if (taken && !lapsed && !follows) return;
            lastSequence = r.sequence;
            taken = true;
            takenAt = ClockSeconds();
        }
    }
    void Frame() {
        if (!connected) Send(Control(host ? kCodeHost : kCodeJoin));
        if (connected) {
            PlayerUpdate r = LocalRecord();
            r.senderId = host ? 0 : 1;
            r.sequence = nextSequence++;
            std::vector<uint8_t> bytes(kUpdateDatagramSize, 0);
            EncodePlayerUpdate(r, bytes.data());
            Send(bytes);
        }
    }
    void KeepAlive() {
        if (connected && open && ClockSeconds() - sentAt >= kKeepAliveInterval) Send(Greeting());
    }
    void Tick() {
        const double now = ClockSeconds();
        // A long gap counts as one second of silence at most: 5 seconds between ticks add 1.0.
        const double step = std::clamp(now - tickAt, 0.0, 1.0);
        tickAt = now;
        // Runs before the silence test, so a greeting can still go out in the very tick that drops
        // the connection.
        KeepAlive();
        if (!connected) return;
        silence += step;
        if (silence >= kSilenceLimit) connected = false;
    }
    void Leave() {
        if (!connected) return;
        Send(Control(kCodeLeave));
        connected = false;
    }
};

// A datagram of the script's choosing: a control message, a record with a
// chosen sender and sequence, the greeting, or raw bytes.
std::vector<uint8_t> MakeDatagram(Script& script, const Model& model) {
    const uint8_t kind = script.Byte();
    switch (kind % 5) {
    case 0: {
        static const int kCodes[] = {kCodeUpdate, kCodeLeave, kCodeJoin, kCodeHost,
                                     kCodeAccept, kCodeDebug, 0,         -1};
        // A kind of 10 gives 10 % 5 = 0 and 10 / 5 = 2, which is kCodeJoin.
        return Control(kCodes[(kind / 5) % 8]);
    }
    case 1:
    case 2: {
        PlayerUpdate r = LocalRecord();
        // Normally the other side's id, which the receiver accepts; with bit 8 set it may be the
        // receiver's own id or 2.
        r.senderId = (kind & 8) ? script.Byte() % 3 : (model.host ? 1 : 0);
        // Near the last sequence, far ahead, behind, or anything.
        const uint32_t word = script.Word();
        switch ((kind / 16) % 4) {
        case 0:
            r.sequence = model.lastSequence + (word % 8);
            break;
        case 1:
            // Straddles the limit: word % 8 = 4 gives the last sequence that still follows, 5 the
            // first that does not.
            r.sequence = model.lastSequence + kSequenceStep - 4 + (word % 8);
            break;
        case 2:
            // From a last sequence of 0 this wraps to the top of the range, a huge jump ahead.
            r.sequence = model.lastSequence - (word % 8);
            break;
        default:
            r.sequence = word;
            break;
        }
        std::vector<uint8_t> bytes(kUpdateDatagramSize, 0);
        EncodePlayerUpdate(r, bytes.data());
        return bytes;
    }
    case 3:
        return Greeting();
    default: {
        const size_t length = script.Byte() + ((kind & 0x80) ? 128 : 0);
        std::vector<uint8_t> bytes;
        // The datagram is shorter than the chosen length if the script runs out first.
        for (size_t i = 0; i < length && !script.Done(); ++i) bytes.push_back(script.Byte());
        return bytes;
    }
    }
}

void Check(const GameClient& client, const Model& model, const FakeSockets& fake) {
    FuzzCheck(client.connected == model.connected, "the connected flag follows the rules");
    FuzzCheck(client.peer == model.peer, "the peer follows the rules");
    FuzzCheck(client.lastSequence == model.lastSequence, "the last sequence follows the rules");
    FuzzCheck(fake.sent.size() == model.sends.size(), "as many datagrams sent as the rules say");
    // Compared by position, so the order of the datagrams within a step matters too.
    for (size_t i = 0; i < fake.sent.size() && i < model.sends.size(); ++i) {
        FuzzCheck(fake.sent[i].address == model.sends[i].address, "each sent to the right place");
        FuzzCheck(fake.sent[i].bytes == model.sends[i].bytes, "each the datagram the rules say");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetClock();
    UseFixedStepClock();
    Script script{data, size};
    FakeSockets fake;
    GameClient client;
    client.sockets = &fake;
    Model model;
    DuelPlayerHooks hooks;
    hooks.sendLocal = [&client] {
        // Sender and sequence are left unset here, while Model::Frame fills them in; the bytes
        // agree only if SendUpdate stamps both.
        PlayerUpdate r = LocalRecord();
        client.SendUpdate(r);
    };
    hooks.applyRemote = [&client](const PlayerUpdate& r) {
        FuzzCheck(client.connected, "records count only while connected");
        FuzzCheck(PlausibleUpdate(r), "only plausible records reach the player");
    };

    const uint8_t first = script.Byte();
    const bool lan = first & 2;
    client.Start(first & 1, hooks, lan ? nullptr : kPeerText);
    model.Start(first & 1, lan);
    Check(client, model, fake);

    while (!script.Done()) {
        // Both lists are emptied together, so Check compares only what this step sent.
        fake.sent.clear();
        model.sends.clear();
        ConsoleClear();
        const uint8_t op = script.Byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const NetAddress& from = kSenders[op % 4];
            // Built once from the model's state before the step, so client and model receive
            // identical bytes.
            const std::vector<uint8_t> bytes = MakeDatagram(script, model);
            if (client.socketOpen) {
                fake.Deliver(client.socket, from, bytes);
                client.handlemsg(client.socket, kSocketRead);
            }
            model.Receive(from, bytes);
            break;
        }
        case 4:
            AdvanceFixedClock();
            // The update comes before the tick on both sides, since what it sends holds off the
            // tick's keep-alive.
            client.Update();
            model.Frame();
            client.Tick();
            model.Tick();
            break;
        case 5: {
            // Frames with the duel held up (a menu): only the tick runs.
            const int frames = 1 + script.Byte();
            for (int i = 0; i < frames; ++i) {
                AdvanceFixedClock();
                client.Tick();
                model.Tick();
            }
            break;
        }
        case 6:
            // The pause: no frames, the clock goes on, the keep-alive runs.
            for (int i = 0; i < 100; ++i) AdvanceFixedClock();
            client.KeepAlive();
            model.KeepAlive();
            break;
        default:
            // Here op % 8 is 7: an op of 15 leaves, 7 starts a joiner towards kPeerText, and 55
            // (32 + 16 + 7) starts a host on the group.
            if (op & 8) {
                client.Leave();
                model.Leave();
            } else {
                const bool again = op & 16;
                client.Start(op & 32, hooks, again ? nullptr : kPeerText);
                model.Start(op & 32, again);
            }
            break;
        }
        Check(client, model, fake);
    }
    client.connected = false;
    client.CloseSocket();
    ResetClock();
    return 0;
}
