#pragma once

#include <cstdint>

// Shared ownership by hand: whoever keeps an object calls remember(), whoever lets it go calls
// forget(). The count starts at 1 for the creator; the object deletes itself at 0.
// Thread: the editor's thread only.
class CReferenceCounter
{
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;
    virtual ~CReferenceCounter() = default;

    void remember() { ++nbReference_; }
    void forget()
    {
        if (--nbReference_ == 0)
            delete this;
    }
    int32_t getNbReference() const { return nbReference_; }

private:
    int32_t nbReference_ = 1;
};
