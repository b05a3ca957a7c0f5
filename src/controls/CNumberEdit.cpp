/*
 * Keeps a number in the parameter's units as the single source of the field's text. setValue
 * scales a normalised value into it, setText parses typed text into it, and draw formats it afresh
 * each time.
 */
#include "controls/CNumberEdit.h"

#include "params/NumberText.h"

#include <cstring>

CNumberEdit::CNumberEdit(const CRect& size_, CControlListener* listener_, int32_t tag_,
                         const char* txt, CBitmap* background, int32_t style_)
    : CTextEdit(size_, listener_, tag_, txt, background, style_)
{
}

float CNumberEdit::clampValue(float u) const
{
    if (u > vmax)
        return vmax;
    if (u < vmin)
        return vmin;
    return u;
}

void CNumberEdit::formText(float u, char* string) const
{
    if (stringConvert != nullptr || stringConvert2 != nullptr)
        valueToText(u, string);
    else
        formatFixed2(u, string, 256);
}

void CNumberEdit::setValue(float x)
{
    // With min 20 and max 220, x = 0.25 gives 70.
    value = clampValue(vmin + x * (vmax - vmin));
    char string[256];
    formText(value, string);
    string[kSetValueTextSize - 1] = '\0';
    // Calls the base version on purpose: this class's own setText would parse the shortened text
    // and overwrite value with a rounded number.
    CTextEdit::setText(string);
}

float CNumberEdit::getValue() const
{
    return (value - vmin) / (vmax - vmin);
}

void CNumberEdit::setText(const char* txt)
{
    CTextEdit::setText(txt);
    // Edits the field's stored copy, not the caller's string, so "1,5" is parsed as 1.5.
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',')
            *c = '.';
    float u = 0.0f; // stays 0 when the text reads as no number
    parseLeadingFloat(text, u);
    value = clampValue(u);
}

void CNumberEdit::draw(CDrawContext* context)
{
    char string[256];
    formText(value, string);
    drawText(context, string);
    setDirty(false);
}

bool CNumberEdit::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CNumberEdit") == 0) ||
           CTextEdit::isTypeOf(className);
}
