// lumo-lv2-ttl UI_XML BUNDLE_DIR SOURCE: writes the LV2 bundle's descriptions (manifest.ttl
// with the UI, each plug-in's ports, presets.ttl) into BUNDLE_DIR and the C++ source that defines
// the parameters inside the plug-ins into SOURCE, all from the UI description and the factory bank.

#include "editor/XmlParser.h"
#include "lv2/BundleWriter.h"
#include "lv2/Lv2Ui.h"
#include "params/LumoReverbOpcodes.h"
#include "plugin/FactoryBank.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

namespace
{

void writeFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    write(out);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: lumo-lv2-ttl UI_XML BUNDLE_DIR SOURCE\n");
        return 2;
    }
    try
    {
        std::ifstream description(argv[1], std::ios::binary);
        if (!description)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        XmlParser reader;
        reader.parseStream(description);
        LumoReverbOpcodes table;
        const auto& records = reader.getParameters();
        table.redefineParameters(records.data(), static_cast<int>(records.size()), false);

        const BundleWriter writer(
            table, BundleWriter::factoryPresets(table, kFactoryBank, kFactoryBankLength));
        const std::string bundle = argv[2];
        writeFile(bundle + "/manifest.ttl",
                  [&](std::ostream& o) { writer.writeManifest(o, lv2Ui::kUri, lv2Ui::kBinary); });
        for (const lv2Ports::Variant* v : lv2Ports::kVariants)
            writeFile(bundle + "/" + v->ttlFile,
                      [&](std::ostream& o) { writer.writePlugin(o, *v, lv2Ui::kUri); });
        writeFile(bundle + "/presets.ttl", [&](std::ostream& o) { writer.writePresets(o); });
        writeFile(argv[3], [&](std::ostream& o) { writer.writeParameterSource(o); });
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "lumo-lv2-ttl: %s\n", error.what());
        return 1;
    }
    return 0;
}
