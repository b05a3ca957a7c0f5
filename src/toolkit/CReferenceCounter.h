#pragma once

#include <cstdint>
#include <type_traits>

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

// Makes slot keep object instead of what it kept: the new one is remembered before the old one
// is forgotten, so handing the same object again is safe. Either may be null.
template <typename T> void shareReference(T*& slot, std::type_identity_t<T>* object)
{
    if (object != nullptr)
        object->remember();
    if (slot != nullptr)
        slot->forget();
    slot = object;
}
