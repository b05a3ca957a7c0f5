/*
 * Checks the block cipher behind the editor's description: a published test vector, the padding of
 * short input, the round trip and the independence of blocks. Both directions work from stream to
 * stream, and a small helper runs either of them on strings. Except for the published vector, the
 * tests use the key from buildKey().
 */
#include "editor/UiCipher.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace
{

std::string run(void (*transform)(std::istream&, std::ostream&, const uicipher::Key&),
                const std::string& input, const uicipher::Key& key)
{
    std::istringstream in(input);
    std::ostringstream out;
    transform(in, out, key);
    return out.str();
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes)
    {
        // Without the cast a byte from 0x80 up could be negative where char is signed and index
        // before the table. 0xc8 gives digits 12 and 8, "c8".
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

} // namespace

TEST(UiCipher, MatchesTheRfc2612TestVectorForA128BitKey)
{
    const uicipher::Key key = {0x23, 0x42, 0xbb, 0x9e, 0xfa, 0x38, 0x54, 0x2c,
                               0x0a, 0xf7, 0x56, 0x47, 0xf2, 0x9f, 0x61, 0x5d};
    const std::string cipher = run(uicipher::encipher, std::string(16, '\0'), key);
    EXPECT_EQ(hex(cipher), "c842a08972b43d20836c91d1b7530f6b");
    EXPECT_EQ(run(uicipher::decipher, cipher, key), std::string(16, '\0'));
}

TEST(UiCipher, OutputIsWholeBlocksWithTheLastShortBlockPaddedWithZeros)
{
    const uicipher::Key& key = uicipher::buildKey();
    struct Case
    {
        std::size_t input;
        std::size_t output;
    };
    // Sizes round up to the next multiple of 16, so 17 becomes 32 and 4330 becomes 4336; a whole
    // number of blocks gets no extra block, and empty input gives empty output.
    for (const Case c :
         {Case{0, 0}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{4330, 4336}, Case{4336, 4336}})
    {
        const std::string bytes(c.input, 'q');
        EXPECT_EQ(run(uicipher::decipher, bytes, key).size(), c.output) << c.input;
        EXPECT_EQ(run(uicipher::encipher, bytes, key).size(), c.output) << c.input;
    }
    // The last 10 bytes of a 4330-byte input are read as 10 bytes and 6 zero bytes.
    const std::string odd(4330, 'q');
    const std::string padded = odd + std::string(6, '\0');
    EXPECT_EQ(run(uicipher::decipher, odd, key), run(uicipher::decipher, padded, key));
}

TEST(UiCipher, EncipheringThenDecipheringGivesTheTextFollowedByZeros)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (const std::size_t length : {1u, 15u, 16u, 100u, 511u, 512u, 513u, 4330u})
    {
        std::string text(length, ' ');
        // The bytes run from 1 to 255, never 0, so zeros in the result can come only from the
        // padding. The lengths lie on and around the block size and 512.
        for (char& c : text)
            c = static_cast<char>(1 + random() % 255);
        const std::string cipher = run(uicipher::encipher, text, uicipher::buildKey());
        EXPECT_NE(cipher.substr(0, text.size()), text);
        const std::string back = run(uicipher::decipher, cipher, uicipher::buildKey());
        ASSERT_EQ(back.size(), (length + 15) / 16 * 16);
        EXPECT_EQ(back.substr(0, length), text);
        EXPECT_EQ(back.substr(length), std::string(back.size() - length, '\0'));
    }
}

TEST(UiCipher, EveryBlockStandsByItself)
{
    const std::string twice = std::string(16, 'a') + std::string(16, 'a');
    const std::string cipher = run(uicipher::encipher, twice, uicipher::buildKey());
    // Equal blocks under one key give equal output, so a block depends neither on its position nor
    // on the block before it. Chaining the blocks would break this and change the format of
    // enciphered files.
    EXPECT_EQ(cipher.substr(0, 16), cipher.substr(16));
}
