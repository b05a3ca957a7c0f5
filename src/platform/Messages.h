#pragma once

#include <functional>
#include <string>

namespace platform
{

// Shows a message to the user without an owner window (error icon, on top). On Linux a
// message is one line "caption: text" on standard error and never blocks.
// Thread: any.
void showMessage(const char* caption, const char* text);

// The caption of messages that name no caption of their own.
inline constexpr const char* kDefaultCaption = "Assertion";

// Tests replace where messages go; an empty function restores standard error. Answers the
// previous sink.
using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;
MessageSink setMessageSink(MessageSink sink);

} // namespace platform
