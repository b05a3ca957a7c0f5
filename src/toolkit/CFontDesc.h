#pragma once

#include <cstdint>
#include <string>

// A font by face name ("Arial", "Tahoma": the system picks the installed face that stands in
// for it) and size in pixels (the em size).
class CFontDesc
{
public:
    enum Style : int32_t
    {
        kBoldFace = 1 << 1,
        kItalicFace = 1 << 2,
    };

    explicit CFontDesc(std::string name = "Arial", int32_t size = 12, int32_t style = 0)
        : name_(std::move(name)), size_(size), style_(style)
    {
    }

    const std::string& getName() const { return name_; }
    int32_t getSize() const { return size_; }
    int32_t getStyle() const { return style_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setSize(int32_t size) { size_ = size; }
    void setStyle(int32_t style) { style_ = style; }

    bool operator==(const CFontDesc&) const = default;

private:
    std::string name_;
    int32_t size_;
    int32_t style_;
};
