/*
 * Registers OutputMessage as the reporter that receives broken-invariant texts.
 */
#include "core/SoftCheck.h"

#include "core/OutputMessage.h"

namespace qzcheck {

void ReportThroughOutputMessage() { SetReporter(OutputMessage); }

} // namespace qzcheck
