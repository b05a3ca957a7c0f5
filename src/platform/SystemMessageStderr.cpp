/*
 * Prints through c_str(), so either string ends at its first zero byte.
 */
#include "platform/SystemMessage.h"

#include <cstdio>

namespace platform
{

void showSystemMessage(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace platform
