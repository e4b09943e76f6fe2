// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chat line of the lobby (and, later, of a battle): short lines, a few at a time.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    bool allow(double nowMs);

private:
    static constexpr std::size_t kLines = 5;
    static constexpr double kWindowMs = 10000;
    std::deque<double> sent_;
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

private:
    NatsLink& link_;
    std::string player_;
    std::string subject_;
    ChatLimiter limiter_;
    std::unique_ptr<Subscription> incoming_;
};

}  // namespace tarvoss::net
