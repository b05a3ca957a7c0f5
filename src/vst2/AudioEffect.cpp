/*
 * Connects the C record the host holds with a C++ object. The constructor fills the record with
 * static entry points and a pointer back to the object; each entry point recovers the object from
 * it and calls the matching virtual method. Most requests arrive through dispatchEffectClass and
 * are sorted by opcode in dispatcher, while audio and parameter values have entry points of their
 * own. Requests to the host leave through callHost. The record is a member of the object, so both
 * end together when the host sends effClose.
 */
#include "vst2/AudioEffect.h"

#include "vst2/AEffEditor.h"

#include <cstring>

namespace vst2
{
namespace
{
// The cast back from void* is valid because the constructor stored an AudioEffect pointer, not one
// to a derived class. A null record or a null object gives null, and the callers then do nothing
// or answer 0.
AudioEffect* objectOf(AEffect* e)
{
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}
} // namespace

void copyHostText(char* target, const char* text, std::size_t capacity)
{
    if (target == nullptr || capacity == 0)
        return;
    // One byte is kept for the zero: with capacity 8, "Resonance" gives n = 7 and the target
    // receives "Resonan". strnlen stops at the limit, so no more than capacity - 1 bytes of the
    // source are read. A null text counts as empty.
    const std::size_t n = text != nullptr ? strnlen(text, capacity - 1) : 0;
    if (n > 0)
        std::memcpy(target, text, n);
    target[n] = '\0';
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster_, int32 numPrograms_, int32 numParams_)
    : audioMaster(audioMaster_), editor(nullptr), sampleRate(44100.0f), blockSize(1024),
      numPrograms(numPrograms_), numParams(numParams_), curProgram(0), cEffect{}
{
    // cEffect{} has zeroed the record, so what is not set here, such as flags, uniqueID and
    // initialDelay, starts at 0 until a derived class sets it.
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &AudioEffect::dispatchEffectClass;
    cEffect.process = &AudioEffect::processClass;
    cEffect.setParameter = &AudioEffect::setParameterClass;
    cEffect.getParameter = &AudioEffect::getParameterClass;
    cEffect.numPrograms = numPrograms_;
    cEffect.numParams = numParams_;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // The host's record points at this very object, so the object must keep its address; copying
    // is deleted in the class.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = &AudioEffect::processReplacingClass;
    cEffect.processDoubleReplacing = &AudioEffect::processDoubleReplacingClass;
}

AudioEffect::~AudioEffect()
{
    // The effect owns the editor registered with setEditor, so nobody else may delete it while it
    // is registered.
    delete editor;
    editor = nullptr;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // The flag follows the pointer, so passing null also withdraws the announcement of an editor.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(int32 flag, bool state)
{
    // The other bits stay as they are: flags 0x10 with 0x01 set become 0x11, and clearing 0x10
    // then leaves 0x01.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::canProcessReplacing(bool state)
{
    setFlag(effFlagsCanReplacing, state);
}
void AudioEffect::programsAreChunks(bool state)
{
    setFlag(effFlagsProgramChunks, state);
}

intptr AudioEffect::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt)
{
    // Without a callback a request answers 0, which beginEdit and endEdit report as false.
    if (audioMaster == nullptr)
        return 0;
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

intptr AudioEffect::getMasterVersion()
{
    return callHost(audioMasterVersion);
}

bool AudioEffect::beginEdit(int32 index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(int32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

void AudioEffect::setProgramName(const char*) {}

void AudioEffect::getProgramName(char* name)
{
    copyHostText(name, "", kTextScratchSize);
}

void AudioEffect::setParameter(int32, float) {}

float AudioEffect::getParameter(int32)
{
    return 0.0f;
}

void AudioEffect::setParameterAutomated(int32 index, float value)
{
    // The plug-in takes the value before the host is told, so a host that reads the parameter back
    // during the callback gets the new one. The value travels in opt.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getParameterLabel(int32, char* label)
{
    copyHostText(label, "", kTextScratchSize);
}

void AudioEffect::getParameterDisplay(int32, char* text)
{
    copyHostText(text, "", kTextScratchSize);
}

void AudioEffect::getParameterName(int32, char* text)
{
    copyHostText(text, "", kTextScratchSize);
}

int32 AudioEffect::getChunk(void**, bool)
{
    // Zero bytes means there is no data; the caller's pointer is left untouched.
    return 0;
}

int32 AudioEffect::setChunk(void*, int32, bool)
{
    return 0;
}

void AudioEffect::process(float**, float**, int32) {}

void AudioEffect::processReplacing(float**, float**, int32) {}

void AudioEffect::processDoubleReplacing(double**, double**, int32) {}

// Unpacks the generic arguments for each opcode. Derived classes handle their own opcodes first
// and pass the rest here, where an unknown one answers 0.
intptr AudioEffect::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt)
{
    // Texts are written into a scratch buffer first and handed to the host cut to the length
    // its buffer has by convention.
    char scratch[kTextScratchSize] = {};
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // The range check is made on the full intptr before narrowing, so a large value cannot
        // wrap into a valid program. With 16 programs 0 to 15 are accepted and others leave the
        // current one unchanged.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<int32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr)
            setProgramName(static_cast<const char*>(ptr));
        return 0;
    case effGetProgramName:
        // The scratch buffer starts zeroed, so an override that writes nothing yields an empty
        // name. An override may write up to kTextScratchSize bytes including the zero.
        getProgramName(scratch);
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxProgNameLen);
        return 0;
    case effGetParamLabel:
        getParameterLabel(index, scratch);
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxParamStrLen);
        return 0;
    case effGetParamDisplay:
        getParameterDisplay(index, scratch);
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxParamStrLen);
        return 0;
    case effGetParamName:
        getParameterName(index, scratch);
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxParamNameLen);
        return 0;
    // The rate is the one setting here that arrives in opt; the block size comes in value.
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32>(value));
        return 0;
    // Zero switches processing off, any other value switches it on.
    case effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        if (editor != nullptr && ptr != nullptr)
        {
            // The host passes the address of a pointer, and the editor stores there where its
            // rectangle lies; the rectangle itself is not copied.
            ERect** rect = static_cast<ERect**>(ptr);
            return editor->getRect(rect) ? 1 : 0;
        }
        return 0;
    case effEditOpen:
        // The conditional applies to the whole conjunction, so a missing editor answers 0 without
        // calling open. ptr is the host's parent window.
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case effGetChunk:
        if (ptr == nullptr)
            return 0;
        // ptr receives the address of the data and the answer is its size in bytes. A nonzero
        // index asks for a single preset instead of the whole bank.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        if (ptr == nullptr)
            return 0;
        // Here ptr is the data itself and value its size in bytes.
        return setChunk(ptr, static_cast<int32>(value), index != 0);
    default:
        return 0;
    }
}

intptr AudioEffect::dispatchEffectClass(AEffect* e, int32 opcode, int32 index, intptr value,
                                        void* ptr, float opt)
{
    AudioEffect* self = objectOf(e);
    if (self == nullptr)
        return 0;
    try
    {
        // Closing ends the object's life. The virtual dispatcher runs first, while the object is
        // still whole, so that close() can do its work; the delete then removes the editor and the
        // record too. After an answer of 1 the host must not use the AEffect pointer again.
        if (opcode == effClose)
        {
            self->dispatcher(opcode, index, value, ptr, opt);
            delete self;
            return 1;
        }
        return self->dispatcher(opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        // An exception must not unwind into the host, which may be built with another compiler or
        // language, so it becomes the answer 0.
        return 0;
    }
}

void AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, int32 sampleFrames)
{
    if (AudioEffect* self = objectOf(e))
        self->process(inputs, outputs, sampleFrames);
}

void AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                        int32 sampleFrames)
{
    AudioEffect* self = objectOf(e);
    if (self == nullptr)
        return;
    try
    {
        self->processReplacing(inputs, outputs, sampleFrames);
    }
    catch (...)
    {
        // Only a failed engine re-creation for an oversized block can throw; the block is lost.
    }
}

void AudioEffect::processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                              int32 sampleFrames)
{
    if (AudioEffect* self = objectOf(e))
        self->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void AudioEffect::setParameterClass(AEffect* e, int32 index, float value)
{
    AudioEffect* self = objectOf(e);
    if (self == nullptr)
        return;
    try
    {
        // An override may throw here; the change is then dropped, since this call has no answer to
        // report it with.
        self->setParameter(index, value);
    }
    catch (...)
    {
    }
}

float AudioEffect::getParameterClass(AEffect* e, int32 index)
{
    AudioEffect* self = objectOf(e);
    // Without an object the answer is 0, the same as the base getParameter gives.
    return self != nullptr ? self->getParameter(index) : 0.0f;
}

} // namespace vst2
