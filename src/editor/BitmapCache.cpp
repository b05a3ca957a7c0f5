/*
 * Loads the requested bitmaps once per id into a vector sorted by id, which get() searches by
 * bisection and clear() gives back.
 */
#include "editor/BitmapCache.h"

#include "toolkit/CBitmap.h"

#include <algorithm>

void BitmapCache::load(const int* ids, int n, int defaultId)
{
    clear();
    if (ids == nullptr || n <= 0)
        return;
    std::vector<int> sorted(ids, ids + n);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_nFirstId = sorted.front();
    // Widened before subtracting, since the distance between two ids can exceed the int range; ids
    // 5 and 9 span 5 slots.
    m_nCount = static_cast<std::int64_t>(sorted.back()) - sorted.front() + 1;
    m_nDefaultId = defaultId == -1 ? m_nFirstId : defaultId;
    m_bitmaps.reserve(sorted.size()); // so that adding a slot never throws
    for (const int id : sorted)
    {
        // The reference from new passes to the slot, or is given up at once when the resource did
        // not load; ascending ids keep m_bitmaps sorted.
        auto* bitmap = new CBitmap(id);
        if (bitmap->isLoaded())
            m_bitmaps.emplace_back(id, bitmap);
        else
            bitmap->forget();
    }
}

CBitmap* BitmapCache::get(int id) const
{
    const auto found = std::lower_bound(m_bitmaps.begin(), m_bitmaps.end(), id,
                                        [](const std::pair<int, CBitmap*>& slot, int i)
                                        { return slot.first < i; });
    return found != m_bitmaps.end() && found->first == id ? found->second : nullptr;
}

void BitmapCache::clear()
{
    for (auto& slot : m_bitmaps)
        slot.second->forget();
    m_bitmaps.clear();
    m_nCount = 0;
    m_nFirstId = 0;
    m_nDefaultId = -1;
}
