/*
 * Checks the ten programs and the chunks that save them. A bank is ten records of 92 bytes: seven
 * parameters as big-endian floats in the first 28 bytes, then a name field of 64. Tests edit
 * through the host interface and look at the raw bytes, or write raw bytes and look through the
 * host interface, so both directions of the format are covered. Live edits belong to the current
 * program, which is why a program is selected before it is renamed or changed.
 */
#include "ModuleFixture.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

// The position is the program index, and the expected lists below start from this order.
const char* const kFactoryNames[10] = {"small room", "small room dark", "med room", "med room dark",
                                       "large room", "large room dark", "church",   "large hall",
                                       "drum room",  "studio"};

TEST_F(ModuleTest, FactoryProgramsByName)
{
    EXPECT_EQ(host->programName(), "small room");
    for (int p = 0; p < 10; ++p)
    {
        host->dispatch(vst2::effSetProgram, 0, p);
        EXPECT_EQ(host->dispatch(vst2::effGetProgram), p);
        EXPECT_EQ(host->programName(), kFactoryNames[p]);
    }
    host->dispatch(vst2::effSetProgram, 0, 6);
    EXPECT_EQ(host->programName(), "church");
    // About 226 ms of the 250 ms range, which shows that the program change brought its values
    // along with its name.
    EXPECT_NEAR(host->getParameter(0), 0.9053f, 1e-3f);
}

// Hosts that list the programs ask by index: the names come from the stored records, follow a
// rename and a loaded bank, and asking changes neither the current program nor the chunks.
TEST_F(ModuleTest, ProgramNamesByIndexAreTheStoredNames)
{
    const auto listed = [](PluginHost& h)
    {
        std::vector<std::string> names;
        for (int p = 0; p < 10; ++p)
        {
            char text[256];
            // Filled with a visible letter, so that a name written without its zero runs past the
            // 24 bytes and fails the length check. The buffer is larger than a host's, so a small
            // overrun is seen and does no harm to the stack.
            std::memset(text, 'z', sizeof text);
            EXPECT_EQ(h.dispatch(vst2::effGetProgramNameIndexed, p, -1, text), 1) << p;
            EXPECT_LT(std::strlen(text), 24u) << p; // the host's 24 bytes, zero included
            names.emplace_back(text);
        }
        return names;
    };
    EXPECT_EQ(listed(*host), std::vector<std::string>(kFactoryNames, kFactoryNames + 10));

    // A rename applies to the current program, so each one needs its program selected first.
    host->dispatch(vst2::effSetProgram, 0, 3);
    char hall[] = "Hall";
    host->dispatch(vst2::effSetProgramName, 0, 0, hall);
    host->dispatch(vst2::effSetProgram, 0, 8);
    std::string longName(40, 'x');
    host->dispatch(vst2::effSetProgramName, 0, 0, longName.data());
    const std::vector<unsigned char> bank = host->chunk(false);
    std::vector<std::string> expected(kFactoryNames, kFactoryNames + 10);
    expected[3] = "Hall";
    // The host sees 23 characters and the zero, although the stored field has room for the full
    // 40.
    expected[8] = std::string(23, 'x');
    EXPECT_EQ(listed(*host), expected);
    // Program 8 was current before the listing and still is, so asking by index does not switch
    // programs on the way.
    EXPECT_EQ(host->dispatch(vst2::effGetProgram), 8);
    EXPECT_EQ(host->chunk(false), bank);

    std::string error;
    auto other = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(other) << error;
    other->setChunk(bank, false);
    EXPECT_EQ(listed(*other), expected);
    // Loading a bank replaces the records but leaves the current program where this instance had
    // it, at 0 and not at 8.
    EXPECT_EQ(other->dispatch(vst2::effGetProgram), 0);
}

TEST_F(ModuleTest, ProgramNameOfAnIndexOutsideTheProgramsIsNotAnswered)
{
    for (int index : {-1, 10, 1000})
    {
        char text[256];
        std::memset(text, 'z', sizeof text);
        EXPECT_EQ(host->dispatch(vst2::effGetProgramNameIndexed, index, -1, text), 0) << index;
        // Compares the full 256 bytes, as a refused call must not write even a zero.
        EXPECT_EQ(std::string(text, sizeof text), std::string(sizeof text, 'z')) << index;
    }
}

TEST_F(ModuleTest, BankAfterSetUpStartsWithSmallRoom)
{
    const std::vector<unsigned char> bank = host->chunk(false);
    ASSERT_EQ(bank.size(), 920u);
    EXPECT_EQ(host->chunk(true).size(), 92u);
    // The first parameter of the first record is 0, and a float zero is four zero bytes.
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(bank[b], 0);
    // Eleven bytes take in the closing zero, so a longer name with the same beginning would not
    // pass.
    EXPECT_EQ(std::memcmp(&bank[28], "small room", 11), 0);
    // Record 6 starts at byte 552 and its name 28 bytes later, at 580.
    EXPECT_EQ(std::memcmp(&bank[92 * 6 + 28], "church", 7), 0);
}

TEST_F(ModuleTest, PresetChunkWithOneSetsPreDelayToTheTop)
{
    std::vector<unsigned char> preset = host->chunk(true);
    // 3F 80 00 00 is the float 1.0 with its highest byte first, the byte order of the chunk on any
    // machine.
    preset[0] = 0x3F;
    preset[1] = 0x80;
    preset[2] = 0;
    preset[3] = 0;
    host->setChunk(preset, true);
    EXPECT_EQ(host->parameterDisplay(0), "250.00");
    EXPECT_FLOAT_EQ(host->getParameter(0), 1.0f);
}

TEST_F(ModuleTest, ChunkOfAnotherSizeChangesNothing)
{
    host->setParameter(6, 0.25f); // a live edit not yet stored in the program
    const std::vector<unsigned char> before = host->chunk(false);
    // Sizes one byte off a preset and a bank on either side, and an empty chunk, are tried as both
    // kinds; a partial load would alter the live edit or the bank.
    for (std::size_t size : {91u, 93u, 919u, 921u, 0u})
        for (bool preset : {false, true})
            host->setChunk(std::vector<unsigned char>(size, 0x7F), preset);
    EXPECT_FLOAT_EQ(host->getParameter(6), 0.25f);
    EXPECT_EQ(host->chunk(false), before);
}

TEST_F(ModuleTest, BankRoundTripRestoresEveryProgramExactly)
{
    host->dispatch(vst2::effSetProgram, 0, 3);
    host->setParameter(2, 0.4321f);
    char name[] = "Hall";
    host->dispatch(vst2::effSetProgramName, 0, 0, name);
    // Taking the chunk also stores the live edit, so the changed size and the new name are both in
    // the saved bytes.
    const std::vector<unsigned char> saved = host->chunk(false);
    EXPECT_EQ(std::memcmp(&saved[92 * 3 + 28], "Hall", 5), 0);
    const float size = host->getParameter(2);

    std::string error;
    auto other = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(other) << error;
    // The same program is made current before the load, so the test also shows that the live
    // values are refreshed from the new bank.
    other->dispatch(vst2::effSetProgram, 0, 3);
    other->setChunk(saved, false);
    EXPECT_EQ(other->programName(), "Hall");
    EXPECT_FLOAT_EQ(other->getParameter(2), size);
    EXPECT_EQ(other->chunk(false), saved);
}

TEST_F(ModuleTest, ValuesBetweenStepsComeBackQuantised)
{
    host->setParameter(1, 0.12345f);
    const std::vector<unsigned char> preset = host->chunk(true);
    // Puts the second parameter together from its four bytes by shifting, which gives the same
    // word whatever the byte order of the machine.
    const uint32_t word = (uint32_t(preset[4]) << 24) | (uint32_t(preset[5]) << 16) |
                          (uint32_t(preset[6]) << 8) | preset[7];
    float stored;
    std::memcpy(&stored, &word, 4);
    EXPECT_FLOAT_EQ(stored, host->getParameter(1));
    // The chunk holds the rounded value and not the one that was sent, so saving and loading does
    // not round a second time to something else.
    EXPECT_NE(stored, 0.12345f);
}

TEST_F(ModuleTest, ProgramNamesAreCutToTheirFieldAndTheHostsBuffer)
{
    std::string longName(1000, 'x');
    host->dispatch(vst2::effSetProgramName, 0, 0, longName.data());
    EXPECT_EQ(host->programName(), std::string(23, 'x')); // 24 bytes with the zero
    const std::vector<unsigned char> preset = host->chunk(true);
    // The record keeps 63 characters and a zero, more than the 23 the host is shown; the two
    // limits are separate.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(&preset[28])), 63u);

    std::vector<unsigned char> noZero = preset;
    // Fills bytes 28 to 91 up to the end of the record, so a reader that looked for a zero would
    // run out of the chunk.
    std::memset(&noZero[28], 'y', 64); // a name field from outside without its zero
    host->setChunk(noZero, true);
    EXPECT_EQ(host->programName(), std::string(23, 'y'));
}

TEST_F(ModuleTest, AnyBytesOfTheRightSizeAreAcceptedWithoutHarm)
{
    // The fixed seed gives the same banks on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<unsigned char> bank(920);
        for (unsigned char& b : bank)
            b = static_cast<unsigned char>(random());
        host->setChunk(bank, false);
        for (int i = 0; i < 7; ++i)
            EXPECT_LT(host->parameterDisplay(i).size(), 8u);
        EXPECT_LT(host->programName().size(), 24u);
    }
}

} // namespace
