#pragma once

#include <array>
#include <string>

// The version stamp of a reusable library: year, month, day, build.
struct VersionStamp
{
    std::array<int, 4> parts{};

    // Orders stamps by their four numbers in turn.
    friend auto operator<=>(const VersionStamp&, const VersionStamp&) = default;

    // "year. month. day. build", as the version messages show it.
    std::string text() const;
};

// The stamps this plug-in was built with and the ones its libraries accept.
namespace versions
{
inline constexpr VersionStamp kStandardLibBuilt{{2007, 10, 15, 0}};
inline constexpr VersionStamp kStandardLibOldest{{2007, 10, 15, 0}};
inline constexpr VersionStamp kStandardLibNewest{{2007, 10, 15, 0}};
inline constexpr VersionStamp kPluginLibBuilt{{2003, 4, 30, 0}};
inline constexpr VersionStamp kPluginLibOwn{{2003, 4, 30, 0}};
} // namespace versions

// The checks of the plug-in's constructors. Each shows its message when the stamp does not
// fit and answers whether it fitted; construction goes on either way.
bool checkStandardLibVersion(const VersionStamp& built, const VersionStamp& oldest,
                             const VersionStamp& newest);
bool checkPluginLibVersion(const VersionStamp& built, const VersionStamp& own);
