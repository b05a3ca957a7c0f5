#pragma once

#include "params/COpcodesBasis.h"
#include "vst2/AudioEffectX.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The machinery every plug-in of this family shares: parameter routing between host, editor
// and table, the program store with its chunks in big-endian order, sample-rate and block-size
// handling, the block entry and the library version check.
//
// Threads: the program, chunk and parameter operations run on the host's UI thread (or another
// non-audio thread of the host); processReplacing on the audio thread. They meet only through
// the table's atomics and the ready/processing flags.
class CPluginBasis : public vst2::AudioEffectX
{
public:
    static constexpr int kProgramNameSize = 64;

    CPluginBasis(vst2::audioMasterCallback audioMaster, int numInputs, int numOutputs,
                 vst2::int32 uniqueId, int numParameters, int numStoredParameters,
                 int numPrograms);
    ~CPluginBasis() override;

    // Host requests: parameters. An index outside the table is ignored (reads answer 0).
    void setParameter(vst2::int32 index, float value) override;
    float getParameter(vst2::int32 index) override;
    void setParameterAutomated(vst2::int32 index, float value) override;
    void getParameterLabel(vst2::int32 index, char* label) override;

    // Host requests: programs and chunks.
    void setProgram(vst2::int32 program) override;
    void setProgramName(const char* name) override;
    void getProgramName(char* name) override;
    vst2::int32 getChunk(void** data, bool isPreset) override;
    vst2::int32 setChunk(void* data, vst2::int32 byteSize, bool isPreset) override;

    void setSampleRate(float rate) override;
    void setBlockSize(vst2::int32 size) override;
    void processReplacing(float** inputs, float** outputs, vst2::int32 sampleFrames) override;

    vst2::int32 getPlugCategory() override { return vst2::kPlugCategEffect; }
    vst2::intptr vendorSpecific(vst2::int32 index, vst2::intptr value, void* ptr,
                                float opt) override;

    virtual void doProcess(float** inputs, float** outputs, vst2::int32 sampleFrames);
    virtual void getProgramNameOf(char* name, int program);
    // Builds the editor and with it the parameter definitions and the programs.
    virtual bool initialize();
    virtual void initPrograms();
    virtual void recreateAlgorithm() = 0;
    virtual void createEditor() = 0;
    virtual void storeProgram(int program);
    virtual void loadProgram(int program);
    virtual void loadFactoryPrograms();
    virtual void swapBytes(uint32_t& word);
    virtual void swapBytesArray(void* data, int size);

    COpcodesBasis* getOpcodes() const { return m_pOpcodes.get(); }
    int getProgramSize() const { return m_nProgramSize; }

protected:
    // The factory bank as hexadecimal text and its length with the terminating zero.
    virtual const char* factoryBankText() const = 0;
    virtual std::size_t factoryBankLength() const = 0;

    // The record of program p (m_nProgramSize bytes), or null before the store exists.
    unsigned char* programRecord(int program) const;
    char* programName(int program) const;
    bool validProgram(int program) const { return program >= 0 && program < m_nPrograms; }
    bool validParameter(int index) const;

    int m_nParameters;
    int m_nStoredParameters;
    int m_nPrograms;
    int m_nNameIndex;
    int m_nProgramNameSize;
    int m_nProgramSize;
    std::unique_ptr<unsigned char[]> m_pProgramStore; // the rows, then the records
    unsigned char** m_pPrograms;                      // per program: the slots, then the name
    std::unique_ptr<COpcodesBasis> m_pOpcodes;
    int m_nInputs;
    int m_nOutputs;
    // The engine exists and is set up; the audio thread is inside it. A re-creation clears
    // ready first and waits for processing to fall before it destroys the engine.
    std::atomic<bool> m_bReady;
    std::atomic<bool> m_bProcessing;
    static_assert(std::atomic<bool>::is_always_lock_free);
};
