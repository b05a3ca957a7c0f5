#pragma once

#include "params/RelaxedAtomic.h"

#include <cstddef>
#include <cstring>

// One parameter: its definition (range, step, default, texts, style) and its current value in
// its own units (milliseconds, percent, dB), with a change mark. The fields the UI description
// sets carry its attribute names.
struct ParameterRecord
{
    static constexpr int kTextSize = 64;     // name, friendlyName, label: 63 characters and a zero
    static constexpr int kEncodingSize = 32; // encoding: 31 characters and a zero

    enum Style
    {
        kStyleNone = -1,
        kStyleAutomatable = 0,
        kStyleControlable = 1,
        kStyleExternal = 2,
        kStyleOther = 3,
    };

    int index = -1;
    RelaxedAtomic<float> value = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.1f; // 0 or less: continuous
    char name[kTextSize] = {};
    char friendlyName[kTextSize] = {};
    char label[kTextSize] = {}; // UTF-8
    int style = kStyleNone;
    int tracked = 1; // not 0: value changes set the change mark
    int size = 4;    // 4: a float in value; more: a data parameter with its own buffer
    int nTracks = 0;
    float defaultValue = 0.0f; // "default" in the description
    RelaxedAtomic<int> changed = 1;
    float scale = 1.0f;       // 1 / (max - min)
    float stepCount = 100.0f; // (max - min) / step, or 0 without steps
    int control = -1;         // editor control bound to the parameter
    char encoding[kEncodingSize] = "Ansi";
    int utf8 = 0; // 1: control texts of the description are UTF-8

    // Copies text into one of the fixed fields, cutting it to the field and always ending it
    // with a zero byte.
    template <std::size_t N> static void setText(char (&field)[N], const char* text)
    {
        if (text == nullptr)
        {
            field[0] = '\0';
            return;
        }
        const std::size_t n = strnlen(text, N - 1);
        std::memcpy(field, text, n);
        field[n] = '\0';
    }
};
