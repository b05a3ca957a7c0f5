#pragma once

#include <cstddef>

namespace platform
{

// One entry of the table that the build generates from resources/ (never written by hand).
struct ResourceEntry
{
    const char* type;
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const ResourceEntry kModuleResources[];
extern const std::size_t kModuleResourceCount;

} // namespace platform
