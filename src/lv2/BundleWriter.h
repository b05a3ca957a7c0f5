#pragma once

#include "lv2/Lv2Ports.h"
#include "params/COpcodesBasis.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

// One factory program as LV2 presets hold it: its name and each parameter's value in its own
// units, the value the VST 2 module holds once the program is loaded.
struct FactoryPreset
{
    std::string name;
    std::array<float, lv2Ports::kNumControls> values{};
};

// Writes the bundle's descriptions from the parameter table (defined from the UI description)
// and the factory programs: the manifest, each plug-in's ports, the presets, and the C++
// source that defines the parameters inside the plug-ins. Numbers are written so that reading
// them back as float gives the same value.
class BundleWriter
{
public:
    // Throws std::runtime_error when a definition cannot be described (a unit without an LV2
    // unit) or a program value lies outside its parameter's range.
    BundleWriter(const COpcodesBasis& table, std::vector<FactoryPreset> presets);

    // With a UI URI the manifest also describes that UI: an X11 UI in uiBinary, embedded in
    // the host's window (ui:parent) and driven by its idle interface, with ui:touch and
    // ui:resize used when the host offers them; its size is fixed (ui:noUserResize).
    void writeManifest(std::ostream& out, const char* uiUri = nullptr,
                       const char* uiBinary = nullptr) const;
    // The plug-in's description; with a UI URI it names that UI as the plug-in's.
    void writePlugin(std::ostream& out, const lv2Ports::Variant& variant,
                     const char* uiUri = nullptr) const;
    void writePresets(std::ostream& out) const;
    void writeParameterSource(std::ostream& out) const;

    // The URI of a variant's preset of program p (0-based).
    static std::string presetUri(const lv2Ports::Variant& variant, int program);
    // Decodes the ten programs of a bank text, applied as the VST 2 module loads a program.
    static std::vector<FactoryPreset> factoryPresets(const COpcodesBasis& table,
                                                     const char* bankText, std::size_t length);

private:
    void writeControlPort(std::ostream& out, int index) const;

    const COpcodesBasis& m_table;
    std::vector<FactoryPreset> m_presets;
};
