#include "platform/Messages.h"

#include "platform/SystemMessage.h"

#include <mutex>

namespace platform
{
namespace
{
// Messages are developer errors shown off the audio path, so a mutex is fine here.
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

MessageSink& currentSink()
{
    static MessageSink sink;
    return sink;
}
} // namespace

void showMessage(const char* caption, const char* text)
{
    const std::string c = caption != nullptr ? caption : kDefaultCaption;
    const std::string t = text != nullptr ? text : "";
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink())
    {
        currentSink()(c, t);
        return;
    }
    showSystemMessage(c, t);
}

MessageSink setMessageSink(MessageSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    MessageSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace platform
