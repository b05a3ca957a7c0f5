#pragma once

#include "params/ParameterRecord.h"

#include <atomic>
#include <cstdint>

// The parameter table: one record per parameter. Host and editor threads write values and set
// change marks; the audio thread reads values and clears marks before it hands them to the
// engine. No operation takes a lock. An index outside 0 .. count - 1 is ignored (reads answer 0).
class COpcodesBasis
{
public:
    explicit COpcodesBasis(int numParams);
    COpcodesBasis(const COpcodesBasis&) = delete;
    COpcodesBasis& operator=(const COpcodesBasis&) = delete;

    virtual ~COpcodesBasis();
    virtual void setRealValue(int i, float v);
    virtual float getRealValue(int i); // clears the change mark of a tracked parameter
    virtual float peekRealValue(int i);
    virtual void setNormalized(int i, float x); // quantised to the parameter's steps
    virtual float getNormalized(int i);         // clears the change mark of a tracked parameter
    virtual float peekNormalized(int i);
    // Data parameters: n bytes (0: the whole size) at offset into or out of the parameter's
    // buffer. A range that does not lie inside the buffer copies nothing.
    virtual void setData(int i, const void* source, int n = 0, int offset = 0);
    virtual void getData(int i, void* target, int n = 0, int offset = 0);
    virtual void peekData(int i, void* target, int n = 0, int offset = 0);
    virtual void markChanged(int i);
    virtual void clearChanged(int i);
    // Installs a definition in the slot its index names; a record whose index lies outside the
    // table is refused and false is answered.
    virtual bool defineParameter(const ParameterRecord& record);

    bool isChanged(int i) const;
    float toNormalized(int i, float v) const;
    float fromNormalized(int i, float x) const;
    float getDefaultNormalized(int i) const;
    bool isDataParameter(int i) const;
    int getDataSize(int i) const;
    float getStepCount(int i) const;
    int getNumTracks(int i) const;
    int getStyle(int i) const;
    void setControl(int i, int c);
    void markAllChanged();
    void redefineParameters(const ParameterRecord* records, int n, bool keepValues);

    int getNumParams() const { return m_nParams; }
    // The record of parameter i, or null for an index outside the table.
    const ParameterRecord* getRecord(int i) const;
    int getChangedCount() const { return m_nChanged.load(std::memory_order_relaxed); }

    // A program load in progress: the engine push stays away while the depth is above 0.
    void beginLoad();
    void endLoad(); // not below 0
    bool isLoading() const { return m_nLoadDepth.load(std::memory_order_acquire) > 0; }

protected:
    bool inRange(int i) const { return i >= 0 && i < m_nParams; }

    unsigned char** m_ppData;
    int m_nParams;
    std::atomic<int> m_nChanged;
    std::atomic<int16_t> m_nLoadDepth;
    ParameterRecord* m_pParams;

private:
    bool dataRangeValid(int i, int n, int offset) const;
};
