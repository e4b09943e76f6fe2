// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/PrivateServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace tarvoss::net {

namespace {

// Runs nats-server as a child process: starts it, finds out where it listens and ends it again.
// start() checks for the program, makes the folder and forks, then polls the ports file named
// after the child's pid, so the URL is the server's own report even when any free port was asked
// for. Once that file gives a URL, a PrivateServer takes over the pid; if the child exits or time
// runs out first, it is reaped and start() returns null. stop(), also called by the destructor,
// sends SIGTERM and falls back to SIGKILL.
constexpr auto kStartWait = std::chrono::seconds(20);  // a loaded machine starts it slowly
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr int kExecFailed = 127;
constexpr const char* kLogFile = "nats-server.log";

namespace fs = std::filesystem;

std::vector<std::string> serverArguments(const PrivateServerOptions& o) {
    std::vector<std::string> args = {o.program, "--jetstream", "--store_dir", (o.storeDir / "jetstream").string(),
            "--addr", o.address, "--port", std::to_string(o.port),
            "--ports_file_dir", o.storeDir.string(), "--log", (o.storeDir / kLogFile).string()};
    if (!o.user.empty()) args.insert(args.end(), {"--user", o.user, "--pass", o.password});
    return args;
}

// The child: dies with its parent, and its output does not mix with the game's.
[[noreturn]] void becomeServer(std::vector<char*>& argv, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal counts only from the call above. A parent that died between fork and prctl
    // would never trigger it, so a parent pid other than the one taken before the fork means
    // nobody is left to serve.
    if (getppid() != parent) _exit(kExecFailed);
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which must not run or be flushed twice.
    _exit(kExecFailed);
}

// Looks the program up before any fork, so a missing one gets its own message. A name with a slash
// is taken as a path and PATH is not searched, as execvp does it.
bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// The server writes {"nats":["nats://127.0.0.1:PORT"], ...} once it listens.
std::string urlFromPortsFile(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = text.find("nats://");
    if (start == std::string::npos) return "";
    std::size_t end = text.find('"', start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

std::string whyItStopped(const PrivateServerOptions& o) {
    fs::path log = o.storeDir / kLogFile;
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Installing the Debian package starts the system's own server on port 4222.
    if (text.find("address already in use") != std::string::npos)
        return "port " + std::to_string(o.port) + " on " + o.address +
               " is already in use (perhaps by the system's own nats-server: play through it with --server, "
               "or choose another port with --listen ADDR:PORT)";
    return "nats-server stopped at once; see " + log.string();
}

// True once only: waitpid reaps the child, and its pid may then belong to another process, so
// callers must not signal it afterwards.
bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

PrivateServerOptions hostedServerOptions(const std::filesystem::path& dataDir) {
    PrivateServerOptions o;
    o.storeDir = dataDir / "nats";
    return o;
}

std::unique_ptr<PrivateServer> PrivateServer::start(const PrivateServerOptions& o, std::string* error) {
    if (!onPath(o.program)) {
        *error = "nats-server is not installed; hosting a game needs it (Debian package nats-server)";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(o.storeDir, ec);
    if (ec) {
        *error = "cannot make the server's folder " + o.storeDir.string() + ": " + ec.message();
        return nullptr;
    }
    fs::remove(o.storeDir / kLogFile, ec);  // the log tells of this run only
    std::vector<std::string> args = serverArguments(o);
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the exec. Both are
    // built before the fork, as another thread may hold the allocator's lock at that moment.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start nats-server: ") + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) becomeServer(argv, parent);

    fs::path portsFile = o.storeDir / ("nats-server_" + std::to_string(pid) + ".ports");
    auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string url = urlFromPortsFile(portsFile);
        if (!url.empty()) return std::unique_ptr<PrivateServer>(new PrivateServer(pid, url));
        if (exited(pid)) {
            *error = whyItStopped(o);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    *error = "nats-server did not start listening in time";
    return nullptr;
}

void PrivateServer::stop() {
    // After a stop pid_ is -1, so a second call does nothing; kill() with 0 or -1 would signal
    // whole groups of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopWait;
    while (!exited(pid_)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

PrivateServer::~PrivateServer() { stop(); }

}  // namespace tarvoss::net
