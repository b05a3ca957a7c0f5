#pragma once

// Counts the allocator calls made on the calling thread while a scope is open: malloc, calloc,
// realloc and the aligned forms, and with them operator new, which calls malloc. The counter
// interposes the allocator of the lumo-host process, or uses the sanitizer's allocator hooks
// when the process runs under one.
namespace allocationCounter
{

// Opens counting on this thread for its lifetime; count() is what was seen meanwhile.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    long count() const;

private:
    long m_start;
};

// False when this build cannot see the allocator (then every count is 0).
bool active();

} // namespace allocationCounter
