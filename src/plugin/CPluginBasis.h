#pragma once

#include "params/COpcodesBasis.h"
#include "plugin/SampleRates.h"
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
                 vst2::int32 uniqueId, int numParameters, int numStoredParameters, int numPrograms);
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
    // Hosts that list the programs ask by index; any category. Outside 0 .. programs - 1 it
    // answers false and writes nothing.
    bool getProgramNameIndexed(vst2::int32 category, vst2::int32 index, char* text) override;
    vst2::int32 getChunk(void** data, bool isPreset) override;
    vst2::int32 setChunk(void* data, vst2::int32 byteSize, bool isPreset) override;

    // Sample rates and block sizes outside these bounds are refused: the previous value stays.
    static constexpr float kMinSampleRate = sampleRates::kMin;
    static constexpr float kMaxSampleRate = sampleRates::kMax;
    static constexpr int kMaxBlockSize = 65536;

    // Host thread. A new rate re-creates the engine.
    void setSampleRate(float rate) override;
    // Host thread. The engine is not touched; the next re-creation uses the size.
    void setBlockSize(vst2::int32 size) override;
    // Audio thread. Writes every output channel: the engine's rendering while it is ready,
    // silence otherwise (before the first resume, while another thread re-creates the engine).
    // A block longer than the block size is rendered in pieces by the engine as it is, never
    // re-created here; it raises the block size, to at most kMaxBlockSize, for the next engine.
    // Never allocates.
    void processReplacing(float** inputs, float** outputs, vst2::int32 sampleFrames) override;

    vst2::int32 getPlugCategory() override { return vst2::kPlugCategEffect; }
    vst2::intptr vendorSpecific(vst2::int32 index, vst2::intptr value, void* ptr,
                                float opt) override;

    // Audio thread, only while the engine is ready and the processing flag is raised. The call
    // may be longer than the engine's block size (see processReplacing); it writes every output.
    virtual void doProcess(float** inputs, float** outputs, vst2::int32 sampleFrames);
    virtual void getProgramNameOf(char* name, int program);
    // Builds the editor and with it the parameter definitions and the programs.
    virtual bool initialize();
    virtual void initPrograms();
    // Callers hold a RecreationTurn.
    virtual void recreateAlgorithm() = 0;
    virtual void createEditor() = 0;
    virtual void storeProgram(int program);
    virtual void loadProgram(int program);
    virtual void loadFactoryPrograms();
    virtual void swapBytes(uint32_t& word);
    virtual void swapBytesArray(void* data, int size);

    COpcodesBasis* getOpcodes() const { return m_pOpcodes.get(); }
    int getProgramSize() const { return m_nProgramSize; }
    // The rate and the block size the next engine is built with; any thread.
    float currentSampleRate() const { return m_fRate.load(std::memory_order_relaxed); }
    int currentBlockSize() const { return m_nMaxBlock.load(std::memory_order_relaxed); }

protected:
    // One engine re-creation at a time: the host's threads wait for their turn. The audio
    // thread never re-creates the engine.
    class RecreationTurn
    {
    public:
        explicit RecreationTurn(CPluginBasis& plugin);
        RecreationTurn(const RecreationTurn&) = delete;
        RecreationTurn& operator=(const RecreationTurn&) = delete;
        ~RecreationTurn();

    private:
        CPluginBasis& m_plugin;
    };

    // Clears ready and waits until no block is inside the engine; then the engine may go.
    void stopProcessing();

    // The factory bank as hexadecimal text and its length with the terminating zero.
    virtual const char* factoryBankText() const = 0;
    virtual std::size_t factoryBankLength() const = 0;

    // The slot pointers of program p, one a stored parameter and then the name; the record of
    // program p (m_nProgramSize bytes, its first slot); its name. Null before the store exists.
    unsigned char** programRow(int program) const;
    unsigned char* programRecord(int program) const;
    char* programName(int program) const;
    bool validProgram(int program) const { return program >= 0 && program < m_nPrograms; }
    bool validParameter(int index) const;

    int m_nParameters;
    int m_nStoredParameters;
    int m_nPrograms;
    int m_nNameIndex;       // slot of the name in a program row: after the stored parameters
    int m_nProgramNameSize; // bytes of a program's name field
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
    std::atomic<bool> m_bRecreating; // a re-creation holds its turn
    // The audio thread reads these while the host's threads set them.
    std::atomic<float> m_fRate;
    std::atomic<int> m_nMaxBlock;
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<int>::is_always_lock_free);
};
