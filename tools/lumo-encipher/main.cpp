// lumo-encipher INPUT OUTPUT: enciphers a UI description into the resource the module carries,
// CAST-256 with the build's key in 16-byte blocks, the last one padded with zero bytes.
// A description must not hold a zero byte: the module's reader stops at the first one.

#include "editor/UiCipher.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: lumo-encipher INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "lumo-encipher: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream whole;
    whole << input.rdbuf();
    const std::string text = whole.str();
    if (text.find('\0') != std::string::npos)
    {
        std::fprintf(stderr, "lumo-encipher: %s holds a zero byte\n", argv[1]);
        return 1;
    }

    std::istringstream plain(text);
    std::ostringstream enciphered;
    uicipher::encipher(plain, enciphered, uicipher::buildKey());
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    const std::string bytes = enciphered.str();
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output)
    {
        std::fprintf(stderr, "lumo-encipher: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
