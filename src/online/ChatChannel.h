// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One room's chat on this screen: the lobby's, or a battle's. What is heard goes on the board
// (g.app.online.chat), which the screens show and the dump lists, and the board's send says a
// line there. It is looked at every step, the battle's held steps too, on the wall clock: chat
// lives outside the battle and never touches it.
#include <cstdint>
#include <memory>
#include <string>

#include "net/LobbyChat.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

class ChatChannel {
public:
    // player: who speaks from here; empty for a spectator, who only reads. title: the room as
    // the board names it ("lobby", a game's name).
    ChatChannel(Game& g, net::NatsLink& link, const std::string& player, const std::string& room,
                const std::string& title);
    ~ChatChannel();  // the board keeps its lines and loses its send
    ChatChannel(const ChatChannel&) = delete;
    ChatChannel& operator=(const ChatChannel&) = delete;

    bool open(std::string* error);
    std::string say(const std::string& text);

private:
    void look();

    Game& g_;
    std::string player_, title_;
    net::LobbyChat chat_;
    std::uint64_t watcher_ = 0;
};

// A line from the game itself on this screen's chat, such as a seat passing to the computer:
// every screen of the battle comes to the same moment and says it on its own, so nobody can
// send one in the game's name.
void postGameLine(Game& g, const std::string& text);

}  // namespace tarvoss::online
