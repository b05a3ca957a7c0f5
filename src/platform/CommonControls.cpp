/*
 * Picks the record size by testing the flags in order, so major counts only after a successful
 * query.
 */
#include "platform/CommonControls.h"

namespace platform
{

int32_t tooltipRecordSize(const CommonControlsVersion& version)
{
    if (!version.loaded)
        return 0;
    if (!version.reportsVersion)
        return 64;
    if (version.queryFailed)
        return 0;
    return version.major >= 6 ? 72 : 64;
}

} // namespace platform
