#include "cli/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace rfid::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// rfidctl's argument strings and the argv that points into them, made once and never copied.
struct CommandLine {
    explicit CommandLine(const std::vector<std::string>& args) : strings{RFIDCTL_PATH} {
        strings.insert(strings.end(), args.begin(), args.end());
        for (std::string& arg : strings) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    std::vector<std::string> strings;
    std::vector<char*> argv;
};

}  // namespace

ProgramRun runRfidctl(const std::vector<std::string>& args, const std::string& input,
                      const std::map<std::string, std::string>& environment, Output output) {
    static int runs = 0;
    const fs::path dir = fs::temp_directory_path() / ("rfidctl-run-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++runs));
    fs::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;

    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("RFID_READER_LIBRARY=", 0) != 0) {
            env.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : environment) {
        env.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const CommandLine line(args);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string in = (dir / "in").string();
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    switch (output) {
        case Output::Collected:
            posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
            break;
        case Output::Full:
            posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Output::Closed:
            posix_spawn_file_actions_addclose(&files, 1);
            break;
    }
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, line.argv[0], &files, nullptr, line.argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        fs::remove_all(dir);
        throw std::runtime_error("cannot start " + line.strings[0]);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);

    ProgramRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    fs::remove_all(dir);
    return run;
}

HeldRun startRfidctlHeld(const std::vector<std::string>& args, int bytes) {
    int out[2];
    if (::pipe(out) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const CommandLine line(args);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, line.argv[0], &files, nullptr, line.argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + line.strings[0]);
    }
    HeldRun run{pid, out[0]};
    int waiting = 0;
    for (int i = 0; i < 1000 && waiting < bytes; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::ioctl(run.out, FIONREAD, &waiting);
    }
    run.filled = waiting >= bytes;
    return run;
}

bool HeldRun::endedBy(int signal) {
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out);
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::vector<std::string> shownLines(const std::string& out) {
    static const std::regex stamp("[01][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M");
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(std::regex_replace(line, stamp, "<T>"));
    }
    return lines;
}

}  // namespace rfid::testing
