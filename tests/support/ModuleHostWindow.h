#pragma once

// The module loaded by a host whose top-level X11 window (400 x 400) parents its editor, for
// the tests of the module's editor on a real X server. LUMO_MODULE_PATH names the module.
#include "PluginHost.h"

#include <memory>
#include <string>

#include "X11HostWindow.h"

class ModuleHostWindow : protected X11HostWindow
{
protected:
    // Opens the window and loads the module. When either fails or there is no display, the
    // caller's SetUp stops there (HasFatalFailure() or IsSkipped()).
    void openModuleHost()
    {
        openHostWindow(400, 400);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped())
            return;
        std::string error;
        host = PluginHost::load(LUMO_MODULE_PATH, error);
        ASSERT_TRUE(host) << error;
    }
    void closeModuleHost()
    {
        host.reset();
        closeHostWindow();
    }

    std::unique_ptr<PluginHost> host;
};
