// The control factory of CEditorBasis: one control per UI description, by its type.
#include "controls/CAboutBox.h"
#include "controls/CAnimLogKnob.h"
#include "controls/CLogKnob.h"
#include "controls/CNumberEdit.h"
#include "controls/CVstWButton.h"
#include "editor/AsciiCase.h"
#include "editor/CEditorBasis.h"
#include "editor/UiNumbers.h"
#include "params/COpcodesBasis.h"
#include "platform/Messages.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"
#include "toolkit/CKnob.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/CSlider.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/CViewContainer.h"
#include "toolkit/CVuMeter.h"

#include <cstring>

namespace
{

// The text controls' style when their back colour is the system's.
constexpr int32_t kSystemBackStyle = 0x8000;
// The back colour "SystemColorBack" stands for: the face of the window's native buttons, so
// that such fields sit with the buttons.
constexpr CColor kSystemBackColor{230, 230, 230, 255};
// The toolkit's normal font for values.
const CFontDesc kValueFont{"Arial", 9};
constexpr const char* kButtonFace = "Tahoma";

// Type names match in any letter case, so "hslider" makes the same control as "HSlider". The style
// words of sliders and meters are compared exactly instead.
bool isType(const ControlDescription& d, const char* type)
{
    return equalsIgnoringCase(d.type, type);
}

bool isSystemBack(const ControlDescription& d)
{
    return equalsIgnoringCase(d.bgColor, "SystemColorBack");
}

// A base of zero or below falls back to 2, the default of ControlDescription, so the logarithmic
// knobs always get a positive base.
float logBase(const ControlDescription& d)
{
    return d.base > 0.0f ? d.base : 2.0f;
}

// Finds the control's frame and from it the editor; no frame, no editor, no text.
CEditorBasis* editorOf(void* control)
{
    CFrame* frame = control != nullptr ? static_cast<CControl*>(control)->getFrame() : nullptr;
    // The cast gives null when the frame's editor is of another class, and callers treat that like
    // a control without a frame.
    return frame != nullptr ? dynamic_cast<CEditorBasis*>(frame->getEditor()) : nullptr;
}

// Called by the toolkit when a display or number field needs its text. The text is emptied first,
// so a control that is not in a frame yet shows nothing instead of leftover bytes. The tag goes
// along so that an override of formatValue can choose a format per control.
void valueToText(float value, char* text, void* control)
{
    text[0] = '\0';
    if (CEditorBasis* editor = editorOf(control))
        editor->formatValue(value, text, static_cast<CControl*>(control)->getTag());
}

// target: 256 bytes.
void copyUnchanged(char* target, const char* source)
{
    // Stops at 255 characters so that the terminating zero still fits: a source of 300 characters
    // is cut to 255.
    const std::size_t n = strnlen(source, CEditorBasis::kValueTextSize - 1);
    std::memcpy(target, source, n);
    target[n] = '\0';
}

// Goes through the virtual convertText, so a derived editor can change the conversion; without an
// editor the text is copied as it is.
void textToText(char* input, char* text, void* control)
{
    if (CEditorBasis* editor = editorOf(control))
        editor->convertText(text, input);
    else
        copyUnchanged(text, input);
}

} // namespace

void CEditorBasis::convertText(char* target, const char* source)
{
    copyUnchanged(target, source);
}

CColor CEditorBasis::colorOf(const char* text, const CColor& fallback) const
{
    if (text == nullptr || text[0] == '\0')
        return fallback;
    // Starting from the fallback means that any component readFourIntegers leaves untouched keeps
    // the fallback's value.
    int v[4] = {fallback.red, fallback.green, fallback.blue, fallback.alpha};
    readFourIntegers(text, v);
    // Each number is kept in one byte.
    return {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
            static_cast<uint8_t>(v[3])};
}

// The frame count is an integer division: a strip 640 high in a rectangle 64 high gives 10 frames,
// and leftover rows are not counted. The first check also keeps that division from a zero height.
// On null neither the slot nor the frame is touched.
CAnimKnob* CEditorBasis::createAnimKnob(CControl** slot, const CRect& size, int tag,
                                        CBitmap* bitmap, const CPoint& offset, bool addToFrame)
{
    if (bitmap == nullptr || size.height() <= 0)
        return nullptr;
    auto* knob = new CAnimKnob(size, this, tag, bitmap->getHeight() / size.height(), size.height(),
                               bitmap, offset);
    knob->setTransparency(m_bTransparent);
    if (slot != nullptr)
        *slot = knob;
    if (addToFrame && m_pFrame != nullptr)
        m_pFrame->addView(knob);
    return knob;
}

// The type picks one branch, which builds the control, sets the slot and leaves the view in made
// for the shared last step. Apart from a container, nothing is added to the frame here. True does
// not promise a filled slot, since a container leaves its own empty; on false the slot is not
// written.
bool CEditorBasis::createControl(int left, int top, int width, int height, int tag, int parameter,
                                 CBitmap* background, CBitmap* handle)
{
    if (tag < 0 || tag >= m_nDescriptions)
        return false;
    // Both vectors are indexed by the tag and held by reference, so neither may be resized until
    // the control is built.
    ControlDescription& d = m_pDescriptions[static_cast<std::size_t>(tag)];
    CControl*& slot = m_ppControls[static_cast<std::size_t>(tag)];
    // The background decides a size of -1, and the handle only when there is no background. Width
    // and height are resolved separately, so one may be fixed and the other taken from the bitmap.
    const CBitmap* sizer = background != nullptr ? background : handle;
    if (width == -1 && sizer != nullptr)
        width = sizer->getWidth();
    if (height == -1 && sizer != nullptr)
        height = sizer->getHeight();
    if (width == -1 && height == -1)
        platform::showMessage(d.name, "BackgroundBitmap Invalid");

    const CRect r(left, top, left + width, top + height);
    // One pixel smaller on the right and bottom, for the editable fields: left 10 and width 50
    // give a right edge of 60 in r and 59 here.
    const CRect r1(left, top, left + width - 1, top + height - 1);
    const CPoint zero(0, 0);
    const CPoint at(left, top);
    CBitmap* editorBack = m_bitmaps.getDefault();
    // Guards each use of the parameter table below; unbound controls keep the toolkit's own
    // default value.
    const bool bound = parameter >= 0 && m_pOpcodes != nullptr;
    const float defaultValue = bound ? m_pOpcodes->getDefaultNormalized(parameter) : 0.0f;
    const int32_t textStyle = isSystemBack(d) ? kSystemBackStyle : 0;
    const CColor fontColor = colorOf(d.fgColor, m_fontColor);
    const CColor backColor = isSystemBack(d) ? kSystemBackColor : colorOf(d.bgColor, m_backColor);
    // Set back on every build, because the description outlives the window; the display and meter
    // branches then change them.
    d.normalized = 1;
    d.meter = 0;

    CView* made = nullptr;
    if (isType(d, "dial") || isType(d, "knob") || isType(d, "knob_log"))
    {
        CKnob* knob = nullptr;
        // Without its own background the knob draws the part of the editor's background that lies
        // under it: at (40, 20) the offset is (40, 20). A bitmap of its own is drawn from its
        // origin.
        const bool own = background != nullptr;
        CBitmap* back = own ? background : editorBack;
        const CPoint offset = own ? zero : at;
        if (isType(d, "knob_log"))
            knob = new CLogKnob(r, this, tag, back, handle, offset, logBase(d));
        else
            knob = new CKnob(r, this, tag, back, handle, offset);
        if (own)
            knob->setTransparency(m_bTransparent);
        if (bound)
            knob->setDefaultValue(defaultValue);
        slot = knob;
        made = knob;
    }
    else if (isType(d, "WinButton") || isType(d, "WinKickButton") || isType(d, "WinCheckBox") ||
             isType(d, "WinRadioButton"))
    {
        int32_t type = CVstWButton::kPushButton;
        if (isType(d, "WinKickButton"))
            type = CVstWButton::kKickButton;
        else if (isType(d, "WinCheckBox"))
            type = CVstWButton::kCheckBox;
        else if (isType(d, "WinRadioButton"))
            type = CVstWButton::kRadioButton;
        // The native window shows the button's tooltip itself, so it takes the text here.
        const std::string tooltip = d.hasToolTip ? tooltipText(d) : std::string();
        auto* button = new CVstWButton(r, this, m_pFrame, tag, d.ButtonText, type, tooltip.c_str());
        button->setButtonFont(kButtonFace, type == CVstWButton::kRadioButton ? 13 : 12, 0);
        slot = button;
        made = button;
    }
    else if (isType(d, "display"))
    {
        auto* display = new CParamDisplay(r, background, textStyle);
        // The constructor takes no tag, yet valueToText hands it to formatValue, so it has to be
        // set here.
        display->setTag(tag);
        display->setFont(kValueFont);
        display->setFontColor(fontColor);
        display->setBackColor(backColor);
        // The display passes itself as the user pointer, from which valueToText finds the frame
        // and the editor.
        display->setStringConvert(&valueToText, display);
        if (background != nullptr && background == editorBack)
            display->setBackOffset(at);
        // The display gets the parameter's real value, because formatValue expects the parameter's
        // units and not 0..1.
        d.normalized = 0;
        slot = display;
        made = display;
    }
    else if (isType(d, "edit"))
    {
        auto* edit = new CNumberEdit(r1, this, tag, nullptr, background, textStyle);
        edit->setFontColor(fontColor);
        edit->setBackColor(backColor);
        edit->setFont(kValueFont);
        if (bound)
        {
            const ParameterRecord* record = m_pOpcodes->getRecord(parameter);
            edit->setMin(record->min);
            edit->setMax(record->max);
            edit->setDefaultValue(defaultValue);
        }
        edit->setStringConvert(&valueToText, edit);
        if (background != nullptr && background == editorBack)
            edit->setBackOffset(at);
        slot = edit;
        made = edit;
    }
    else if (isType(d, "textEdit"))
    {
        auto* edit = new CTextEdit(r1, this, tag, nullptr, background, textStyle);
        edit->setFont(kValueFont);
        edit->setFontColor(fontColor);
        edit->setBackColor(backColor);
        edit->setTextEditConvert(&textToText, edit);
        if (background != nullptr && background == editorBack)
            edit->setBackOffset(at);
        slot = edit;
        made = edit;
    }
    else if (isType(d, "HorizontalSlider") || isType(d, "HSlider") || isType(d, "VerticalSlider") ||
             isType(d, "VSlider"))
    {
        const bool own = background != nullptr;
        CBitmap* back = own ? background : editorBack;
        const CPoint offset = own ? zero : at;
        CSlider* slider = nullptr;
        if (isType(d, "HorizontalSlider") || isType(d, "HSlider"))
        {
            // The handle's size is taken off the end position so that the handle stays inside the
            // rectangle: left 10, width 100 and a handle 20 wide give positions 10 to 90.
            const int32_t travel = handle != nullptr ? handle->getWidth() : 0;
            const int32_t style = std::strcmp(d.style, "right") == 0 ? kRight : kLeft;
            slider = new CHorizontalSlider(r, this, tag, left, left + width - travel, handle, back,
                                           offset, style);
        }
        else
        {
            const int32_t travel = handle != nullptr ? handle->getHeight() : 0;
            // Any style other than exactly "top" puts the minimum end at the bottom, an empty
            // style included.
            const int32_t style = std::strcmp(d.style, "top") == 0 ? kTop : kBottom;
            slider = new CVerticalSlider(r, this, tag, top, top + height - travel, handle, back,
                                         offset, style);
        }
        slider->setTransparency(m_bTransparent);
        slider->setDrawTransparentHandle(m_bTransparent);
        if (bound)
            slider->setDefaultValue(defaultValue);
        slot = slider;
        made = slider;
    }
    else if (isType(d, "AboutBox"))
    {
        CBitmap* bitmap = background != nullptr ? background : handle;
        if (bitmap == nullptr)
            platform::showMessage(platform::kDefaultCaption, "AboutBox has no Bitmap");
        // The about box covers the area of the whole editor background, not just its own
        // rectangle; without a background the area is empty.
        const CRect shown(0, 0, editorBack != nullptr ? editorBack->getWidth() : 0,
                          editorBack != nullptr ? editorBack->getHeight() : 0);
        // Tag -1 matches no description, so the box's gestures reach no parameter, though it still
        // sits in the slot of its description.
        auto* about = new CAboutBox(r, this, -1, bitmap, shown, zero);
        m_pAboutBox = about;
        slot = about;
        made = about;
    }
    else if (isType(d, "MeterLED"))
    {
        if (background == nullptr)
            platform::showMessage(platform::kDefaultCaption, "MeterLED has no BackgroundBitmap");
        if (handle == nullptr)
            platform::showMessage(platform::kDefaultCaption, "MeterLED has no HandleBitmap");
        d.normalized = 0;
        d.meter = 1;
        if (background == nullptr || handle == nullptr)
            return false;
        const bool horizontal = std::strcmp(d.style, "horizontal") == 0;
        // The meter has one step per pixel along its direction: a vertical background 100 high
        // gives 100 steps. The handle is the lit picture, the background the unlit one.
        auto* meter = new CVuMeter(r, handle, background,
                                   horizontal ? background->getWidth() : background->getHeight(),
                                   horizontal ? kHorizontal : kVertical);
        meter->setTag(tag);
        meter->setTransparency(m_bTransparent);
        slot = meter;
        made = meter;
    }
    else if (isType(d, "AnimKnob") || isType(d, "AnimKnob_Log"))
    {
        // A film-strip knob without its strip, or without height, has nothing to show.
        if (background == nullptr || r.height() <= 0)
        {
            platform::showMessage(d.name, "BackgroundBitmap Invalid");
            return false;
        }
        CControl* knob = nullptr;
        // The background and height were checked above, so createAnimKnob cannot return null here,
        // and the knob can be used without a test.
        if (isType(d, "AnimKnob"))
            knob = createAnimKnob(&slot, r, tag, background, zero, false);
        else
        {
            auto* logKnob = new CAnimLogKnob(r, this, tag, background->getHeight() / r.height(),
                                             r.height(), background, zero, logBase(d));
            logKnob->setTransparency(m_bTransparent);
            slot = logKnob;
            knob = logKnob;
        }
        if (bound)
            knob->setDefaultValue(defaultValue);
        made = knob;
    }
    else if (isType(d, "User"))
        return false;
    else if (isType(d, "Container"))
    {
        // Number 0 and the default -1 are refused, as the number is the index into m_pContainers
        // that the controls inside refer to.
        if (d.container < 1 || d.container >= kMaxContainers || m_pFrame == nullptr)
            return false;
        // Shown in the frame, so that the controls described inside it show, placed
        // relative to it; its own slot stays empty.
        auto* container = new CViewContainer(r, m_pFrame, background);
        m_pContainers[static_cast<std::size_t>(d.container)] = container;
        m_pFrame->addView(container);
        made = container;
    }
    else
    {
        platform::showMessage(d.type, "No standard control found");
        return false;
    }

    // Every branch that gets here has set made. The style field is shared, so a slider with
    // "noMouse" also takes its default orientation, left or bottom.
    if (equalsIgnoringCase(d.style, "noMouse"))
        made->setMouseEnabled(false);
    return true;
}
