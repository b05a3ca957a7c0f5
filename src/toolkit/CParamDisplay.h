#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CControl.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFontDesc.h"

// Display styles (bits).
enum CParamDisplayStyle : int32_t
{
    kShadowText = 1 << 2,
    k3DIn = 1 << 3,
    k3DOut = 1 << 4,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kNoFrame = 1 << 13,
};

// Writes the text for a value into string (256 bytes).
using CParamDisplayConvert = void (*)(float value, char* string);
using CParamDisplayConvertWithData = void (*)(float value, char* string, void* userData);

// Shows its value as text: on its background bitmap (from the back offset on) or back colour,
// in its font and font colour. The text comes from a value converter, else "%2.2f".
class CParamDisplay : public CControl
{
public:
    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& other) = default;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

    virtual void setFont(const CFontDesc& font);
    const CFontDesc& getFont() const { return font; }
    virtual void setFontColor(const CColor& color);
    const CColor& getFontColor() const { return fontColor; }
    virtual void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    virtual void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    virtual void setShadowColor(const CColor& color);
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setStyle(int32_t val);
    int32_t getStyle() const { return style; }
    // Where the control's area lies in the background bitmap.
    virtual void setBackOffset(const CPoint& offset);
    const CPoint& getBackOffset() const { return backOffset; }
    // No background fill behind the text (a background bitmap is still drawn).
    virtual void setTextTransparency(bool val);
    bool getTextTransparency() const { return bTextTransparencyEnabled; }

    // The plain converter is used when both are set.
    virtual void setStringConvert(CParamDisplayConvert convert);
    virtual void setStringConvert(CParamDisplayConvertWithData convert, void* userData);

    // The text for a value, as draw() forms it (string: 256 bytes).
    void valueToText(float val, char* string) const;
    // Draws string over the background as the style says; newBack replaces the background.
    virtual void drawText(CDrawContext* context, const char* string, CBitmap* newBack = nullptr);

protected:
    CParamDisplayConvert stringConvert = nullptr;
    CParamDisplayConvertWithData stringConvert2 = nullptr;
    void* userData = nullptr;
    CFontDesc font{"Arial", 9};
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kBlackCColor;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32_t style;
    CPoint backOffset;
    bool bTextTransparencyEnabled = false;
};
