#pragma once

#include "vst2/AEffect.h"

namespace vst2
{

class AEffEditor;

// The capacity of the buffers that text operations (names, labels, displays) write into: the
// dispatcher hands them a scratch buffer of this size and cuts the text to the host's
// convention afterwards.
constexpr std::size_t kTextScratchSize = 256;

// The plug-in side of the VST 2 interface: owns the AEffect record the host holds, forwards the
// host's calls to virtual operations and answers the basic opcodes. Nothing throws across the
// C entry points: a C++ exception inside an operation answers 0 (or does nothing).
//
// Threads: dispatcher calls come from the host's UI thread or another host thread; the process
// calls from the host's audio thread.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, int32 numPrograms, int32 numParams);
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;
    virtual ~AudioEffect();

    virtual intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}

    virtual void setProgram(int32 program) { curProgram = program; }
    virtual int32 getProgram() { return curProgram; }
    virtual void setProgramName(const char* name);
    virtual void getProgramName(char* name);

    virtual void setParameter(int32 index, float value);
    virtual float getParameter(int32 index);
    virtual void setParameterAutomated(int32 index, float value);
    virtual void getParameterLabel(int32 index, char* label);
    virtual void getParameterDisplay(int32 index, char* text);
    virtual void getParameterName(int32 index, char* text);

    virtual int32 getChunk(void** data, bool isPreset);
    virtual int32 setChunk(void* data, int32 byteSize, bool isPreset);

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32 size) { blockSize = size; }
    virtual void suspend() {}
    virtual void resume() {}

    // Process calls. Only the replacing 32-bit call does work in this family of plug-ins.
    virtual void process(float** inputs, float** outputs, int32 sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32 sampleFrames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32 sampleFrames);

    float getSampleRate() const { return sampleRate; }
    int32 getBlockSize() const { return blockSize; }

    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }
    // The editor registers itself; setting one announces it to the host.
    void setEditor(AEffEditor* newEditor);

    // Host requests. Answers are those of the host callback, 0 without a host.
    intptr getMasterVersion();
    bool beginEdit(int32 index);
    bool endEdit(int32 index);

protected:
    void setNumInputs(int32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32 outputs) { cEffect.numOutputs = outputs; }
    void setUniqueID(int32 id) { cEffect.uniqueID = id; }
    void setInitialDelay(int32 delay) { cEffect.initialDelay = delay; }
    void setEffectVersion(int32 version) { cEffect.version = version; }
    void canProcessReplacing(bool state);
    void programsAreChunks(bool state);
    void setFlag(int32 flag, bool state);
    intptr callHost(int32 opcode, int32 index = 0, intptr value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

    audioMasterCallback audioMaster;
    AEffEditor* editor;
    float sampleRate;
    int32 blockSize;
    int32 numPrograms;
    int32 numParams;
    int32 curProgram;
    AEffect cEffect;

private:
    static intptr dispatchEffectClass(AEffect* e, int32 opcode, int32 index, intptr value,
                                      void* ptr, float opt);
    static void processClass(AEffect* e, float** inputs, float** outputs, int32 sampleFrames);
    static void processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                      int32 sampleFrames);
    static void processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                            int32 sampleFrames);
    static void setParameterClass(AEffect* e, int32 index, float value);
    static float getParameterClass(AEffect* e, int32 index);
};

// Copies a zero-terminated text into a host buffer of `capacity` bytes, cutting it to
// capacity - 1 characters and always ending it with a zero byte. A null target is left alone.
void copyHostText(char* target, const char* text, std::size_t capacity);

} // namespace vst2
