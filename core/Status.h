#pragma once
// Status codes shared by more than one library. A status is a 16-bit value
// kept in an object or returned; 0 is success. Codes that only one class
// answers stay with that class; everything that crosses a library boundary
// is named here, once.
#include <cstdint>

namespace qzstatus {
inline constexpr int16_t kOk = 0;
inline constexpr int16_t kNoMemory = 3000;         // an allocation failed
inline constexpr int16_t kDamaged = 3001;          // outside bytes or text that do not add up
inline constexpr int16_t kUnsupported = 3002;      // a kind, id or size the format cannot carry
inline constexpr int16_t kTooManySlots = 3050;     // a rule needs more slots than the byte code has
inline constexpr int16_t kStepLimit = 500;         // the rule interpreter ran out of steps
inline constexpr int16_t kNodePoolFull = 501;      // a document node pool is exhausted
inline constexpr int16_t kBadCursorMove = 5000;    // tree cursor without a root or move
inline constexpr int16_t kRuleSetNotFound = 5001;  // a called rule set does not exist
inline constexpr int16_t kConvNotFound = 563;      // conversion library not found
inline constexpr int16_t kConvIncomplete = 564;    // conversion library lacks an entry point
inline constexpr int16_t kRuleRunFailed = 11;      // session error after a failed rule run
}  // namespace qzstatus
