// The Windows helper process (yarn/windows/helper_process.cpp) end to end:
// this program starts itself as a helper in four roles and checks what
// runHelper reports. Started with no role it runs the cases and prints one
// line each; exit status 0 when all hold.
#include "yarn/helper_process.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// What each role does, as a helper: echo its input, crash, hang, or take
// far more memory than the limit allows.
int serve(const std::string& role)
{
    if (role == "echo") {
        const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        std::fwrite(input.data(), 1, input.size(), stdout);
        return 0;
    }
    if (role == "crash") {
        volatile int* nowhere = nullptr;
        return *nowhere;
    }
    if (role == "hang")
        std::this_thread::sleep_for(std::chrono::hours(1));
    if (role == "hog") {
        std::vector<char> block(std::size_t(512) << 20, 1);
        return block[block.size() / 2] == 1 ? 0 : 1;
    }
    return 3;
}

int failures = 0;

// Wine keeps a job's memory limit but does not enforce it.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void expect(const char* name, bool holds, const yarn_detail::HelperRun& run)
{
    std::printf("%s %s: %s\n", holds ? "ok  " : "FAIL", name,
                run.succeeded ? ("output of " + std::to_string(run.output.size()) + " bytes").c_str()
                              : run.failure.c_str());
    failures += holds ? 0 : 1;
}

}  // namespace

int main()
{
    const std::string role = yarn_detail::helperRole();
    if (!role.empty())
        return serve(role);

    using yarn_detail::runHelper;
    yarn_detail::HelperLimits limits;
    // Binary bytes both ways, more than a pipe holds, and a byte 0x1A.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 0x1A);
    limits.outputBytes = bytes.size();
    yarn_detail::HelperRun run = runHelper("echo", bytes, limits);
    expect("echo", run.succeeded && run.output == bytes, run);

    limits.outputBytes = 100;
    run = runHelper("echo", bytes, limits);
    expect("output cut at the limit", run.succeeded && run.output == bytes.substr(0, 100), run);

    run = runHelper("crash", "", limits);
    expect("crash", !run.succeeded && run.failure.find("exception") != std::string::npos, run);

    limits.milliseconds = 1000;
    run = runHelper("hang", "", limits);
    expect("time limit", !run.succeeded && run.failure == "ran past 1000 ms", run);

    limits.milliseconds = 20000;
    limits.memoryBytes = 64ull << 20;
    if (underWine()) {
        std::printf("skip memory limit: wine does not enforce a job's memory limit\n");
    } else {
        run = runHelper("hog", "", limits);
        expect("memory limit", !run.succeeded, run);
    }
    return failures == 0 ? 0 : 1;
}
