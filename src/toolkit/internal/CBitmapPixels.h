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
    // The pixels with the transparent colour left out, made at the first transparent drawing
    // and again when the colour changes.
    cairo_surface_t* keyed = nullptr;

    ~Pixels()
    {
        cairo_surface_destroy(keyed);
        cairo_surface_destroy(surface);
    }
};
