#include "editor/UiCipher.h"

#include "editor/UiKey.h"

#include <cryptopp/cast.h>

namespace uicipher
{
namespace
{

// The key is used as 16 bytes in order: CAST-256 reads them as big-endian words and pads the
// schedule with zero words, as RFC 2612 does for keys shorter than 256 bits.
template <typename Direction>
void transform(std::istream& input, std::ostream& output, const Key& key)
{
    Direction cipher(key.data(), key.size());
    for (;;)
    {
        CryptoPP::byte block[kBlockSize] = {};
        input.read(reinterpret_cast<char*>(block), kBlockSize);
        const auto count = static_cast<std::size_t>(input.gcount());
        if (count == 0)
            return;
        cipher.ProcessBlock(block);
        output.write(reinterpret_cast<const char*>(block), kBlockSize);
        if (count < kBlockSize)
            return;
    }
}

} // namespace

const Key& buildKey()
{
    return kBuildKey;
}

void encipher(std::istream& input, std::ostream& output, const Key& key)
{
    transform<CryptoPP::CAST256::Encryption>(input, output, key);
}

void decipher(std::istream& input, std::ostream& output, const Key& key)
{
    transform<CryptoPP::CAST256::Decryption>(input, output, key);
}

} // namespace uicipher
