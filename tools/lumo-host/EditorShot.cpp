// editor-shot: the plug-in's editor in a top-level window, as a host shows it, saved as a PNG
// picture of the window's pixels.
#include "Commands.h"
#include "EditorWindow.h"
#include "PluginHost.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Expects rgb to hold height rows of width * 3 bytes without padding, top row first. A failed
// write can leave an incomplete file at path.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back to this setjmp with a nonzero value. The block is
    // then skipped with ok still false, and the cleanup below runs on either path.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the condition so that the file is closed even after a failure. It also
    // writes out buffered data, so an error there counts as a failed picture.
    return std::fclose(file) == 0 && ok;
}

// program: 1-based, 0 for the plug-in's own current program.
int shoot(const std::string& pluginPath, const std::string& outPath, int program)
{
    std::string error;
    std::unique_ptr<PluginHost> host = PluginHost::load(pluginPath, error);
    if (!host)
    {
        std::fprintf(stderr, "lumo-host: %s\n", error.c_str());
        return 1;
    }
    if ((host->effect()->flags & vst2::effFlagsHasEditor) == 0)
    {
        std::fprintf(stderr, "lumo-host: the plug-in has no editor\n");
        return 1;
    }
    if (program > host->effect()->numPrograms)
    {
        std::fprintf(stderr, "lumo-host: the plug-in has %d programs\n",
                     host->effect()->numPrograms);
        return 2;
    }
    // The plug-in counts programs from 0, so --program 3 sends 2. The switch comes before the
    // editor opens, so the picture is taken with that program selected.
    if (program > 0)
        host->dispatch(vst2::effSetProgram, 0, program - 1);
    const std::optional<vst2::ERect> rect = host->editorRect();
    if (!rect || rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0)
    {
        std::fprintf(stderr, "lumo-host: the editor has no size\n");
        return 1;
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    std::vector<unsigned char> rgb;
    int status = 1;
    if (!editor_shot::capture(*host, width, height, rgb, error))
        std::fprintf(stderr, "lumo-host: %s\n", error.c_str());
    else if (!writePng(outPath, width, height, rgb))
        std::fprintf(stderr, "lumo-host: cannot write %s\n", outPath.c_str());
    else
    {
        std::printf("%s: the editor, %d x %d\n", outPath.c_str(), width, height);
        status = 0;
    }
    host.reset();
    return status;
}

} // namespace

namespace editor_shot
{

// Start with rgb empty, since its contents serve as the previous picture. Settling takes at least
// three idle calls: pictures A, B, B at k = 0, 1, 2 succeed at k = 2. Calls where next answers
// false use up the limit too, but leave rgb alone.
bool settle(PluginHost& host, const std::function<bool(std::vector<unsigned char>&)>& next,
            std::vector<unsigned char>& rgb)
{
    // Idle calls a host makes at most while the editor's first picture settles.
    constexpr int kMaxIdles = 300;
    bool settled = false;
    std::vector<unsigned char> now;
    for (int k = 0; k < kMaxIdles && !settled; ++k)
    {
        host.dispatch(vst2::effEditIdle);
        if (next(now))
        {
            settled = k >= 2 && now == rgb;
            // The swap makes this picture the one to compare with next time and reuses the other
            // buffer.
            rgb.swap(now);
        }
    }
    return settled && !rgb.empty();
}

} // namespace editor_shot

int runEditorShot(const std::vector<std::string>& args)
{
    int program = 0;
    bool valid = args.size() == 2;
    if (args.size() == 4 && args[2] == "--program")
    {
        char* end = nullptr;
        const long n = std::strtol(args[3].c_str(), &end, 10);
        // The whole argument must be a number: "3x" stops at x and is refused. The upper bound
        // keeps the value within int; shoot compares it with the plug-in's real program count.
        valid = end != args[3].c_str() && *end == '\0' && n >= 1 && n <= 1000;
        program = static_cast<int>(n);
    }
    if (!valid)
    {
        std::fprintf(stderr, "usage: lumo-host editor-shot PLUGIN.so OUT.png [--program N]\n");
        return 2;
    }
    if (const std::optional<int> status = editor_shot::runElsewhere(args))
        return *status;
    return shoot(args[0], args[1], program);
}
