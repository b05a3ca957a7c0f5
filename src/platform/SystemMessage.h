#pragma once

#include <string>

namespace platform
{

// Where a message goes when no test has taken the messages: standard error on Linux, a
// message box on Windows. Thread: any.
void showSystemMessage(const std::string& caption, const std::string& text);

} // namespace platform
