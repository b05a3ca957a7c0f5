/*
 * Integer rectangle arithmetic for placing, hit testing and clipping. Because right and bottom lie
 * outside, two rectangles that merely share an edge do not overlap. The methods returning CRect&
 * change the rectangle in place and can be chained, so copy it first if the original is still
 * needed. Crossed sides are kept as given until normalize() is called, and isEmpty() counts them
 * as empty.
 */
#pragma once

#include "toolkit/CPoint.h"

#include <algorithm>
#include <cstdint>

// A rectangle of pixels: left and top inside, right and bottom outside.
struct CRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b)
        : left(l), top(t), right(r), bottom(b)
    {
    }
    constexpr CRect(const CPoint& origin, int32_t width, int32_t height)
        : left(origin.x), top(origin.y), right(origin.x + width), bottom(origin.y + height)
    {
    }

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr int32_t getWidth() const { return width(); }
    constexpr int32_t getHeight() const { return height(); }
    constexpr void setWidth(int32_t w) { right = left + w; }
    constexpr void setHeight(int32_t h) { bottom = top + h; }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr CRect& offset(int32_t dx, int32_t dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& moveTo(int32_t x, int32_t y) { return offset(x - left, y - top); }
    // Each side moves, so the width shrinks by 2 * dx: 10 wide with dx 3 leaves 4. Negative
    // amounts grow the rectangle.
    constexpr CRect& inset(int32_t dx, int32_t dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Swaps the sides so that left <= right and top <= bottom.
    constexpr CRect& normalize()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    constexpr bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const
    {
        return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
    // Shrinks to the part inside r (empty when they do not overlap).
    constexpr CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Limiting right to the new left avoids crossed sides: 0..10 bound to 20..30 gives left 20
        // and right max(20, 10) = 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    // Grows to cover r as well; an empty rectangle takes r.
    constexpr CRect& unite(const CRect& r)
    {
        // Empty rectangles are left out, since their coordinates would still stretch the result:
        // one at 0, 0 would pull left and top there.
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    constexpr bool operator==(const CRect&) const = default;
};
