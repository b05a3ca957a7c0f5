/*
 * Silences the section, or takes back ring and state advanced elsewhere.
 */
#include "engine/CAllpass.h"

void CAllpass::reset()
{
    m_fState = 0.0f;
    m_line.clear();
}

void CAllpass::commit(const CVarDelayLine::Ring& ring, float z)
{
    m_line.commit(ring);
    m_fState = z;
}
