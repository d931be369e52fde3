#pragma once
// A program run beside a test: its standard output read line by line as it comes, signals sent
// to it, the CPU time it uses, and its exit status.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace rfid::testing {

class ChildProcess {
public:
    // Standard error goes to the file `errPath` when given, else it is shared with the test.
    // Standard input is empty, or with `input` a pipe that writeLine feeds.
    explicit ChildProcess(std::vector<std::string> argv, const std::string& errPath = {},
                          bool input = false) {
        int out[2];
        int in[2] = {-1, -1};
        if (::pipe2(out, O_CLOEXEC) != 0 || (input && ::pipe2(in, O_CLOEXEC) != 0)) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        if (input) {
            posix_spawn_file_actions_adddup2(&files, in[0], 0);
        } else {
            posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        }
        if (!errPath.empty()) {
            posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        std::vector<char*> args;
        for (std::string& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, args[0], &files, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        ::close(out[1]);
        out_ = out[0];
        if (input) {
            ::close(in[0]);
            in_ = in[1];
        }
        if (spawned != 0) {
            ::close(out_);
            closeInput();
            throw std::runtime_error("cannot start " + argv[0]);
        }
    }
    ~ChildProcess() {
        closeInput();
        if (!status_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(out_);
    }

    // Writes `line` and a line break to its standard input; false when it cannot take it.
    bool writeLine(const std::string& line) {
        // A child that has ended makes the write fail with EPIPE rather than end the test.
        ::signal(SIGPIPE, SIG_IGN);
        const std::string text = line + "\n";
        return in_ >= 0 &&
               ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line it prints, without its line break; empty once `timeoutMs` passed or the
    // output ended first (0: only what has come already).
    std::optional<std::string> readLine(int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const std::size_t lineEnd = pending_.find('\n');
            if (lineEnd != std::string::npos) {
                std::string line = pending_.substr(0, lineEnd);
                pending_.erase(0, lineEnd + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            const ssize_t count = ::read(out_, buffer, sizeof buffer);
            if (count <= 0) {
                return std::nullopt;
            }
            pending_.append(buffer, static_cast<std::size_t>(count));
        }
    }

    // Reads lines until one equals `line`; false when it never came.
    bool waitForLine(const std::string& line, int timeoutMs = 10000) {
        while (const std::optional<std::string> next = readLine(timeoutMs)) {
            if (*next == line) {
                return true;
            }
        }
        return false;
    }

    // Every line still to come, up to the end of its output.
    std::vector<std::string> restOfOutput(int timeoutMs = 10000) {
        std::vector<std::string> lines;
        while (std::optional<std::string> line = readLine(timeoutMs)) {
            lines.push_back(std::move(*line));
        }
        return lines;
    }

    void signal(int number) const { ::kill(pid_, number); }

    // Waits for it to end: its exit status, or -1 when a signal ended it.
    int wait() {
        if (!status_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return *status_;
    }

    // The CPU time it has used so far, while it runs (to a system clock tick).
    std::chrono::milliseconds cpuTimeSoFar() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the program's name, which is in parentheses: user time is the 12th
        // of them and system time the 13th.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long long ticks = 0;
        for (int number = 1; number <= 13 && fields >> field; ++number) {
            if (number >= 12) {
                ticks += std::stoll(field);
            }
        }
        return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
    }

private:
    void closeInput() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
    }

    pid_t pid_ = 0;
    int out_ = -1;
    int in_ = -1;
    std::string pending_;
    std::optional<int> status_;
};

// rfidsim-serial playing a reader with the given steps; the port to open is `path`.
class SerialReaderProcess {
public:
    explicit SerialReaderProcess(std::vector<std::string> args)
        : process_(withProgram(args), {}, true) {
        path_ = process_.readLine().value_or("");
        if (!path_.starts_with("/dev/")) {
            throw std::runtime_error("rfidsim-serial gave no port: " + path_);
        }
    }
    const std::string& path() const { return path_; }
    ChildProcess& process() { return process_; }
    // Ends its "wait" step.
    bool go() { return process_.writeLine("go"); }
    // Waits for the "done STEP" line of a step.
    bool waitForStep(const std::string& step, int timeoutMs = 10000) {
        return process_.waitForLine("done " + step, timeoutMs);
    }

private:
    static std::vector<std::string> withProgram(std::vector<std::string> args) {
        args.insert(args.begin(), RFIDSIM_SERIAL_PATH);
        return args;
    }

    ChildProcess process_;
    std::string path_;
};

}  // namespace rfid::testing
