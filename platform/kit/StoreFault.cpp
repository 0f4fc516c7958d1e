#include "platform/kit/StoreFault.h"

namespace kit {

namespace {

struct Fault {
    long countdown = -1; // calls to let through before the failing one; -1 off
    bool persistent = false;
    bool failing = false; // a persistent fault has been reached
    bool reached = false;
    long actionCountdown = -1; // calls before the one the action precedes; -1 off
    void (*action)() = nullptr;
    bool diskFull = false;
};

// The switch counts the calls of the thread that set it.
Fault& GetFault() {
    static thread_local Fault fault;
    return fault;
}

} // namespace

void FailStoreCallAt(long n, bool persistent) {
    Fault& fault = GetFault();
    fault.countdown = n < 0 ? -1 : n;
    fault.persistent = persistent;
    fault.failing = false;
    fault.reached = false;
}

void FailAsDiskFull(bool on) {
    GetFault().diskFull = on;
}

bool StoreFaultIsDiskFull() {
    return GetFault().diskFull;
}

bool StoreFaultReached() {
    return GetFault().reached;
}

void RunBeforeStoreCall(long n, void (*action)()) {
    Fault& fault = GetFault();
    fault.action = action;
    fault.actionCountdown = n < 0 || action == nullptr ? -1 : n;
}

void ClearStoreFault() {
    GetFault() = Fault();
}

bool StoreCallFails() {
    Fault& fault = GetFault();
    if (fault.actionCountdown == 0) {
        fault.actionCountdown = -1;
        fault.action();
    } else if (fault.actionCountdown > 0) {
        --fault.actionCountdown;
    }
    if (fault.failing) return true;
    if (fault.countdown < 0) return false;
    if (fault.countdown > 0) {
        --fault.countdown;
        return false;
    }
    fault.countdown = -1;
    fault.failing = fault.persistent;
    fault.reached = true;
    return true;
}

} // namespace kit
