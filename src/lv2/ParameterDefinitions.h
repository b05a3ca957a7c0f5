#pragma once

#include "params/COpcodesBasis.h"

namespace lv2Bundle
{

// Defines the seven parameters as the UI description does; the build generates it from
// resources/ui.xml, so the plug-ins, their descriptions and the VST 2 module agree.
void defineParameters(COpcodesBasis& table);

} // namespace lv2Bundle
