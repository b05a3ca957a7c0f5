// The bundle's UI as LV2 hosts find it through lilv: both plug-ins name it, an X11 UI whose
// binary is in the bundle, with the features it needs and those it uses when offered.

#include "Lv2Host.h"
#include "lv2/Lv2Ports.h"
#include "lv2/Lv2Ui.h"

#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

// The URIs of a UI's values of property.
std::set<std::string> valuesOf(Lv2World& world, const LilvUI* ui, const char* property)
{
    std::set<std::string> out;
    LilvNodes* nodes =
        lilv_world_find_nodes(world.world(), lilv_ui_get_uri(ui), world.uri(property), nullptr);
    LILV_FOREACH(nodes, i, nodes)
    out.insert(lilv_node_as_uri(lilv_nodes_get(nodes, i)));
    lilv_nodes_free(nodes);
    return out;
}

} // namespace

TEST(Lv2UiDeclaration, BothPlugInsNameTheX11UiInTheBundleWithItsFeatures)
{
    Lv2World world;
    for (const lv2Ports::Variant* variant : lv2Ports::kVariants)
    {
        const LilvPlugin* plugin = world.plugin(variant->uri);
        ASSERT_NE(plugin, nullptr) << variant->uri;
        LilvUIs* uis = lilv_plugin_get_uis(plugin);
        ASSERT_EQ(lilv_uis_size(uis), 1u) << variant->uri;
        const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
        EXPECT_STREQ(lilv_node_as_uri(lilv_ui_get_uri(ui)), lv2Ui::kUri);
        EXPECT_TRUE(lilv_ui_is_a(ui, world.uri(LV2_UI__X11UI)));
        char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        ASSERT_NE(binary, nullptr);
        EXPECT_TRUE(std::filesystem::equivalent(binary, std::filesystem::path(LUMO_LV2_BUNDLE) /
                                                            lv2Ui::kBinary));
        lilv_free(binary);

        const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
        EXPECT_EQ(valuesOf(world, ui, (lv2 + "requiredFeature").c_str()),
                  (std::set<std::string>{LV2_UI__parent, LV2_UI__idleInterface}));
        EXPECT_EQ(valuesOf(world, ui, (lv2 + "optionalFeature").c_str()),
                  (std::set<std::string>{LV2_UI__touch, LV2_UI__resize, LV2_UI__noUserResize}));
        EXPECT_EQ(valuesOf(world, ui, (lv2 + "extensionData").c_str()),
                  std::set<std::string>{LV2_UI__idleInterface});
        lilv_uis_free(uis);
    }
}
