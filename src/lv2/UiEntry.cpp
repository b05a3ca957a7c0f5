// The LV2 UI's entry: the descriptor of the reverb's X11 UI, shared by the 5.1 and the stereo
// plug-in, and the C callbacks that find the LumoReverbUi and forward. Nothing throws out.
// Thread: every callback on the host's UI thread.
#include "lv2/LumoReverbUi.h"
#include "lv2/Lv2Ports.h"
#include "lv2/Lv2Ui.h"

#include <cstring>
#include <memory>

namespace
{

bool isOurPlugIn(const char* uri)
{
    for (const lv2Ports::Variant* v : lv2Ports::kVariants)
        if (uri != nullptr && std::strcmp(uri, v->uri) == 0)
            return true;
    return false;
}

const void* findFeature(const LV2_Feature* const* features, const char* uri)
{
    for (; features != nullptr && *features != nullptr; ++features)
        if (std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    // The UI lives in the host's window; without one there is nowhere to show it.
    void* parent = const_cast<void*>(findFeature(features, LV2_UI__parent));
    if (parent == nullptr || widget == nullptr || !isOurPlugIn(pluginUri))
        return nullptr;
    LumoReverbUi::HostCalls host;
    host.write = write;
    host.controller = controller;
    host.touch = static_cast<const LV2UI_Touch*>(findFeature(features, LV2_UI__touch));
    host.resize = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));
    try
    {
        auto ui = std::make_unique<LumoReverbUi>(host);
        if (!ui->open(parent))
            return nullptr;
        *widget = reinterpret_cast<LV2UI_Widget>(ui->widget());
        return ui.release();
    }
    catch (...)
    {
        return nullptr;
    }
}

void cleanup(LV2UI_Handle handle)
{
    delete static_cast<LumoReverbUi*>(handle);
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer)
{
    static_cast<LumoReverbUi*>(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle)
{
    return static_cast<LumoReverbUi*>(handle)->idle();
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri)
{
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {lv2Ui::kUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
