#pragma once

// Control types and the names editors look up are compared ignoring the case of the ASCII
// letters only, whatever locale the host process has set.
inline bool equalsIgnoringCase(const char* a, const char* b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b)
    {
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b)))
            return false;
        if (*a == '\0')
            return true;
    }
}
