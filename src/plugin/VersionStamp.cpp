/*
 * Checks version stamps against a range or an exact match, and shows a message naming the built
 * stamp when one does not fit.
 */
#include "plugin/VersionStamp.h"

#include "platform/Messages.h"

#include <cstdio>

std::string VersionStamp::text() const
{
    char buffer[64];
    // Four ints of at most 11 characters, three separators and the terminator need 51 bytes, so 64
    // cannot truncate.
    std::snprintf(buffer, sizeof(buffer), "%d. %d. %d. %d", parts[0], parts[1], parts[2], parts[3]);
    return buffer;
}

bool checkStandardLibVersion(const VersionStamp& built, const VersionStamp& oldest,
                             const VersionStamp& newest)
{
    if (built >= oldest && built <= newest)
        return true;
    platform::showMessage("StandardLib", ("Please check version: " + built.text()).c_str());
    return false;
}

bool checkPluginLibVersion(const VersionStamp& built, const VersionStamp& own)
{
    if (built == own)
        return true;
    platform::showMessage("PluginLib", ("Please use version: " + built.text()).c_str());
    return false;
}
