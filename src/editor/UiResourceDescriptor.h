#pragma once

#include <string>

// Where an editor's UI descriptions are among the module's resources (type "BINARY"): the
// range first..last is read when the editor is built, main again each time its window opens.
struct UiResourceDescriptor
{
    int firstId = -1;
    int mainId = -1;
    int lastId = -1;
    std::string fileName; // the description file the resource was made from; kept, not used
};
