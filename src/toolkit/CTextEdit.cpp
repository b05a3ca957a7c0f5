/*
 * Holds a text of limited length, draws it, and lets the user change it through an edit field
 * opened in the platform window. A left press goes from onMouseDown to takeFocus, which hands the
 * field a callback; that callback ends in fieldClosed, where the typed text is limited, converted,
 * stored and reported to the listener. field_ is the shared state: while it is set an edit is open
 * and no second field is made. Text entering the control passes through copyText, so the stored
 * text stays terminated and within kMaxText bytes.
 */
#include "toolkit/CTextEdit.h"

#include "platform/Window.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"

#include <cstring>

namespace
{

// Copies at most CTextEdit::kMaxText bytes of src, not cutting a UTF-8 sequence.
void copyText(char* dest, const char* src)
{
    // Looking one byte past the limit is enough to tell a text that fits from one that is too
    // long. A null src counts as empty.
    std::size_t n = src != nullptr ? strnlen(src, CTextEdit::kMaxText + 1) : 0;
    if (n > CTextEdit::kMaxText)
    {
        n = CTextEdit::kMaxText;
        // src[n] is the first byte left out; if it continues a character, the cut moves back to
        // that character's start. With a two-byte character at 254 and 255, n goes from 255 to 254
        // and the whole character is dropped.
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xc0) == 0x80)
            --n;
    }
    if (n > 0)
        std::memcpy(dest, src, n);
    dest[n] = '\0';
}

uint32_t argb(const CColor& c)
{
    return (static_cast<uint32_t>(c.alpha) << 24) | (static_cast<uint32_t>(c.red) << 16) |
           (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

} // namespace

CTextEdit::CTextEdit(const CRect& size_, CControlListener* listener_, int32_t tag_, const char* txt,
                     CBitmap* background, int32_t style_)
    : CParamDisplay(size_, background, style_)
{
    listener = listener_;
    tag = tag_;
    copyText(text, txt);
}

CTextEdit::CTextEdit(const CTextEdit& other)
    : CParamDisplay(other), editConvert(other.editConvert), editConvert2(other.editConvert2),
      editUserData(other.editUserData)
{
    copyText(text, other.text);
}

CTextEdit::~CTextEdit() = default;

void CTextEdit::setText(const char* txt)
{
    // Compared after shortening, so a long text that differs only beyond the limit does not make
    // the view dirty.
    char next[kMaxText + 1];
    copyText(next, txt);
    if (std::strcmp(next, text) == 0)
        return;
    std::memcpy(text, next, sizeof text);
    setDirty();
}

void CTextEdit::getText(char* txt) const
{
    if (txt != nullptr)
        std::memcpy(txt, text, sizeof text);
}

void CTextEdit::setTextEditConvert(CTextEditConvert convert)
{
    editConvert = convert;
}

void CTextEdit::setTextEditConvert(CTextEditConvertWithData convert, void* data)
{
    editConvert2 = convert;
    editUserData = data;
}

void CTextEdit::draw(CDrawContext* context)
{
    drawText(context, text);
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const int32_t& buttons)
{
    if (!bMouseEnabled || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    if (field_ != nullptr)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    takeFocus();
    // Without a field fieldClosed will not run, so the edit begun above has to be ended here.
    if (field_ == nullptr)
        endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (field_ != nullptr || pParentFrame == nullptr)
        return;
    platform::Window* window = pParentFrame->getPlatformWindow();
    if (window == nullptr)
        return;
    const CRect r = getFrameRect();
    platform::TextEditSetup setup;
    setup.rect = {r.left, r.top, r.right, r.bottom};
    setup.text = text;
    setup.fontFace = font.getName();
    setup.fontSize = font.getSize();
    setup.fontColor = argb(fontColor);
    setup.backColor = argb(backColor);
    setup.onClose = [this](const std::string& typed, bool accepted)
    { fieldClosed(typed, accepted); };
    field_ = window->openTextEdit(std::move(setup));
}

void CTextEdit::looseFocus()
{
    if (field_ != nullptr)
        field_->close();
}

void CTextEdit::fieldClosed(const std::string& typed, bool accepted)
{
    // The field is let go once this returns; it touches nothing of ours after calling back.
    std::unique_ptr<platform::NativeTextEdit> closing = std::move(field_);
    // field_ is already empty here, so a listener that asks isEditing() hears false and a call to
    // looseFocus() does nothing.
    if (accepted)
    {
        char input[kMaxText + 1];
        copyText(input, typed.c_str());
        char converted[256] = {};
        // The converter without user data wins when both are set.
        if (editConvert != nullptr)
            editConvert(input, converted);
        else if (editConvert2 != nullptr)
            editConvert2(input, converted, editUserData);
        else
            std::memcpy(converted, input, sizeof input);
        // A converter that fills all 256 bytes still leaves a terminated string, and one that
        // writes nothing gives the empty text.
        converted[255] = '\0';
        if (std::strcmp(converted, text) != 0)
        {
            setText(converted);
            if (listener != nullptr)
                listener->valueChanged(this);
        }
    }
    // Ended after the change, so that hosts see the value inside the gesture.
    endEdit();
}

bool CTextEdit::removed(CView* parent)
{
    // Leaving the frame with the field open drops the field, typed text and all; the control
    // ends the gesture the field began.
    field_.reset();
    return CParamDisplay::removed(parent);
}

bool CTextEdit::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CTextEdit") == 0) ||
           CParamDisplay::isTypeOf(className);
}
