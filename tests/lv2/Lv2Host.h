#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A small LV2 host over lilv for the tests: one world that knows only the built bundle, a URID
// map, and instances whose ports are connected to buffers the host owns.
class Lv2World
{
public:
    Lv2World(); // loads the bundle at LUMO_LV2_BUNDLE
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;
    ~Lv2World();

    LilvWorld* world() const { return m_world; }
    // The plug-in of that URI, or null.
    const LilvPlugin* plugin(const char* uri) const;
    // A node the world owns until it goes.
    const LilvNode* uri(const std::string& text);
    LV2_URID_Map* map() { return &m_map; }
    const LV2_Feature* const* features() const { return m_features; }

private:
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);

    LilvWorld* m_world;
    std::map<std::string, LilvNode*> m_nodes;
    std::map<std::string, LV2_URID> m_urids;
    LV2_URID_Map m_map;
    LV2_Feature m_mapFeature;
    const LV2_Feature* m_features[2];
};

// One running instance: a control value per control port (its default at first), a buffer per
// audio port.
class Lv2Instance
{
public:
    // Null when the plug-in gives no instance at that rate.
    static std::unique_ptr<Lv2Instance> create(Lv2World& world, const LilvPlugin* plugin,
                                               double rate);
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;
    ~Lv2Instance();

    // Sets a control port by symbol; false when there is none.
    bool setControl(const std::string& symbol, float value);
    float control(const std::string& symbol) const;
    // Applies a preset as hosts do, through lilv's state restore; false unless it set every
    // control port.
    bool applyPreset(const LilvNode* preset);

    // Audio ports in channel order, each connected to its own buffer of maxFrames samples;
    // inPlace connects each output to its input's buffer instead.
    void connectAudio(int maxFrames, bool inPlace);
    std::vector<float>& input(int channel) { return m_inputs[channel]; }
    const float* output(int channel) const;
    int numChannels() const { return static_cast<int>(m_inputs.size()); }

    void activate() { lilv_instance_activate(m_instance); }
    void run(uint32_t frames) { lilv_instance_run(m_instance, frames); }

private:
    Lv2Instance() = default;

    Lv2World* m_world = nullptr;
    const LilvPlugin* m_plugin = nullptr;
    LilvInstance* m_instance = nullptr;
    std::map<std::string, uint32_t> m_controlPorts; // symbol -> index
    std::vector<float> m_controls;                  // by port index
    std::vector<uint32_t> m_inputPorts, m_outputPorts;
    std::vector<std::vector<float>> m_inputs, m_outputs;
    bool m_bInPlace = false;
};
