// The bundle as LV2 hosts read it: its two plug-ins, their ports and groups, the parameters as
// the UI description defines them, and the factory programs as presets.

#include "Lv2Host.h"
#include "PluginHost.h"
#include "editor/XmlParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

// These two URIs key every lookup in the tests below; group URIs and preset URIs are built by
// appending to them.
constexpr const char* kSurround = "urn:lumoreverb:surround";
constexpr const char* kStereo = "urn:lumoreverb:stereo";
// Each namespace ends in a hash sign, so a term appended to it gives a full property or class URI:
// kPg + "group" is the property that ties a port to its group.
constexpr const char* kPg = "http://lv2plug.in/ns/ext/port-groups#";
constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kUnits = "http://lv2plug.in/ns/extensions/units#";

// Reads the parameter records from the UI description with the editor's own XML parser. The tests
// use a record's position as its control port index and as its VST 2 parameter index, so the order
// in that file matters.
std::vector<ParameterRecord> description()
{
    std::ifstream in(LUMO_UI_DESCRIPTION, std::ios::binary);
    XmlParser reader;
    reader.parseStream(in);
    return reader.getParameters();
}

// The value of a port's property as a URI or text, empty when it has none.
std::string portValue(Lv2World& world, const LilvPlugin* plugin, const LilvPort* port,
                      const std::string& property)
{
    // lilv hands over a new collection here, which has to be freed, while the property node stays
    // with the world.
    LilvNodes* values = lilv_port_get_value(plugin, port, world.uri(property));
    // The text belongs to the node, so it is copied into s before the collection is freed. With
    // several values only the first counts.
    std::string s = values != nullptr && lilv_nodes_size(values) > 0
                        ? lilv_node_as_string(lilv_nodes_get_first(values))
                        : "";
    lilv_nodes_free(values);
    return s;
}

class Lv2Bundle : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so each starts with a freshly loaded bundle,
    // and preset files loaded by one test do not show up in another.
    Lv2World world;
};

TEST_F(Lv2Bundle, BothPlugInsInstantiateAtTheCommonRates)
{
    for (const char* uri : {kSurround, kStereo})
    {
        const LilvPlugin* plugin = world.plugin(uri);
        ASSERT_NE(plugin, nullptr) << uri;
        for (double rate : {44100.0, 48000.0, 96000.0})
        {
            // The instance is made anew for each rate, since LV2 fixes the sample rate at
            // instantiation.
            auto instance = Lv2Instance::create(world, plugin, rate);
            ASSERT_TRUE(instance) << uri << " at " << rate;
            // Buffers have to be connected before the impulse is written, because connectAudio
            // replaces them with silent ones. With separate buffers, output(0) cannot simply be
            // the input read back.
            instance->connectAudio(64, false);
            instance->activate();
            instance->input(0)[0] = 1.0f;
            instance->run(64);
            // The dry impulse and the wet share of the feed, which the tanks pass at once.
            EXPECT_GT(instance->output(0)[0], 1.0f);
            EXPECT_LT(instance->output(0)[0], 1.5f);
        }
        // Rates the VST 2 module refuses give no instance.
        for (double rate : {4000.0, 1536000.0})
            EXPECT_FALSE(Lv2Instance::create(world, plugin, rate)) << uri << " at " << rate;
    }
}

// run allocates nothing, takes no lock and waits for nothing, and no host feature is needed.
TEST_F(Lv2Bundle, BothPlugInsAreHardRealTimeCapableAndNeedNoFeature)
{
    for (const char* uri : {kSurround, kStereo})
    {
        const LilvPlugin* plugin = world.plugin(uri);
        ASSERT_NE(plugin, nullptr) << uri;
        // Both feature lists are new collections that the caller frees; the nodes from world.uri
        // are not.
        LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
        // The count together with the contains check below pins the exact set: one optional
        // feature, and it is hardRTCapable.
        EXPECT_EQ(lilv_nodes_size(optional), 1u) << uri;
        EXPECT_TRUE(lilv_nodes_contains(optional, world.uri(std::string(kLv2) + "hardRTCapable")))
            << uri;
        lilv_nodes_free(optional);
        LilvNodes* required = lilv_plugin_get_required_features(plugin);
        EXPECT_EQ(lilv_nodes_size(required), 0u) << uri;
        lilv_nodes_free(required);
    }
}

TEST_F(Lv2Bundle, AudioPortsCarryTheirSpeakerRolesInOneGroupEachWay)
{
    // The designations stand in channel order, which is also the port order within the inputs and
    // within the outputs.
    struct Expected
    {
        const char* uri;
        std::vector<std::string> designations;
        const char* group;
    };
    const Expected plugins[] = {
        {kSurround,
         {"left", "right", "center", "lowFrequencyEffects", "rearLeft", "rearRight"},
         "FivePointOneGroup"},
        {kStereo, {"left", "right"}, "StereoGroup"},
    };
    for (const Expected& e : plugins)
    {
        SCOPED_TRACE(e.uri);
        const LilvPlugin* plugin = world.plugin(e.uri);
        ASSERT_NE(plugin, nullptr);
        const uint32_t channels = static_cast<uint32_t>(e.designations.size());
        // Seven control ports come first, then one input and one output per channel: 7 + 12 = 19
        // ports for surround, 7 + 4 = 11 for stereo. The index arithmetic below rests on this,
        // hence the assertion.
        ASSERT_EQ(lilv_plugin_get_num_ports(plugin), 7 + 2 * channels);
        for (uint32_t k = 0; k < 2 * channels; ++k)
        {
            // All inputs precede all outputs. In the surround plug-in k = 8 is port 15, an output
            // because 8 >= 6, and 8 % 6 = 2 makes it the center channel.
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, 7 + k);
            const bool input = k < channels;
            EXPECT_TRUE(lilv_port_is_a(plugin, port, world.uri(LILV_URI_AUDIO_PORT)));
            EXPECT_TRUE(lilv_port_is_a(
                plugin, port, world.uri(input ? LILV_URI_INPUT_PORT : LILV_URI_OUTPUT_PORT)));
            EXPECT_EQ(portValue(world, plugin, port, std::string(kLv2) + "designation"),
                      kPg + e.designations[k % channels]);
            // The group's URI is the plug-in's own with #in or #out appended, so the two plug-ins
            // do not share a group.
            const std::string group = portValue(world, plugin, port, std::string(kPg) + "group");
            EXPECT_EQ(group, std::string(e.uri) + (input ? "#in" : "#out"));
            // Subject, predicate and object are all given, so this asks whether the world holds
            // the very statement that the group is of the expected type. A null result counts as
            // no match.
            LilvNodes* types = lilv_world_find_nodes(world.world(), world.uri(group),
                                                     world.uri(LILV_NS_RDF "type"),
                                                     world.uri(std::string(kPg) + e.group));
            EXPECT_EQ(types != nullptr ? lilv_nodes_size(types) : 0u, 1u) << group;
            lilv_nodes_free(types);
        }
    }
}

TEST_F(Lv2Bundle, ControlPortsAreTheParametersOfTheUiDescription)
{
    const std::vector<ParameterRecord> records = description();
    // The loop below indexes the records up to 6, so a short list has to stop the test here.
    ASSERT_EQ(records.size(), 7u);
    // The names hosts display, checked against the port's name; the record's own name is checked
    // against the port's symbol instead.
    const char* hostNames[] = {"PreDelay", "Absorption", "Size", "Density",
                               "LoDamp",   "HiDamp",     "Mix"};
    const char* units[] = {"ms", "pc", "pc", "pc", "db", "db", "pc"};
    for (const char* uri : {kSurround, kStereo})
    {
        const LilvPlugin* plugin = world.plugin(uri);
        ASSERT_NE(plugin, nullptr);
        // lilv fills one entry per port, audio ports included, so the arrays need the full port
        // count although just the first seven are read.
        std::vector<float> min(lilv_plugin_get_num_ports(plugin)), max(min.size()), def(min.size());
        lilv_plugin_get_port_ranges_float(plugin, min.data(), max.data(), def.data());
        for (uint32_t i = 0; i < 7; ++i)
        {
            SCOPED_TRACE(std::string(uri) + " port " + std::to_string(i));
            const ParameterRecord& r = records[i];
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            EXPECT_TRUE(lilv_port_is_a(plugin, port, world.uri(LILV_URI_CONTROL_PORT)));
            EXPECT_TRUE(lilv_port_is_a(plugin, port, world.uri(LILV_URI_INPUT_PORT)));
            EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), r.name);
            // The name is a new node that the caller frees, unlike the symbol above, which stays
            // with the port.
            LilvNode* name = lilv_port_get_name(plugin, port);
            EXPECT_STREQ(lilv_node_as_string(name), hostNames[i]);
            lilv_node_free(name);
            EXPECT_EQ(min[i], r.min);
            EXPECT_EQ(max[i], r.max);
            EXPECT_EQ(def[i], r.defaultValue);
            EXPECT_EQ(portValue(world, plugin, port, std::string(kUnits) + "unit"),
                      std::string(kUnits) + units[i]);
            // rangeSteps counts the values including both ends, hence the + 1; the 0.5 rounds the
            // float quotient before the cast truncates it. A range of 0 to 100 in steps of 1 gives
            // 100.5, cut to 100, so 101.
            EXPECT_EQ(
                portValue(world, plugin, port, "http://lv2plug.in/ns/ext/port-props#rangeSteps"),
                std::to_string(static_cast<int>((r.max - r.min) / r.step + 0.5f) + 1));
        }
    }
}

// Each preset holds the values the VST 2 module holds once it loads the program: the same
// names, and each value at the same place in its range.
TEST_F(Lv2Bundle, PresetsAreTheFactoryProgramsWithTheModulesValues)
{
    std::string error;
    auto vst = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(vst) << error;
    const std::vector<ParameterRecord> records = description();
    for (const char* uri : {kSurround, kStereo})
    {
        const LilvPlugin* plugin = world.plugin(uri);
        ASSERT_NE(plugin, nullptr);
        LilvNodes* presets =
            lilv_plugin_get_related(plugin, world.uri("http://lv2plug.in/ns/ext/presets#Preset"));
        // The loop below looks presets up by URI and would not notice a surplus one; this count
        // does.
        EXPECT_EQ(lilv_nodes_size(presets), 10u);
        lilv_nodes_free(presets);
        for (int p = 0; p < 10; ++p)
        {
            SCOPED_TRACE(std::string(uri) + " program " + std::to_string(p + 1));
            // Preset URIs count from 1 while the VST 2 programs count from 0: program 0 is
            // compared with preset 1.
            const std::string preset = std::string(uri) + ":preset:" + std::to_string(p + 1);
            // A new instance stands at the port defaults, so no value can carry over from the
            // preset before.
            auto instance = Lv2Instance::create(world, plugin, 48000.0);
            ASSERT_TRUE(instance);
            ASSERT_TRUE(instance->applyPreset(world.uri(preset)));
            // Hosts find the label once the preset's file is loaded, as applying it does.
            LilvNodes* labels = lilv_world_find_nodes(world.world(), world.uri(preset),
                                                      world.uri(LILV_NS_RDFS "label"), nullptr);
            ASSERT_NE(labels, nullptr);
            // The program has to be loaded before its name and parameter values are read from the
            // module.
            vst->dispatch(vst2::effSetProgram, 0, p);
            EXPECT_EQ(lilv_node_as_string(lilv_nodes_get_first(labels)), vst->programName());
            lilv_nodes_free(labels);
            for (int i = 0; i < 7; ++i)
            {
                const ParameterRecord& r = records[i];
                // Maps the port's plain value to the 0 to 1 scale of VST 2 parameters: a PreDelay
                // of 125 in a range of 0 to 250 gives about 0.5. The comparison is exact, and
                // dividing by the range instead of multiplying by its reciprocal may round
                // differently and break it.
                const float scale = 1.0f / (r.max - r.min);
                EXPECT_EQ((instance->control(r.name) - r.min) * scale, vst->getParameter(i))
                    << r.name;
            }
        }
    }
}

} // namespace
