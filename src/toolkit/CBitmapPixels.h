#pragma once

#include "toolkit/CBitmap.h"

#include <cairo.h>

// A bitmap's pixels as a cairo image surface (ARGB32, premultiplied). Only toolkit sources
// include this header.
struct CBitmap::Pixels
{
    cairo_surface_t* surface = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
