#pragma once

#include "toolkit/CParamDisplay.h"

#include <memory>
#include <string>

namespace platform
{
class NativeTextEdit;
}

// Turns typed text (input) into the control's text (string, 256 bytes).
using CTextEditConvert = void (*)(char* input, char* string);
using CTextEditConvertWithData = void (*)(char* input, char* string, void* userData);

// A display of a text (UTF-8, at most 255 bytes) that the user can edit. A left click opens
// the window's edit field over the control with the text all selected and begins an edit;
// Enter or a loss of focus closes it and takes the typed text (through the text-edit
// converter when one is set); when the text changed the listener hears valueChanged; then
// the edit ends. Escape closes the field and keeps the old text.
class CTextEdit : public CParamDisplay
{
public:
    static constexpr int32_t kMaxText = 255;

    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* txt = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    CTextEdit(const CTextEdit& other);
    ~CTextEdit() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CTextEdit(*this); }

    // Marks the view dirty when the text differs; nullptr is the empty text.
    virtual void setText(const char* txt);
    // Copies the text into txt (kMaxText + 1 bytes).
    virtual void getText(char* txt) const;
    const char* getText() const { return text; }

    virtual void setTextEditConvert(CTextEditConvert convert);
    virtual void setTextEditConvert(CTextEditConvertWithData convert, void* userData);

    // Opens the edit field (when in a frame with a window) and closes it, taking the text.
    virtual void takeFocus();
    virtual void looseFocus();
    bool isEditing() const { return field_ != nullptr; }

protected:
    char text[kMaxText + 1] = {};
    CTextEditConvert editConvert = nullptr;
    CTextEditConvertWithData editConvert2 = nullptr;
    void* editUserData = nullptr;

private:
    void fieldClosed(const std::string& typed, bool accepted);

    std::unique_ptr<platform::NativeTextEdit> field_;
};
