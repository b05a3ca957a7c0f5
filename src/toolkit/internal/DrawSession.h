#pragma once

// While one exists, the drawing back end stays started: the first one starts it, the last one
// gone shuts it down. Every drawing target holds one; the frame holds one for its life, so that
// its drawing passes do not start the back end afresh. Any thread; for toolkit sources only.
class DrawSession
{
public:
    DrawSession();
    ~DrawSession();
    DrawSession(const DrawSession&) = delete;
    DrawSession& operator=(const DrawSession&) = delete;

    // Whether the back end is started now.
    static bool isStarted();
};
