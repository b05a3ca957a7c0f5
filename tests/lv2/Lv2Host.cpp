/*
 * Gives the tests a minimal LV2 host: a world loads the bundle and hands out nodes, plug-ins and a
 * URID map, and instances made from it run a plug-in on memory they own. Ports hold raw pointers
 * into an instance's vectors, so setting a control is a plain store that the plug-in sees through
 * its port. Audio ports are connected separately, so connectAudio comes before the first run that
 * should process sound. An instance keeps a pointer to its world, which therefore has to outlive
 * it.
 */
#include "Lv2Host.h"

#include <cstring>

// The map's handle is this object's address and the feature array points at its members, so a
// world must stay where it was built.
Lv2World::Lv2World() : m_world(lilv_world_new()), m_map{this, &Lv2World::mapUri}
{
    m_mapFeature = {LV2_URID__map, &m_map};
    m_features[0] = &m_mapFeature;
    // LV2 feature arrays end with a null pointer.
    m_features[1] = nullptr;
    // The LV2 specifications from the system, for the presets' vocabulary; plug-ins only from
    // the bundle under test.
    LilvNode* bundle = lilv_new_file_uri(m_world, nullptr, LUMO_LV2_BUNDLE "/");
    lilv_world_load_specifications(m_world);
    lilv_world_load_bundle(m_world, bundle);
    lilv_node_free(bundle);
}

Lv2World::~Lv2World()
{
    // The nodes were made in this world, so they go before it does.
    for (auto& [text, node] : m_nodes)
        lilv_node_free(node);
    lilv_world_free(m_world);
}

const LilvNode* Lv2World::uri(const std::string& text)
{
    // A new key starts as a null pointer, which marks a node still to be made; later calls with
    // the same text return the same node.
    LilvNode*& node = m_nodes[text];
    if (node == nullptr)
        node = lilv_new_uri(m_world, text.c_str());
    return node;
}

const LilvPlugin* Lv2World::plugin(const char* text) const
{
    LilvNode* node = lilv_new_uri(m_world, text);
    const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world), node);
    lilv_node_free(node);
    return p;
}

LV2_URID Lv2World::mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    auto& urids = static_cast<Lv2World*>(handle)->m_urids;
    // IDs start at 1 because LV2 reserves 0 for failure. The first URI gets 1, the second 2, and a
    // known URI keeps its number since try_emplace leaves it untouched.
    const auto [it, added] = urids.try_emplace(uri, static_cast<LV2_URID>(urids.size() + 1));
    return it->second;
}

std::unique_ptr<Lv2Instance> Lv2Instance::create(Lv2World& world, const LilvPlugin* plugin,
                                                 double rate)
{
    std::unique_ptr<Lv2Instance> self(new Lv2Instance);
    self->m_world = &world;
    self->m_plugin = plugin;
    self->m_instance = lilv_plugin_instantiate(plugin, rate, world.features());
    if (self->m_instance == nullptr)
        return nullptr;
    const uint32_t n = lilv_plugin_get_num_ports(plugin);
    // Sized once, before any port is connected: the ports keep the addresses of these elements,
    // and a later resize would leave them dangling.
    self->m_controls.assign(n, 0.0f);
    std::vector<float> defaults(n);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    const LilvNode* control = world.uri(LILV_URI_CONTROL_PORT);
    const LilvNode* audio = world.uri(LILV_URI_AUDIO_PORT);
    const LilvNode* input = world.uri(LILV_URI_INPUT_PORT);
    for (uint32_t i = 0; i < n; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, port, control))
        {
            self->m_controls[i] = defaults[i];
            self->m_controlPorts[lilv_node_as_string(lilv_port_get_symbol(plugin, port))] = i;
            lilv_instance_connect_port(self->m_instance, i, &self->m_controls[i]);
        }
        else if (lilv_port_is_a(plugin, port, audio))
        {
            (lilv_port_is_a(plugin, port, input) ? self->m_inputPorts : self->m_outputPorts)
                .push_back(i);
        }
    }
    return self;
}

Lv2Instance::~Lv2Instance()
{
    if (m_instance != nullptr)
        lilv_instance_free(m_instance);
}

bool Lv2Instance::setControl(const std::string& symbol, float value)
{
    const auto it = m_controlPorts.find(symbol);
    if (it == m_controlPorts.end())
        return false;
    m_controls[it->second] = value;
    return true;
}

float Lv2Instance::control(const std::string& symbol) const
{
    return m_controls[m_controlPorts.at(symbol)];
}

bool Lv2Instance::applyPreset(const LilvNode* preset)
{
    // A host loads a preset's own file before it reads its values.
    lilv_world_load_resource(m_world->world(), preset);
    // Made with the same URID map that yields floatType below, so the type numbers can be
    // compared.
    LilvState* state = lilv_state_new_from_world(m_world->world(), m_world->map(), preset);
    if (state == nullptr)
        return false;
    const LV2_URID floatType = m_world->map()->map(m_world->map()->handle, LV2_ATOM__Float);
    struct Target
    {
        Lv2Instance* self;
        LV2_URID floatType;
        int taken;
        bool ok;
    } target{this, floatType, 0, true};
    // lilv calls the lambda once per port value in the preset; the values go into the connected
    // control memory through setControl.
    lilv_state_restore(
        state, m_instance,
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type)
        {
            auto* t = static_cast<Target*>(data);
            float v = 0.0f;
            if (type != t->floatType || size != sizeof v)
            {
                t->ok = false;
                return;
            }
            std::memcpy(&v, value, sizeof v);
            // setControl stands first so that it still runs after an earlier failure; an unknown
            // symbol clears ok.
            t->ok = t->self->setControl(symbol, v) && t->ok;
            ++t->taken;
        },
        &target, 0, m_world->features());
    lilv_state_free(state);
    return target.ok && target.taken == static_cast<int>(m_controlPorts.size());
}

void Lv2Instance::connectAudio(int maxFrames, bool inPlace)
{
    m_bInPlace = inPlace;
    // Replacing the buffers invalidates the old addresses, so the loop below connects every audio
    // port again. It pairs input c with output c and so relies on equal counts.
    m_inputs.assign(m_inputPorts.size(), std::vector<float>(maxFrames));
    m_outputs.assign(m_outputPorts.size(), std::vector<float>(inPlace ? 0 : maxFrames));
    for (std::size_t c = 0; c < m_inputPorts.size(); ++c)
    {
        lilv_instance_connect_port(m_instance, m_inputPorts[c], m_inputs[c].data());
        lilv_instance_connect_port(m_instance, m_outputPorts[c],
                                   inPlace ? m_inputs[c].data() : m_outputs[c].data());
    }
}

const float* Lv2Instance::output(int channel) const
{
    return m_bInPlace ? m_inputs[channel].data() : m_outputs[channel].data();
}
