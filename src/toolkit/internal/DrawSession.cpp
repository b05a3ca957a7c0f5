/*
 * Counts the living sessions under one mutex, starting the back end with the first and stopping it
 * with the last.
 */
#include "toolkit/internal/DrawSession.h"

#include "toolkit/internal/DrawTarget.h"

#include <mutex>

namespace
{

std::mutex sessionMutex;
int sessions = 0;
bool started = false;

} // namespace

DrawSession::DrawSession()
{
    const std::lock_guard<std::mutex> lock(sessionMutex);
    if (sessions++ == 0)
        started = startDrawing();
}

DrawSession::~DrawSession()
{
    const std::lock_guard<std::mutex> lock(sessionMutex);
    // After a failed start there is nothing to stop; the next first session tries again.
    if (--sessions == 0 && started)
    {
        stopDrawing();
        started = false;
    }
}

bool DrawSession::isStarted()
{
    const std::lock_guard<std::mutex> lock(sessionMutex);
    return started;
}
