// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chat on screen: the room's last lines, which fade after a while, the line being typed and
// a button that opens it (for touch). Enter opens the line in the lobby; in a battle, where
// Enter ends the turn, T does. Enter sends, Escape closes. Closed, it takes no key but its own;
// its keys, its text and the touches on its button never reach the battle or its record.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "platform/Display.h"
#include "platform/Input.h"
#include "net/LobbyChat.h"
#include "screens/TypedLine.h"

namespace tarvoss {

struct Game;

enum class ChatPlace { Lobby, Battle };

struct ChatPanel {
    ChatPlace place = ChatPlace::Lobby;
    std::shared_ptr<tv::Group> group;  // named "chatPanel", kept on top
    std::shared_ptr<tv::RectShape> button;
    std::shared_ptr<tv::Text> buttonLabel, entry;
    struct Shown {
        std::uint64_t number = 0;  // the board's line
        std::shared_ptr<tv::Text> text;
        int age = 0;  // steps on screen
    };
    std::deque<Shown> lines;
    TypedLine typed{net::kMaxChatCharacters};
    bool open = false;
    std::set<std::string> heldKeys;  // keys whose press the chat took
    int heldFinger = -1;             // a touch that began on the button
    tv::ListenerId front = 0;
    std::uint64_t watcher = 0;
};

void showChat(Game& g, ChatPlace place);
void hideChat(Game& g);  // the panel goes; the board keeps its lines
void openChatLine(Game& g);
void sendChatLine(Game& g);  // the line typed, if any; then it closes
void closeChatLine(Game& g);

// How long a line stays before it fades, and how long the fading takes, in steps.
constexpr int kChatLineSteps = 12 * 60;
constexpr int kChatFadeSteps = 60;

}  // namespace tarvoss
