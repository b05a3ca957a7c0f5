#include "AllocationCounter.h"

// A build that cannot see the plug-in's allocator: every scope counts nothing.
namespace allocationCounter
{

Scope::Scope() : m_start(0) {}

Scope::~Scope() = default;

long Scope::count() const
{
    return 0;
}

bool active()
{
    return false;
}

} // namespace allocationCounter
