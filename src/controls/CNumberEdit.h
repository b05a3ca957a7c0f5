#pragma once

#include "toolkit/CTextEdit.h"

// A text field for one parameter. The listener exchanges normalised values x in 0..1 with it;
// the field holds the value u in the parameter's units, clamped to [min, max] (which must
// satisfy min < max): u = min + x (max - min). Typed text is read as a number with a point or
// a comma as decimal separator, whatever locale the host process has set; text that reads as
// no number (or as NaN) counts as 0 before clamping. The field always shows u through its
// value converter, never the typed text.
class CNumberEdit : public CTextEdit
{
public:
    // What a converter writes from setValue: at most 15 characters are kept. From draw it has
    // the toolkit's 256 bytes.
    static constexpr int32_t kSetValueTextSize = 16;

    CNumberEdit(const CRect& size, CControlListener* listener, int32_t tag,
                const char* txt = nullptr, CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CNumberEdit(*this); }

    // x outside 0..1 gives min or max; the text becomes the converter's text for u.
    void setValue(float x) override;
    float getValue() const override;
    // Takes a typed text: commas become points in it, and u becomes the number it reads,
    // clamped.
    void setText(const char* txt) override;

    virtual float clampValue(float u) const;

private:
    // The text for u (256 bytes): the plain converter, else the one with data, else "%2.2f".
    void formText(float u, char* string) const;
};
