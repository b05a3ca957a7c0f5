/*
 * Starts this same executable anew for one check and reports how that process ended. runInProcess
 * rebuilds the command line, adds the check's number and the values of two inherited handles, and
 * waits with a time limit while a second thread reads the lines. In the new process
 * runStartedCheck parses those numbers, opens the pipe and the shared memory through them and runs
 * the check. Both sides must agree on the form "number:pipe:mapping" and on kLastCallSize.
 */
#include "ValidateRun.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <thread>

namespace validate
{
namespace
{

// One argument of a command line as CommandLineToArgvW and the C runtime read it back.
std::wstring quoted(const std::wstring& arg)
{
    // Backslashes alone need no quoting, as they are special only before a quote. An empty
    // argument does need it, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows how many to write: one before a
    // quote becomes 2 * 1 + 1 = 3, one before a letter stays one.
    std::size_t backslashes = 0;
    for (wchar_t c : arg)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end come to stand before the closing quote, so they are doubled too;
    // otherwise they would escape it.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        // A path that does not fit is cut and the answer equals the buffer's size, so only a
        // smaller answer is a whole path. A failure answers 0 and yields an empty string.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size())
        {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string exceptionName(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ACCESS_VIOLATION:
        return "access violation";
    case EXCEPTION_STACK_OVERFLOW:
        return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "integer division by zero";
    case 0xC0000409: // STATUS_STACK_BUFFER_OVERRUN, also what abort() and fast-fail end with
        return "stack buffer overrun or fast fail";
    default:
        return "exception";
    }
}

} // namespace

ProcessEnd runInProcess(const Options& options, const Check& check,
                        const std::function<void(const std::string&)>& onLine)
{
    ProcessEnd end;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
    {
        end.error = "cannot make a pipe for the check";
        return end;
    }
    // CreatePipe made both ends inheritable, but the child needs only the one it writes to.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // Zeroed memory both processes see: the last host call of a busy loop.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0,
                                        kLastCallSize, nullptr);
    char* lastCall =
        mapping != nullptr
            ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kLastCallSize))
            : nullptr;
    if (lastCall == nullptr)
    {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        if (mapping != nullptr)
            CloseHandle(mapping);
        end.error = "cannot share memory with the check";
        return end;
    }

    // The same command with this check, this seed and the handles the process inherits.
    std::wstring commandLine = quoted(ownPath()) + L" validate";
    for (const std::string& arg : options.args)
        commandLine += L" " + quoted(platform::win32::toWide(arg));
    // An inherited handle has the same value in the child, so its number is enough: check 7 with
    // handles 0x1A4 and 0x1B0 gives "7:420:432".
    char child[96];
    std::snprintf(child, sizeof(child), "%d:%llu:%llu", check.number,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(writeEnd)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mapping)));
    commandLine +=
        L" --seed " + std::to_wstring(options.seed) + L" --child " + platform::win32::toWide(child);

    // Whatever the plug-in prints goes to standard error; standard output keeps the verdicts.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::fflush(nullptr);
    // CreateProcessW may write into the command line, hence the mutable buffer. Handle inheritance
    // must be on, or the numbers after --child would mean nothing there.
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // While the parent holds a write end, ReadFile never sees the pipe break, and the join below
    // would not return.
    CloseHandle(writeEnd);
    if (!started)
    {
        CloseHandle(readEnd);
        UnmapViewOfFile(lastCall);
        CloseHandle(mapping);
        end.error = "cannot start the check's process";
        return end;
    }
    CloseHandle(process.hThread);

    // The lines arrive on a thread of their own; the watchdog waits for the process.
    std::thread reader(
        [readEnd, &onLine]
        {
            // onLine runs on this thread, not the caller's. The caller stays inside runInProcess
            // until the join, which also keeps the captured reference valid.
            std::string pending;
            char buffer[4096];
            DWORD n = 0;
            while (ReadFile(readEnd, buffer, sizeof(buffer), &n, nullptr) && n > 0)
            {
                pending.append(buffer, n);
                std::size_t lineEnd;
                while ((lineEnd = pending.find('\n')) != std::string::npos)
                {
                    onLine(pending.substr(0, lineEnd));
                    pending.erase(0, lineEnd + 1);
                }
            }
        });
    const DWORD waited =
        WaitForSingleObject(process.hProcess, static_cast<DWORD>(check.timeoutSeconds) * 1000);
    if (waited != WAIT_OBJECT_0)
    {
        end.timedOut = true;
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess returns before the process is gone. Waiting here makes the exit code
        // final.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    // Lines still in the pipe when the process ends are read before the thread stops, so the join
    // comes before the read end is closed.
    reader.join();
    CloseHandle(readEnd);

    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    lastCall[kLastCallSize - 1] = '\0';
    end.lastCall = lastCall;
    UnmapViewOfFile(lastCall);
    CloseHandle(mapping);
    // A process ended by an exception exits with its NTSTATUS code, an error status.
    if ((code & 0xF0000000u) == 0xC0000000u)
    {
        char text[96];
        // For example, 0xC0000005 masked with 0xF0000000 gives 0xC0000000 and is reported as an
        // access violation, while an exit status of 2 gives 0 and goes to status.
        std::snprintf(text, sizeof(text), "exception 0x%08lX (%s)",
                      static_cast<unsigned long>(code), exceptionName(code).c_str());
        end.crash = text;
    }
    else
        end.status = static_cast<int>(code);
    return end;
}

int runStartedCheck(const Options& options)
{
    int number = 0;
    unsigned long long pipe = 0, mapping = 0;
    if (std::sscanf(options.child.c_str(), "%d:%llu:%llu", &number, &pipe, &mapping) != 3)
        return 2;
    const Check* check = nullptr;
    for (const Check& c : checks())
        if (c.number == number)
            check = &c;
    auto* lastCall = static_cast<char*>(
        MapViewOfFile(reinterpret_cast<HANDLE>(mapping), FILE_MAP_ALL_ACCESS, 0, 0, kLastCallSize));
    // The descriptor takes over the handle, so the _close below closes both. Binary mode keeps
    // "\n" from becoming "\r\n" on the way to the reader.
    const int fd = _open_osfhandle(static_cast<intptr_t>(pipe), _O_WRONLY | _O_BINARY);
    // An unknown check number, a failed mapping and an unusable pipe handle all end with status 2
    // before the check has begun.
    if (check == nullptr || lastCall == nullptr || fd < 0)
        return 2;
    Findings findings(fd, lastCall);
    runCheckHere(options, *check, findings);
    _close(fd);
    UnmapViewOfFile(lastCall);
    return 0;
}

} // namespace validate
