// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/ChatChannel.h"

#include "game/Game.h"
#include "online/BackgroundJobs.h"

namespace tarvoss::online {

namespace {

// The board's send, knowing whose it is.
struct SendThrough {
    ChatChannel* channel;
    std::string operator()(const std::string& text) const { return channel->say(text); }
};

}  // namespace

ChatChannel::ChatChannel(Game& g, net::NatsLink& link, const std::string& player, const std::string& room,
                         const std::string& title)
    : g_(g), player_(player), title_(title), chat_(link, player, room) {}

ChatChannel::~ChatChannel() {
    if (watcher_) g_.pf.removeStepWatcher(watcher_);
    // Only its own send: another channel of the same room may have taken the board since.
    ChatBoard& board = g_.app.online.chat;
    const auto* send = board.send.target<SendThrough>();
    if (send && send->channel == this) board.send = nullptr;
}

bool ChatChannel::open(std::string* error) {
    if (!chat_.listen(error)) return false;
    ChatBoard& board = g_.app.online.chat;
    if (board.room != title_) board.lines.clear();  // another room's talk is not this one's
    board.room = title_;
    board.send = SendThrough{this};
    watcher_ = g_.pf.addStepWatcher([this] { look(); });
    return true;
}

std::string ChatChannel::say(const std::string& text) {
    if (player_.empty()) return "a spectator reads the chat but says nothing";
    // The line comes back from the server like anyone else's, and shows then.
    return chat_.say(text, wallClockMs());
}

void ChatChannel::look() {
    net::HeardChat heard = chat_.poll(wallClockMs());
    for (const std::string& sender : heard.floodsBegun)
        g_.print("chat: " + sender + " sends too many lines; the rest are dropped until they stop a while");
    for (net::ChatLine& line : heard.lines) {
        g_.print("chat: " + line.player + ": " + line.text);
        g_.app.online.chat.post(std::move(line.player), std::move(line.text));
    }
}

void postGameLine(Game& g, const std::string& text) {
    g.print("chat: " + text);
    g.app.online.chat.post("", text);
}

}  // namespace tarvoss::online
