// A small VST 2 plug-in for the tests of lumo-host validate: a stereo gain with two parameters,
// one program and its chunk. Clean, it passes every check; the environment variable
// LUMO_TEST_FAULT, read at the entry, gives it one fault that a check must find.

#include "vst2/AEffect.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using namespace vst2;

enum class Fault
{
    None,
    NanOutput,       // a NaN in the output from the hundredth block on
    Allocates,       // the block allocates
    LongLabel,       // labels beyond the eight bytes of the convention
    CrashOnBadIndex, // effGetParamName reads outside its table
    ChangesLocale,   // effOpen sets the process locale
    ForgetsChunk,    // effSetChunk ignores its bytes
    InPlaceDiffers,  // the block reads inputs it has already overwritten
};

Fault faultFromEnvironment()
{
    const char* name = std::getenv("LUMO_TEST_FAULT");
    const std::string f = name != nullptr ? name : "";
    if (f == "nan-output")
        return Fault::NanOutput;
    if (f == "allocates")
        return Fault::Allocates;
    if (f == "long-label")
        return Fault::LongLabel;
    if (f == "crash-on-bad-index")
        return Fault::CrashOnBadIndex;
    if (f == "changes-locale")
        return Fault::ChangesLocale;
    if (f == "forgets-chunk")
        return Fault::ForgetsChunk;
    if (f == "in-place-differs")
        return Fault::InPlaceDiffers;
    return Fault::None;
}

constexpr int kParams = 2;
constexpr int kNameSize = 24;
const char* const kNames[kParams] = {"Gain", "Smear"};

// The chunk: the two values as stored floats, then the program name.
struct State
{
    float values[kParams] = {0.5f, 0.5f};
    char name[kNameSize] = "Default";
};

struct Gain
{
    AEffect effect{};
    Fault fault = Fault::None;
    State state;
    State chunkCopy;
    float previous[2] = {0.0f, 0.0f}; // the last input sample of each channel
    long blocks = 0;
};

Gain* gainOf(AEffect* e)
{
    return static_cast<Gain*>(e->object);
}

void writeText(void* ptr, const char* text, std::size_t limit)
{
    std::strncpy(static_cast<char*>(ptr), text, limit - 1);
    static_cast<char*>(ptr)[limit - 1] = '\0';
}

// Finite, within 0..1, and no value so small that the output would turn subnormal.
float sanitised(float v)
{
    if (!std::isfinite(v) || v < 1e-6f)
        return 0.0f;
    return std::fmin(v, 1.0f);
}

intptr dispatcher(AEffect* e, int32 opcode, int32 index, intptr value, void* ptr, float)
{
    Gain& g = *gainOf(e);
    const bool valid = index >= 0 && index < kParams;
    switch (opcode)
    {
    case effOpen:
        // A name of Linux or, failing that, of the Windows C runtime.
        if (g.fault == Fault::ChangesLocale && std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
            std::setlocale(LC_ALL, "German_Germany.1252");
        return 0;
    case effClose:
        delete &g;
        return 0;
    case effGetProgramName:
        writeText(ptr, g.state.name, kVstMaxProgNameLen);
        return 0;
    case effSetProgramName:
        std::strncpy(g.state.name, static_cast<const char*>(ptr), kNameSize - 1);
        g.state.name[kNameSize - 1] = '\0';
        return 0;
    case effGetParamLabel:
        if (valid)
            writeText(ptr, g.fault == Fault::LongLabel ? "decibels of gain" : "x",
                      g.fault == Fault::LongLabel ? 32 : kVstMaxParamStrLen);
        return 0;
    case effGetParamDisplay:
        if (valid)
        {
            char text[kVstMaxParamStrLen] = {};
            std::to_chars(text, text + sizeof(text) - 1, g.state.values[index],
                          std::chars_format::fixed, 2);
            writeText(ptr, text, kVstMaxParamStrLen);
        }
        return 0;
    case effGetParamName:
        if (valid || g.fault == Fault::CrashOnBadIndex)
            writeText(ptr, kNames[index], kVstMaxParamNameLen);
        return 0;
    case effString2Parameter:
    {
        if (!valid || ptr == nullptr)
            return 0;
        const char* text = static_cast<const char*>(ptr);
        float v = 0.0f;
        std::from_chars(text, text + std::strlen(text), v);
        g.state.values[index] = sanitised(v);
        return 1;
    }
    case effCanBeAutomated:
        return valid ? 1 : 0;
    case effGetChunk:
        g.chunkCopy = g.state;
        *static_cast<void**>(ptr) = &g.chunkCopy;
        return sizeof(State);
    case effSetChunk:
        if (value != static_cast<intptr>(sizeof(State)) || g.fault == Fault::ForgetsChunk)
            return 0;
        std::memcpy(&g.state, ptr, sizeof(State));
        for (float& v : g.state.values)
            v = sanitised(v);
        g.state.name[kNameSize - 1] = '\0';
        return 0;
    case effMainsChanged:
        if (value != 0)
            g.previous[0] = g.previous[1] = 0.0f;
        return 0;
    case effGetPlugCategory:
        return kPlugCategEffect;
    case effGetEffectName:
        writeText(ptr, "Faulty gain", kVstMaxEffectNameLen);
        return 1;
    case effGetVstVersion:
        return kVstVersion;
    default:
        return 0;
    }
}

void setParameter(AEffect* e, int32 index, float v)
{
    if (index >= 0 && index < kParams)
        gainOf(e)->state.values[index] = sanitised(v);
}

float getParameter(AEffect* e, int32 index)
{
    return index >= 0 && index < kParams ? gainOf(e)->state.values[index] : 0.0f;
}

// Every pointer goes through here, so that the allocation is not optimised away.
void* (*volatile g_allocate)(std::size_t) = std::malloc;

void processReplacing(AEffect* e, float** in, float** out, int32 frames)
{
    Gain& g = *gainOf(e);
    const float gain = g.state.values[0], smear = g.state.values[1];
    if (g.fault == Fault::Allocates)
        std::free(g_allocate(64));
    for (int c = 0; c < 2; ++c)
    {
        float previous = g.previous[c];
        for (int i = 0; i < frames; ++i)
        {
            // In place, in[c][i - 1] is already an output: the faulty form reads it back.
            const float before =
                g.fault == Fault::InPlaceDiffers && i > 0 ? in[c][i - 1] : previous;
            previous = in[c][i];
            out[c][i] = gain * (previous + smear * before);
        }
        g.previous[c] = previous;
    }
    if (g.fault == Fault::NanOutput && ++g.blocks >= 100)
        out[0][0] = std::nanf("");
}

void processNothing(AEffect*, float**, float**, int32) {}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host)
{
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* g = new Gain;
    g->fault = faultFromEnvironment();
    AEffect& e = g->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.process = processNothing;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numPrograms = 1;
    e.numParams = kParams;
    e.numInputs = 2;
    e.numOutputs = 2;
    e.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    e.object = g;
    e.uniqueID = fourCharCode("Tfly");
    e.version = 1;
    e.processReplacing = processReplacing;
    return &e;
}
