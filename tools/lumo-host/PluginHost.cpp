/*
 * Opens a plug-in module, finds its entry, and drives the AEffect the entry returns through that
 * record's own function pointers. Control runs both ways: dispatch calls into the plug-in, while
 * the plug-in calls the static callback, which finds its host through the record's user field and
 * hands over to answer. Requests collect in m_requests under a lock until takeRequests empties it.
 * The effect has to be closed before its module is unloaded, because its code lives there.
 */
#include "PluginHost.h"

#include "ModuleLoader.h"

#include <cstdio>

namespace
{

using Entry = vst2::AEffect* (*)(vst2::audioMasterCallback);

// The version the host answers while an entry runs: the entry asks before any AEffect exists,
// so the answer cannot come from an instance.
thread_local vst2::intptr t_versionAnswer = vst2::kVstVersion;

// The names are tried in order and the first one exported wins, so VSTPluginMain is preferred over
// the two older names.
Entry findEntry(void* module)
{
    for (const char* name : {"VSTPluginMain", "main", "MAIN"})
        if (void* symbol = moduleLoader::symbol(module, name))
            return reinterpret_cast<Entry>(symbol);
    return nullptr;
}

vst2::VstSpeakerProperties speaker(float azimuth, float elevation, float radius, int type,
                                   const char* name)
{
    vst2::VstSpeakerProperties s{};
    s.azimuth = azimuth;
    s.elevation = elevation;
    s.radius = radius;
    s.type = type;
    std::snprintf(s.name, sizeof(s.name), "%s", name);
    return s;
}

} // namespace

std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, std::string& error,
                                             vst2::intptr versionAnswer)
{
    // The constructor is private, which rules out make_unique. From here on an early return
    // destroys the host, and its destructor unloads whatever was opened.
    std::unique_ptr<PluginHost> host(new PluginHost);
    std::string reason;
    host->m_module = moduleLoader::open(path, reason);
    if (host->m_module == nullptr)
    {
        error = "cannot load " + path + ": " + reason;
        return nullptr;
    }
    Entry entry = findEntry(host->m_module);
    if (entry == nullptr)
    {
        error = path + " exports no VSTPluginMain, main or MAIN";
        return nullptr;
    }
    // Set only around the entry call and then put back, so that a later load on this thread starts
    // from the default. Being thread_local, it does not disturb loads on other threads.
    t_versionAnswer = versionAnswer;
    host->m_effect = entry(&PluginHost::callback);
    t_versionAnswer = vst2::kVstVersion;
    if (host->m_effect == nullptr)
    {
        error = path + " answered no plug-in";
        return nullptr;
    }
    if (host->m_effect->magic != vst2::kEffectMagic)
    {
        error = path + " answered a record without the VstP magic";
        // Forgotten so that the destructor does not call a dispatcher through a record that failed
        // the magic test.
        host->m_effect = nullptr;
        return nullptr;
    }
    // Has to come before effOpen: requests the plug-in makes while opening reach this host only
    // through user.
    host->m_effect->user = host.get();
    host->dispatch(vst2::effOpen);
    return host;
}

bool PluginHost::entryAnswersNull(const std::string& path, vst2::intptr versionAnswer)
{
    std::string error;
    return load(path, error, versionAnswer) == nullptr;
}

PluginHost::~PluginHost()
{
    close();
    if (m_module != nullptr)
        moduleLoader::close(m_module);
}

void PluginHost::close()
{
    if (m_effect == nullptr)
        return;
    vst2::AEffect* effect = m_effect;
    // Cleared before the call, so the destructor's close after an explicit one does nothing and
    // effClose is sent once.
    m_effect = nullptr;
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
}

vst2::intptr PluginHost::dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value,
                                  void* ptr, float opt)
{
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

std::string PluginHost::text(vst2::int32 opcode, vst2::int32 index)
{
    // Zeroed so that a plug-in that writes nothing gives an empty text; the last byte is forced to
    // zero below, which cuts a full buffer at 255 characters.
    char buffer[256] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

std::vector<unsigned char> PluginHost::chunk(bool isPreset)
{
    void* data = nullptr;
    // The plug-in sets data to memory of its own and answers the size, so the bytes are copied out
    // before it can reuse them.
    const vst2::intptr size = dispatch(vst2::effGetChunk, isPreset ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

void PluginHost::setChunk(std::vector<unsigned char> bytes, bool isPreset)
{
    dispatch(vst2::effSetChunk, isPreset ? 1 : 0, static_cast<vst2::intptr>(bytes.size()),
             bytes.data());
}

std::optional<vst2::ERect> PluginHost::editorRect()
{
    vst2::ERect* rect = nullptr;
    dispatch(vst2::effEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
        return std::nullopt;
    return *rect;
}

std::vector<PluginHost::Request> PluginHost::takeRequests()
{
    std::lock_guard<std::mutex> lock(m_requestsLock);
    std::vector<Request> taken;
    // The reserved capacity leaves with the taken vector, so reserveRequests has to be called
    // again before the next stretch that must not allocate.
    taken.swap(m_requests);
    return taken;
}

void PluginHost::reserveRequests(std::size_t n)
{
    std::lock_guard<std::mutex> lock(m_requestsLock);
    m_requests.reserve(m_requests.size() + n);
}

vst2::intptr PluginHost::callback(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                  vst2::intptr, void*, float opt)
{
    // While the entry runs no host is attached yet; then only the version question gets a real
    // answer, and other requests get 0 and are not recorded.
    auto* host = effect != nullptr ? static_cast<PluginHost*>(effect->user) : nullptr;
    if (host == nullptr)
        return opcode == vst2::audioMasterVersion ? t_versionAnswer : 0;
    return host->answer(opcode, index, opt);
}

vst2::intptr PluginHost::answer(vst2::int32 opcode, vst2::int32 index, float opt)
{
    if (opcode == vst2::audioMasterVersion)
        return vst2::kVstVersion;
    // The plug-in may call from its audio thread while another thread takes the requests, hence
    // the lock.
    std::lock_guard<std::mutex> lock(m_requestsLock);
    m_requests.push_back({opcode, index, opt});
    return 0;
}

vst2::VstSpeakerArrangement speakerArrangement(int channels)
{
    vst2::VstSpeakerArrangement a{};
    a.numChannels = channels;
    a.speakers[0] = speaker(2.3561945f, 0.0f, 1.0f, vst2::kSpeakerL, "L");
    a.speakers[1] = speaker(0.7853982f, 0.0f, 1.0f, vst2::kSpeakerR, "R");
    if (channels == 2)
    {
        a.type = vst2::kSpeakerArrStereo;
        return a;
    }
    a.type = vst2::kSpeakerArr51;
    a.speakers[2] = speaker(1.5707964f, 0.0f, 1.0f, vst2::kSpeakerC, "C");
    a.speakers[3] = speaker(11.5707964f, 10.0f, 0.1f, vst2::kSpeakerLfe, "LFE");
    a.speakers[4] = speaker(-2.3561945f, 0.0f, 1.0f, vst2::kSpeakerLs, "Ls");
    a.speakers[5] = speaker(-0.7853982f, 0.0f, 1.0f, vst2::kSpeakerRs, "Rs");
    return a;
}
