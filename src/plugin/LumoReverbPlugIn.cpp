/*
 * Joins a reverb engine to a parameter table, an editor and the host's calls. Creating the editor
 * also fills the table, and the programs are laid out from it afterwards. A resume or a new sample
 * rate replaces the engine on the host's thread, behind the ready flag. A suspend or a new speaker
 * layout is only left in an atomic, and the next block picks it up before it renders.
 */
#include "plugin/LumoReverbPlugIn.h"

#include "editor/LumoReverbEditor.h"
#include "params/LumoReverbOpcodes.h"
#include "params/NumberText.h"
#include "platform/Messages.h"
#include "plugin/FactoryBank.h"
#include "plugin/ReverbParameters.h"
#include "plugin/VersionStamp.h"

#include <exception>
#include <memory>
#include <new>

LumoReverbPlugIn::LumoReverbPlugIn(vst2::audioMasterCallback audioMaster)
    : CPluginBasis(audioMaster, kNumChannels, kNumChannels, kUniqueId, kNumParameters,
                   kNumParameters, kNumPrograms),
      m_roleMap(speakerRoles::pack(speakerRoles::kStandard51)), m_nEngineRoles(0),
      m_bSuspendPending(false)
{
    setEffectVersion(kVersion);
    checkPluginLibVersion(versions::kPluginLibBuilt, versions::kPluginLibOwn);
}

bool LumoReverbPlugIn::getEffectName(char* name)
{
    vst2::copyHostText(name, "Reverb", vst2::kTextScratchSize);
    return true;
}

bool LumoReverbPlugIn::getVendorString(char* text)
{
    vst2::copyHostText(text, "Morvane International", vst2::kTextScratchSize);
    return true;
}

void LumoReverbPlugIn::getParameterName(vst2::int32 index, char* text)
{
    const char* name = m_pOpcodes ? reverbParameters::hostName(*m_pOpcodes, index) : "";
    vst2::copyHostText(text, name, vst2::kTextScratchSize);
}

void LumoReverbPlugIn::getParameterDisplay(vst2::int32 index, char* text)
{
    if (!validParameter(index))
    {
        vst2::copyHostText(text, "", vst2::kTextScratchSize);
        return;
    }
    formatFixed2(m_pOpcodes->peekRealValue(index), text, vst2::kTextScratchSize);
}

bool LumoReverbPlugIn::string2parameter(vst2::int32 index, char* text)
{
    if (text == nullptr)
        return true;
    if (!validParameter(index))
        return false;
    // A decimal comma is accepted: "2,5" becomes "2.5" before it is parsed. The caller's own
    // buffer is changed.
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',')
            *c = '.';
    float value = 0.0f; // a text without a number reads as 0
    parseLeadingFloat(text, value);
    reverbParameters::setTypedValue(*m_pOpcodes, index, value);
    return true;
}

LumoReverbPlugIn::~LumoReverbPlugIn() = default;

void LumoReverbPlugIn::resume()
{
    const RecreationTurn turn(*this, true);
    rebuildAlgorithm(true);
}

void LumoReverbPlugIn::suspend()
{
    // The engine belongs to the audio thread while it is ready: it suspends there.
    m_bSuspendPending.store(true, std::memory_order_release);
}

void LumoReverbPlugIn::recreateAlgorithm()
{
    rebuildAlgorithm(false);
}

// Once stopProcessing returns, no block is inside the engine and none can enter until ready is
// raised, so the steps between may touch it freely. If no engine could be built, ready stays down
// and blocks come out silent.
void LumoReverbPlugIn::rebuildAlgorithm(bool resumeEngine)
{
    stopProcessing();
    m_pAlgo.reset();
    // The cast drops a fraction of the rate: 44100.5 builds an engine for 44100.
    createAlgorithm(m_nInputs, static_cast<int>(currentSampleRate()), m_nOutputs);
    if (m_pAlgo)
    {
        // A fresh engine is silent: a suspend asked for the old one has nothing left to do.
        m_bSuspendPending.store(false, std::memory_order_relaxed);
        if (resumeEngine)
            m_pAlgo->resume();
        setInitialDelay(m_pAlgo->getLatency());
        updateAlgorithmParameters();
        // Needed even when the map is unchanged: doProcess compares only with m_nEngineRoles,
        // which still describes the old engine, and would leave the new one unrouted.
        routeEngine(m_roleMap.load(std::memory_order_acquire));
    }
    // Marked before the engine is ready, so that no block pushes while the marks are reset.
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
    // Comes last: a block that sees ready raised also sees the finished engine and its roles.
    if (m_pAlgo)
        m_bReady.store(true, std::memory_order_seq_cst);
}

void LumoReverbPlugIn::createAlgorithm(int numIn, int sampleRate, int numOut)
{
    try
    {
        m_pAlgo = std::make_unique<LumoReverbAlgo>(numIn, static_cast<float>(sampleRate), numOut,
                                                   currentBlockSize());
    }
    catch (const std::bad_alloc&)
    {
        m_pAlgo.reset();
    }
}

// The engine is not tested for null, because ready is raised only when one exists. The exchange
// takes a pending suspend once, so several requests between two blocks suspend the engine once,
// and this block is still rendered.
void LumoReverbPlugIn::doProcess(float** inputs, float** outputs, vst2::int32 sampleFrames)
{
    if (m_bSuspendPending.exchange(false, std::memory_order_acquire))
        m_pAlgo->suspend();
    const uint64_t roles = m_roleMap.load(std::memory_order_acquire);
    if (roles != m_nEngineRoles)
        routeEngine(roles);
    updateAlgorithmParameters();
    m_pAlgo->process(inputs, outputs, sampleFrames);
}

void LumoReverbPlugIn::updateAlgorithmParameters()
{
    if (m_pAlgo && m_pOpcodes)
        reverbParameters::pushChanged(*m_pOpcodes, *m_pAlgo);
}

// Needs an engine. m_nEngineRoles is no atomic: it is written here either by the audio thread or
// while stopProcessing keeps that thread out.
void LumoReverbPlugIn::routeEngine(uint64_t packedRoles)
{
    const speakerRoles::RoleMap map = speakerRoles::unpack(packedRoles);
    m_pAlgo->setRouting(map.data());
    m_nEngineRoles = packedRoles;
}

bool LumoReverbPlugIn::setSpeakerArrangement(vst2::VstSpeakerArrangement* input,
                                             vst2::VstSpeakerArrangement*)
{
    if (input == nullptr)
        return true;
    // The map travels as one 64-bit word, so a block never reads half of a new one. An arrangement
    // without a map keeps the previous roles, and the host still hears true.
    if (const auto map = speakerRoles::fromArrangement(*input))
        m_roleMap.store(speakerRoles::pack(*map), std::memory_order_release);
    return true;
}

speakerRoles::RoleMap LumoReverbPlugIn::roleMap() const
{
    return speakerRoles::unpack(m_roleMap.load(std::memory_order_acquire));
}

void LumoReverbPlugIn::createEditor()
{
    if (!m_pOpcodes)
        m_pOpcodes = std::make_unique<LumoReverbOpcodes>();
    // The seven parameter definitions come from the UI description the editor reads. A
    // description that is missing, rejected or without a background leaves the plug-in
    // without an editor (and the parameters undefined); nothing of it reaches the host.
    const UiResourceDescriptor descriptor{kUiDescriptionId, kUiDescriptionId, kUiDescriptionId,
                                          "ui.bin"};
    LumoReverbEditor* gui = nullptr;
    try
    {
        gui = new LumoReverbEditor(this, m_pOpcodes.get(), &descriptor);
        gui->initEditor();
        vst2::ERect* rect = nullptr;
        if (!gui->getRect(&rect) || rect->right <= 0 || rect->bottom <= 0)
            dropEditor(gui);
    }
    catch (const std::exception& error)
    {
        char caption[vst2::kTextScratchSize] = {};
        getEffectName(caption);
        platform::showMessage(caption, error.what());
        // If the constructor threw, gui is still null: the delete does nothing, and only the
        // registration is cleared.
        dropEditor(gui);
    }
    // Runs with or without an editor, but after it, since the record layout takes its slot sizes
    // from the table.
    initPrograms();
}

void LumoReverbPlugIn::dropEditor(vst2::AEffEditor* gui)
{
    // An editor that failed in its construction has already registered itself.
    setEditor(nullptr);
    delete gui;
}

const char* LumoReverbPlugIn::factoryBankText() const
{
    return kFactoryBank;
}

// Counts the terminating zero: 1841 - 1 = 1840 digits, or 920 bytes. Unless that equals programs
// times program size, the bank is skipped and the "Init" programs remain.
std::size_t LumoReverbPlugIn::factoryBankLength() const
{
    return kFactoryBankLength;
}
