#pragma once
// Status codes shared by more than one library. A status is a 16-bit value
// kept in an object or returned; 0 is success. Codes that only one class
// answers stay with that class; everything that crosses a library boundary
// is named here, once, and used by this name everywhere.
//
// Not here: the codes of the document model and the conversion library
// (MDF_*, platform/convert/MdfErrors.h; "no memory" there is
// MDF_MEMORYALLOCERROR, 501) and the table layer's TBL_* codes
// (storage/TableError.h): files, the conversion library and the user see
// those numbers, so they keep their own names and values.
#include <cstdint>

namespace qzstatus {
inline constexpr int16_t kOk = 0;
inline constexpr int16_t kNoMemory = 3000; // an allocation failed
inline constexpr int16_t kDamaged = 3001;  // outside bytes, text or references that do not add up
inline constexpr int16_t kUnsupported = 3002;   // a kind, id, index or label out of what is allowed
inline constexpr int16_t kLimitExceeded = 3050; // a count or size passed its fixed limit
inline constexpr int16_t kStepLimit = 500;      // the rule interpreter ran out of steps
inline constexpr int16_t kBadCursorMove = 5000; // tree cursor without a root or move
inline constexpr int16_t kRuleSetNotFound = 5001; // a called rule set does not exist
inline constexpr int16_t kRuleRunFailed = 11;     // session error after a failed rule run
}  // namespace qzstatus
