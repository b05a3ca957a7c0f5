/*
 * Runs an editor's description loading without a window. XML goes in either as plain text through
 * a stream or by resource id, and the flags of each call choose which parts of the editor it
 * touches. The results show in the parameter table, the bitmap cache, the control descriptions and
 * the editor rectangle. The fixture's effect and table are shared by the editors of a test, so one
 * editor's load can change what another sees, and messages are caught in a list instead of being
 * shown.
 */
#include "editor/CEditorBasis.h"
#include "editor/XmlParser.h"
#include "params/LumoReverbOpcodes.h"
#include "platform/Messages.h"
#include "toolkit/CBitmap.h"
#include "vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Loads by this id have to find a resource, while 2002 and 2003 further down have to find none.
constexpr int kProductDescription = 2001;

class NamedEffect : public vst2::AudioEffectX
{
public:
    NamedEffect() : AudioEffectX(nullptr, 1, LumoReverbOpcodes::kNumParams) {}
    // The tests own their editors; the effect must not delete the last one registered.
    ~NamedEffect() override { setEditor(nullptr); }
    // The name becomes the caption of messages, which is why the rejected text below is expected
    // as "Reverb: Error 21".
    bool getEffectName(char* name) override
    {
        std::strcpy(name, "Reverb");
        return true;
    }
};

// The editor with its text entry open to the tests.
class TestEditor : public CEditorBasis
{
public:
    using CEditorBasis::applyDescription;
    using CEditorBasis::CEditorBasis;

    // Skips the resource lookup, so a test can load any text, including one with zero bytes
    // inside.
    void apply(const std::string& text, int flags)
    {
        std::istringstream stream(text);
        applyDescription(stream, flags);
    }
    // Returns a copy, so a rectangle a test holds does not follow later loads. getRect has to set
    // the pointer even before any description is loaded, because it is read unchecked.
    vst2::ERect rectangle()
    {
        vst2::ERect* r = nullptr;
        getRect(&r);
        return *r;
    }
};

// A stream that records how many bytes each read of the reader got.
class RecordingBuffer : public std::streambuf
{
public:
    explicit RecordingBuffer(std::string text) : m_text(std::move(text)) {}
    std::vector<std::streamsize> reads;

protected:
    // Serves block reads only. No get area is set up, so a reader that peeks or extracts single
    // characters would meet the end of the stream at once. A read at the end is recorded too, as
    // 0.
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        // The position never passes the size, so the unsigned difference cannot wrap.
        const auto left = static_cast<std::streamsize>(m_text.size() - m_position);
        const std::streamsize count = n < left ? n : left;
        std::memcpy(s, m_text.data() + m_position, static_cast<std::size_t>(count));
        m_position += static_cast<std::size_t>(count);
        reads.push_back(count);
        return count;
    }

private:
    std::string m_text;
    std::size_t m_position = 0;
};

// A description of exactly length bytes declaring one resource.
std::string descriptionOfLength(std::size_t length)
{
    // This text has 48 characters, so length must be at least 48; a smaller one would wrap the
    // subtraction. For 600, 552 spaces follow the closing tag, where XML allows them.
    std::string text = R"(<resources><png name="a" id="1001"/></resources>)";
    text.append(length - text.size(), ' ');
    return text;
}

class EditorLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures the fixture, so TearDown must put the previous one back before the
        // fixture goes.
        previous =
            platform::setMessageSink([this](const std::string& caption, const std::string& text)
                                     { messages.push_back(caption + ": " + text); });
        // The descriptor ends with SetUp, yet initEditor uses it later, so the editor must copy it
        // while being constructed.
        const UiResourceDescriptor descriptor{kProductDescription, kProductDescription,
                                              kProductDescription, "ui.bin"};
        editor = std::make_unique<TestEditor>(&effect, &table, &descriptor);
    }
    void TearDown() override
    {
        // The editor goes first, while the sink, the effect and the table it was given are still
        // there.
        editor.reset();
        platform::setMessageSink(previous);
    }

    NamedEffect effect;
    LumoReverbOpcodes table;
    std::unique_ptr<TestEditor> editor;
    std::vector<std::string> messages;
    platform::MessageSink previous;
};

std::vector<ParameterRecord> recordsOf(const COpcodesBasis& table)
{
    std::vector<ParameterRecord> records;
    for (int i = 0; i < table.getNumParams(); ++i)
        records.push_back(*table.getRecord(i));
    return records;
}

// Numbers are compared without tolerance, since loading the same text twice must give the same
// values. Names are compared only up to their terminator.
bool sameRecords(const std::vector<ParameterRecord>& a, const std::vector<ParameterRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::strcmp(a[i].name, b[i].name) != 0 || a[i].min != b[i].min ||
            a[i].max != b[i].max || a[i].step != b[i].step ||
            a[i].defaultValue != b[i].defaultValue || a[i].value != b[i].value ||
            a[i].index != b[i].index || a[i].style != b[i].style)
            return false;
    return true;
}

} // namespace

TEST_F(EditorLoad, TheReaderTakesPiecesOf512BytesUntilAShortOne)
{
    struct Case
    {
        std::size_t length;
        std::vector<std::streamsize> reads;
    };
    // A full piece never proves the end: 512 bytes need a second read that gets 0, while 600 stop
    // at the short 88 and 1030 at the 6.
    for (const Case& c : {Case{600, {512, 88}}, Case{512, {512, 0}}, Case{1030, {512, 512, 6}}})
    {
        RecordingBuffer buffer(descriptionOfLength(c.length));
        std::istream stream(&buffer);
        TestEditor fresh(&effect, &table, nullptr);
        fresh.applyDescription(stream, CEditorBasis::kLoadReadOnly);
        EXPECT_EQ(buffer.reads, c.reads) << c.length;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorLoad, ZeroPaddingEndsTheReading)
{
    std::string text = R"(<resources><png name="a" id="1001"/></resources>)";
    // Reading on past the zeros would show in one of two ways: bitmap 1002 would be declared, or
    // the unfinished tag would raise a message.
    text += std::string(7, '\0') + R"(<resources><png name="b" id="1002"/></resources><broken)";
    editor->apply(text, CEditorBasis::kLoadBitmaps);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(editor->getBitmaps().get(1001), nullptr);
    EXPECT_EQ(editor->getBitmaps().get(1002), nullptr);
}

TEST_F(EditorLoad, DeclaredBitmapsSpanTheCacheAndTheBackgroundGivesTheSize)
{
    editor->apply(R"(<resources><png name="back" id="1001"/><png name="b" id="1002"/>
                     <png name="c" id="1005"/></resources><template background="back"/>)",
                  CEditorBasis::kLoadBitmaps);
    const BitmapCache& cache = editor->getBitmaps();
    // One slot for each id from the smallest to the largest, declared or not: 1005 - 1001 + 1 = 5.
    EXPECT_EQ(cache.getCount(), 5);
    EXPECT_EQ(cache.getFirstId(), 1001);
    EXPECT_EQ(cache.getDefaultId(), 1001);
    EXPECT_EQ(cache.get(1003), nullptr);
    EXPECT_EQ(cache.get(1004), nullptr);
    EXPECT_EQ(cache.get(1005), nullptr); // declared, but the module has no such PNG
    EXPECT_EQ(cache.get(1000), nullptr);
    EXPECT_EQ(cache.get(1006), nullptr);
    ASSERT_NE(cache.get(1002), nullptr);
    EXPECT_EQ(cache.get(1002)->getResourceId(), 1002);
    ASSERT_EQ(cache.getDefault(), cache.get(1001));
    EXPECT_EQ(editor->getBackgroundId(), 1001);
    const vst2::ERect r = editor->rectangle();
    EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}),
              (std::vector<int>{0, 0, 341, 365}));
}

TEST_F(EditorLoad, WithoutABackgroundTheSmallestIdStandsIn)
{
    editor->apply(R"(<resources><png name="knob" id="1002"/><png name="back" id="1001"/>
                     </resources><template background="missing"/>)",
                  CEditorBasis::kLoadBitmaps);
    // The unknown name leaves the background at -1, but the cache still has a default: the
    // smallest id, although it was declared second.
    EXPECT_EQ(editor->getBackgroundId(), -1);
    EXPECT_EQ(editor->getBitmaps().getDefaultId(), 1001);
    // This text declares no resources, so the name must resolve through those of the previous
    // call, and the cache keeps its two slots. The height now comes from bitmap 1002.
    editor->apply(R"(<template background="knob"/>)", CEditorBasis::kLoadBitmaps);
    EXPECT_EQ(editor->getBitmaps().getCount(), 2);
    EXPECT_EQ(editor->rectangle().bottom, 4459);
}

TEST_F(EditorLoad, TheLoadStepDefinesTheParametersAndTakesTheSizeWithoutKeepingBitmaps)
{
    editor->initEditor();
    EXPECT_TRUE(messages.empty());
    const vst2::ERect r = editor->rectangle();
    EXPECT_EQ(r.right, 365);
    EXPECT_EQ(r.bottom, 341);
    // The size has been taken from the background, but the bitmaps are not held until a load asks
    // for them.
    EXPECT_EQ(editor->getBitmaps().getCount(), 0);
    EXPECT_GT(editor->getDescriptionCount(), 0);
    EXPECT_STREQ(table.getRecord(0)->name, "PreDelay");
    EXPECT_FLOAT_EQ(table.peekRealValue(0), 10.0f);
}

TEST_F(EditorLoad, ASecondFullLoadLeavesTableBitmapsAndDescriptionsAsTheFirst)
{
    editor->loadDescription(kProductDescription, CEditorBasis::kLoadAll);
    const std::vector<ParameterRecord> records = recordsOf(table);
    const std::vector<ControlDescription> descriptions(
        editor->getDescriptions(), editor->getDescriptions() + editor->getDescriptionCount());
    const std::int64_t slots = editor->getBitmaps().getCount();
    ASSERT_EQ(slots, 4);

    // A parameter the user moved in between takes the description's value again.
    table.setRealValue(0, 200.0f);
    editor->loadDescription(kProductDescription, CEditorBasis::kLoadAll);
    EXPECT_TRUE(sameRecords(recordsOf(table), records));
    EXPECT_EQ(editor->getBitmaps().getCount(), slots);
    ASSERT_EQ(editor->getDescriptionCount(), static_cast<int>(descriptions.size()));
    // memcmp also covers padding and unused bytes, so both loads must leave even those alike.
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        EXPECT_EQ(std::memcmp(&descriptions[i], &editor->getDescriptions()[i],
                              sizeof(ControlDescription)),
                  0);

    // The window's load keeps the values.
    table.setRealValue(0, 200.0f);
    editor->loadDescription(kProductDescription, CEditorBasis::kLoadWindow);
    // Even naming the parameters in the flags does not reset values; of the flag sets tried here,
    // only kLoadAll does.
    editor->loadDescription(kProductDescription,
                            CEditorBasis::kLoadParameters | CEditorBasis::kLoadBitmaps);
    EXPECT_FLOAT_EQ(table.peekRealValue(0), 200.0f);
}

TEST_F(EditorLoad, SetControlDescriptionsStartsEveryCopyNormalisedAndNoMeter)
{
    ControlDescription d[2];
    // Both fields get the opposite of what the copies must hold, so a plain copy would fail.
    d[0].normalized = 0;
    d[1].meter = 1;
    editor->setControlDescriptions(d, 2);
    ASSERT_EQ(editor->getDescriptionCount(), 2);
    EXPECT_EQ(editor->getDescriptions()[0].normalized, 1);
    EXPECT_EQ(editor->getDescriptions()[1].meter, 0);
    // A null array counts as empty whatever the count says, and it replaces the two earlier
    // descriptions.
    editor->setControlDescriptions(nullptr, 5);
    EXPECT_EQ(editor->getDescriptionCount(), 0);
}

TEST_F(EditorLoad, RejectedTextShowsError21AndChangesNothing)
{
    editor->loadDescription(kProductDescription, CEditorBasis::kLoadAll);
    const std::vector<ParameterRecord> records = recordsOf(table);
    const int descriptions = editor->getDescriptionCount();
    // Differs from the loaded value, so a rejected load that still reset the parameters would
    // show.
    table.setRealValue(0, 100.0f);

    // The knob is well formed and comes before the wrong end tag, so applying elements while
    // parsing would already have changed the descriptions.
    editor->apply("<template><knob name=\"x\"/></oops>", CEditorBasis::kLoadAll);
    EXPECT_EQ(messages, (std::vector<std::string>{"Reverb: Error 21"}));
    EXPECT_EQ(editor->getDescriptionCount(), descriptions);
    EXPECT_EQ(editor->getBitmaps().getCount(), 4);
    EXPECT_FLOAT_EQ(table.peekRealValue(0), 100.0f);
    EXPECT_STREQ(table.getRecord(6)->name, records[6].name);
}

TEST_F(EditorLoad, AMissingResourceRaisesResourceNotFound)
{
    try
    {
        editor->loadDescription(2002, CEditorBasis::kLoadAll);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Resource Not Found");
    }
    // The first id exists and only the second is missing, so initEditor has to reach beyond the
    // main description to throw.
    const UiResourceDescriptor wrong{2001, 2003, 2001, "ui.bin"};
    TestEditor other(&effect, &table, &wrong);
    EXPECT_THROW(other.initEditor(), std::runtime_error);
}

TEST_F(EditorLoad, WithoutADescriptorNothingIsRead)
{
    TestEditor plain(&effect, &table, nullptr);
    plain.initEditor();
    EXPECT_EQ(plain.getDescriptor().mainId, -1);
    EXPECT_EQ(plain.rectangle().right, 0);
    EXPECT_EQ(plain.getDescriptionCount(), 0);
    // The table has no names of its own; they arrive with a description.
    EXPECT_EQ(table.getRecord(0)->name[0], '\0');
}

TEST_F(EditorLoad, EmptyAndGarbageResourcesNeverBreakTheEditor)
{
    editor->apply("", CEditorBasis::kLoadAll);
    EXPECT_EQ(editor->rectangle().right, 0);
    EXPECT_TRUE(messages.empty());
    std::mt19937 random(21);
    // Lengths on and off the 16-byte block: output is rounded up, so 1 and 15 give 16, and 4330
    // gives 4336, as 4336 itself does. The fixed seed makes a failure repeatable.
    for (const std::size_t length : {1u, 15u, 4330u, 4336u})
    {
        std::string bytes(length, ' ');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::istringstream input(bytes);
        std::ostringstream output;
        editor->decipherStream(input, output);
        EXPECT_EQ(output.str().size(), (length + 15) / 16 * 16);
        // A new editor for each length, so nothing from an earlier round can supply a size.
        TestEditor fresh(&effect, &table, nullptr);
        fresh.apply(output.str(), CEditorBasis::kLoadAll);
        EXPECT_EQ(fresh.rectangle().right, 0); // the plug-in then goes without an editor
    }
}

TEST(BitmapCache, ClearGivesEveryBitmapBackAndEmptiesTheSpan)
{
    BitmapCache cache;
    // Unsorted and with 1004 twice: the span is still 1001 to 1004, four slots, and with -1 as the
    // wanted default the smallest id is taken.
    const int ids[] = {1004, 1001, 1004, 1003};
    cache.load(ids, 4, -1);
    EXPECT_EQ(cache.getCount(), 4);
    EXPECT_EQ(cache.getDefaultId(), 1001);
    CBitmap* about = cache.get(1004);
    ASSERT_NE(about, nullptr);
    about->remember(); // a view that still draws it
    cache.clear();
    // Only the test's own reference is left; one the cache failed to give back would make this
    // more than 1. The bitmap must not be touched after the forget below.
    EXPECT_EQ(about->getNbReference(), 1);
    about->forget();
    EXPECT_EQ(cache.getCount(), 0);
    EXPECT_EQ(cache.get(1001), nullptr);
    EXPECT_EQ(cache.getDefault(), nullptr);

    // The widest span of non-negative ids has 2147483647 - 0 + 1 slots, one more than a 32-bit int
    // holds, so the count must be computed in 64 bits.
    const int far[] = {0, 2147483647};
    cache.load(far, 2, 5);
    EXPECT_EQ(cache.getCount(), 2147483648LL);
    EXPECT_EQ(cache.getDefault(), nullptr);
}
