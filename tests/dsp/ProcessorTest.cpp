/*
 * Checks the block processing base classes through two small subclasses: one records how a long
 * block is cut into chunks, the other does simple arithmetic per channel. The convenience forms,
 * for a single frame, for offsets, in place or without a count, must all end in the one block
 * operation a subclass overrides. The last test covers a buffer that presents its array as a
 * single channel.
 */
#include "dsp/CBuffer.h"
#include "dsp/CLimitSamples.h"

#include <gtest/gtest.h>
#include <vector>

using standardLib::CBuffer;
using standardLib::CLimitSamples;
using standardLib::CProcessSamplesBasis;

namespace
{
// Records every chunk: its length and how far each channel pointer had advanced.
class ChunkRecorder : public CLimitSamples<float>
{
public:
    // Two inputs and one output; the base pointers are kept so that later pointers can be turned
    // into offsets.
    ChunkRecorder(float* inBase, float* outBase, int maxBlock)
        : CLimitSamples<float>(2, maxBlock, 1), m_inBase(inBase), m_outBase(outBase)
    {
    }
    // Touches no sample. The second input is measured from 10000 floats past the base, where the
    // test puts that channel, so a correct advance gives equal offsets on both inputs.
    void processChunk(float** in, float** out, int count) override
    {
        chunks.push_back({count, static_cast<int>(in[0] - m_inBase),
                          static_cast<int>(in[1] - (m_inBase + 10000)),
                          static_cast<int>(out[0] - m_outBase)});
    }
    struct Chunk
    {
        int count, in0, in1, out0;
        // Lets the test compare whole vectors of chunks at once.
        bool operator==(const Chunk&) const = default;
    };
    std::vector<Chunk> chunks;

private:
    float* m_inBase;
    float* m_outBase;
};

struct ChunkCase
{
    int maxBlock;
    int count;
    std::vector<int> chunks;
};

class ChunkCases : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(ChunkCases, BlockIsCutIntoChunksOfAtMostMaxBlock)
{
    const ChunkCase c = GetParam();
    std::vector<float> in(20000), out(10000);
    float* inPtrs[] = {in.data(), in.data() + 10000};
    float* outPtrs[] = {out.data()};
    ChunkRecorder r(in.data(), out.data(), c.maxBlock);
    r.process(inPtrs, outPtrs, c.count);
    std::vector<ChunkRecorder::Chunk> expected;
    int offset = 0;
    for (int k : c.chunks)
    {
        expected.push_back({k, offset, offset, offset});
        offset += k;
    }
    EXPECT_EQ(r.chunks, expected);
}

// 1300 splits into 512 + 512 + 276. A zero or negative count makes no chunk, and a block limit of
// 0 must end without one instead of looping forever.
INSTANTIATE_TEST_SUITE_P(Table, ChunkCases,
                         ::testing::Values(ChunkCase{512, 1300, {512, 512, 276}},
                                           ChunkCase{512, 512, {512}}, ChunkCase{512, 0, {}},
                                           ChunkCase{512, -3, {}}, ChunkCase{1, 3, {1, 1, 1}},
                                           ChunkCase{0, 100, {}}));

TEST(ProcessSamples, EntryPointsWithoutACountUseMaxBlock)
{
    std::vector<float> buf(10000);
    // The second pointer is one past the end of the buffer, which is fine here because the
    // recorder subtracts pointers and never reads through them.
    float* ptrs[] = {buf.data(), buf.data() + 10000};
    float* outPtrs[] = {buf.data()};
    ChunkRecorder r(buf.data(), buf.data(), 300);
    r.process(ptrs, outPtrs);
    ASSERT_EQ(r.chunks.size(), 1u);
    EXPECT_EQ(r.chunks[0].count, 300);
}

// Channel c of the output is channel c of the input times (c + 1) plus 10.
class Scale : public CProcessSamplesBasis<float>
{
public:
    Scale() : CProcessSamplesBasis<float>(2, 64, 2) {}
    using CProcessSamplesBasis<float>::process;
    // Overriding one overload hides the others of that name, hence the using line above. The
    // different factor per channel reveals swapped channels.
    void process(float** in, float** out, int count) override
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < count; ++i)
                out[c][i] = in[c][i] * static_cast<float>(c + 1) + 10.0f;
        ++calls;
    }
    int calls = 0;
};

TEST(ProcessSamples, ProcessFrameHandlesOneInterleavedFrame)
{
    Scale s;
    float in[] = {1.0f, 2.0f};
    float out[] = {0.0f, 0.0f};
    // A frame holds one sample per channel side by side: 1 * 1 + 10 = 11 and 2 * 2 + 10 = 14.
    s.processFrame(in, out);
    EXPECT_EQ(out[0], 11.0f);
    EXPECT_EQ(out[1], 14.0f);
    s.processFrameInPlace(in);
    EXPECT_EQ(in[0], 11.0f);
    EXPECT_EQ(in[1], 14.0f);
    EXPECT_EQ(s.calls, 2);
}

TEST(ProcessSamples, OffsetAndInPlaceFormsReachTheBlockOperation)
{
    Scale s;
    std::vector<float> a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, oa(4, 0.0f), ob(4, 0.0f);
    float* in[] = {a.data(), b.data()};
    float* out[] = {oa.data(), ob.data()};
    // Reads from index 1 and writes from index 2: a gives 2 + 10 and 3 + 10, b gives 6 * 2 + 10
    // and 7 * 2 + 10.
    s.processOffset(in, 1, out, 2, 2);
    EXPECT_EQ(oa, (std::vector<float>{0, 0, 12, 13}));
    EXPECT_EQ(ob, (std::vector<float>{0, 0, 22, 24}));
    // A count of 1 changes the first sample of each channel and leaves a[1] as it was.
    s.processInPlace(in, 1);
    EXPECT_EQ(a[0], 11.0f);
    EXPECT_EQ(b[0], 20.0f);
    EXPECT_EQ(a[1], 2.0f);
    EXPECT_EQ(s.getLatency(), 0);
}

TEST(Buffer, IsOneChannelHoldingItsArray)
{
    CBuffer<float*> b(3);
    EXPECT_EQ(b.size(), 3);
    EXPECT_EQ(b[0], nullptr);
    float x = 0.0f;
    b.fill(&x);
    void* channel = nullptr;
    EXPECT_TRUE(b.getChannel(0, channel));
    EXPECT_EQ(channel, static_cast<void*>(b.data()));
    // A channel that does not exist also resets the pointer to null, so the caller cannot go on
    // with the old one.
    EXPECT_FALSE(b.getChannel(1, channel));
    EXPECT_EQ(channel, nullptr);
    int n = 0;
    EXPECT_TRUE(b.getNumChannels(n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b[2], &x);
    // Resizing drops the filled pointers; even the elements that existed before are null
    // afterwards.
    b.resize(5);
    EXPECT_EQ(b.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b[i], nullptr);
}
} // namespace
