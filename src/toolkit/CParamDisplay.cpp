/*
 * Turns a control's value into text and paints it in layers: bitmap or filled back, then frame or
 * bevel, then text shadow and text. draw() formats the value into a local buffer and hands it to
 * drawText(), which can also be called directly with other text or another bitmap. The setters
 * store a setting and mark the control dirty; drawing reads the settings afresh.
 */
#include "toolkit/CParamDisplay.h"

#include "toolkit/CBitmap.h"

#include <cstdio>
#include <cstring>

CParamDisplay::CParamDisplay(const CRect& size_, CBitmap* background, int32_t style_)
    : CControl(size_, nullptr, 0, background), style(style_)
{
}

void CParamDisplay::setFont(const CFontDesc& font_)
{
    font = font_;
    setDirty();
}

void CParamDisplay::setFontColor(const CColor& color)
{
    fontColor = color;
    setDirty();
}

void CParamDisplay::setBackColor(const CColor& color)
{
    backColor = color;
    setDirty();
}

void CParamDisplay::setFrameColor(const CColor& color)
{
    frameColor = color;
    setDirty();
}

void CParamDisplay::setShadowColor(const CColor& color)
{
    shadowColor = color;
    setDirty();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    horiTxtAlign = align;
    setDirty();
}

void CParamDisplay::setStyle(int32_t val)
{
    style = val;
    setDirty();
}

void CParamDisplay::setBackOffset(const CPoint& offset)
{
    backOffset = offset;
    setDirty();
}

void CParamDisplay::setTextTransparency(bool val)
{
    bTextTransparencyEnabled = val;
    setDirty();
}

void CParamDisplay::setStringConvert(CParamDisplayConvert convert)
{
    stringConvert = convert;
    setDirty();
}

// The data pointer is kept as it is and handed over at each conversion, so it must stay valid
// while this converter is in use. A plain converter set earlier must be set to null before this
// one takes effect.
void CParamDisplay::setStringConvert(CParamDisplayConvertWithData convert, void* data)
{
    stringConvert2 = convert;
    userData = data;
    setDirty();
}

void CParamDisplay::valueToText(float val, char* string) const
{
    // Starting empty means a converter that writes nothing yields an empty text, not leftover
    // stack bytes.
    string[0] = '\0';
    if (stringConvert != nullptr)
        stringConvert(val, string);
    else if (stringConvert2 != nullptr)
        stringConvert2(val, string, userData);
    else
        std::snprintf(string, 256, "%2.2f", static_cast<double>(val));
    // A converter must stay within the buffer; the last byte ends the text regardless.
    string[255] = '\0';
}

void CParamDisplay::draw(CDrawContext* context)
{
    char string[256];
    valueToText(value, string);
    drawText(context, string);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* string, CBitmap* newBack)
{
    if (style & kNoDrawStyle)
        return;
    CBitmap* back = newBack != nullptr ? newBack : pBackground;
    if (back != nullptr)
        drawBitmap(context, back, size, backOffset);
    else if (!bTextTransparencyEnabled)
    {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    // The plain frame belongs to the filled back only: a bitmap, text transparency or a bevel each
    // suppress it.
    if (!(style & (k3DIn | k3DOut | kNoFrame)) && back == nullptr && !bTextTransparencyEnabled)
    {
        context->setFrameColor(frameColor);
        context->drawRect(size);
    }
    if (style & (k3DIn | k3DOut))
    {
        const CColor light = kWhiteCColor;
        const CColor dark = kGreyCColor;
        // Dark left and top edges with light right and bottom ones look sunken; k3DOut swaps them.
        // With both bits set, k3DIn wins.
        context->setFrameColor(style & k3DIn ? dark : light);
        context->drawLine(CPoint(size.left, size.bottom - 1), CPoint(size.left, size.top));
        context->drawLine(CPoint(size.left, size.top), CPoint(size.right - 1, size.top));
        context->setFrameColor(style & k3DIn ? light : dark);
        context->drawLine(CPoint(size.right - 1, size.top),
                          CPoint(size.right - 1, size.bottom - 1));
        context->drawLine(CPoint(size.right - 1, size.bottom - 1),
                          CPoint(size.left, size.bottom - 1));
    }
    if ((style & kNoTextStyle) || string == nullptr)
        return;
    context->setFont(font);
    if (style & kShadowText)
    {
        // Drawn before the text, one pixel right and down, so the text covers it.
        CRect shadow = size;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(string, shadow, horiTxtAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(string, size, horiTxtAlign);
}

bool CParamDisplay::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CParamDisplay") == 0) ||
           CControl::isTypeOf(className);
}
