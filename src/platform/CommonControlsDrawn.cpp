/*
 * Reports a fixed version 6.0 and leaves queryFailed false, so tooltipRecordSize answers 72 for
 * it.
 */
#include "platform/CommonControls.h"

namespace platform
{

CommonControlsVersion commonControlsVersion()
{
    CommonControlsVersion version;
    version.loaded = true;
    version.reportsVersion = true;
    version.major = 6;
    version.minor = 0;
    return version;
}

void initCommonControls() {}

} // namespace platform
