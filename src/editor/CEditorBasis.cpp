/*
 * Turns a module's ciphered XML description into a plug-in window and keeps its controls and the
 * parameter table in step. A resource is deciphered, parsed and handed out as bitmaps, control
 * descriptions and parameter definitions; open() then builds the frame and createControls() fills
 * it. A control's tag is its index in both m_pDescriptions and m_ppControls. User edits run from
 * valueChanged() to the plug-in, and changes from outside run through parameterChanged() to
 * setParameter(), directly on the editor thread or by marks that idle() picks up.
 * releaseControls() must run before descriptions or bitmaps are replaced under an open window.
 */
#include "editor/CEditorBasis.h"

#include "controls/CVstWButton.h"
#include "editor/AsciiCase.h"
#include "editor/UiCipher.h"
#include "editor/Vst2EditorPlugIn.h"
#include "editor/XmlParser.h"
#include "params/COpcodesBasis.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "platform/SystemWindowFactory.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControl.h"
#include "toolkit/CFrame.h"
#include "toolkit/CTooltipSupport.h"
#include "toolkit/CViewContainer.h"
#include "vst2/AudioEffectX.h"

#include <charconv>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace
{

constexpr std::size_t kMaxTooltipUnits = 512;
constexpr std::size_t kMaxTooltipBytes = 511;

// At most n bytes of a UTF-8 text, never half a sequence.
std::string cutUtf8(std::string text, std::size_t n)
{
    if (text.size() <= n)
        return text;
    // text[n] is the first byte to go; while it is a continuation byte the cut would split a
    // sequence, so it moves back. With the bytes 61 C3 A9 and n = 2, A9 moves the cut to 1 and
    // leaves "a".
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80)
        --n;
    text.resize(n);
    return text;
}

} // namespace

// Builds and owns the adapter around the effect. Without an effect m_pPlugIn stays null, which the
// edit methods check before they call it.
CEditorBasis::CEditorBasis(vst2::AudioEffectX* effect_, COpcodesBasis* table,
                           const UiResourceDescriptor* descriptor)
    : CEditorBasis(effect_,
                   effect_ != nullptr ? std::make_unique<Vst2EditorPlugIn>(*effect_) : nullptr,
                   nullptr, table, descriptor)
{
}

CEditorBasis::CEditorBasis(EditorPlugIn& plugIn, COpcodesBasis* table,
                           const UiResourceDescriptor* descriptor)
    : CEditorBasis(nullptr, nullptr, &plugIn, table, descriptor)
{
}

// The other two constructors end here, with either an owned adapter or a borrowed plug-in that
// must stay alive while the editor uses it. m_pPlugIn has to be initialized before m_pOwnPlugIn,
// because the move empties own.
CEditorBasis::CEditorBasis(vst2::AudioEffectX* effect_, std::unique_ptr<EditorPlugIn> own,
                           EditorPlugIn* plugIn, COpcodesBasis* table,
                           const UiResourceDescriptor* descriptor)
    : AEffGUIEditor(effect_), m_pPlugIn(own != nullptr ? own.get() : plugIn), m_pOpcodes(table),
      m_bHasDescriptor(descriptor != nullptr), m_pOwnPlugIn(std::move(own)),
      m_editorThread(std::this_thread::get_id())
{
    if (descriptor != nullptr)
        m_descriptor = *descriptor;
    // The table's size is fixed for its life, so the marks are made once.
    m_nPending = table != nullptr ? table->getNumParams() : 0;
    if (m_nPending > 0)
        m_pPending = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(m_nPending));
}

CEditorBasis::~CEditorBasis()
{
    if (m_pFrame != nullptr)
        close();
}

// Needs no window: the main description comes last, its background gives the editor rect its size,
// and the bitmaps are then dropped because open() loads them again. A missing resource throws
// through to the caller.
void CEditorBasis::initEditor()
{
    if (!m_bHasDescriptor)
        return;
    for (long long id = m_descriptor.firstId; id <= m_descriptor.lastId; ++id)
        loadDescription(static_cast<int>(id), kLoadReadOnly);
    loadDescription(m_descriptor.mainId, kLoadAll);
    setRectFromBackground();
    m_bitmaps.clear();
}

void CEditorBasis::dataParameterChanged(int, const void*, int) {}

// Keeps m_pDescriptions and m_ppControls the same length, so that one tag indexes both. The old
// control pointers are dropped, not released; with a window open, releaseControls() has to come
// first.
void CEditorBasis::setControlDescriptions(const ControlDescription* descriptions, int count)
{
    m_pDescriptions.clear();
    m_ppControls.clear();
    m_nDescriptions = 0;
    if (descriptions == nullptr || count <= 0)
        return;
    m_pDescriptions.assign(descriptions, descriptions + count);
    m_ppControls.assign(static_cast<std::size_t>(count), nullptr);
    m_nDescriptions = count;
    // The factory corrects both for the kinds that differ.
    for (ControlDescription& d : m_pDescriptions)
    {
        d.normalized = 1;
        d.meter = 0;
    }
}

void CEditorBasis::loadDescription(int resourceId, int flags)
{
    const platform::Resource resource =
        platform::findResource(platform::kResourceBinary, resourceId);
    if (!resource)
        throw std::runtime_error("Resource Not Found");
    std::istringstream input(
        std::string(reinterpret_cast<const char*>(resource.data), resource.size));
    std::ostringstream output;
    decipherStream(input, output);
    std::istringstream text(output.str());
    applyDescription(text, flags);
}

void CEditorBasis::decipherStream(std::istream& input, std::ostream& output)
{
    uicipher::decipher(input, output, uicipher::buildKey());
}

// A parse failure returns before the controls, descriptions or bitmaps are replaced, so an open
// window keeps its content. Otherwise the order matters: controls are released, then bitmaps and
// descriptions swapped as the flags ask, then the controls are built anew.
void CEditorBasis::applyDescription(std::istream& stream, int flags)
{
    if (!m_pParser)
        m_pParser = std::make_unique<XmlParser>();
    try
    {
        m_pParser->parseStream(stream);
    }
    catch (const XmlParseError&)
    {
        char caption[vst2::kTextScratchSize] = {};
        if (m_pPlugIn == nullptr || !m_pPlugIn->getName(caption, sizeof caption))
            std::strcpy(caption, platform::kDefaultCaption);
        platform::showMessage(caption, "Error 21");
        return;
    }

    // An open window's controls refer to the descriptions and bitmaps about to be replaced.
    if (m_pFrame != nullptr)
        releaseControls();
    m_nBackgroundId = m_pParser->getBackgroundId();
    if (flags & kLoadBitmaps)
    {
        std::vector<int> ids;
        for (const ResourceEntry& r : m_pParser->getResources())
            ids.push_back(r.id);
        m_bitmaps.load(ids.data(), static_cast<int>(ids.size()), m_nBackgroundId);
        setRectFromBackground();
    }
    if (flags & kLoadControls)
    {
        const std::vector<ControlDescription>& controls = m_pParser->getControls();
        setControlDescriptions(controls.data(), static_cast<int>(controls.size()));
    }
    if ((flags & kLoadParameters) && m_pOpcodes != nullptr)
    {
        const std::vector<ParameterRecord> records = m_pParser->getParameters();
        m_pOpcodes->redefineParameters(records.data(), static_cast<int>(records.size()),
                                       !(flags & kLoadValues));
    }
    if (m_pFrame != nullptr)
    {
        createControls();
        m_pFrame->setDirty();
    }
}

const ControlDescription* CEditorBasis::findDescription(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const ControlDescription& d : m_pDescriptions)
        if (equalsIgnoringCase(d.name, name))
            return &d;
    return nullptr;
}

int CEditorBasis::getTagOfName(const char* name) const
{
    const ControlDescription* d = findDescription(name);
    return d != nullptr ? d->tag : -1;
}

CControl* CEditorBasis::getControl(int tag) const
{
    if (tag < 0 || tag >= static_cast<int>(m_ppControls.size()))
        return nullptr;
    return m_ppControls[static_cast<std::size_t>(tag)];
}

void CEditorBasis::setRectFromBackground()
{
    const CBitmap* background = m_bitmaps.getDefault();
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<vst2::int16>(background != nullptr ? background->getHeight() : 0);
    rect.right = static_cast<vst2::int16>(background != nullptr ? background->getWidth() : 0);
}

// Opens in stages and undoes the earlier ones on failure: a description that throws or an empty
// rect drops the bitmaps, and a frame that did not open also closes the base editor, which was
// opened just before it.
bool CEditorBasis::open(void* parent)
{
    if (m_pFrame != nullptr)
        close();
    m_editorThread.store(std::this_thread::get_id());
    try
    {
        if (m_bHasDescriptor)
            loadDescription(m_descriptor.mainId, kLoadWindow);
    }
    catch (const std::exception&)
    {
        m_bitmaps.clear();
        return false;
    }
    setRectFromBackground();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
    {
        m_bitmaps.clear();
        return false;
    }
    AEffGUIEditor::open(parent);
    platform::WindowFactory* windows = platform::windowFactory();
    m_pFrame = new CFrame(CRect(0, 0, width, height), parent, this,
                          windows != nullptr ? *windows : platform::systemWindowFactory());
    if (!m_pFrame->isOpen())
    {
        m_pFrame->forget();
        m_pFrame = nullptr;
        m_bitmaps.clear();
        AEffGUIEditor::close();
        return false;
    }
    m_pFrame->setTransparency(m_bTransparent);
    createControls();
    return true;
}

void CEditorBasis::close()
{
    if (m_pFrame == nullptr)
    {
        AEffGUIEditor::close();
        return;
    }
    releaseControls();
    m_bitmaps.clear();
    // m_pFrame is cleared before the frame goes, so that anything its release calls back here sees
    // a closed editor. releaseControls() still needed the pointer, hence the order.
    CFrame* frame = m_pFrame;
    m_pFrame = nullptr;
    frame->forget();
    AEffGUIEditor::close();
}

void CEditorBasis::clearSlots()
{
    std::fill(m_ppControls.begin(), m_ppControls.end(), nullptr);
    m_pContainers.fill(nullptr);
    m_pAboutBox = nullptr;
}

void CEditorBasis::releaseControls()
{
    // Hidden controls go back into the frame, so that the frame releases them.
    for (int t = 0; t < m_nDescriptions; ++t)
        if (getControl(t) != nullptr)
            showControl(t);
    m_bControlsCreated = false;
    m_pFrame->setModalView(nullptr);
    // The slots go first: an open about box taken out tells valueChanged, which must not find
    // the controls released before it.
    clearSlots();
    m_pFrame->removeAll(true);
}

void CEditorBasis::idle()
{
    // The thread that idles counts as the editor's from now on, even if another opened the window.
    m_editorThread.store(std::this_thread::get_id());
    applyPendingParameters();
    if (m_bControlsCreated && m_pOpcodes != nullptr)
    {
        for (int t = 0; t < m_nDescriptions; ++t)
        {
            const ControlDescription& d = m_pDescriptions[static_cast<std::size_t>(t)];
            CControl* control = getControl(t);
            const int p = d.parameter;
            if (!d.meter || p < 0 || control == nullptr || !m_pOpcodes->isChanged(p))
                continue;
            // Meters of automatable parameters are not fed.
            if (d.normalized)
                control->setValue(m_pOpcodes->getNormalized(p));
            else if (m_pOpcodes->getStyle(p) != 0)
                control->setValue(m_pOpcodes->getRealValue(p));
        }
    }
    if (m_pFrame != nullptr)
        m_pFrame->idle();
}

bool CEditorBasis::setKnobMode(vst2::int32 mode)
{
    setModuleKnobMode(mode);
    return true;
}

bool CEditorBasis::onKeyDown(CKeyCode&)
{
    return false;
}

bool CEditorBasis::onKeyUp(CKeyCode& key)
{
    return m_pFrame != nullptr && m_pFrame->onKeyUp(key) == 1;
}

// On the editor thread the controls follow at once. Any other thread only sets a mark and never
// touches a control; the value itself is not kept, so several changes between two idle calls
// collapse into one update.
void CEditorBasis::parameterChanged(vst2::int32 index, float value)
{
    if (std::this_thread::get_id() == m_editorThread.load())
    {
        setParameter(index, value);
        return;
    }
    if (index < 0 || index >= m_nPending)
        return;
    m_pPending[static_cast<std::size_t>(index)].store(true, std::memory_order_release);
    m_bAnyPending.store(true, std::memory_order_release);
}

void CEditorBasis::applyPendingParameters()
{
    // The flag is taken down before the scan: a mark set behind the loop raises it again and is
    // found on the next idle. Cleared afterwards, that mark could wait until another change came.
    if (!m_bAnyPending.exchange(false, std::memory_order_acq_rel) || m_pOpcodes == nullptr)
        return;
    for (int i = 0; i < m_nPending; ++i)
        if (m_pPending[static_cast<std::size_t>(i)].exchange(false, std::memory_order_acq_rel))
            setParameter(i, m_pOpcodes->peekNormalized(i));
}

// Shows one parameter in each control bound to it. Group members ignore value and read the table,
// so the table must hold the new value before this is called.
void CEditorBasis::setParameter(vst2::int32 index, float value)
{
    if (!m_bControlsCreated || m_pOpcodes == nullptr)
        return;
    for (int t = 0; t < m_nDescriptions; ++t)
    {
        const ControlDescription& d = m_pDescriptions[static_cast<std::size_t>(t)];
        CControl* control = getControl(t);
        const int p = d.parameter;
        if (p < 0 || control == nullptr)
            continue;
        // Per-track parameters are described by the index of track 0: with p = 10 and m_nTrack = 2
        // the control follows index 12 and leaves a change of 10 alone.
        const int offset = m_pOpcodes->getNumTracks(p) >= 1 ? m_nTrack : 0;
        if (p + offset != index)
            continue;
        if (d.groupIndex >= 0)
            control->setValue(
                m_pOpcodes->peekRealValue(index) == static_cast<float>(d.groupIndex) ? 1.0f : 0.0f);
        else if (d.normalized)
            control->setValue(value);
        else
            control->setValue(m_pOpcodes->fromNormalized(index, value));
        control->setDirty();
    }
}

// Inverse of the match in setParameter(): from a tag to the parameter on the current track, or -1
// when the tag is out of range or bound to nothing.
int CEditorBasis::boundParameter(int tag) const
{
    if (tag < 0 || tag >= m_nDescriptions || m_pOpcodes == nullptr)
        return -1;
    int p = m_pDescriptions[static_cast<std::size_t>(tag)].parameter;
    if (p < 0)
        return -1;
    if (m_pOpcodes->getNumTracks(p) >= 1)
        p += m_nTrack;
    return p;
}

// index is the control's tag here, not a parameter index; boundParameter() translates it.
void CEditorBasis::beginEdit(vst2::int32 index)
{
    const int p = boundParameter(index);
    if (p >= 0 && m_pPlugIn != nullptr)
        m_pPlugIn->beginEdit(p);
}

void CEditorBasis::endEdit(vst2::int32 index)
{
    const int p = boundParameter(index);
    if (p >= 0 && m_pPlugIn != nullptr)
        m_pPlugIn->endEdit(p);
}

void CEditorBasis::valueChanged(CControl* control)
{
    if (control == nullptr || m_pPlugIn == nullptr)
        return;
    // The native buttons are windows over the content: they make way for the about screen.
    if (control == m_pAboutBox)
    {
        for (CControl* c : m_ppControls)
            if (auto* button = dynamic_cast<CVstWButton*>(c))
                button->setButtonVisible(control->getValue() == 0.0f);
        return;
    }
    const int t = control->getTag();
    const int p = boundParameter(t);
    if (p < 0)
        return;
    const ControlDescription& d = m_pDescriptions[static_cast<std::size_t>(t)];
    float v = control->getValue();
    // A group button sends its own number whatever its on or off value, the counterpart of the
    // comparison in setParameter().
    if (d.groupIndex >= 0)
        v = m_pOpcodes->toNormalized(p, static_cast<float>(d.groupIndex));
    else if (!d.normalized)
        v = m_pOpcodes->toNormalized(p, v);
    // Indices below m_nVstParameters go out as automation, the rest are only set. While the count
    // is 0 no index qualifies, and each such edit also shows the message below.
    if (p < m_nVstParameters)
        m_pPlugIn->automateParameter(p, v);
    else
        m_pPlugIn->setParameter(p, v);
    if (m_nVstParameters == 0)
        platform::showMessage("Warning!", "m_nVstParameters not set. \n Please set "
                                          "m_nVstParameters = kNumControlsVST in Editor\n or "
                                          "call 20 ;)");
}

void CEditorBasis::setTrack(int track)
{
    // m_nTrack has to change first, because setParameter() matches p plus the new track.
    m_nTrack = track;
    if (m_pOpcodes == nullptr)
        return;
    for (const ControlDescription& d : m_pDescriptions)
    {
        const int p = d.parameter;
        if (p >= 0 && m_pOpcodes->getNumTracks(p) >= 1)
            setParameter(p + track, m_pOpcodes->peekNormalized(p + track));
    }
}

// The false keeps the control's reference, so its slot stays valid while hidden and showControl()
// can put it back.
void CEditorBasis::hideControl(int tag)
{
    CControl* control = getControl(tag);
    if (m_pFrame != nullptr && control != nullptr && m_pFrame->isChild(control))
        m_pFrame->removeView(control, false);
}

void CEditorBasis::showControl(int tag)
{
    CControl* control = getControl(tag);
    if (m_pFrame == nullptr || control == nullptr || m_pFrame->isChild(control))
        return;
    // A control inside a container is where it belongs.
    for (CViewContainer* container : m_pContainers)
        if (container != nullptr && container->isChild(control))
            return;
    m_pFrame->addView(control);
    control->setDirty();
}

// text must have room for kValueTextSize characters. to_chars writes no terminator, so one place
// is held back for it; 3.14159 becomes "3.1" and a failed conversion an empty text.
void CEditorBasis::formatValue(float value, char* text, int)
{
    // "%.1f" in the C locale; a float needs at most 39 digits before the point.
    const auto [end, error] =
        std::to_chars(text, text + kValueTextSize - 1, value, std::chars_format::fixed, 1);
    *(error == std::errc() ? end : text) = '\0';
}

// The first parameter record decides the encoding for the whole editor: UTF-8 texts are only cut,
// others are converted from the ANSI code page. strnlen covers a ToolTip that fills its array
// without a terminator.
std::string CEditorBasis::tooltipText(const ControlDescription& d) const
{
    const ParameterRecord* first = m_pOpcodes != nullptr ? m_pOpcodes->getRecord(0) : nullptr;
    const std::string text(d.ToolTip, strnlen(d.ToolTip, sizeof d.ToolTip));
    if (first != nullptr && first->utf8 != 0)
        return cutUtf8(text, kMaxTooltipBytes);
    std::u16string wide = platform::ansiToUtf16(text);
    if (wide.size() > kMaxTooltipUnits)
        wide.resize(kMaxTooltipUnits);
    // One UTF-16 unit can take three bytes in UTF-8, so the text is cut a second time, now by
    // bytes.
    return cutUtf8(platform::utf16ToUtf8(wide), kMaxTooltipUnits);
}

bool CEditorBasis::createControls()
{
    if (m_pFrame == nullptr)
        return false;
    CBitmap* background = m_bitmaps.getDefault();
    m_pFrame->setBackground(background);
    if (background != nullptr)
        m_pFrame->setSize(background->getWidth(), background->getHeight());
    m_pAboutBox = nullptr;

    int notCreated = 0;
    for (int t = 0; t < m_nDescriptions; ++t)
    {
        const ControlDescription& d = m_pDescriptions[static_cast<std::size_t>(t)];
        // Slots go by position, so a differing tag would make lookups by name point at another
        // control; the message reports it and creation goes on with t.
        if (d.tag != t)
            platform::showMessage(d.name, "iControlTag!=i");
        CBitmap* back = d.background != -1 ? m_bitmaps.get(d.background) : nullptr;
        CBitmap* handle = d.handle != -1 ? m_bitmaps.get(d.handle) : nullptr;
        if (m_pOpcodes != nullptr)
            m_pOpcodes->setControl(d.parameter, t);
        // Remembered so that a control createControl() merely left in its slot is not added to the
        // view a second time.
        CControl* existing = getControl(t);
        if (createControl(d.left, d.top, d.width, d.height, t, d.parameter, back, handle) &&
            getControl(t) != nullptr && getControl(t) != existing)
        {
            CControl* control = getControl(t);
            // A container has to be described before its contents: m_pContainers is consulted at
            // the control's own turn, not in a later pass.
            CViewContainer* container = d.container >= 0 && d.container < kMaxContainers
                                            ? m_pContainers[static_cast<std::size_t>(d.container)]
                                            : nullptr;
            // Without its container a control still shows, in the frame.
            if (container != nullptr)
                container->addView(control);
            else
                m_pFrame->addView(control);
        }
        else
            ++notCreated;
        CControl* control = getControl(t);
        if (control != nullptr && d.hasToolTip)
        {
            const std::string tip = tooltipText(d);
            control->setAttribute(kCViewTooltipAttribute, static_cast<int32_t>(tip.size() + 1),
                                  tip.c_str());
        }
    }
    m_nControls = m_nDescriptions - notCreated;
    // Must be set before the loop at the end, since setParameter() does nothing while it is false.
    m_bControlsCreated = true;

    auto* tooltips = new CTooltipSupport(m_pFrame, kTooltipDelayMs);
    m_pFrame->setTooltipSupport(tooltips);
    tooltips->forget();

    if (m_pOpcodes != nullptr)
        for (int j = 0; j < m_pOpcodes->getNumParams(); ++j)
            setParameter(j, m_pOpcodes->peekNormalized(j));
    return true;
}
