#include "params/COpcodesBasis.h"

#include <cmath>
#include <cstring>

COpcodesBasis::COpcodesBasis(int numParams)
    : m_ppData(nullptr), m_nParams(numParams > 0 ? numParams : 0), m_nChanged(0), m_nLoadDepth(0),
      m_pParams(nullptr)
{
    m_pParams = new ParameterRecord[m_nParams];
    m_ppData = new unsigned char*[m_nParams];
    // A slot holds no parameter until it is defined: its mark is clear, matching the count of 0.
    for (int i = 0; i < m_nParams; ++i)
    {
        m_pParams[i].changed = 0;
        m_ppData[i] = nullptr;
    }
}

COpcodesBasis::~COpcodesBasis()
{
    for (int i = 0; i < m_nParams; ++i)
        delete[] m_ppData[i];
    delete[] m_ppData;
    delete[] m_pParams;
}

void COpcodesBasis::setRealValue(int i, float v)
{
    if (!inRange(i))
        return;
    m_pParams[i].value = v;
    if (m_pParams[i].tracked)
        markChanged(i);
}

float COpcodesBasis::getRealValue(int i)
{
    if (!inRange(i))
        return 0.0f;
    // The mark is cleared before the value is read, so a change that lands in between keeps
    // its mark and reaches the reader next time.
    if (m_pParams[i].tracked)
        clearChanged(i);
    return peekRealValue(i);
}

float COpcodesBasis::peekRealValue(int i)
{
    return inRange(i) ? m_pParams[i].value.load() : 0.0f;
}

void COpcodesBasis::setNormalized(int i, float x)
{
    if (inRange(i))
        setRealValue(i, fromNormalized(i, x));
}

float COpcodesBasis::getNormalized(int i)
{
    if (!inRange(i))
        return 0.0f;
    return (getRealValue(i) - m_pParams[i].min) * m_pParams[i].scale;
}

float COpcodesBasis::peekNormalized(int i)
{
    if (!inRange(i))
        return 0.0f;
    return (peekRealValue(i) - m_pParams[i].min) * m_pParams[i].scale;
}

bool COpcodesBasis::dataRangeValid(int i, int n, int offset) const
{
    if (!inRange(i) || m_ppData[i] == nullptr || n < 0 || offset < 0)
        return false;
    return static_cast<long long>(offset) + n <= m_pParams[i].size;
}

void COpcodesBasis::setData(int i, const void* source, int n, int offset)
{
    if (!inRange(i))
        return;
    const int count = n == 0 ? m_pParams[i].size : n;
    if (source == nullptr || !dataRangeValid(i, count, offset))
        return;
    std::memcpy(m_ppData[i] + offset, source, static_cast<std::size_t>(count));
    if (m_pParams[i].tracked)
        markChanged(i);
}

void COpcodesBasis::getData(int i, void* target, int n, int offset)
{
    peekData(i, target, n, offset);
    if (inRange(i) && m_pParams[i].tracked)
        clearChanged(i);
}

void COpcodesBasis::peekData(int i, void* target, int n, int offset)
{
    if (!inRange(i))
        return;
    const int count = n == 0 ? m_pParams[i].size : n;
    if (target == nullptr || !dataRangeValid(i, count, offset))
        return;
    std::memcpy(target, m_ppData[i] + offset, static_cast<std::size_t>(count));
}

// The count is raised before a mark is set and lowered after a mark is cleared, so between
// threads it is never below the number of set marks (a reader that sees 0 has nothing to miss),
// never negative, and equal to it whenever no call is under way.
void COpcodesBasis::markChanged(int i)
{
    if (!inRange(i))
        return;
    m_nChanged.fetch_add(1, std::memory_order_relaxed);
    if (m_pParams[i].changed.exchange(1, std::memory_order_acq_rel) != 0)
        m_nChanged.fetch_sub(1, std::memory_order_relaxed);
}

void COpcodesBasis::clearChanged(int i)
{
    if (inRange(i) && m_pParams[i].changed.exchange(0, std::memory_order_acq_rel) != 0)
        m_nChanged.fetch_sub(1, std::memory_order_relaxed);
}

bool COpcodesBasis::defineParameter(const ParameterRecord& record)
{
    const int i = record.index;
    if (!inRange(i))
        return false;
    ParameterRecord& p = m_pParams[i];
    const bool wasCounted = p.changed.load() != 0;
    p = record;
    if (p.size > 4)
    {
        delete[] m_ppData[i];
        m_ppData[i] = new unsigned char[static_cast<std::size_t>(p.size)]();
    }
    p.scale = 1.0f / (p.max - p.min);
    p.stepCount = p.step > 0.0f ? (p.max - p.min) / p.step : 0.0f;
    // The record arrives with its mark as the description gave it (set, from the template).
    // The count follows the marks, so a slot defined twice is never counted twice; an
    // untracked parameter is never marked, since nothing would ever clear its mark.
    if (!p.tracked)
        p.changed = 0;
    const bool isCounted = p.changed.load() != 0;
    if (isCounted && !wasCounted)
        m_nChanged.fetch_add(1, std::memory_order_relaxed);
    else if (!isCounted && wasCounted)
        m_nChanged.fetch_sub(1, std::memory_order_relaxed);
    p.name[ParameterRecord::kTextSize - 1] = '\0';
    p.friendlyName[ParameterRecord::kTextSize - 1] = '\0';
    p.label[ParameterRecord::kTextSize - 1] = '\0';
    p.encoding[ParameterRecord::kEncodingSize - 1] = '\0';
    return true;
}

bool COpcodesBasis::isChanged(int i) const
{
    return inRange(i) && m_pParams[i].changed.load() != 0;
}

float COpcodesBasis::toNormalized(int i, float v) const
{
    if (!inRange(i))
        return 0.0f;
    return (v - m_pParams[i].min) * m_pParams[i].scale;
}

float COpcodesBasis::fromNormalized(int i, float x) const
{
    if (!inRange(i))
        return 0.0f;
    const ParameterRecord& p = m_pParams[i];
    if (p.stepCount > 0.0f)
    {
        const float product = p.stepCount * x;
        const double k = std::floor(static_cast<double>(product) + 0.5);
        float v = static_cast<float>(k) * p.step + p.min;
        if (p.min == 0.0f && std::fabs(v) - p.step < -1e-6f)
            v = 0.0f;
        return v;
    }
    return (p.max - p.min) * x + p.min;
}

float COpcodesBasis::getDefaultNormalized(int i) const
{
    if (!inRange(i))
        return 0.0f;
    return (m_pParams[i].defaultValue - m_pParams[i].min) * m_pParams[i].scale;
}

bool COpcodesBasis::isDataParameter(int i) const
{
    return inRange(i) && m_pParams[i].size != 4;
}

int COpcodesBasis::getDataSize(int i) const
{
    if (!inRange(i))
        return 0;
    return m_pParams[i].size > 0 ? m_pParams[i].size : 0;
}

float COpcodesBasis::getStepCount(int i) const
{
    return inRange(i) ? m_pParams[i].stepCount : 0.0f;
}

int COpcodesBasis::getNumTracks(int i) const
{
    return inRange(i) ? m_pParams[i].nTracks : -1;
}

int COpcodesBasis::getStyle(int i) const
{
    return inRange(i) ? m_pParams[i].style : -1;
}

void COpcodesBasis::setControl(int i, int c)
{
    if (inRange(i))
        m_pParams[i].control = c;
}

void COpcodesBasis::markAllChanged()
{
    // The count follows the marks by construction: no reset of it is needed, and none can
    // swallow a mark set meanwhile by another thread.
    for (int i = 0; i < m_nParams; ++i)
        clearChanged(i);
    for (int i = 0; i < m_nParams; ++i)
        if (m_pParams[i].tracked)
            markChanged(i);
}

void COpcodesBasis::redefineParameters(const ParameterRecord* records, int n, bool keepValues)
{
    if (records == nullptr)
        return;
    const int count = n < m_nParams ? n : m_nParams;
    for (int p = 0; p < count; ++p)
    {
        if (!keepValues)
        {
            defineParameter(records[p]);
        }
        else if (isDataParameter(p) && getDataSize(p) > 0 && m_ppData[p] != nullptr)
        {
            const int size = getDataSize(p);
            unsigned char* saved = new unsigned char[static_cast<std::size_t>(size)];
            getData(p, saved);
            if (defineParameter(records[p]))
                setData(p, saved, size < getDataSize(p) ? size : getDataSize(p));
            delete[] saved;
        }
        else
        {
            clearChanged(p);
        }
    }
}

const ParameterRecord* COpcodesBasis::getRecord(int i) const
{
    return inRange(i) ? &m_pParams[i] : nullptr;
}

void COpcodesBasis::beginLoad()
{
    m_nLoadDepth.fetch_add(1, std::memory_order_acq_rel);
}

void COpcodesBasis::endLoad()
{
    int16_t d = m_nLoadDepth.load(std::memory_order_relaxed);
    while (d > 0 && !m_nLoadDepth.compare_exchange_weak(d, static_cast<int16_t>(d - 1),
                                                        std::memory_order_acq_rel))
    {
    }
}
