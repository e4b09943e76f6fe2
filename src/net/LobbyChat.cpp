// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/LobbyChat.h"

#include "net/LobbyGame.h"
#include "platform/Utf8.h"

namespace tarvoss::net {

namespace {

// Chat lines travel over a NATS subject as the player's name, a line feed and the text. The same
// text check runs before sending and after receiving, so a damaged or oversized line from
// elsewhere is dropped here instead of shown. Outgoing lines pass one limiter. Incoming ones read
// by polling pass a limiter kept per sender name. Listening has to succeed before either way of
// reading returns a line, and both take from the one subscription.
bool hasControl(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

// Times must not run backwards, since only the front is tested for age. A refused call records
// nothing, so asking again doesn't lengthen the wait: with five lines sent at 0 to 4000 ms, 9000
// is refused and 10000 allowed.
bool ChatLimiter::allow(double nowMs) {
    while (!sent_.empty() && nowMs - sent_.front() >= kWindowMs) sent_.pop_front();
    if (sent_.size() >= lines_) return false;
    sent_.push_back(nowMs);
    return true;
}

std::string chatTextProblem(std::string_view text) {
    if (text.empty()) return "the line is empty";
    if (tv::utf8CodePoints(text) > kMaxChatCharacters)
        return "a chat line holds at most " + std::to_string(kMaxChatCharacters) + " characters";
    if (hasControl(text)) return "a chat line is one line of text";
    return "";
}

std::string encodeChat(const ChatLine& line) { return line.player + "\n" + line.text; }

std::optional<ChatLine> decodeChat(std::string_view wire) {
    // At four bytes for the longest UTF-8 character this is 24 + 1 + 800 = 825 bytes, checked
    // before anything is copied.
    if (wire.size() > kMaxPlayerNameBytes + 1 + 4 * kMaxChatCharacters) return std::nullopt;
    // A valid name holds no line feed, so the first one ends it; a second would fail the text
    // check as a control character.
    std::size_t split = wire.find('\n');
    if (split == std::string_view::npos) return std::nullopt;
    ChatLine line{std::string(wire.substr(0, split)), std::string(wire.substr(split + 1))};
    if (!validPlayerName(line.player) || !chatTextProblem(line.text).empty()) return std::nullopt;
    return line;
}

std::string chatSubject(const std::string& room) { return "tarvoss.chat." + room; }

LobbyChat::LobbyChat(NatsLink& link, std::string player, std::string room)
    : link_(link), player_(std::move(player)), subject_(chatSubject(room)) {}

bool LobbyChat::listen(std::string* error) {
    incoming_ = link_.listen(subject_, error);
    return incoming_ != nullptr;
}

std::string LobbyChat::say(const std::string& text, double nowMs) {
    std::string problem = chatTextProblem(text);
    if (!problem.empty()) return problem;
    // Asked only after the text has passed, so a refused text uses up none of the sender's
    // allowance.
    if (!limiter_.allow(nowMs)) return "too many lines at once: wait a few seconds";
    if (!link_.publish(subject_, encodeChat({player_, text}))) return "the line did not go out";
    return "";
}

std::optional<ChatLine> LobbyChat::next(int timeoutMs) {
    if (!incoming_) return std::nullopt;
    // Damaged lines are passed over; the wait is for one good line.
    while (auto wire = incoming_->next(timeoutMs))
        if (auto line = decodeChat(*wire)) return line;
    return std::nullopt;
}

HeardChat LobbyChat::poll(double nowMs) {
    // A flood is read off the connection a bounded batch at a time, so a frame stays short.
    constexpr int kMostPerLook = 64;
    constexpr std::size_t kMostSenders = 256;
    HeardChat heard;
    if (!incoming_) return heard;
    for (int n = 0; n < kMostPerLook; ++n) {
        auto wire = incoming_->next(0);
        if (!wire) break;
        auto line = decodeChat(*wire);
        if (line && admit(line->player, nowMs, heard)) heard.lines.push_back(std::move(*line));
    }
    // A sender quiet for a whole window can be forgotten without loss: its limiter would be empty
    // and its flood over.
    if (senders_.size() > kMostSenders)
        std::erase_if(senders_, [&](const auto& s) { return nowMs - s.second.lastHeardMs >= ChatLimiter::kWindowMs; });
    return heard;
}

bool LobbyChat::admit(const std::string& name, double nowMs, HeardChat& heard) {
    Sender& sender = senders_[name];
    // Must come before the time is updated, or the gap would always be zero and no flood would
    // ever end.
    if (sender.flooding && nowMs - sender.lastHeardMs >= ChatLimiter::kWindowMs) sender.flooding = false;
    sender.lastHeardMs = nowMs;
    if (sender.limiter.allow(nowMs)) return true;
    if (!sender.flooding) heard.floodsBegun.push_back(name);
    sender.flooding = true;
    return false;
}

}  // namespace tarvoss::net
