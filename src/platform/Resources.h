#pragma once

#include <cstddef>
#include <string_view>

namespace platform
{

// The bytes of one resource compiled into the module.
struct Resource
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// Resource types of this module.
inline constexpr std::string_view kResourceBinary = "BINARY"; // the enciphered UI description
inline constexpr std::string_view kResourcePng = "PNG";       // the bitmaps, ids 1001 up

// The resource of that type and id, or an empty Resource when the module has none.
// The bytes stay valid for the life of the module. Thread: any.
Resource findResource(std::string_view type, int id);

} // namespace platform
