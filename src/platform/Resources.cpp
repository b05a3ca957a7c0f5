/*
 * Searches the table from its start; the first entry matching both id and type wins, and its bytes
 * are not copied.
 */
#include "platform/Resources.h"

#include "platform/ResourceTable.h"

namespace platform
{

Resource findResource(std::string_view type, int id)
{
    for (std::size_t i = 0; i < kModuleResourceCount; ++i)
    {
        const ResourceEntry& e = kModuleResources[i];
        if (e.id == id && type == e.type)
            return Resource{e.data, e.size};
    }
    return Resource{};
}

} // namespace platform
