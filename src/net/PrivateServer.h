// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A nats-server of our own, run as a child process for a player who hosts on their machine
// (and for the tests): JetStream on, its store in a folder of ours, listening on loopback
// unless asked otherwise. It stops with its owner, even when the owner is killed.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace tarvoss::net {

struct PrivateServerOptions {
    std::filesystem::path storeDir;  // JetStream's files, the server's log and its port file
    std::string address = "127.0.0.1";
    int port = 4222;  // -1: any free port
    std::string program = "nats-server";
    std::string user, password;  // when set, the server lets in only this user
};

// A player's own server: its store in "nats" under the data folder, on loopback port 4222.
PrivateServerOptions hostedServerOptions(const std::filesystem::path& dataDir);

class PrivateServer {
public:
    // Starts the server and waits until it takes connections; null with a message when it can't.
    static std::unique_ptr<PrivateServer> start(const PrivateServerOptions& options, std::string* error);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const std::string& url() const { return url_; }  // nats://ADDRESS:PORT, as the server reports it
    pid_t pid() const { return pid_; }                // its process, for a test that holds it still
    void stop();

private:
    PrivateServer(pid_t pid, std::string url) : pid_(pid), url_(std::move(url)) {}
    pid_t pid_;
    std::string url_;
};

}  // namespace tarvoss::net
