/*
 * Keeps one UDP port forwarded on the router by a worker thread that runs Work from discovery to
 * giving the port back. The owner's thread calls Open, Close and Finish and reads the outcome; the
 * worker stores it through Report. State, address, news and the closing flag are shared under one
 * lock, and the wake condition cuts the worker's waits short. The router object lives and dies on
 * the worker, so its slow calls are made without the lock.
 */
#include "platform/port_mapping.h"

#include "platform/udp_socket.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

class UpnpRouter final : public Router {
public:
    ~UpnpRouter() override {
        // The URLs are allocated by UPNP_GetValidIGD, so they are freed only if that call found a
        // device.
        if (found) FreeUPNPUrls(&urls);
    }

    bool Find(int timeoutMs) override {
        int error = 0;
        UPNPDev* devices =
            upnpDiscover(timeoutMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
        if (!devices) return false;
        // 1: a connected router; 2: one that says it is not connected (its
        // outside is itself behind another), which may still forward.
        const int result = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
        freeUPNPDevlist(devices);
        if (result == 0) return false;
        // Set before the result is judged: a device that is turned down on the next line has still
        // filled in the URLs, and the destructor has to free them.
        found = true;
        if (result != 1 && result != 2) return false;
        // The router's words are a stranger's: only a dotted address is ours.
        uint32_t ip = 0;
        lan[sizeof lan - 1] = 0;
        return ParseIpv4(lan, ip);
    }

    bool ExternalAddress(char* out, size_t size) override {
        char text[40] = {};
        if (!found || size == 0) return false;
        if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, text) != 0)
            return false;
        text[sizeof text - 1] = 0;
        uint32_t ip = 0;
        // The text ends up in a line shown to the player, so anything but a dotted address is
        // dropped.
        if (!ParseIpv4(text, ip)) return false;
        std::snprintf(out, size, "%s", text);
        return true;
    }

    const char* LocalAddress() override { return lan; }

    bool Forward(uint16_t port, int leaseSeconds) override {
        char portText[8], lease[16];
        std::snprintf(portText, sizeof portText, "%u", unsigned(port));
        std::snprintf(lease, sizeof lease, "%d", leaseSeconds);
        // The same number is used outside and inside. The null is the remote host: the opponent
        // may come from any address.
        lastError = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, portText, portText,
                                        lan, "Vesk", "UDP", nullptr, lease);
        return lastError == 0;
    }

    bool Unforward(uint16_t port) override {
        char portText[8];
        std::snprintf(portText, sizeof portText, "%u", unsigned(port));
        lastError = UPNP_DeletePortMapping(urls.controlURL, data.first.servicetype, portText, "UDP",
                                           nullptr);
        return lastError == 0;
    }

    int LastError() override { return lastError; }

private:
    UPNPUrls urls = {};
    IGDdatas data = {};
    char lan[64] = {};
    bool found = false;
    int lastError = 0;
};

} // namespace

std::unique_ptr<Router> MakeUpnpRouter() {
    return std::make_unique<UpnpRouter>();
}

PortMapping::~PortMapping() {
    Finish();
}

void PortMapping::Open(RouterMaker make, uint16_t port, int renewMilliseconds) {
    // The old worker has to be joined first: assigning to a std::thread that is still joinable
    // ends the program.
    Finish();
    {
        std::lock_guard<std::mutex> hold(lock);
        // Cleared before the new thread starts, or the worker would find the flag left by Finish
        // and stop after discovery.
        closing = false;
        state = State::Asking;
        external[0] = 0;
        news[0] = 0;
    }
    worker = std::thread(&PortMapping::Work, this, make, port, renewMilliseconds);
}

void PortMapping::Close() {
    std::lock_guard<std::mutex> hold(lock);
    closing = true;
    wake.notify_all();
}

void PortMapping::Finish() {
    Close();
    // Joined without holding the lock, since the worker needs it in Report and WaitClosed to reach
    // its end. This waits out any router call still under way. With no worker, as before the first
    // Open, there is nothing to join.
    if (worker.joinable()) worker.join();
}

PortMapping::State PortMapping::Current() const {
    std::lock_guard<std::mutex> hold(lock);
    return state;
}

bool PortMapping::TakeNews(char* line, size_t size) {
    std::lock_guard<std::mutex> hold(lock);
    // News is a single slot and an empty line means none. A later Report overwrites a line that
    // was not taken.
    if (news[0] == 0 || size == 0) return false;
    std::snprintf(line, size, "%s", news);
    news[0] = 0;
    return true;
}

void PortMapping::ExternalAddress(char* out, size_t size) const {
    std::lock_guard<std::mutex> hold(lock);
    // Cut to the caller's size, and empty in every state but Forwarded.
    if (size > 0) std::snprintf(out, size, "%s", state == State::Forwarded ? external : "");
}

void PortMapping::Report(State reported, const char* address, const char* line) {
    std::lock_guard<std::mutex> hold(lock);
    state = reported;
    std::snprintf(external, sizeof external, "%s", address);
    std::snprintf(news, sizeof news, "%s", line);
}

bool PortMapping::WaitClosed(int milliseconds) {
    std::unique_lock<std::mutex> hold(lock);
    // The flag is tested before waiting and after each wake-up, so a Close that came earlier is
    // not missed and a spurious wake-up does not end the wait. With 0 milliseconds it just reads
    // the flag.
    return wake.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return closing; });
}

void PortMapping::Work(RouterMaker make, uint16_t port, int renewMilliseconds) {
    char line[160];
    std::unique_ptr<Router> router = make ? make() : nullptr;
    if (!router || !router->Find(kFindMilliseconds)) {
        std::snprintf(line, sizeof line,
                      "no router answered UPnP: to be reached from the internet, forward UDP "
                      "port %u to this machine on your router",
                      unsigned(port));
        Report(State::NoRouter, "", line);
        return;
    }
    // Close may have come while Find was blocking; nothing is forwarded yet, so there is nothing
    // to give back.
    if (WaitClosed(0)) {
        Report(State::Idle, "", "");
        return;
    }
    char address[16] = {};
    // An unknown outside address does not stop the forwarding; it only leaves the address out of
    // the player's line.
    if (!router->ExternalAddress(address, sizeof address)) address[0] = 0;
    int lease = kLeaseSeconds;
    bool forwarded = router->Forward(port, lease);
    // Such a router gets a second request with lease 0, which lasts until it is removed. The later
    // renewals use the same value.
    if (!forwarded && router->LastError() == kOnlyPermanentLeases) {
        lease = 0;
        forwarded = router->Forward(port, lease);
    }
    if (!forwarded) {
        std::snprintf(line, sizeof line,
                      "the router refused to forward UDP port %u (UPnP error %d): forward it to "
                      "this machine on your router by hand",
                      unsigned(port), router->LastError());
        Report(State::Refused, "", line);
        return;
    }
    if (address[0])
        std::snprintf(line, sizeof line,
                      "the router forwards UDP port %u here: give your opponent %s", unsigned(port),
                      address);
    else
        std::snprintf(line, sizeof line, "the router forwards UDP port %u here", unsigned(port));
    // After this the worker sleeps between renewals until Close wakes it. By default it renews at
    // 240 and 480 seconds of a 600 second lease, so one failed renewal is followed by another try
    // before the lease runs out.
    Report(State::Forwarded, address, line);
    while (!WaitClosed(renewMilliseconds)) router->Forward(port, lease);
    // Needed even with a timed lease, which would otherwise hold the port open until it expired,
    // and a permanent one for good.
    router->Unforward(port);
    Report(State::Idle, "", "");
}
