/*
 * Runs the project's command line tools as separate processes and checks their exit status and the
 * files they leave. The paths of the tools and of their inputs come in as macros from the build,
 * and each test works in its own folder under gtest's temporary directory. Results are read back
 * in the test process, through uicipher for the enciphered text and libpng for the pictures.
 */
#include "editor/UiCipher.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a tool is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

int run(const std::string& command)
{
    // std::system returns a status in the platform's own encoding, so callers compare it with 0
    // and nothing else. The tool's error text is discarded.
    return std::system((command + " 2>/dev/null").c_str());
}

fs::path freshFolder(const char* name)
{
    const fs::path folder = fs::path(testing::TempDir()) / name;
    // Files left by an earlier run are removed, or they could pass for output of a tool that wrote
    // nothing.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The picture is converted to four bytes a pixel whatever the file's own format. A file that can't
// be read gives an empty Picture, so callers look at the width first.
Picture decode(const fs::path& path)
{
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return p;
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr))
        return Picture{};
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

} // namespace

TEST(LumoEncipher, WritesTheResourceThatDeciphersIntoTheTextAndZeros)
{
    const fs::path folder = freshFolder("lumo-encipher");
    const std::string text = "<template name=\"x\">\n  <knob name=\"k\"/>\n</template>\n";
    writeFile(folder / "ui.xml", text);
    ASSERT_EQ(run(std::string(LUMO_ENCIPHER) + " " + (folder / "ui.xml").string() + " " +
                  (folder / "ui.bin").string()),
              0);
    std::istringstream cipher(readFile(folder / "ui.bin"));
    std::ostringstream plain;
    uicipher::decipher(cipher, plain, uicipher::buildKey());
    // The text has 51 bytes and 51 % 16 = 3, so 13 zeros fill the fourth block. The formula
    // expects 16 zeros for a length that is a multiple of 16, a case this text does not touch.
    EXPECT_EQ(plain.str(), text + std::string(16 - text.size() % 16, '\0'));
}

TEST(LumoEncipher, RefusesATextWithAZeroByteAndMissingFiles)
{
    const fs::path folder = freshFolder("lumo-encipher-bad");
    // The length 9 is given because the literal would otherwise end at its zero byte. Deciphered
    // text is followed by zeros, so a zero inside it could not be told from the padding.
    writeFile(folder / "zero.xml", std::string("<a/>\0<b/>", 9));
    const std::string tool = LUMO_ENCIPHER;
    EXPECT_NE(
        run(tool + " " + (folder / "zero.xml").string() + " " + (folder / "out.bin").string()), 0);
    EXPECT_NE(
        run(tool + " " + (folder / "none.xml").string() + " " + (folder / "out2.bin").string()), 0);
    EXPECT_NE(run(tool), 0);
    EXPECT_FALSE(fs::exists(folder / "out2.bin"));
}

// The committed bitmaps are what the artwork code draws (fonts may differ by a shade between
// package versions, so a small difference is allowed).
TEST(LumoArtwork, DrawsTheCommittedBitmaps)
{
    const fs::path folder = freshFolder("lumo-artwork");
    // fontconfig keeps its configuration for the life of the process, which a leak checker
    // would report at the tool's exit.
    ASSERT_EQ(run(std::string("ASAN_OPTIONS=detect_leaks=0 ") + LUMO_ARTWORK + " " + LUMO_UI_XML +
                  " " + folder.string()),
              0);
    for (const char* name : {"background.png", "knob.png", "field.png", "about.png"})
    {
        const Picture drawn = decode(folder / name);
        const Picture committed = decode(fs::path(LUMO_BITMAPS) / name);
        // Two pictures that both failed to load would have equal sizes, so this check comes first.
        // The equal sizes asserted next keep the index in the loop valid for both.
        ASSERT_GT(committed.width, 0) << name;
        ASSERT_EQ(drawn.width, committed.width) << name;
        ASSERT_EQ(drawn.height, committed.height) << name;
        long long total = 0;
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
            total += std::abs(drawn.rgba[i] - committed.rgba[i]);
        // The sum is divided by the number of bytes, alpha included, so the limit is a mean
        // difference of half a step out of 255. A 100 x 100 picture has 40000 bytes and may differ
        // by less than 20000 in total.
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(drawn.rgba.size()), 0.5)
            << name << " differs from what resources/artwork draws";
    }
}

TEST(LumoHostEditorShot, SavesThePictureOfTheEditorWindowAsAHostShowsIt)
{
    const fs::path folder = freshFolder("editor-shot");
    const fs::path shot = folder / "editor.png";
    ASSERT_EQ(run(std::string(LUMO_HOST) + " editor-shot " + LUMO_MODULE + " " + shot.string() +
                  " --program 7"),
              0);
    const Picture picture = decode(shot);
    const Picture background = decode(fs::path(LUMO_BITMAPS) / "background.png");
    ASSERT_EQ(picture.width, 365);
    ASSERT_EQ(picture.height, 341);
    const auto at = [](const Picture& p, int x, int y)
    {
        // Rows follow each other without gaps, four bytes a pixel: in a picture 365 wide, (180,
        // 330) starts at (330 * 365 + 180) * 4 = 482520. Alpha is left out of the comparison.
        const unsigned char* q = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return std::vector<int>{q[0], q[1], q[2]};
    };
    // The background where no control is; the knobs, fields, button and plot over it.
    EXPECT_EQ(at(picture, 180, 330), at(background, 180, 330));
    EXPECT_EQ(at(picture, 5, 90), at(background, 5, 90));
    for (const auto& [x, y] :
         {std::pair{225, 281}, std::pair{300, 281}, std::pair{52, 232}, std::pair{100, 120}})
        EXPECT_NE(at(picture, x, y), at(background, x, y)) << x << "," << y;
    // Without a file to write to, the command has to fail.
    EXPECT_NE(run(std::string(LUMO_HOST) + " editor-shot " + LUMO_MODULE), 0);
}
