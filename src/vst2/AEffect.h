/*
 * Fixes in memory what a host and a separately built plug-in must agree on. The plug-in fills an
 * AEffect and the host calls it through the function pointers in that record; calls the other way
 * go through an audioMasterCallback, which takes the record as its first argument. The dispatcher
 * and the callback each serve many requests through one function, so the meaning of index, value,
 * ptr and opt depends on the opcode. Numbers, field order and field types therefore cannot change
 * freely, and the static assertions stop the build when a checked layout moves.
 */
#pragma once

// The binary interface between a VST 2.4 host and a plug-in: the effect record, the opcodes
// and the records passed through the dispatcher. Written from the interface's published
// binary facts; every layout is checked below.

#include <cstddef>
#include <cstdint>

namespace vst2
{

using int32 = std::int32_t;
using int16 = std::int16_t;
using intptr = std::intptr_t;

// Declared ahead because the function types below take a pointer to the record, while the record
// itself holds pointers of those types.
struct AEffect;

// These functions are called across a module boundary, so their types have C linkage. An intptr is
// wide enough to carry a pointer, which the speaker arrangement opcodes rely on when they pass one
// in value.
extern "C"
{
    using audioMasterCallback = intptr (*)(AEffect* effect, int32 opcode, int32 index, intptr value,
                                           void* ptr, float opt);
    using AEffectDispatcherProc = intptr (*)(AEffect* effect, int32 opcode, int32 index,
                                             intptr value, void* ptr, float opt);
    using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                        int32 sampleFrames);
    using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                              int32 sampleFrames);
    using AEffectSetParameterProc = void (*)(AEffect* effect, int32 index, float parameter);
    using AEffectGetParameterProc = float (*)(AEffect* effect, int32 index);
}

// Four characters packed big-endian: fourCharCode("VstP") == 0x56737450.
constexpr int32 fourCharCode(const char (&c)[5])
{
    // Each character passes through unsigned char first, because a negative char would be
    // sign-extended over the bytes above it. The shifts are unsigned so that a first character of
    // 0x80 or more does not shift into a sign bit. The array type admits four characters and the
    // terminating zero, which is not packed.
    return static_cast<int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

constexpr int32 kEffectMagic = fourCharCode("VstP");

// Order and types of the fields are the contract. Alignment puts 4 bytes of padding after magic
// and after flags, so dispatcher sits at 8 and resvd1 at 64 instead of 60. The reserve at the end
// starts at 136 and fills the record to 136 + 56 = 192 bytes.
struct AEffect
{
    int32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // the old accumulating call
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32 numPrograms;
    int32 numParams;
    int32 numInputs;
    int32 numOutputs;
    // A combination of EffectFlags bits, changed through AudioEffect::setFlag.
    int32 flags;
    intptr resvd1;
    intptr resvd2;
    int32 initialDelay; // samples
    int32 realQualities;
    int32 offQualities;
    float ioRatio;
    // The AudioEffect constructor stores its this pointer here; the static entry points use it to
    // get from the record back to the C++ object.
    void* object; // the plug-in's own object
    void* user;   // the host's
    int32 uniqueID;
    int32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// The sizes and offsets below hold for 8-byte pointers, so a 32-bit build stops here.
static_assert(sizeof(void*) == 8, "this layer is written for 64-bit hosts");
static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);

// Single bits that combine in AEffect::flags: an effect with an editor and replacing processing
// has 1 + 16 = 17.
enum EffectFlags : int32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in.
enum EffectOpcodes : int32
{
    // The numbers are part of the interface and have gaps, such as 9 between 8 and 10, so a new
    // entry needs its explicit value. A number without a case in the dispatchers answers 0.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetSpeakerArrangement = 69,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Plug-in to host.
enum AudioMasterOpcodes : int32
{
    // Numbered independently of the host's opcodes: 0 means automate here but open there, so the
    // two sets must not be mixed.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

enum VstPlugCategory : int32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
};

// The host's text buffers by convention, each with its terminating zero. Hosts usually offer
// more; the plug-in never writes more than these.
constexpr std::size_t kVstMaxProgNameLen = 24;
// Seven characters and the zero: a display of "-12.5 dB" has eight characters and reaches the host
// as "-12.5 d".
constexpr std::size_t kVstMaxParamStrLen = 8; // labels and displays
constexpr std::size_t kVstMaxParamNameLen = 32;
constexpr std::size_t kVstMaxEffectNameLen = 32;
constexpr std::size_t kVstMaxVendorStrLen = 64;
constexpr std::size_t kVstMaxProductStrLen = 64;

// The order is top, left, bottom, right, not x before y: {0, 0, 100, 200} is 200 wide and 100
// high.
struct ERect
{
    int16 top;
    int16 left;
    int16 bottom;
    int16 right;
};
static_assert(sizeof(ERect) == 8);

struct VstSpeakerProperties
{
    float azimuth;   // radians
    float elevation; // radians
    float radius;    // metres
    float reserved;
    char name[64];
    int32 type;
    char future[28];
};
static_assert(sizeof(VstSpeakerProperties) == 112);

struct VstSpeakerArrangement
{
    int32 type;
    int32 numChannels;
    // With these eight entries the record takes 8 + 8 * 112 = 904 bytes.
    VstSpeakerProperties speakers[8]; // a host may allocate room for more
};
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);

enum VstSpeakerArrangementType : int32
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrStereo = 1,
    kSpeakerArr51 = 15,
};

enum VstSpeakerType : int32
{
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
};

// The host version that means "no host".
constexpr intptr kNoHostVersion = 0;
// Version 2.4 in thousandths; AudioEffectX::getVstVersion answers it by default.
constexpr int32 kVstVersion = 2400;

} // namespace vst2
