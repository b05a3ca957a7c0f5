#pragma once

#include "vst2/AEffect.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A minimal VST 2 host for one plug-in instance: loads the module, calls its entry with a host
// callback, drives the dispatcher and records the plug-in's requests to the host. Used by
// lumo-host and by the tests that go through the exported entry.
class PluginHost
{
public:
    // One request of the plug-in to the host.
    struct Request
    {
        vst2::int32 opcode;
        vst2::int32 index;
        float opt;
    };

    // Loads the module at path and creates the plug-in; null with the reason in error when the
    // module cannot be loaded, has no entry or answers no plug-in. versionAnswer is what the
    // host answers to audioMasterVersion.
    static std::unique_ptr<PluginHost> load(const std::string& path, std::string& error,
                                            vst2::intptr versionAnswer = vst2::kVstVersion);
    // The entry's answer for a host that answers versionAnswer, closing any plug-in it gives.
    static bool entryAnswersNull(const std::string& path, vst2::intptr versionAnswer);

    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    ~PluginHost(); // effClose unless closed, then unloads the module
    // effClose now, keeping the module and the requests made until then (takeRequests); no
    // other call may follow.
    void close();

    vst2::AEffect* effect() const { return m_effect; }
    vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

    // Texts the plug-in writes into a host buffer of 256 bytes.
    std::string text(vst2::int32 opcode, vst2::int32 index = 0);
    std::string parameterName(int i) { return text(vst2::effGetParamName, i); }
    std::string parameterDisplay(int i) { return text(vst2::effGetParamDisplay, i); }
    std::string parameterLabel(int i) { return text(vst2::effGetParamLabel, i); }
    std::string programName() { return text(vst2::effGetProgramName); }

    float getParameter(int i) { return m_effect->getParameter(m_effect, i); }
    void setParameter(int i, float v) { m_effect->setParameter(m_effect, i, v); }

    // The plug-in's chunk, copied: the bank or the current program.
    std::vector<unsigned char> chunk(bool isPreset);
    void setChunk(std::vector<unsigned char> bytes, bool isPreset);

    // The editor's rectangle, copied: the plug-in's record lives only as long as the plug-in.
    // None when the plug-in gives no rectangle.
    std::optional<vst2::ERect> editorRect();

    void setSampleRate(float rate) { dispatch(vst2::effSetSampleRate, 0, 0, nullptr, rate); }
    void setBlockSize(vst2::int32 n) { dispatch(vst2::effSetBlockSize, 0, n); }
    void resume() { dispatch(vst2::effMainsChanged, 0, 1); }
    // What a host does before the first block: the rate, the largest block it will give, resume.
    void start(float rate, vst2::int32 maxFrames)
    {
        setSampleRate(rate);
        setBlockSize(maxFrames);
        resume();
    }
    void suspend() { dispatch(vst2::effMainsChanged, 0, 0); }
    void processReplacing(float** in, float** out, vst2::int32 n)
    {
        m_effect->processReplacing(m_effect, in, out, n);
    }

    // The requests recorded since the last call, oldest first.
    std::vector<Request> takeRequests();
    // Room for n more requests, so that recording them does not allocate.
    void reserveRequests(std::size_t n);

private:
    PluginHost() = default;
    static vst2::intptr callback(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                 vst2::intptr value, void* ptr, float opt);
    vst2::intptr answer(vst2::int32 opcode, vst2::int32 index, float opt);

    void* m_module = nullptr;
    vst2::AEffect* m_effect = nullptr;
    std::mutex m_requestsLock;
    std::vector<Request> m_requests;
};

// The arrangement a host offers for channels: 2 as L, R; 6 as 5.1 in the usual order L, R, C,
// LFE, Ls, Rs.
vst2::VstSpeakerArrangement speakerArrangement(int channels);
