/*
 * Adds the 2.x opcodes to the basic dispatcher and supplies neutral answers for the operations
 * behind them. A call enters the overriding dispatcher first, which handles its own opcodes and
 * hands the others to AudioEffect. Text queries go through a scratch buffer and reach the host's
 * buffer when the operation reports success. A derived plug-in overrides single operations and
 * needs its own dispatcher just for further opcodes.
 */
#include "vst2/AudioEffectX.h"

#include "vst2/AEffEditor.h"

namespace vst2
{

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster_, int32 numPrograms_, int32 numParams_)
    : AudioEffect(audioMaster_, numPrograms_, numParams_)
{
}

bool AudioEffectX::getEffectName(char*)
{
    return false;
}
bool AudioEffectX::getVendorString(char*)
{
    return false;
}
bool AudioEffectX::getProductString(char*)
{
    return false;
}
bool AudioEffectX::canParameterBeAutomated(int32)
{
    // Parameters count as automatable unless an override excludes them.
    return true;
}
bool AudioEffectX::string2parameter(int32, char*)
{
    return false;
}
bool AudioEffectX::getProgramNameIndexed(int32, int32, char*)
{
    return false;
}

bool AudioEffectX::setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*)
{
    return false;
}

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** input,
                                         VstSpeakerArrangement** output)
{
    // Both pointers are cleared before answering false, so a caller that ignores the answer finds
    // null and not a leftover address. Either argument may be null.
    if (input != nullptr)
        *input = nullptr;
    if (output != nullptr)
        *output = nullptr;
    return false;
}

intptr AudioEffectX::vendorSpecific(int32, intptr, void*, float)
{
    return 0;
}

int32 AudioEffectX::canDo(const char*)
{
    // By the VST convention 0 means "don't know", 1 yes and -1 no, so an override should answer -1
    // for what it surely cannot do.
    return 0;
}

intptr AudioEffectX::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt)
{
    // Zeroed for each call, so an operation that returns true without writing gives the host an
    // empty text.
    char scratch[kTextScratchSize] = {};
    switch (opcode)
    {
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        // The category comes in value and the program in index, so the order is turned round for
        // the call. On false the host's buffer stays untouched, as with the three identity texts
        // below.
        if (!getProgramNameIndexed(static_cast<int32>(value), index, scratch))
            return 0;
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxProgNameLen);
        return 1;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement:
        // Two pointers have to fit into one call: the input arrangement arrives as an integer in
        // value, the output arrangement in ptr.
        return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                     static_cast<VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case effGetSpeakerArrangement:
        // Same split as for setting, but with addresses of pointers, which the operation fills in.
        return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                     static_cast<VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case effGetEffectName:
        if (!getEffectName(scratch))
            return 0;
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxEffectNameLen);
        return 1;
    case effGetVendorString:
        if (!getVendorString(scratch))
            return 0;
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxVendorStrLen);
        return 1;
    case effGetProductString:
        if (!getProductString(scratch))
            return 0;
        copyHostText(static_cast<char*>(ptr), scratch, kVstMaxProductStrLen);
        return 1;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // A null question is answered with 0 here, so canDo is not called with a null text.
        return ptr != nullptr ? canDo(static_cast<const char*>(ptr)) : 0;
    case effGetTailSize:
        return getTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effSetEditKnobMode:
        // The editor takes the mode; the answer stays 0, as hosts expect of this opcode.
        if (editor != nullptr)
            editor->setKnobMode(static_cast<int32>(value));
        return 0;
    default:
        // The base handles the basic opcodes and answers 0 for those neither class knows. Its
        // scratch buffer is a separate one.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

} // namespace vst2
