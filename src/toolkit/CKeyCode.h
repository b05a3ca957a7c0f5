#pragma once

#include <cstdint>

// A key as VST hosts deliver it: a character (Unicode, 0 for none), a virtual key and
// modifier bits.
struct CKeyCode
{
    int32_t character = 0;
    uint8_t virt = 0;
    uint8_t modifier = 0;
};

// Virtual keys, numbered as VST hosts number them.
enum CVirtualKey : uint8_t
{
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_RETURN = 4,
    VKEY_ESCAPE = 6,
    VKEY_SPACE = 7,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_ENTER = 19,
    VKEY_DELETE = 22,
};

enum CKeyModifier : uint8_t
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};
