// The home router's side of hosting over the internet: a UDP port forwarded
// to this machine through UPnP IGD, asked for, renewed and given back on a
// worker thread of its own, so a router that is slow or silent never holds
// up a frame. The only code that talks to miniupnpc.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// The router's calls, each blocking for as long as the router takes. The
// game's is UPnP's; tests plug in their own.
class Router {
public:
    virtual ~Router() = default;
    // A router that answers UPnP within `timeoutMs`; false when none does.
    virtual bool Find(int timeoutMs) = 0;
    // The router's outside address, dotted; false when it gives none.
    virtual bool ExternalAddress(char* out, size_t size) = 0;
    // This machine's address on the router's side, dotted.
    virtual const char* LocalAddress() = 0;
    // UDP `port` outside to the same port here, for `leaseSeconds` (0: until
    // removed); false with the router's error number in LastError.
    virtual bool Forward(uint16_t port, int leaseSeconds) = 0;
    virtual bool Unforward(uint16_t port) = 0;
    virtual int LastError() = 0;
};

// UPnP IGD through miniupnpc.
std::unique_ptr<Router> MakeUpnpRouter();
using RouterMaker = std::unique_ptr<Router> (*)();

// A UPnP error a router gives for a lease it cannot keep for a while.
constexpr int kOnlyPermanentLeases = 725;

// One forwarded port, for as long as the object wants it.
class PortMapping {
public:
    enum class State { Idle, Asking, Forwarded, NoRouter, Refused };

    // Discovery waits this long for a router to answer.
    static constexpr int kFindMilliseconds = 1500;
    // Asked for ten minutes at a time, so a game that dies without a word
    // leaves the port open no longer; renewed well before they run out.
    static constexpr int kLeaseSeconds = 600;
    static constexpr int kRenewMilliseconds = 240 * 1000;

    PortMapping() = default;
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;
    // Waits for the port to be given back.
    ~PortMapping();

    // Starts asking the router `make` gives to forward `port`; returns at
    // once. A mapping already open is given back first.
    void Open(RouterMaker make, uint16_t port, int renewMilliseconds = kRenewMilliseconds);
    // The port is no longer wanted: given back on the worker; returns at once.
    void Close();
    // Close, and waits until the router has the port back (or gave no answer).
    void Finish();

    State Current() const;
    // A line for the player once the router said yes or no (each once):
    // false when there is nothing new.
    bool TakeNews(char* line, size_t size);
    // The router's outside address while forwarded, else "".
    void ExternalAddress(char* out, size_t size) const;

private:
    void Work(RouterMaker make, uint16_t port, int renewMilliseconds);
    void Report(State state, const char* external, const char* news);
    // Waits that long or until closed; true when closed.
    bool WaitClosed(int milliseconds);

    mutable std::mutex lock;
    std::condition_variable wake;
    std::thread worker;
    bool closing = false;
    State state = State::Idle;
    char external[16] = {};
    char news[160] = {};
};
