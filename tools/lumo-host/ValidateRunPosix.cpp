/*
 * Forks a process for one check and turns what becomes of it into a ProcessEnd. The child writes
 * its lines into a pipe and its last host call into memory shared with the parent. The parent
 * splits the pipe's bytes into lines until the pipe closes or the deadline passes, then waits for
 * the child and only after that reads the shared text. A crash or a hang in the plug-in thus ends
 * the child alone, and its last host call can still be reported.
 */
#include "ValidateRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace validate
{
namespace
{

[[noreturn]] void runChild(const Options& options, const Check& check, int fd, char* lastCall)
{
    // Whatever the plug-in prints goes to standard error; standard output keeps the verdicts.
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    Findings findings(fd, lastCall);
    runCheckHere(options, check, findings);
    ::close(fd);
    // exit, not _exit: the sanitizers' leak check runs at exit and reports into the status.
    std::exit(0);
}

} // namespace

ProcessEnd runInProcess(const Options& options, const Check& check,
                        const std::function<void(const std::string&)>& onLine)
{
    ProcessEnd end;
    int fds[2];
    if (::pipe(fds) != 0)
    {
        end.error = "cannot make a pipe for the check";
        return end;
    }
    // Zeroed memory both processes see: the last host call of a busy loop.
    void* shared =
        ::mmap(nullptr, kLastCallSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        end.error = "cannot share memory with the check";
        return end;
    }
    char* lastCall = static_cast<char*>(shared);
    // fork copies unflushed stdio buffers, and the child leaves through exit, which flushes them:
    // text pending here would be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        ::munmap(shared, kLastCallSize);
        end.error = "cannot start the check's process";
        return end;
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        runChild(options, check, fds[1], lastCall);
    }
    ::close(fds[1]);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(check.timeoutSeconds);
    std::string pending;
    // With the parent's own write end closed, read answers 0 once the child has gone; were it
    // still open, a finished check would run into the deadline.
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
        {
            end.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // With 2500 ms left, a silent child is polled for 1000, 1000 and 500 ms. Timeouts and
        // interrupted polls both go round again to the deadline test.
        if (::poll(&p, 1, static_cast<int>(std::min<long>(left, 1000))) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t lineEnd;
        while ((lineEnd = pending.find('\n')) != std::string::npos)
        {
            onLine(pending.substr(0, lineEnd));
            pending.erase(0, lineEnd + 1);
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    // The child may have died in the middle of writing, so the text is terminated before it is
    // copied.
    lastCall[kLastCallSize - 1] = '\0';
    end.lastCall = lastCall;
    ::munmap(shared, kLastCallSize);
    // The SIGKILL sent after a timeout shows up here as well, so crash can be set together with
    // timedOut.
    if (WIFSIGNALED(status))
    {
        char text[96];
        std::snprintf(text, sizeof(text), "signal %d (%s)", WTERMSIG(status),
                      strsignal(WTERMSIG(status)));
        end.crash = text;
    }
    else if (WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    return end;
}

int runStartedCheck(const Options&)
{
    std::fprintf(stderr, "lumo-host: --child belongs to the checks' processes on Windows; here "
                         "they are forked\n");
    return 2;
}

} // namespace validate
