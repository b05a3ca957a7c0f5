#pragma once

#include <cstdint>

// One control of the UI description: its type, rectangle, bound parameter, bitmaps, colours and
// texts. The reader fills it, the editor copies it, the control factory builds from it. Every
// text field holds its width less one characters and a terminating zero byte.
struct ControlDescription
{
    static constexpr int kTextSize = 64;     // group, name, type, style, ButtonText
    static constexpr int kToolTipSize = 255; // ToolTip, after escape processing
    static constexpr int kColorSize = 32;    // fgColor, bgColor, kept as text

    // Rectangle in editor pixels, origin top left; a width or height of -1 takes the size of
    // the control's bitmap. Numbers missing from "size" stay 0.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tag = 0;         // position of the description among the template's controls
    int parameter = -1;  // index of the bound parameter record, -1 for none
    int background = -1; // resource ids of the bitmaps (names resolved by the reader), -1 none
    int handle = -1;
    int handleOver = -1;
    int backgroundOver = -1;
    // Number of earlier controls of the same group: the control shows 1 while the real value
    // of its parameter equals it. -1 outside groups.
    int groupIndex = -1;
    int fontsize = -1;
    int container = -1; // number of the enclosing container, -1 for none
    int drawMode = 0;   // read, not used by the editor (nor are fontsize, alpha, the *Over ids)
    float alpha = 0.0f;
    float base = 2.0f; // logarithm base of logarithmic knobs
    char group[kTextSize] = {};
    char name[kTextSize] = {};
    char type[kTextSize] = {};
    char style[kTextSize] = {};
    char ButtonText[kTextSize] = {};
    char ToolTip[kToolTipSize] = {}; // Windows-1252 bytes where escapes were replaced
    // "red,green,blue,alpha" as readFourIntegers reads it; empty: the editor's colours.
    char fgColor[kColorSize] = {};
    char bgColor[kColorSize] = {}; // or "SystemColorBack"
    std::uint8_t normalized = 1;   // the control exchanges 0..1 values
    std::uint8_t meter = 0;        // the editor feeds the control in its idle step
    std::uint8_t hasToolTip = 0;   // a non-empty ToolTip was given
};
