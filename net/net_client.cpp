/*
 * Opens the game's UDP socket, points it at a multicast group or at one address, sends datagrams
 * to the current peer and closes the socket again. Setup leaves the socket watched and greets the
 * peer; from then on handlemsg passes read events to the virtual readcommand, which GameClient
 * overrides to take datagrams in. Outgoing bytes go through SendToPeer, which depends on the
 * `socketOpen`, `socket` and `peer` that Setup fills in. Socket errors are shown by their Winsock
 * names, and the counts of dropped datagrams are logged at shutdown.
 */
#include "net/net_client.h"

#include "media/console_text.h"
#include "platform/clock.h"
#include "platform/error_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kGreetingSize = 128;
// Must equal kCodeLeave in game_client.h: the peer's Control ends the connection on this value.
constexpr int8_t kLeaveCode = 9;

struct WinsockName {
    int code;
    const char* name;
};
const WinsockName kWinsockNames[] = {
    {10004, "WSAEINTR"},           {10009, "WSAEBADF"},        {10013, "WSAEACCES"},
    {10014, "WSAEFAULT"},          {10022, "WSAEINVAL"},       {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},  {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},        {10039, "WSAEDESTADDRREQ"}, {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},  {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"}, {10045, "WSAEOPNOTSUPP"},   {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},   {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},        {10051, "WSAENETUNREACH"},  {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},   {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},         {10057, "WSAENOTCONN"},     {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},    {10061, "WSAECONNREFUSED"},
    {10062, "WSAELOOP"},           {10063, "WSAENAMETOOLONG"}, {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},    {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},          {10069, "WSAEDQUOT"},       {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},         {10091, "WSASYSNOTREADY"},  {10092, "WSAVERNOTSUPPORTED"},
    {10101, "WSAEDISCON"},
};

} // namespace

void NetClient::readcommand(int) {}

// Returns true even when binding, joining or sending failed; those failures only reach the console
// and the error box. `address` is not read when `multicast` is true, so it may be null then, and
// text that doesn't parse falls back to the group.
bool NetClient::Setup(bool multicast, const char* address) {
    // An earlier duel's socket would keep the game port, and this one would
    // then send from a port the peer never answers to.
    // The peer is told it was left, and the new duel starts unconnected.
    if (socketOpen) {
        // Before the flag is cleared and `peer` is replaced below: CloseSocket sends the leave
        // message only while `connected`, and to the old peer.
        CloseSocket();
        connected = false;
    }
    uint32_t peerAddress = kMulticastGroupAddress;
    if (!multicast && !ParseIpv4(address, peerAddress)) multicast = true;

    ConsolePrintf("entering multiplayer game...\n");
    socketOpen = true;
    socket = sockets->Open();
    if (!sockets->Bind(socket, port)) Note("Problem\n");
    ConsolePrintf("Broadcast socket bound\n");
    if (multicast) {
        membership = {kMulticastGroupAddress, kAnyAddress};
        if (!sockets->JoinGroup(socket, membership.group)) {
            // Read before Note runs, so that nothing the console does can replace the error code.
            const int error = sockets->LastError();
            Note("Error joining multicast group\n");
            ReportSocketError(error);
        }
        ttl = kMulticastTtl;
        sockets->SetTtl(socket, ttl);
        // Hearing itself would turn the peer to this machine, and its
        // announcements would no longer reach the group.
        sockets->SetLoop(socket, false);
    }
    if (sockets->Watch(socket))
        ConsolePrintf("WSAAsyncSelect OK");
    else
        ConsolePrintf("error with WSAAsyncSelect");
    // Set before the greeting, which goes to `peer`. With the group this is only a first target:
    // GameClient::readcommand replaces it with the sender's address.
    peer = {peerAddress, port};
    if (SendGreeting()) {
        ConsolePrintf("send successful");
    } else {
        const int error = sockets->LastError();
        Note("send error:\n");
        ReportSocketError(error);
    }
    return true;
}

// Doesn't clear `connected`; that is left to the caller. A second call sends nothing and returns
// early, since `socketOpen` is false by then.
void NetClient::CloseSocket() {
    if (connected) {
        const uint8_t leave[4] = {uint8_t(kLeaveCode), 0, 0, 0};
        SendToPeer(leave, sizeof leave);
    }
    if (routerPort) routerPort->Close();
    if (!socketOpen) return;
    sockets->LeaveGroup(socket, kMulticastGroupAddress);
    // Unwatched before closing, while the handle still names this socket.
    sockets->Unwatch(socket);
    sockets->Close(socket);
    socket = kNoSocket;
    socketOpen = false;
}

void NetClient::handlemsg(int readySocket, int event) {
    // Only the open socket is read: a handle closed since may already name
    // another file.
    if (event != kSocketRead || !socketOpen || readySocket != socket) return;
    readcommand(readySocket);
}

// The console gets the text with its newline, while `lastNote` keeps it without one: "Problem\n"
// stays as "Problem". Text too long for `lastNote` is cut in both.
void NetClient::Note(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(lastNote, sizeof lastNote, format, arguments);
    va_end(arguments);
    ConsolePrintString(lastNote);
    const size_t length = std::strlen(lastNote);
    if (length > 0 && lastNote[length - 1] == '\n') lastNote[length - 1] = 0;
}

bool NetClient::SendGreeting() {
    // The receiver knows a greeting by its 128 bytes and leading 'b', which is no message code.
    uint8_t greeting[kGreetingSize] = {'b', 'l', 'a', 'h', 0};
    return SendToPeer(greeting, sizeof greeting);
}

bool NetClient::SendToPeer(const uint8_t* bytes, size_t size) {
    if (!socketOpen) return false;
    // Stamped even if the send fails, so KeepAlive waits a full interval before trying again.
    lastSentAt = ClockSeconds();
    return sockets->Send(socket, peer, bytes, size);
}

const char* WinsockErrorName(int code) {
    for (const WinsockName& entry : kWinsockNames)
        if (entry.code == code) return entry.name;
    return nullptr;
}

void ReportSocketError(int code) {
    // A code of -1 stands for the platform's last socket error.
    if (code == -1) code = PlatformSockets().LastError();
    if (const char* name = WinsockErrorName(code))
        ErrorBox("%s", name);
    else
        ErrorBox("Unknown error: %d", code);
}

void NetStartup() {
    // POSIX sockets need no start; the game's order of services keeps the
    // call, so a platform that does need one has its place.
}

void NetShutdown(NetClient& client, const DatagramDrops& drops) {
    client.CloseSocket();
    // The router has the port back before the process goes.
    if (client.routerPort) client.routerPort->Finish();
    LogDatagramDrops(drops);
}

void LogDatagramDrops(const DatagramDrops& drops) {
    if (drops.Total() == 0) return;
    // Arguments match the text by position, so a new counter needs the same place in both.
    std::fprintf(stderr,
                 "vesk: network: %u datagrams dropped: %u of a wrong size, %u of unknown codes, "
                 "%u bad records, %u from strangers, %u records before the handshake, %u own, "
                 "%u out of order, %u too far ahead\n",
                 drops.Total(), drops.wrongSize, drops.unknownCode, drops.badRecord, drops.stranger,
                 drops.early, drops.own, drops.stale, drops.farAhead);
}
