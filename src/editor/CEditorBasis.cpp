#include "editor/CEditorBasis.h"

#include "editor/AsciiCase.h"
#include "editor/UiCipher.h"
#include "editor/XmlParser.h"
#include "params/COpcodesBasis.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "toolkit/CBitmap.h"
#include "vst2/AudioEffectX.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

CEditorBasis::CEditorBasis(vst2::AudioEffectX* effect_, COpcodesBasis* table,
                           const UiResourceDescriptor* descriptor)
    : AEffGUIEditor(effect_), m_pOpcodes(table), m_bHasDescriptor(descriptor != nullptr)
{
    if (descriptor != nullptr)
        m_descriptor = *descriptor;
}

CEditorBasis::~CEditorBasis() = default;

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

void CEditorBasis::setControlDescriptions(const ControlDescription* descriptions, int count)
{
    m_pDescriptions.clear();
    m_nDescriptions = 0;
    if (descriptions == nullptr || count <= 0)
        return;
    m_pDescriptions.assign(descriptions, descriptions + count);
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
        auto* fx = dynamic_cast<vst2::AudioEffectX*>(effect);
        if (fx == nullptr || !fx->getEffectName(caption))
            std::strcpy(caption, platform::kDefaultCaption);
        platform::showMessage(caption, "Error 21");
        return;
    }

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

void CEditorBasis::setRectFromBackground()
{
    const CBitmap* background = m_bitmaps.getDefault();
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<vst2::int16>(background != nullptr ? background->getHeight() : 0);
    rect.right = static_cast<vst2::int16>(background != nullptr ? background->getWidth() : 0);
}
