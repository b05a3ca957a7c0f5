/*
 * Turns a speaker arrangement into a map from role to channel, and packs such a map into a single
 * word. One scan, rolesBy, serves both ways of recognising a speaker; it is run with positions
 * first and with types only if that finds nothing. Nothing is stored here, so the caller keeps the
 * map.
 */
#include "plugin/SpeakerRoles.h"

#include <cmath>

namespace speakerRoles
{

namespace
{

// The values index RoleMap and kPositions and choose the byte in a packed map, so their order must
// match in all three.
enum Slot
{
    kL,
    kR,
    kLs,
    kRs,
    kC,
    kLfe
};

// The engine has six channels: speakers beyond them get no role.
constexpr int kMaxSpeakers = 6;

// Known positions, tested in slot order. The constants are single-precision radians.
struct Position
{
    float azimuth;
    float elevation;
    float radius;
};
constexpr float kHalfPi = 1.5707964f;
// One entry per slot from kL to kC; the LFE comes last in the enum and has its own test.
constexpr Position kPositions[kNumSlots - 1] = {
    {2.3561945f, 0.0f, 1.0f},  {0.7853982f, 0.0f, 1.0f}, {-2.3561945f, 0.0f, 1.0f},
    {-0.7853982f, 0.0f, 1.0f}, {kHalfPi, 0.0f, 1.0f},
};
constexpr float kTolerance = 1e-4f;

bool near(float difference)
{
    return std::fabs(difference) < kTolerance;
}

int slotByPosition(const vst2::VstSpeakerProperties& s)
{
    for (int k = 0; k < kNumSlots - 1; ++k)
        if (near(s.azimuth - kPositions[k].azimuth) &&
            near(s.elevation - kPositions[k].elevation) && near(s.radius - kPositions[k].radius))
            return k;
    // The LFE sits 10 radians beyond the centre, raised and close.
    if (near((s.azimuth - 10.0f) - kHalfPi) && near(s.elevation - 10.0f) && near(s.radius - 0.1f))
        return kLfe;
    return -1;
}

int slotByType(const vst2::VstSpeakerProperties& s)
{
    switch (s.type)
    {
    case vst2::kSpeakerL:
        return kL;
    case vst2::kSpeakerR:
        return kR;
    case vst2::kSpeakerC:
        return kC;
    case vst2::kSpeakerLfe:
        return kLfe;
    case vst2::kSpeakerLs:
        return kLs;
    case vst2::kSpeakerRs:
        return kRs;
    default:
        return -1;
    }
}

std::optional<RoleMap> rolesBy(const vst2::VstSpeakerArrangement& a,
                               int (*slotOf)(const vst2::VstSpeakerProperties&))
{
    RoleMap map;
    map.fill(-1);
    bool any = false;
    // A channel count of zero or less skips the loop and ends as no map.
    const int n = a.numChannels < kMaxSpeakers ? a.numChannels : kMaxSpeakers;
    for (int i = 0; i < n; ++i)
    {
        const int slot = slotOf(a.speakers[i]);
        if (slot >= 0)
        {
            map[slot] = i;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return map;
}

} // namespace

std::optional<RoleMap> fromArrangement(const vst2::VstSpeakerArrangement& arrangement)
{
    // Some hosts fill the speaker types but leave every position at 0.
    if (auto map = rolesBy(arrangement, slotByPosition))
        return map;
    // A single match by position is enough to keep the types from being read; slots it did not
    // fill stay at -1.
    return rolesBy(arrangement, slotByType);
}

uint64_t pack(const RoleMap& map)
{
    uint64_t word = 0;
    // Adding 1 stores "no channel" (-1) as byte 0. The standard map {0, 1, 4, 5, 2, 3} becomes the
    // bytes 1, 2, 5, 6, 3, 4 from the lowest up, or 0x040306050201.
    for (int k = 0; k < kNumSlots; ++k)
        word |= static_cast<uint64_t>(static_cast<uint8_t>(map[k] + 1)) << (8 * k);
    return word;
}

RoleMap unpack(uint64_t word)
{
    RoleMap map;
    // Undoes the shift by 1, so a zero byte reads as -1 again.
    for (int k = 0; k < kNumSlots; ++k)
        map[k] = static_cast<int32_t>((word >> (8 * k)) & 0xFF) - 1;
    return map;
}

} // namespace speakerRoles
