#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A fresh plug-in loaded from the built module, as a host loads it.
class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        host = PluginHost::load(LUMO_MODULE_PATH, error);
        ASSERT_TRUE(host) << error;
    }

    std::unique_ptr<PluginHost> host;
};
