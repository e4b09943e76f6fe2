// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each test that needs a NATS server starts its own, on a free loopback port, with its store
// in a fresh temporary folder: a real server, stopped when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/LobbyGame.h"
#include "net/NatsLink.h"
#include "net/PrivateServer.h"

// A game on map 10 hosted by alice, with the given seats.
inline tarvoss::net::LobbyGame hostGame(const std::string& name, const std::string& seats = "HOON") {
    tarvoss::net::LobbyGame g;
    g.name = name;
    g.map = 10;
    g.host = "alice";
    g.seats = seats;
    return g;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        store_ = std::filesystem::temp_directory_path() /
                 ("tarvoss-nats-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(store_);
        startServer();
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(store_);
    }

    void startServer() {
        tarvoss::net::PrivateServerOptions o;
        o.storeDir = store_;
        o.port = port_;
        o.user = user_;
        o.password = password_;
        std::string error;
        server_ = tarvoss::net::PrivateServer::start(o, &error);
        if (!server_ && error.find("not installed") != std::string::npos)
            GTEST_SKIP() << "nats-server is not installed (./run-tests installs it)";
        ASSERT_TRUE(server_) << error;
        port_ = std::stoi(server_->url().substr(server_->url().rfind(':') + 1));
    }
    // On the same port, so that clients already connected find it again.
    void restartServer() {
        server_.reset();
        startServer();
    }

    std::unique_ptr<tarvoss::net::NatsLink> connect() {
        std::string error;
        auto link = tarvoss::net::NatsLink::connect({server_->url(), user_, password_, ""}, &error);
        EXPECT_TRUE(link) << error;
        return link;
    }

    std::string user_, password_;  // set before SetUp for a server that asks for them
    int port_ = -1;                // any free port at first
    std::filesystem::path store_;
    std::unique_ptr<tarvoss::net::PrivateServer> server_;
};
