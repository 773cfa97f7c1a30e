// The Windows side of helper_process.h: this same program started again with
// CreateProcessW, its role in the environment, pipes for its standard input
// and output, inside a job object that caps its committed memory and kills
// it when the job's handle closes, and TerminateProcess past the time limit.
#include "yarn/helper_process.h"

#include "yarn/windows/wide.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <algorithm>
#include <vector>

namespace yarn_detail {

namespace {

// Closes a handle when it goes, unless it was taken.
struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void reset()
    {
        if (value)
            CloseHandle(value);
        value = nullptr;
    }
};

std::wstring thisProgram()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

// This process's environment without any role of its own, and the role.
std::vector<wchar_t> helperEnvironment(std::string_view role)
{
    const std::wstring prefix = yarn_windows::wide(std::string(kHelperRoleVariable) + "=");
    std::vector<wchar_t> block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            const std::wstring line(entry);
            if (_wcsnicmp(line.c_str(), prefix.c_str(), prefix.size()) != 0)
                block.insert(block.end(), line.c_str(), line.c_str() + line.size() + 1);
        }
        FreeEnvironmentStringsW(strings);
    }
    const std::wstring own = prefix + yarn_windows::wide(std::string(role));
    block.insert(block.end(), own.c_str(), own.c_str() + own.size() + 1);
    block.push_back(L'\0');
    return block;
}

// A job that holds the helper: at most this much committed memory, killed
// with everything it started when the job's handle is closed.
HANDLE limitedJob(const HelperLimits& limits)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    info.ProcessMemoryLimit = SIZE_T(limits.memoryBytes);
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// What the two pipe threads share with runHelper.
struct Pipes {
    std::string_view input;
    std::size_t outputBytes;
    HANDLE toChild;
    HANDLE fromChild;
    std::string output;
};

DWORD WINAPI writeInput(void* context)
{
    Pipes& pipes = *static_cast<Pipes*>(context);
    DWORD put = 0;
    for (std::size_t done = 0; done < pipes.input.size(); done += put) {
        const DWORD chunk = DWORD(std::min<std::size_t>(pipes.input.size() - done, 1u << 20));
        if (!WriteFile(pipes.toChild, pipes.input.data() + done, chunk, &put, nullptr) || put == 0)
            break;
    }
    // The end of the input: the helper's read sees it.
    CloseHandle(pipes.toChild);
    pipes.toChild = nullptr;
    return 0;
}

// Keeps the first outputBytes of the output, and reads the rest away.
DWORD WINAPI readOutput(void* context)
{
    Pipes& pipes = *static_cast<Pipes*>(context);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipes.fromChild, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        const std::size_t room = pipes.outputBytes - std::min(pipes.outputBytes, pipes.output.size());
        pipes.output.append(buffer, std::min<std::size_t>(room, got));
    }
    return 0;
}

std::string exitText(DWORD code)
{
    if (code >= 0xC0000000u) {
        char text[48];
        std::snprintf(text, sizeof text, "crashed with exception 0x%08lX", static_cast<unsigned long>(code));
        return text;
    }
    return "exited with status " + std::to_string(code);
}

// A helper started and running, with the parent's ends of its pipes.
struct Started {
    Handle job, process, toChild, fromChild;
    std::string failure;  // empty when started
};

std::string notStarted(const char* what)
{
    return std::string("could not be started: ") + what + " failed (error " + std::to_string(GetLastError()) +
           ")";
}

// Starts the helper suspended, puts it in its job, then lets it run. Only the
// helper's own ends of the pipes are inherited.
void start(std::string_view role, const HelperLimits& limits, Started& helper)
{
    const std::wstring program = thisProgram();
    if (program.empty()) {
        helper.failure = notStarted("GetModuleFileNameW");
        return;
    }
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&inRead, &inWrite, &inherited, 0) || !CreatePipe(&outRead, &outWrite, &inherited, 0)) {
        helper.failure = notStarted("CreatePipe");
        return;
    }
    Handle childIn(inRead), childOut(outWrite);
    helper.toChild.value = inWrite;
    helper.fromChild.value = outRead;
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    helper.job.value = limitedJob(limits);
    if (!helper.job.value) {
        helper.failure = notStarted("CreateJobObjectW");
        return;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn.value;
    startup.hStdOutput = childOut.value;
    startup.hStdError = nullptr;  // no writable handle but the output pipe
    std::vector<wchar_t> environment = helperEnvironment(role);
    std::wstring commandLine = L"\"" + program + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                        nullptr, &startup, &process)) {
        helper.failure = notStarted("CreateProcessW");
        return;
    }
    helper.process.value = process.hProcess;
    Handle thread(process.hThread);
    if (!AssignProcessToJobObject(helper.job.value, process.hProcess)) {
        helper.failure = notStarted("AssignProcessToJobObject");
        TerminateProcess(process.hProcess, 1);
        return;
    }
    ResumeThread(thread.value);
}

// Feeds the input and keeps the output on threads of their own, so a helper
// that writes before it has read everything cannot stall either, and waits
// for the helper within the time limit. True when it ended in time.
bool collect(Started& helper, std::string_view input, const HelperLimits& limits, std::string& output)
{
    Pipes pipes{input, limits.outputBytes, helper.toChild.value, helper.fromChild.value, {}};
    helper.toChild.value = nullptr;  // the writer closes it
    Handle writer(CreateThread(nullptr, 0, writeInput, &pipes, 0, nullptr));
    Handle reader(CreateThread(nullptr, 0, readOutput, &pipes, 0, nullptr));
    if (!writer.value && pipes.toChild)
        CloseHandle(pipes.toChild);
    if (!writer.value || !reader.value)
        TerminateProcess(helper.process.value, 1);
    const bool inTime = WaitForSingleObject(helper.process.value, limits.milliseconds) == WAIT_OBJECT_0;
    if (!inTime) {
        TerminateProcess(helper.process.value, 1);
        WaitForSingleObject(helper.process.value, INFINITE);
    }
    helper.job.reset();  // ends anything the helper started, which might hold the pipes
    for (HANDLE worker : {writer.value, reader.value}) {
        if (worker && WaitForSingleObject(worker, 2000) != WAIT_OBJECT_0) {
            CancelSynchronousIo(worker);
            WaitForSingleObject(worker, INFINITE);
        }
    }
    output = std::move(pipes.output);
    return inTime;
}

}  // namespace

HelperRun runHelper(std::string_view role, std::string_view input, const HelperLimits& limits)
{
    HelperRun run;
    Started helper;
    start(role, limits, helper);
    if (!helper.failure.empty()) {
        run.failure = helper.failure;
        return run;
    }
    const bool inTime = collect(helper, input, limits, run.output);
    DWORD code = 1;
    GetExitCodeProcess(helper.process.value, &code);
    if (!inTime)
        run.failure = "ran past " + std::to_string(limits.milliseconds) + " ms";
    else if (code != 0)
        run.failure = exitText(code);
    run.succeeded = run.failure.empty();
    return run;
}

std::string helperRole()
{
    const std::wstring name = yarn_windows::wide(kHelperRoleVariable);
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0)
        return std::string();
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), &value[0], size);
    value.resize(length < size ? length : 0);
    if (value.empty())
        return std::string();
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    return yarn_windows::narrow(value);
}

}  // namespace yarn_detail
