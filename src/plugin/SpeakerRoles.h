#pragma once

#include "vst2/AEffect.h"

#include <array>
#include <cstdint>
#include <optional>

// Speaker roles of the engine's channels, learnt from a host's speaker arrangement.
namespace speakerRoles
{

// Per role slot (L, R, Ls, Rs, C, LFE) the channel that carries the role, or -1.
constexpr int kNumSlots = 6;
using RoleMap = std::array<int32_t, kNumSlots>;

// The standard 5.1 arrangement, channels L, R, C, LFE, Ls, Rs: the map until a host sends one.
constexpr RoleMap kStandard51 = {0, 1, 4, 5, 2, 3};

// The roles of the arrangement's first six speakers, by their positions; when no speaker sits
// at a known position, by their speaker types. Nothing when neither gives any role. A later
// speaker with the same role takes the slot.
std::optional<RoleMap> fromArrangement(const vst2::VstSpeakerArrangement& arrangement);

// A map as one word, one byte a slot, so that it crosses threads whole.
uint64_t pack(const RoleMap& map);
RoleMap unpack(uint64_t word);

} // namespace speakerRoles
