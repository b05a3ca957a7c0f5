/*
 * Drives the built plug-in module through its host interface with six-channel buffers and judges
 * the sound that comes back: silence where no engine exists, a dry impulse with a tail behind it,
 * and exact zeros once the tail has ended. A signal goes through play, which cuts it into blocks,
 * and the output is then tested for zeros, for ringing or for equality with another run. Where the
 * right samples are not known beforehand, a second instance of the same module gives the
 * reference. Those comparisons are exact, so both instances must share program, rate and earlier
 * input.
 */
#include "EngineTestSupport.h"
#include "ModuleFixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{

// Width of the buffers below; it has to match the six inputs and six outputs that the module
// announces, since the plug-in gets one pointer for each.
constexpr int kChannels = 6;
// Put into output buffers before a call, so that a frame the plug-in leaves unwritten shows as 7
// and cannot pass for silence.
constexpr float kSentinel = 7.0f;

// Runs in through the plug-in in blocks of the given lengths, cycling through them.
void play(PluginHost& host, Channels& in, Channels& out, const std::vector<int>& blocks)
{
    // Frames already sent; input and output advance together, so the output lines up with the
    // input frame for frame.
    int off = 0;
    // The list needs at least one positive length: an empty one would divide by zero in the
    // remainder, and one of zeros alone would not end. A zero among other lengths is fine, as it
    // makes an empty call and the loop moves on to the next length.
    for (std::size_t b = 0; off < in.frames(); ++b)
    {
        // The last block shrinks to what is left: 20000 frames in blocks of 1024 make 19 full
        // calls and one of 544.
        const int n = std::min(blocks[b % blocks.size()], in.frames() - off);
        host.processReplacing(in.at(off), out.at(off), n);
        off += n;
    }
}

// Sets one frame on channel 0 and counts on a new buffer holding zeros elsewhere, as the silence
// buffers below do. Sound on another channel must then come from the reverberation.
Channels impulse(int frames)
{
    Channels in(kChannels, frames);
    in[0][0] = 1.0f;
    return in;
}

// The comparison is exact, with no threshold: a tiny remainder of a tail counts as sound, and so
// does a NaN, while a negative zero counts as silence.
bool allZero(const Channels& c)
{
    for (int ch = 0; ch < c.channels(); ++ch)
        for (float x : c[ch])
            if (x != 0.0f)
                return false;
    return true;
}

// Some sample of frames from .. to - 1 is not 0: the reverberation is sparse at first.
bool rings(const std::vector<float>& c, int from, int to)
{
    // The upper bound is exclusive and must not exceed the length of the channel. A NaN also
    // counts as ringing, so tests that care check for finite samples separately.
    for (int j = from; j < to; ++j)
        if (c[j] != 0.0f)
            return true;
    return false;
}

TEST_F(ModuleTest, BlocksWithoutAnEngineWriteSilenceOnEveryOutput)
{
    // Before the first resume no engine exists, and a first block longer than the block size
    // builds none on the audio thread: the host's buffers never keep what they held, in place
    // (the outputs are the inputs) too.
    for (int frames : {1, 512, 2048})
    {
        Channels in = impulse(frames), out(kChannels, frames);
        // With the sentinel in place, zeros after the call prove that the plug-in wrote them.
        out.fill(kSentinel);
        host->processReplacing(in.ptrs(), out.ptrs(), frames);
        EXPECT_TRUE(allZero(out)) << frames;
        in.fill(kSentinel);
        // Input and output are the same pointers here, so a plug-in that just returned without an
        // engine would leave the sentinel in the buffer.
        host->processReplacing(in.ptrs(), in.ptrs(), frames);
        EXPECT_TRUE(allZero(in)) << frames;
    }
    // The same 2048 frames that gave silence above now sound, which ties the silence to the
    // missing engine and not to the length of the call.
    host->resume();
    Channels in = impulse(2048), out(kChannels, 2048);
    host->processReplacing(in.ptrs(), out.ptrs(), 2048);
    EXPECT_GE(out[0][0], 1.0f);
    // Channel 1 had no input, so a nonzero sample here is reverberation and not the dry signal.
    EXPECT_TRUE(rings(out[1], 1024, 2048));
}

TEST_F(ModuleTest, OversizedBlockInTheMiddleSoundsAsTheHostHadSplitIt)
{
    // The engine renders the long call in pieces of its block size and keeps its state: the
    // tail goes on, sample for sample as when the host cuts the call into announced blocks.
    constexpr int kFrames = 8192;
    Channels in(kChannels, kFrames), whole(kChannels, kFrames), split(kChannels, kFrames);
    in.noise(61);
    // Noise fills the first 2048 frames and the rest is silent, so later output is tail alone and
    // depends on state carried from block to block.
    for (int j = 2048; j < kFrames; ++j)
        for (int ch = 0; ch < kChannels; ++ch)
            in[ch][j] = 0.0f;
    std::string error;
    auto other = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(other) << error;
    // Both instances announce 512 frames; the long call below is eight times that.
    host->start(44100.0f, 512);
    other->start(44100.0f, 512);
    // The third call covers frames 1024 to 5119 in one go. The reference instance gets the same
    // frames in calls of 512.
    play(*host, in, whole, {512, 512, 4096, 512});
    play(*other, in, split, {512});
    // Frames 3072 to 5119 lie inside the long call and after the end of the noise. Sound there
    // rules out that the comparison below passes on two silent stretches.
    EXPECT_TRUE(rings(whole[1], 1024 + 2048, 1024 + 4096));
    for (int ch = 0; ch < kChannels; ++ch)
        EXPECT_EQ(whole[ch], split[ch]) << "channel " << ch;
}

TEST_F(ModuleTest, SampleRateChangeRecreatesTheEngineAndPushesEveryParameter)
{
    // The program is chosen before the resume, in the same order as on the fresh instance further
    // down, so that both start from the same settings.
    host->dispatch(vst2::effSetProgram, 0, 4);
    host->resume();
    Channels in = impulse(1024), out(kChannels, 1024), silence(kChannels, 1024);
    play(*host, in, out, {1024});

    host->setSampleRate(44100.0f); // the current rate: the tail goes on
    play(*host, silence, out, {1024});
    EXPECT_FALSE(allZero(out));

    // A rate that differs replaces the engine, and the old tail goes with it; the silent block
    // must therefore come out as exact zeros without a resume.
    host->setSampleRate(48000.0f);
    play(*host, silence, out, {1024});
    EXPECT_TRUE(allZero(out));

    // The same program on an instance built at 48 kHz from the start.
    std::string error;
    auto fresh = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(fresh) << error;
    fresh->dispatch(vst2::effSetProgram, 0, 4);
    fresh->setSampleRate(48000.0f);
    fresh->resume();
    // The first instance has rendered one silent block since its rate changed. This gives the
    // fresh one the same history, so that both engines are in the same state when the impulse
    // arrives.
    play(*fresh, silence, out, {1024});
    Channels a = impulse(8192), outA(kChannels, 8192), outB(kChannels, 8192);
    play(*host, a, outA, {1024});
    play(*fresh, a, outB, {1024});
    // Equal samples on six channels show that the new engine received the whole program: a
    // parameter left at an engine default would alter the tail.
    for (int ch = 0; ch < kChannels; ++ch)
        EXPECT_EQ(outA[ch], outB[ch]) << "channel " << ch;
}

TEST_F(ModuleTest, NonsenseRatesAndBlockSizesAreRefused)
{
    host->resume();
    Channels in = impulse(1024), out(kChannels, 1024), silence(kChannels, 1024);
    // Leaves a tail in the engine. It serves as the witness: had a refused value led to a new
    // engine, the tail would be gone.
    play(*host, in, out, {1024});
    for (float rate : {0.0f, -44100.0f, NAN, INFINITY, 1e6f})
        host->setSampleRate(rate);
    // 70000 lies above the largest block of 65536 frames; zero and negative sizes are refused as
    // well.
    for (int size : {0, -5, 70000})
        host->setBlockSize(size);
    play(*host, silence, out, {1024}); // not re-created: the tail rings on
    EXPECT_FALSE(allZero(out));
    EXPECT_TRUE(out.allFinite());
}

TEST_F(ModuleTest, CallLongerThanTheLargestBlockIsProcessedInPieces)
{
    host->resume();
    // One call of 65536 frames cannot hold this, so the plug-in has to render 65536 and then 4464.
    constexpr int kFrames = 70000;
    Channels in = impulse(kFrames), out(kChannels, kFrames);
    // The second impulse falls 464 frames into the second piece, so its dry sound proves that this
    // piece is read and written at the right offset.
    in[0][66000] = 1.0f;
    out.fill(kSentinel);
    host->processReplacing(in.ptrs(), out.ptrs(), kFrames);
    EXPECT_TRUE(out.allFinite());
    EXPECT_GE(out[0][0], 1.0f);
    EXPECT_GE(out[0][66000], 1.0f);
    // Shows that the output was written up to its final frame.
    EXPECT_NE(out[1][kFrames - 1], kSentinel);

    // It sounds as the same frames sent in calls of the largest block and the rest.
    std::string error;
    auto pieces = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(pieces) << error;
    pieces->resume();
    Channels outPieces(kChannels, kFrames);
    // Makes the same cut from outside, 65536 and then 4464 frames, so the two outputs must agree
    // exactly.
    play(*pieces, in, outPieces, {65536});
    for (int ch = 0; ch < kChannels; ++ch)
        EXPECT_EQ(out[ch], outPieces[ch]) << "channel " << ch;
}

TEST_F(ModuleTest, SuspendClearsTheTailAndProcessingStillRuns)
{
    host->resume();
    Channels in = impulse(4096), out(kChannels, 4096), silence(kChannels, 4096);
    play(*host, in, out, {512});
    host->suspend();
    // No resume comes in between: a suspended plug-in still accepts blocks, and silence in gives
    // silence out because the tail was dropped.
    play(*host, silence, out, {512});
    EXPECT_TRUE(allZero(out));
    // The impulse sounds with its tail again, so the suspend cleared the state of the engine
    // without disabling it.
    play(*host, in, out, {512});
    EXPECT_GE(out[0][0], 1.0f);
    EXPECT_TRUE(rings(out[1], 500, 4096));
}

// The impulse response of every factory program: finite, starting with the dry impulse and
// decaying to exact zeros.
class FactoryImpulse : public ModuleTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FactoryImpulse, IsFiniteStartsDryAndDecaysToExactZeros)
{
    host->dispatch(vst2::effSetProgram, 0, GetParam());
    host->resume();
    constexpr int kBlock = 1024;
    Channels in = impulse(kBlock), out(kChannels, kBlock), silence(kChannels, kBlock);
    play(*host, in, out, {kBlock});
    EXPECT_GE(out[0][0], 1.0f);
    // The first frame holds the dry impulse and may exceed it slightly; the bound works out at
    // 1.16668.
    EXPECT_LE(out[0][0], 1.0f + 0.8334f * 0.2f);
    int block = 1;
    // The limit is 2583 blocks of 1024 frames, just under a minute at 44100 Hz. The block already
    // rendered is checked before the next one, so after the loop out holds the last output
    // whichever way it ended.
    for (; block < 60 * 44100 / kBlock; ++block)
    {
        ASSERT_TRUE(out.allFinite()) << "block " << block;
        if (allZero(out))
            break;
        play(*host, silence, out, {kBlock});
    }
    EXPECT_TRUE(allZero(out)) << "still ringing after a minute";
    // One more silent block must stay at zero, so that a quiet gap in a sparse tail is not taken
    // for its end.
    play(*host, silence, out, {kBlock});
    EXPECT_TRUE(allZero(out));
}

// The upper bound is exclusive: programs 0 to 9.
INSTANTIATE_TEST_SUITE_P(Programs, FactoryImpulse, ::testing::Range(0, 10));

// Each of the seven parameters, moved away from the program's value, changes the sound.
class EveryParameter : public ModuleTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryParameter, ChangesTheImpulseResponse)
{
    std::string error;
    auto moved = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(moved) << error;
    const int i = GetParam();
    const float v = host->getParameter(i);
    // Moves towards the far side, so the value shifts by 0.4 and stays within 0 to 1 without being
    // clamped: 0.66 becomes 0.26, and 0.1 becomes 0.5.
    moved->setParameter(i, v < 0.5f ? v + 0.4f : v - 0.4f);
    Channels in = impulse(20000), outA(kChannels, 20000), outB(kChannels, 20000);
    for (PluginHost* h : {host.get(), moved.get()})
        h->resume();
    play(*host, in, outA, {1024});
    play(*moved, in, outB, {1024});
    // Channel 1 carries no dry signal, so a difference here is a difference in the reverberation.
    EXPECT_NE(outA[1], outB[1]);
    EXPECT_TRUE(outB.allFinite());
}

INSTANTIATE_TEST_SUITE_P(Parameters, EveryParameter, ::testing::Range(0, 7));

// From the lowest to the highest common rate the reverb stays finite and its tail ends.
class Rates : public ModuleTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(Rates, ImpulseResponseIsFiniteAndEnds)
{
    host->setSampleRate(GetParam());
    host->dispatch(vst2::effSetProgram, 0, 4); // the largest room
    host->resume();
    Channels in = impulse(8192), out(kChannels, 8192), silence(kChannels, 8192);
    play(*host, in, out, {8192});
    EXPECT_TRUE(rings(out[1], 100, 8192));
    // At most 200 silent blocks of 8192 frames follow, which is about 74 seconds at 22050 Hz but
    // 8.5 seconds at 192000 Hz. The tail has to end within that at each rate.
    for (int block = 0; block < 200 && !allZero(out); ++block)
    {
        ASSERT_TRUE(out.allFinite());
        play(*host, silence, out, {8192});
    }
    EXPECT_TRUE(allZero(out));
}

INSTANTIATE_TEST_SUITE_P(Common, Rates, ::testing::Values(22050.0f, 96000.0f, 192000.0f));

// Hosts call in many orders; afterwards the plug-in sounds as after a plain resume.
struct CallOrder
{
    // Becomes the suffix of the test name, so it may hold just letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    // Runs on a fresh instance before the comparison, and may leave it suspended, on another
    // program or with a tail still sounding.
    std::function<void(PluginHost&)> calls;
};

class HostCallOrders : public ModuleTest, public ::testing::WithParamInterface<CallOrder>
{
};

TEST_P(HostCallOrders, AreHarmlessAndGiveTheRightSound)
{
    // Whatever state this leaves behind, the program change and the resume below must bring the
    // instance level with one that saw none of these calls.
    GetParam().calls(*host);

    std::string error;
    auto plain = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(plain) << error;
    for (PluginHost* h : {host.get(), plain.get()})
    {
        h->dispatch(vst2::effSetProgram, 0, 7);
        h->resume();
    }
    Channels in = impulse(20000), outA(kChannels, 20000), outB(kChannels, 20000);
    // A second source on channel 4 makes the sound depend on the channel map, so that a map left
    // over from another arrangement would show.
    in[4][300] = 0.5f;
    // Uneven lengths move the block borders about. One cycle is 2966 frames, so 20000 frames take
    // six cycles, four more blocks and a last one of 262.
    const std::vector<int> split = {17, 1024, 1, 900, 1024};
    play(*host, in, outA, split);
    play(*plain, in, outB, split);
    for (int ch = 0; ch < kChannels; ++ch)
        EXPECT_EQ(outA[ch], outB[ch]) << "channel " << ch;
}

Channels& noiseBlock()
{
    // Filled on the first call and shared by the cases afterwards; play hands it out as input with
    // a separate output, so the noise stays the same from case to case.
    static Channels c = []
    {
        Channels n(kChannels, 9000);
        n.noise(22);
        return n;
    }();
    return c;
}

// Returns void because a fatal assertion needs that. A failure leaves this helper but not the
// calling lambda, which carries on with its next call.
void playNoise(PluginHost& h, const std::vector<int>& blocks)
{
    Channels out(kChannels, 9000);
    play(h, noiseBlock(), out, blocks);
    ASSERT_TRUE(out.allFinite());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, HostCallOrders,
    ::testing::Values(CallOrder{"SuspendWithoutResume", [](PluginHost& h) { h.suspend(); }},
                      CallOrder{"ResumeTwice",
                                [](PluginHost& h)
                                {
                                    h.resume();
                                    h.resume();
                                }},
                      CallOrder{"ChunkBetweenTwoResumes",
                                [](PluginHost& h)
                                {
                                    h.resume();
                                    playNoise(h, {512});
                                    // Takes the bank while a tail is sounding and loads the same
                                    // bytes back, so the settings do not change but the load path
                                    // runs between two resumes.
                                    std::vector<unsigned char> bank = h.chunk(false);
                                    h.setChunk(bank, false);
                                    h.resume();
                                }},
                      CallOrder{"ProgramChangesWhileProcessing",
                                [](PluginHost& h)
                                {
                                    h.resume();
                                    // Switches programs without a resume in between, so each
                                    // change has to reach an engine that is still ringing from the
                                    // one before.
                                    for (int p = 0; p < 10; ++p)
                                    {
                                        h.dispatch(vst2::effSetProgram, 0, p);
                                        playNoise(h, {333});
                                    }
                                }},
                      CallOrder{"ProcessingWhileStopped",
                                [](PluginHost& h)
                                {
                                    h.resume();
                                    h.suspend();
                                    // Blocks may still arrive after a suspend; the output must
                                    // stay finite.
                                    playNoise(h, {1024});
                                }},
                      CallOrder{"BlocksOfVaryingLengthBeyondTheMaximum",
                                [](PluginHost& h)
                                {
                                    h.resume();
                                    // Mixes a single frame, an empty call and lengths beyond the
                                    // announced size; one cycle adds up to 8192 of the 9000
                                    // frames.
                                    playNoise(h, {1, 1024, 7, 3000, 4096, 0, 64});
                                    // The longer calls can raise the block size, so a definite
                                    // size is set again before the comparison.
                                    h.setBlockSize(1024);
                                }},
                      CallOrder{"SpeakerArrangementThenBack",
                                [](PluginHost& h)
                                {
                                    vst2::VstSpeakerArrangement a = speakerArrangement(2);
                                    // The opcode takes two arrangements, the inputs through the
                                    // value and the outputs through the pointer; here both are the
                                    // same one.
                                    h.dispatch(vst2::effSetSpeakerArrangement, 0,
                                               reinterpret_cast<vst2::intptr>(&a), &a);
                                    h.resume();
                                    playNoise(h, {512});
                                    vst2::VstSpeakerArrangement five{};
                                    five.numChannels = 6;
                                    const int types[6] = {vst2::kSpeakerL,  vst2::kSpeakerR,
                                                          vst2::kSpeakerC,  vst2::kSpeakerLfe,
                                                          vst2::kSpeakerLs, vst2::kSpeakerRs};
                                    for (int i = 0; i < 6; ++i)
                                        five.speakers[i].type = types[i];
                                    // Comes after noise has run in stereo, so the six-channel map
                                    // has to replace the stereo one. The resume follows in the
                                    // test body.
                                    h.dispatch(vst2::effSetSpeakerArrangement, 0,
                                               reinterpret_cast<vst2::intptr>(&five), &five);
                                }}),
    [](const ::testing::TestParamInfo<CallOrder>& info) { return std::string(info.param.name); });

TEST_F(ModuleTest, StereoArrangementKeepsTheOtherChannelsDry)
{
    vst2::VstSpeakerArrangement a = speakerArrangement(2);
    EXPECT_EQ(
        host->dispatch(vst2::effSetSpeakerArrangement, 0, reinterpret_cast<vst2::intptr>(&a), &a),
        1);
    host->resume();
    Channels in = impulse(4096), out(kChannels, 4096);
    // Gives a channel outside the stereo pair a signal of its own, so that passing it through
    // differs from writing silence.
    in[3][10] = 0.25f;
    play(*host, in, out, {1024});
    EXPECT_TRUE(rings(out[1], 1000, 4096));
    // Equality is exact: these channels pass at unity gain, with no reverberation from the front
    // pair mixed in.
    for (int ch = 2; ch < kChannels; ++ch)
        EXPECT_EQ(out[ch], in[ch]) << "channel " << ch;
}

TEST_F(ModuleTest, WithoutArrangementChannelsAreTheStandardFivePointOne)
{
    host->resume();
    Channels in = impulse(4096), out(kChannels, 4096);
    in[3][10] = 0.25f; // the LFE
    play(*host, in, out, {1024});
    EXPECT_EQ(out[3], in[3]);
    // Channel 0 is left out because it carries the impulse itself; the other four can ring from
    // the reverberation alone.
    for (int ch : {1, 2, 4, 5})
        EXPECT_TRUE(rings(out[ch], 1000, 4096)) << "channel " << ch;
    // A null arrangement keeps the map.
    host->dispatch(vst2::effSetSpeakerArrangement, 0, 0, nullptr);
    // The engine still holds the tail of the first run, and even so nothing of it may reach the
    // LFE channel.
    play(*host, in, out, {1024});
    EXPECT_EQ(out[3], in[3]);
}

} // namespace
