// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chat line of the lobby and of a battle: short lines, a few at a time.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NatsLink.h"

namespace tarvoss::net {

constexpr std::size_t kMaxChatCharacters = 200;

struct ChatLine {
    std::string player;
    std::string text;
};

// At most five lines in any ten seconds from one sender; a sixth waits.
class ChatLimiter {
public:
    static constexpr std::size_t kSendLines = 5;
    explicit ChatLimiter(std::size_t lines = kSendLines) : lines_(lines) {}
    bool allow(double nowMs);
    static constexpr double kWindowMs = 10000;

private:
    std::size_t lines_;
    std::deque<double> sent_;
};

// A receiver lets through twice what a sender may send, so that lines bunched up on the way
// are never taken for a flood; beyond that, a sender's lines are dropped.
constexpr std::size_t kReceiveLines = 2 * ChatLimiter::kSendLines;

// What came in since the last look.
struct HeardChat {
    std::vector<ChatLine> lines;
    std::vector<std::string> floodsBegun;  // senders whose lines are dropped from now, each named once
};

// Why a line can't be sent as it is, or "" when it can: empty, too long, or with control
// characters. Characters are counted as UTF-8 code points.
std::string chatTextProblem(std::string_view text);
std::string encodeChat(const ChatLine& line);
std::optional<ChatLine> decodeChat(std::string_view wire);  // nothing for a damaged or oversized line

class LobbyChat {
public:
    LobbyChat(NatsLink& link, std::string player, std::string room = "lobby");
    bool listen(std::string* error);
    // "" when the line went out, otherwise why not.
    std::string say(const std::string& text, double nowMs);
    std::optional<ChatLine> next(int timeoutMs);
    // Everything that came in, without waiting, with each sender held to kReceiveLines.
    HeardChat poll(double nowMs);

private:
    bool admit(const std::string& sender, double nowMs, HeardChat& heard);

    NatsLink& link_;
    std::string player_;
    std::string subject_;
    ChatLimiter limiter_;
    std::unique_ptr<Subscription> incoming_;
    struct Sender {
        ChatLimiter limiter{kReceiveLines};
        double lastHeardMs = 0;  // dropped lines too
        bool flooding = false;   // its drop has been named; cleared once it has been quiet a while
    };
    std::map<std::string, Sender> senders_;
};

// The subject name of a room's chat: "lobby", or a game's own.
std::string chatSubject(const std::string& room);

}  // namespace tarvoss::net
