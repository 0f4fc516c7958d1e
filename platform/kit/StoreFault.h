#pragma once
// A countdown fault switch for tests: the store call n calls from now
// (0 for the next one) fails as though SQLite had reported an I/O error,
// and with `persistent` every call after it fails too. A store call is one
// run of an SQL statement, transaction statements included; undoing a
// transaction is never failed, as SQLite itself restores the file from its
// journal. The switch is off unless a test sets it.

namespace kit {

void FailStoreCallAt(long n, bool persistent);
// The failing calls fail as though the disk were full instead (until the
// switch is cleared).
void FailAsDiskFull(bool on);
// Whether a failing call fails as a full disk.
bool StoreFaultIsDiskFull();
void ClearStoreFault();
// Whether the call set to fail has been made since the switch was set.
bool StoreFaultReached();
// Runs the action just before the store call n calls from now (0 for the
// next one) is made, once; a test stops a process half-way through a change
// with it. Cleared with the fault switch.
void RunBeforeStoreCall(long n, void (*action)());
// Counts one store call; true when this call is to fail.
bool StoreCallFails();

} // namespace kit
