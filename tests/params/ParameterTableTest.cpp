/*
 * Exercises the parameter table through COpcodesBasis and, for a full set of parameters,
 * LumoReverbOpcodes. A record is defined in a slot, written in real or normalised units, and read
 * back either by a get call, which clears the slot's changed mark, or by a peek call, which leaves
 * it. Much of the checking concerns the changed count, which has to stay equal to the number of
 * marked slots however often a slot is marked, cleared or defined again. The rest covers data
 * buffers, redefinition, indices outside the table and nested loading.
 */
#include "params/LumoReverbOpcodes.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

// Fields not named here keep the defaults of ParameterRecord. Tests that need a data size, texts
// or an untracked parameter change the record before defining it.
ParameterRecord makeRecord(int index, float min, float max, float step, float value = 0.0f)
{
    ParameterRecord r;
    r.index = index;
    r.min = min;
    r.max = max;
    r.step = step;
    r.value = value;
    return r;
}

// x is the normalised input, while stored is the expected result in real units between min and
// max.
struct QuantiseCase
{
    float min, max, step, x, stored;
};

class ParameterTableQuantise : public ::testing::TestWithParam<QuantiseCase>
{
};

TEST_P(ParameterTableQuantise, SetNormalizedStoresTheNearestStep)
{
    const QuantiseCase c = GetParam();
    COpcodesBasis table(1);
    table.defineParameter(makeRecord(0, c.min, c.max, c.step));
    table.setNormalized(0, c.x);
    EXPECT_NEAR(table.peekRealValue(0), c.stored, 1e-5f);
    // The normalised value is derived from what was stored, not from the input: 0.34 with a step
    // of 0.1 reads back as 0.3.
    EXPECT_NEAR(table.peekNormalized(0), (c.stored - c.min) / (c.max - c.min), 1e-6f);
}

// The real value is min + x * (max - min), then rounded to a step. In the last row 0.6 of a range
// of 30 is 18 above -18, which has to come out as 0. The 0.35 row lies halfway between two steps
// and goes up.
INSTANTIATE_TEST_SUITE_P(
    Table, ParameterTableQuantise,
    ::testing::Values(QuantiseCase{0, 1, 0.1f, 0.34f, 0.3f}, QuantiseCase{0, 1, 0.1f, 0.35f, 0.4f},
                      QuantiseCase{0, 1, 0.0f, 0.34f, 0.34f},    // continuous
                      QuantiseCase{10, 30, 0.0f, 0.25f, 15.0f},  // continuous, offset range
                      QuantiseCase{0, 1, 0.1f, 1.5f, 1.5f},      // no clamping
                      QuantiseCase{0, 250, 0.1f, 0.0001f, 0.0f}, // below half a step from 0
                      QuantiseCase{-18, 12, 0.1f, 0.6f, 0.0f}));

TEST(ParameterTable, DefinitionComputesScaleAndStepCount)
{
    COpcodesBasis table(2);
    table.defineParameter(makeRecord(0, -24, 0, 0.1f));
    table.defineParameter(makeRecord(1, 0, 1, 0.0f));
    // The scale is the reciprocal of the range, here 0 - (-24) = 24. The step count is range over
    // step, 24 / 0.1 = 240, and 0 stands for a continuous parameter.
    EXPECT_FLOAT_EQ(table.getRecord(0)->scale, 1.0f / 24.0f);
    EXPECT_NEAR(table.getStepCount(0), 240.0f, 1e-3f);
    EXPECT_EQ(table.getStepCount(1), 0.0f);
}

TEST(ParameterTable, ChangedCountFollowsTheMarks)
{
    LumoReverbOpcodes table;
    EXPECT_EQ(table.getChangedCount(), 0);
    for (int i = 0; i < LumoReverbOpcodes::kNumParams; ++i)
        table.defineParameter(makeRecord(i, 0, 1, 0.1f));
    EXPECT_EQ(table.getChangedCount(), 7); // a defined parameter counts as changed

    // Slot 3 is already marked, so defining it again must not add to the count a second time.
    table.defineParameter(makeRecord(3, 0, 2, 0.1f)); // the same slot again
    EXPECT_EQ(table.getChangedCount(), 7);

    // Reading takes the mark away, so the clearChanged that follows finds nothing to clear. The
    // two calls together lower the count by one, from 7 to 6.
    table.getRealValue(0);
    table.clearChanged(0); // already clear
    EXPECT_EQ(table.getChangedCount(), 6);
    table.markChanged(1); // already marked
    EXPECT_EQ(table.getChangedCount(), 6);

    table.markAllChanged();
    EXPECT_EQ(table.getChangedCount(), 7);
    // getNormalized clears the mark just as getRealValue does, so one pass over the slots brings
    // the count to zero.
    for (int i = 0; i < LumoReverbOpcodes::kNumParams; ++i)
        table.getNormalized(i);
    EXPECT_EQ(table.getChangedCount(), 0);
    // Clearing an unmarked slot when the count is zero must not take it to -1.
    table.clearChanged(2);
    EXPECT_EQ(table.getChangedCount(), 0);
}

TEST(ParameterTable, UntrackedParameterNeverCountsAsChanged)
{
    COpcodesBasis table(1);
    ParameterRecord r = makeRecord(0, 0, 1, 0.1f);
    // With both fields at 0 the definition brings no mark of its own, and neither a write nor
    // markAllChanged may add one.
    r.tracked = 0;
    r.changed = 0;
    table.defineParameter(r);
    table.setRealValue(0, 0.5f);
    table.markAllChanged();
    EXPECT_EQ(table.getChangedCount(), 0);
    EXPECT_FALSE(table.isChanged(0));
}

TEST(ParameterTable, ReadingClearsTheMarkBeforeTheValueIsTaken)
{
    COpcodesBasis table(1);
    table.defineParameter(makeRecord(0, 0, 1, 0.0f));
    table.setRealValue(0, 0.25f);
    EXPECT_FLOAT_EQ(table.peekRealValue(0), 0.25f);
    EXPECT_TRUE(table.isChanged(0)); // peeking leaves the mark
    EXPECT_FLOAT_EQ(table.getRealValue(0), 0.25f);
    EXPECT_FALSE(table.isChanged(0));
}

TEST(ParameterTable, FullLengthTextsAreCutToTheirField)
{
    COpcodesBasis table(1);
    ParameterRecord r = makeRecord(0, 0, 1, 0.1f);
    // Both fields are filled to their last byte with no terminating zero. The table has to end its
    // own copies, otherwise strlen would run on into the neighbouring memory.
    std::memset(r.name, 'n', sizeof(r.name));
    std::memset(r.label, 'l', sizeof(r.label));
    table.defineParameter(r);
    EXPECT_EQ(std::strlen(table.getRecord(0)->name), 63u);
    EXPECT_EQ(std::strlen(table.getRecord(0)->label), 63u);
}

TEST(ParameterTable, OutsideIndicesAreIgnored)
{
    COpcodesBasis table(2);
    // 2 is the first index past a table of two slots. A refused definition must leave the changed
    // count alone.
    EXPECT_FALSE(table.defineParameter(makeRecord(2, 0, 1, 0.1f)));
    EXPECT_FALSE(table.defineParameter(makeRecord(-1, 0, 1, 0.1f)));
    EXPECT_EQ(table.getChangedCount(), 0);
    // Writes to these indices do nothing, and reads give a fixed answer: 0 for values, -1 for
    // track count and style, null for the record.
    for (int i : {-1, 2, 1000})
    {
        table.setRealValue(i, 3.0f);
        table.setNormalized(i, 0.5f);
        table.markChanged(i);
        table.setControl(i, 4);
        EXPECT_EQ(table.peekRealValue(i), 0.0f);
        EXPECT_EQ(table.getNormalized(i), 0.0f);
        EXPECT_EQ(table.getDefaultNormalized(i), 0.0f);
        EXPECT_EQ(table.getNumTracks(i), -1);
        EXPECT_EQ(table.getStyle(i), -1);
        EXPECT_EQ(table.getRecord(i), nullptr);
        EXPECT_FALSE(table.isChanged(i));
    }
    EXPECT_EQ(table.getChangedCount(), 0);
}

TEST(ParameterTable, DataParameterHoldsItsBytesWithinItsSize)
{
    COpcodesBasis table(1);
    ParameterRecord r = makeRecord(0, 0, 1, 0.1f);
    r.size = 8;
    table.defineParameter(r);
    ASSERT_TRUE(table.isDataParameter(0));
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    table.setData(0, bytes);
    // The last two arguments are count and offset: 4 bytes from offset 6 would end at 10 in a
    // buffer of 8. The whole call is refused. Storing just the two bytes that fit would change the
    // end of the buffer and fail the comparison below.
    table.setData(0, bytes, 4, 6); // reaches past the buffer: refused
    table.setData(0, bytes, -1, 0);
    unsigned char back[8] = {};
    table.getData(0, back);
    EXPECT_EQ(std::memcmp(back, bytes, 8), 0);
    EXPECT_FALSE(table.isChanged(0));
    unsigned char part[2] = {};
    table.peekData(0, part, 2, 6);
    EXPECT_EQ(part[0], 7);
    EXPECT_EQ(part[1], 8);
}

TEST(ParameterTable, RedefiningWithKeptValuesKeepsValuesAndData)
{
    COpcodesBasis table(2);
    ParameterRecord data = makeRecord(0, 0, 1, 0.1f);
    data.size = 8;
    table.defineParameter(data);
    table.defineParameter(makeRecord(1, 0, 10, 1.0f, 5.0f));
    const unsigned char bytes[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    table.setData(0, bytes);
    table.setRealValue(1, 7.0f);

    // Slot 1 differs in both maximum and value from its first definition, so kept and replaced
    // contents can be told apart.
    ParameterRecord fresh[2] = {data, makeRecord(1, 0, 100, 1.0f, 50.0f)};
    table.redefineParameters(fresh, 2, true);
    unsigned char back[8] = {};
    table.peekData(0, back);
    EXPECT_EQ(std::memcmp(back, bytes, 8), 0);
    EXPECT_FLOAT_EQ(table.peekRealValue(1), 7.0f);
    EXPECT_FLOAT_EQ(table.getRecord(1)->max, 10.0f); // the definition stays too
    // Slot 1 was written and not read since, so it was still marked. Redefining with kept values
    // also clears the mark.
    EXPECT_FALSE(table.isChanged(1));

    // The array holds two records although the count says 5. The table has to limit the count to
    // its own slots before it reads, or it would run past the end of the array.
    table.redefineParameters(fresh, 5, false); // more records than slots
    EXPECT_FLOAT_EQ(table.peekRealValue(1), 50.0f);
    EXPECT_FLOAT_EQ(table.getRecord(1)->max, 100.0f);
    // Starts at 1 so that a peekData that copied nothing would fail the check.
    unsigned char cleared[8] = {1};
    table.peekData(0, cleared);
    EXPECT_EQ(cleared[0], 0); // a new definition brings a zeroed buffer
}

TEST(ParameterTable, LoadDepthNeverFallsBelowZero)
{
    COpcodesBasis table(1);
    // An unmatched endLoad must leave the depth at 0. Had it gone to -1, two begins and one end
    // would give 0, and the table would wrongly report that it is not loading.
    table.endLoad();
    EXPECT_FALSE(table.isLoading());
    table.beginLoad();
    table.beginLoad();
    table.endLoad();
    EXPECT_TRUE(table.isLoading());
    table.endLoad();
    EXPECT_FALSE(table.isLoading());
}

} // namespace
