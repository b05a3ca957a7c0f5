#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CBitmap;

// The toolkit bitmaps of the module's PNG resources, by resource id. The cache spans the ids
// from the smallest to the largest it was loaded with; ids in between that were not asked for,
// and ids whose resource is missing or does not decode, hold no bitmap. The cache keeps one
// reference to each bitmap and gives it back in clear().
//
// Thread: the editor's.
class BitmapCache
{
public:
    BitmapCache() = default;
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;
    ~BitmapCache() { clear(); }

    // Replaces the content with the bitmaps of n ids (in any order, repeats allowed).
    // defaultId names the editor's background; -1 takes the smallest id.
    void load(const int* ids, int n, int defaultId);
    // The bitmap of that id, or null.
    CBitmap* get(int id) const;
    CBitmap* getDefault() const { return get(m_nDefaultId); }
    void clear();

    int getDefaultId() const { return m_nDefaultId; }
    int getFirstId() const { return m_nFirstId; }
    // Slots from the smallest to the largest id, 0 when empty.
    std::int64_t getCount() const { return m_nCount; }

private:
    int m_nDefaultId = -1;
    int m_nFirstId = 0;
    std::int64_t m_nCount = 0;
    // The slots that hold a bitmap, by ascending id: the span can be far larger than the
    // number of bitmaps, so empty slots take no room.
    std::vector<std::pair<int, CBitmap*>> m_bitmaps;
};
