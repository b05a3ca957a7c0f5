// Feeds any bytes to the UI description reader, twice, as the editor reads its description
// first to collect and then to apply it, and checks what the reader promises of its lists.

#include "editor/XmlParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace
{

template <std::size_t N> void expectTerminated(const char (&field)[N])
{
    if (std::memchr(field, '\0', N) == nullptr)
        std::abort();
}

void check(const XmlParser& reader)
{
    const auto& parameters = reader.getParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const ParameterRecord& r = parameters[i];
        // Numbered at the end of each "parameters" element; -1 until then.
        if (r.index != -1 && r.index != static_cast<int>(i))
            std::abort();
        if (r.nTracks > XmlParser::kMaxTracks)
            std::abort();
        expectTerminated(r.name);
        expectTerminated(r.friendlyName);
        expectTerminated(r.label);
        expectTerminated(r.encoding);
    }
    const auto& controls = reader.getControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const ControlDescription& d = controls[i];
        if (d.tag != static_cast<int>(i))
            std::abort();
        if (d.parameter < -1 || d.parameter >= static_cast<int>(parameters.size()))
            std::abort();
        // Counts the earlier descriptions of its group, the one it replaced included.
        if (d.groupIndex < -1 || d.groupIndex > static_cast<int>(controls.size()))
            std::abort();
        expectTerminated(d.group);
        expectTerminated(d.name);
        expectTerminated(d.type);
        expectTerminated(d.style);
        expectTerminated(d.ButtonText);
        expectTerminated(d.ToolTip);
        expectTerminated(d.fgColor);
        expectTerminated(d.bgColor);
    }
    for (const ResourceEntry& e : reader.getResources())
        if (e.id < 0)
            std::abort();
    reader.getBackgroundId();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XmlParser reader;
    for (int reading = 0; reading < 2; ++reading)
    {
        std::istringstream stream(text);
        try
        {
            reader.parseStream(stream);
        }
        catch (const XmlParseError&)
        {
            check(reader);
            return 0;
        }
        check(reader);
    }
    return 0;
}
