#include "plugin/CPluginBasis.h"

#include "editor/CEditorBasis.h"
#include "platform/CodePage.h"
#include "plugin/ProgramBytes.h"
#include "plugin/VersionStamp.h"
#include "vst2/AEffGUIEditor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Raised before a block tests ready and lowered however the block ends, so that a re-creation
// never waits for ever.
class ProcessingFlag
{
public:
    explicit ProcessingFlag(std::atomic<bool>& flag) : m_flag(flag)
    {
        m_flag.store(true, std::memory_order_seq_cst);
    }
    ProcessingFlag(const ProcessingFlag&) = delete;
    ProcessingFlag& operator=(const ProcessingFlag&) = delete;
    ~ProcessingFlag() { m_flag.store(false, std::memory_order_release); }

private:
    std::atomic<bool>& m_flag;
};

// Every output channel the host passed becomes silence; a missing channel is left out.
void silence(float** outputs, int channels, int frames)
{
    for (int ch = 0; ch < channels; ++ch)
        if (outputs[ch] != nullptr)
            std::memset(outputs[ch], 0, sizeof(float) * static_cast<std::size_t>(frames));
}

} // namespace

CPluginBasis::CPluginBasis(vst2::audioMasterCallback audioMaster, int numInputs, int numOutputs,
                           vst2::int32 uniqueId, int numParameters, int numStoredParameters,
                           int numPrograms)
    : AudioEffectX(audioMaster, numPrograms, numParameters), m_nParameters(numParameters),
      m_nStoredParameters(numStoredParameters), m_nPrograms(numPrograms),
      m_nNameIndex(numStoredParameters), m_nProgramNameSize(kProgramNameSize), m_nProgramSize(0),
      m_pPrograms(nullptr), m_nInputs(numInputs), m_nOutputs(numOutputs), m_bReady(false),
      m_bProcessing(false), m_bRecreating(false), m_fRate(sampleRate), m_nMaxBlock(blockSize)
{
    setNumInputs(numInputs);
    setNumOutputs(numOutputs);
    setUniqueID(uniqueId);
    canProcessReplacing(true);
    programsAreChunks(true);
    curProgram = 0;
    checkStandardLibVersion(versions::kStandardLibBuilt, versions::kStandardLibOldest,
                            versions::kStandardLibNewest);
}

CPluginBasis::~CPluginBasis()
{
    // The editor reads the table while it lives: it goes first, closed if the host left it
    // open, then the table.
    if (editor != nullptr)
    {
        if (editor->isOpen())
            editor->close();
        delete editor;
        editor = nullptr;
    }
    m_pOpcodes.reset();
}

bool CPluginBasis::validParameter(int index) const
{
    return m_pOpcodes != nullptr && index >= 0 && index < m_pOpcodes->getNumParams();
}

void CPluginBasis::setParameter(vst2::int32 index, float value)
{
    if (!validParameter(index))
        return;
    float echo = value;
    if (index < m_nParameters)
    {
        // Hosts and chunks speak 0..1. A value outside it (a damaged chunk, a host's NaN)
        // would leave the parameter outside its range, and non-finite, for good: a NaN is
        // ignored, anything else is held to the range.
        if (std::isnan(value))
            return;
        value = std::clamp(value, 0.0f, 1.0f);
        m_pOpcodes->setNormalized(index, value);
        echo = m_pOpcodes->toNormalized(index, m_pOpcodes->fromNormalized(index, value));
    }
    else
    {
        m_pOpcodes->setRealValue(index, value);
    }
    // The editor takes changes from any thread; it moves its controls on its own.
    if (auto* gui = dynamic_cast<CEditorBasis*>(editor))
        gui->parameterChanged(index, echo);
    else if (auto* other = dynamic_cast<vst2::AEffGUIEditor*>(editor))
        other->setParameter(index, echo);
}

float CPluginBasis::getParameter(vst2::int32 index)
{
    if (!validParameter(index))
        return 0.0f;
    return index < m_nParameters ? m_pOpcodes->peekNormalized(index)
                                 : m_pOpcodes->peekRealValue(index);
}

void CPluginBasis::setParameterAutomated(vst2::int32 index, float value)
{
    if (!validParameter(index))
        return;
    // Hosts that record coarse parameters as steps hear where the value came from first.
    if (m_pOpcodes->getStepCount(index) < 5.0f)
        callHost(vst2::audioMasterAutomate, index, 0, nullptr, m_pOpcodes->getNormalized(index));
    setParameter(index, value);
    callHost(vst2::audioMasterAutomate, index, 0, nullptr, value);
}

void CPluginBasis::getParameterLabel(vst2::int32 index, char* label)
{
    const ParameterRecord* record = m_pOpcodes ? m_pOpcodes->getRecord(index) : nullptr;
    vst2::copyHostText(label, record ? record->label : "", vst2::kTextScratchSize);
    platform::utf8ToAnsiInPlace(label, vst2::kTextScratchSize);
}

unsigned char** CPluginBasis::programRow(int program) const
{
    if (m_pPrograms == nullptr || !validProgram(program))
        return nullptr;
    return m_pPrograms + program * (m_nStoredParameters + 1);
}

unsigned char* CPluginBasis::programRecord(int program) const
{
    unsigned char** row = programRow(program);
    return row != nullptr ? row[0] : nullptr;
}

char* CPluginBasis::programName(int program) const
{
    unsigned char** row = programRow(program);
    return row != nullptr ? reinterpret_cast<char*>(row[m_nNameIndex]) : nullptr;
}

void CPluginBasis::setProgram(vst2::int32 program)
{
    if (!validProgram(program) || m_pPrograms == nullptr)
        return;
    storeProgram(curProgram);
    loadProgram(program);
    curProgram = program;
}

void CPluginBasis::setProgramName(const char* name)
{
    char* target = programName(curProgram);
    if (target != nullptr)
        vst2::copyHostText(target, name != nullptr ? name : "", m_nProgramNameSize);
}

void CPluginBasis::getProgramName(char* name)
{
    getProgramNameOf(name, curProgram);
}

bool CPluginBasis::getProgramNameIndexed(vst2::int32, vst2::int32 index, char* text)
{
    if (programName(index) == nullptr)
        return false;
    getProgramNameOf(text, index);
    return true;
}

void CPluginBasis::getProgramNameOf(char* name, int program)
{
    // A name field from a chunk may hold no zero: reading stops at the end of the field.
    const char* source = programName(program);
    vst2::copyHostText(name, source != nullptr ? source : "", m_nProgramNameSize);
}

bool CPluginBasis::initialize()
{
    createEditor();
    return true;
}

void CPluginBasis::initPrograms()
{
    if (m_pOpcodes == nullptr || m_nPrograms <= 0)
        return;
    int valueBytes = 0;
    for (int k = 0; k < m_nStoredParameters; ++k)
        valueBytes += m_pOpcodes->getDataSize(k);
    const int recordSize = valueBytes + m_nProgramNameSize;
    const std::size_t rowLength = static_cast<std::size_t>(m_nStoredParameters) + 1;
    const std::size_t rowBytes = sizeof(unsigned char*) * rowLength * m_nPrograms;
    const std::size_t storeBytes = rowBytes + static_cast<std::size_t>(recordSize) * m_nPrograms;

    m_pProgramStore = std::make_unique<unsigned char[]>(storeBytes);
    m_pPrograms = reinterpret_cast<unsigned char**>(m_pProgramStore.get());
    unsigned char* record = m_pProgramStore.get() + rowBytes;
    for (int p = 0; p < m_nPrograms; ++p, record += recordSize)
    {
        unsigned char** row = m_pPrograms + p * rowLength;
        unsigned char* slot = record;
        for (int k = 0; k < m_nStoredParameters; ++k)
        {
            row[k] = slot;
            slot += m_pOpcodes->getDataSize(k);
        }
        row[m_nNameIndex] = slot;
    }
    m_nProgramSize = recordSize;

    for (int p = 0; p < m_nPrograms; ++p)
    {
        storeProgram(p);
        std::snprintf(programName(p), m_nProgramNameSize, "Init %d", p + 1);
    }
    loadFactoryPrograms();
    // Program 1 and its values are current from the start, with or without an editor.
    setProgram(0);
}

void CPluginBasis::storeProgram(int program)
{
    unsigned char** row = programRow(program);
    if (m_pOpcodes == nullptr || row == nullptr)
        return;
    for (int k = 0; k < m_nStoredParameters; ++k)
    {
        if (m_pOpcodes->isDataParameter(k))
        {
            m_pOpcodes->peekData(k, row[k]);
            swapBytesArray(row[k], m_pOpcodes->getDataSize(k));
        }
        else
        {
            programBytes::putBigEndianWord(row[k], std::bit_cast<uint32_t>(getParameter(k)));
        }
    }
}

void CPluginBasis::loadProgram(int program)
{
    unsigned char** row = programRow(program);
    if (m_pOpcodes == nullptr || row == nullptr)
        return;
    m_pOpcodes->beginLoad();
    for (int k = 0; k < m_nStoredParameters; ++k)
    {
        if (m_pOpcodes->isDataParameter(k))
        {
            const int size = m_pOpcodes->getDataSize(k);
            std::vector<unsigned char> bytes(row[k], row[k] + size);
            swapBytesArray(bytes.data(), size);
            m_pOpcodes->setData(k, bytes.data());
        }
        else
        {
            setParameter(k, std::bit_cast<float>(programBytes::bigEndianWord(row[k])));
        }
    }
    m_pOpcodes->endLoad();
}

void CPluginBasis::loadFactoryPrograms()
{
    const char* text = factoryBankText();
    const std::size_t bankBytes = static_cast<std::size_t>(m_nPrograms) * m_nProgramSize;
    if (text == nullptr || factoryBankLength() - 1 != 2 * bankBytes)
        return;
    std::vector<unsigned char> bank(bankBytes);
    programBytes::decodeHex(text, bankBytes, bank.data());
    setChunk(bank.data(), static_cast<vst2::int32>(bankBytes), false);
}

vst2::int32 CPluginBasis::getChunk(void** data, bool isPreset)
{
    if (data == nullptr || m_pPrograms == nullptr)
        return 0;
    storeProgram(curProgram);
    *data = programRecord(isPreset ? curProgram : 0);
    return isPreset ? m_nProgramSize : m_nProgramSize * m_nPrograms;
}

vst2::int32 CPluginBasis::setChunk(void* data, vst2::int32 byteSize, bool isPreset)
{
    if (data == nullptr || m_pPrograms == nullptr)
        return 0;
    const vst2::int32 expected = isPreset ? m_nProgramSize : m_nProgramSize * m_nPrograms;
    // A chunk of another size is refused whole: the live values stay as they are.
    if (byteSize != expected)
        return 0;
    std::memmove(programRecord(isPreset ? curProgram : 0), data,
                 static_cast<std::size_t>(byteSize));
    loadProgram(curProgram);
    return 0;
}

void CPluginBasis::swapBytes(uint32_t& word)
{
    word =
        ((word & 0xFFu) << 24) | ((word & 0xFF00u) << 8) | ((word >> 8) & 0xFF00u) | (word >> 24);
}

void CPluginBasis::swapBytesArray(void* data, int size)
{
    if (data == nullptr || size <= 0 || size % 4 != 0)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (int i = 0; i < size; i += 4)
    {
        uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        swapBytes(word);
        std::memcpy(bytes + i, &word, 4);
    }
}

void CPluginBasis::setSampleRate(float rate)
{
    // NaN fails both comparisons.
    if (!(rate >= kMinSampleRate && rate <= kMaxSampleRate))
        return;
    if (rate != m_fRate.load(std::memory_order_relaxed))
    {
        sampleRate = rate;
        m_fRate.store(rate, std::memory_order_relaxed);
        const RecreationTurn turn(*this);
        recreateAlgorithm();
    }
    if (auto* gui = dynamic_cast<vst2::AEffGUIEditor*>(editor))
        gui->setSampleRate(rate);
}

void CPluginBasis::setBlockSize(vst2::int32 size)
{
    if (size <= 0 || size > kMaxBlockSize)
        return;
    blockSize = size;
    m_nMaxBlock.store(size, std::memory_order_relaxed);
}

CPluginBasis::RecreationTurn::RecreationTurn(CPluginBasis& plugin) : m_plugin(plugin)
{
    while (m_plugin.m_bRecreating.exchange(true, std::memory_order_acquire))
        std::this_thread::yield();
}

CPluginBasis::RecreationTurn::~RecreationTurn()
{
    m_plugin.m_bRecreating.store(false, std::memory_order_release);
}

void CPluginBasis::stopProcessing()
{
    // Paired with processReplacing: a block raises processing before it tests ready, so either
    // it sees ready cleared or this loop sees it inside.
    m_bReady.store(false, std::memory_order_seq_cst);
    while (m_bProcessing.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

void CPluginBasis::processReplacing(float** inputs, float** outputs, vst2::int32 sampleFrames)
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    // A block longer than the engine's is rendered by the engine in pieces of its block size:
    // building a larger engine here would allocate on the audio thread and cut the tail. The
    // next engine is built for the longer blocks.
    if (sampleFrames > m_nMaxBlock.load(std::memory_order_relaxed))
        m_nMaxBlock.store(std::min(sampleFrames, vst2::int32{kMaxBlockSize}),
                          std::memory_order_relaxed);
    const ProcessingFlag processing(m_bProcessing);
    if (inputs != nullptr && m_bReady.load(std::memory_order_seq_cst))
        doProcess(inputs, outputs, sampleFrames);
    else
        silence(outputs, m_nOutputs, sampleFrames); // the host's buffers never keep what they held
}

void CPluginBasis::doProcess(float**, float**, vst2::int32) {}

vst2::intptr CPluginBasis::vendorSpecific(vst2::int32 index, vst2::intptr value, void*, float opt)
{
    static constexpr vst2::int32 kWheelIndex = vst2::fourCharCode("stCA");
    static constexpr vst2::int32 kWheelValue = vst2::fourCharCode("Whee");
    if (index == kWheelIndex && value == kWheelValue && editor != nullptr)
        return editor->onWheel(opt) ? 1 : 0;
    return 0;
}
