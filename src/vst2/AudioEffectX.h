/*
 * Declares the 2.x operations as virtual methods with neutral defaults, which the overriding
 * dispatcher calls before it falls back on the basic opcodes.
 */
#pragma once

#include "vst2/AudioEffect.h"

namespace vst2
{

// The 2.x extensions of the interface: identity, categories, text entry, speaker arrangements
// and vendor-specific calls.
class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, int32 numPrograms, int32 numParams);

    intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) override;

    // Returning true makes the dispatcher copy the text to the host. The buffer holds
    // kTextScratchSize bytes; the host gets up to 31 characters of an effect name and 63 of a
    // vendor or product text.
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int32 getVendorVersion() { return 0; }
    virtual int32 getPlugCategory() { return kPlugCategUnknown; }
    virtual bool canParameterBeAutomated(int32 index);
    // The text is the host's own pointer, passed on unchecked, so an override has to allow for
    // null.
    virtual bool string2parameter(int32 index, char* text);
    virtual bool getProgramNameIndexed(int32 category, int32 index, char* text);
    virtual bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output);
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** input,
                                       VstSpeakerArrangement** output);
    virtual intptr vendorSpecific(int32 index, intptr value, void* ptr, float opt);
    virtual int32 canDo(const char* text);
    virtual int32 getTailSize() { return 0; }
    virtual int32 getVstVersion() { return kVstVersion; }
};

} // namespace vst2
