// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/OnlinePlayer.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "game/Game.h"
#include "game/ValueFiles.h"

namespace tarvoss::online {

namespace {

// Keeps the player's name and the seats' secrets as small text files in the game's document store,
// and turns seat numbers into the words those files use and back. keepTickets writes its lines
// through seatLabel and keptTickets reads them through seatOfColour, so a change to the format
// must be made in both. No state is held here: each call goes to its file anew.
constexpr const char* kNameFile = "playerName.data";

std::string ticketFile(const std::string& game) { return "online-" + game + ".data"; }

}  // namespace

// A seat other than the host's indexes kColours unchecked, so it must lie in 0 .. kSeats - 1.
std::string seatLabel(int seat) { return seat == net::kHostSeat ? "host" : BattleState::kColours[seat]; }

int seatOfColour(const std::string& colour) {
    for (int s = 0; s < net::kSeats; ++s)
        if (colour == BattleState::kColours[s]) return s;
    return -1;
}

std::string keptPlayerName(Game& g) {
    // Read as it is: a missing file is no name (loadValue would write its default, "-99", which
    // passes for a name).
    std::string kept = g.pf.documents.read(kNameFile).value_or("");
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.back()))) kept.pop_back();
    return net::validPlayerName(kept) ? kept : "";
}

void keepPlayerName(Game& g, const std::string& name) { saveValue(g, kNameFile, name); }

std::vector<net::SeatTicket> keptTickets(Game& g, const std::string& game) {
    std::vector<net::SeatTicket> out;
    auto text = g.pf.documents.read(ticketFile(game));
    std::istringstream in(text ? *text : "");
    std::string seat, secret;
    while (in >> seat >> secret) {
        int s = seat == "host" ? net::kHostSeat : seatOfColour(seat);
        // An unknown word gives -1 and its pair is skipped; the host is let in by its word,
        // whatever number kHostSeat has.
        if (s != -1 || seat == "host") out.push_back({game, s, secret});
    }
    return out;
}

void keepTickets(Game& g, const std::string& game, const std::vector<net::SeatTicket>& tickets) {
    std::string text;
    for (const auto& t : tickets) text += seatLabel(t.seat) + " " + t.secret + "\n";
    if (!g.pf.documents.write(ticketFile(game), text)) {
        g.print("warning: the seats' secrets could not be kept; coming back to this game will not work");
        return;
    }
    std::error_code ec;
    std::filesystem::permissions(g.pf.documents.dir() / ticketFile(game),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
}

// The file is emptied, not removed; keptTickets then finds no pair in it and returns no tickets.
void forgetTickets(Game& g, const std::string& game) { g.pf.documents.write(ticketFile(game), ""); }

}  // namespace tarvoss::online
