#pragma once

#include "toolkit/CDrawContext.h"

#include <cairo.h>

// A context's cairo state; for toolkit sources only (public headers stay free of cairo).
struct CDrawContext::Impl
{
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Impl(cairo_surface_t* s) : surface(s), cr(cairo_create(s)) {}
    ~Impl()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
};

inline void setSourceColor(cairo_t* cr, const CColor& c)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}
