#pragma once

#include <cstdint>

namespace platform
{

// What the system's common-controls library (the native buttons and their tooltips) says of
// its version.
struct CommonControlsVersion
{
    bool loaded = false;         // the library is in the process
    bool reportsVersion = false; // it offers a version query
    bool queryFailed = false;    // the query answered an error
    uint32_t major = 0;
    uint32_t minor = 0;
};

// The version of the controls this back end provides. The drawn buttons of the X11 and
// headless windows carry tooltips of any length, as version 6 of the Windows library does.
CommonControlsVersion commonControlsVersion();

// Makes the common controls ready for the native buttons and tooltips (InitCommonControls on
// Windows; the drawn controls need nothing). Thread: the editor's.
void initCommonControls();

// Bytes of the tooltip record a native button registers, by the common-controls version: 72
// from version 6 on, 64 for an earlier version or a library without a version query, 0 when
// the library is not loaded or its query fails (then no tooltip can be registered).
int32_t tooltipRecordSize(const CommonControlsVersion& version);

} // namespace platform
