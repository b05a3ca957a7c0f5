#pragma once

namespace standardLib
{

// A set of channels. getChannel answers false (and no channel) for an index it does not have.
class IBuffer
{
public:
    virtual ~IBuffer() = default;
    virtual bool getChannel(int index, void*& channel) const = 0;
    virtual bool getNumChannels(int& count) const = 0;
};

} // namespace standardLib
