// The module's editor in real X11 windows, as a host opens it, while another thread of the
// host automates: run under xvfb-run, with the sanitizers and with ThreadSanitizer.
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

// After every C++ header: Xlib's macros clash with their names.
#include "ModuleHostWindow.h"

#include <X11/Xutil.h>

namespace
{

class ModuleEditor : public ::testing::Test, protected ModuleHostWindow
{
protected:
    void SetUp() override { openModuleHost(); }
    void TearDown() override { closeModuleHost(); }

    void* parentHandle() const { return reinterpret_cast<void*>(parent); }
    void pump()
    {
        XSync(display, False);
        while (XPending(display) > 0)
        {
            XEvent e;
            XNextEvent(display, &e);
        }
    }
    unsigned int children()
    {
        ::Window root = 0;
        ::Window up = 0;
        ::Window* list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        if (list != nullptr)
            XFree(list);
        return count;
    }
    // The parent shows the editor's pixel at (x, y) as other than black.
    bool drawnAt(int x, int y)
    {
        XImage* image = XGetImage(display, parent, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return p != 0;
    }
};

} // namespace

TEST_F(ModuleEditor, OpensAndClosesAHundredTimesWhileAnotherThreadAutomates)
{
    const auto rect = host->editorRect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->right - rect->left, 365);
    EXPECT_EQ(rect->bottom - rect->top, 341);

    std::atomic<bool> stop{false};
    std::thread automation(
        [&]
        {
            std::mt19937 rng(7);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int k = 0; !stop.load(); ++k)
            {
                host->setParameter(static_cast<int>(rng() % 7), unit(rng));
                if (k % 50 == 0)
                    host->dispatch(vst2::effSetProgram, 0, static_cast<vst2::intptr>(rng() % 10));
                std::this_thread::yield();
            }
        });

    bool everDrawn = false;
    for (int k = 0; k < 100; ++k)
    {
        ASSERT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, parentHandle()), 1) << k;
        for (int i = 0; i < k % 4 + 1; ++i)
        {
            host->dispatch(vst2::effEditIdle);
            pump();
        }
        // The first time, give the editor idle time until its background shows.
        for (int i = 0; k == 0 && i < 1000 && !everDrawn; ++i)
        {
            host->dispatch(vst2::effEditIdle);
            pump();
            everDrawn = drawnAt(180, 330);
        }
        host->dispatch(vst2::effEditClose);
        pump();
        EXPECT_EQ(children(), 0u) << k; // no window left behind
    }
    stop.store(true);
    automation.join();
    EXPECT_TRUE(everDrawn);
}

TEST_F(ModuleEditor, ClosingThePlugInWithItsEditorOpenClosesTheEditor)
{
    ASSERT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, parentHandle()), 1);
    host->dispatch(vst2::effEditIdle);
    pump();
    EXPECT_EQ(children(), 1u);
    host.reset();
    pump();
    EXPECT_EQ(children(), 0u);
}

TEST_F(ModuleEditor, AParentThatIsNoWindowOpensNoEditor)
{
    EXPECT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, nullptr), 0);
    host->dispatch(vst2::effEditIdle);
    host->dispatch(vst2::effEditClose);
    host->dispatch(vst2::effEditClose);
    EXPECT_EQ(children(), 0u);
}
