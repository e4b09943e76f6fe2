// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Lobby.h"

#include <algorithm>
#include <functional>
#include <random>

#include "net/EventEnvelope.h"
#include "net/SeatKeyChain.h"
#include "net/Sha256.h"

namespace tarvoss::net {

namespace {

// Keeps the game records in one bucket and the seats' anchors in another, and gives each game a
// stream of its own. Creating a game or joining a seat hands out a ticket with a fresh secret,
// while the bucket gets only the anchor derived from it. Leaving and closing ask for the ticket
// back and check it by deriving the anchor again. Changes to an existing record go through
// changeGame, which copes with several clients writing at once.
constexpr const char* kGamesBucket = "tarvoss-games";
constexpr const char* kAnchorsBucket = "tarvoss-seats";
constexpr int kWriteTries = 8;

// Gives "north.seat2" for seat 2 of game "north", and "north.host" for its host. A valid game name
// has no dot, so two games cannot share a key.
std::string anchorKey(const std::string& game, int seat) {
    return game + "." + (seat == kHostSeat ? std::string("host") : "seat" + std::to_string(seat));
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

// The stream id sets apart two games that use the same name one after the other; the name alone
// would lead both to one stream.
std::string gameStreamName(const LobbyGame& g) { return "tarvoss-game-" + g.name + "-" + g.streamId; }
std::string gameEventSubject(const LobbyGame& g) { return "tarvoss.game." + g.name + "." + g.streamId + ".events"; }
std::string gameChatRoom(const LobbyGame& g) { return "game." + g.name + "." + g.streamId; }

// Eight words of 4 bytes make the 32 bytes of a SHA-256 digest. The copy below relies on that
// match: more words would write past the digest's end.
std::string newSecret() {
    std::random_device device;  // the system's entropy source
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        std::uint32_t word = device();
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    Digest d;
    std::copy(bytes.begin(), bytes.end(), d.begin());
    return toHex(d);
}

bool Lobby::open(std::string* error) {
    return link_.openBucket(kGamesBucket, error) && link_.openBucket(kAnchorsBucket, error);
}

// A bad name, a missing entry and an entry that does not decode all give nothing.
std::optional<LobbyGame> Lobby::game(const std::string& name) {
    if (!validGameName(name)) return std::nullopt;
    auto entry = link_.get(kGamesBucket, name);
    if (!entry) return std::nullopt;
    return decodeLobbyGame(name, entry->value);
}

// The deleter owns the link, so the link outlives the lobby that works through it. The reference
// is taken first because the link pointer is moved into the deleter within the same call, where
// the order of evaluating the arguments is not fixed.
std::shared_ptr<Lobby> lobbyKeeping(std::shared_ptr<NatsLink> link) {
    NatsLink& held = *link;
    return std::shared_ptr<Lobby>(new Lobby(held), [link = std::move(link)](Lobby* lobby) { delete lobby; });
}

// A name that is not valid counts as missing without asking the server.
KvRead Lobby::gameKept(const std::string& name) {
    return validGameName(name) ? link_.read(kGamesBucket, name, nullptr) : KvRead::Missing;
}

std::vector<LobbyGame> Lobby::games() {
    std::vector<LobbyGame> out;
    for (const std::string& key : link_.keys(kGamesBucket))
        if (auto g = game(key)) out.push_back(*g);  // a damaged entry is left out of the list
    std::sort(out.begin(), out.end(), [](const LobbyGame& a, const LobbyGame& b) { return a.name < b.name; });
    return out;
}

std::vector<SeatTicket> Lobby::create(const LobbyGame& wanted, std::string* error) {
    if (!validGameName(wanted.name)) {
        setError(error, "a game's name is 1 to 32 letters, digits, '-' or '_'");
        return {};
    }
    if (!validPlayerName(wanted.host) || !validSeatKinds(wanted.seats)) {
        setError(error, "the game needs a host's name and four seats of H, O, C or N");
        return {};
    }
    if (wanted.turnLimitSeconds < 0 || wanted.turnLimitSeconds > kMaxTurnLimitSeconds) {
        setError(error, "a turn limit is at most " + std::to_string(kMaxTurnLimitSeconds / 60) + " minutes");
        return {};
    }
    LobbyGame g = wanted;
    g.streamId = newSecret().substr(0, kMaxStreamIdBytes);
    // Player names in the caller's record are overwritten: the 'H' seats get the host's name and
    // the others start empty.
    for (int s = 0; s < kSeats; ++s) g.players[s] = g.seats[s] == 'H' ? g.host : "";
    // The write itself claims the name. Looking first and writing afterwards would let two hosts
    // both find it free.
    KvWrite w = link_.create(kGamesBucket, g.name, encodeLobbyGame(g));
    if (w != KvWrite::Done) {
        setError(error, w == KvWrite::Conflict ? "there is already a game called '" + g.name + "'"
                                               : "the server did not take the game");
        return {};
    }
    if (!link_.openStream(gameStreamName(g), gameEventSubject(g), error)) {
        // Gives the name back, so that no game stays listed without its stream.
        link_.remove(kGamesBucket, g.name);
        return {};
    }
    // The host's ticket comes first, then one per 'H' seat: seats H, O, C, N give two tickets, for
    // the host and for seat 0.
    std::vector<SeatTicket> tickets{{g.name, kHostSeat, newSecret()}};
    for (int s = 0; s < kSeats; ++s)
        if (g.seats[s] == 'H') tickets.push_back({g.name, s, newSecret()});
    // Anchors left under these keys by an earlier game of the same name must go first, as create
    // does not replace an entry that exists.
    for (const SeatTicket& t : tickets) link_.remove(kAnchorsBucket, anchorKey(g.name, t.seat));
    for (const SeatTicket& t : tickets)
        link_.create(kAnchorsBucket, anchorKey(g.name, t.seat), SeatKeyChain(t.secret).anchor());
    return tickets;
}

// Reads the record, applies the change and writes it back on condition that the revision is still
// the one read. After a conflict it starts again from a fresh read, so `change` may run up to
// kWriteTries times and must judge the record it is given each time. When `change` refuses, it
// sets the error itself.
bool Lobby::changeGame(const std::string& name, std::string* error,
                       const std::function<bool(LobbyGame&)>& change) {
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        auto entry = validGameName(name) ? link_.get(kGamesBucket, name) : std::nullopt;
        auto g = entry ? decodeLobbyGame(name, entry->value) : std::nullopt;
        if (!g) {
            setError(error, "there is no game called '" + name + "'");
            return false;
        }
        if (!change(*g)) return false;
        KvWrite w = link_.update(kGamesBucket, name, encodeLobbyGame(*g), entry->revision);
        if (w == KvWrite::Done) return true;
        // Only a conflict is worth another try; a failed write goes straight to the error below.
        if (w == KvWrite::Failed) break;
    }
    setError(error, "the server did not take the change to '" + name + "'");
    return false;
}

std::optional<SeatTicket> Lobby::join(const std::string& name, int seat, const std::string& player,
                                      std::string* error) {
    if (!validPlayerName(player)) {
        setError(error, "a player's name is 1 to 24 letters, digits, spaces, '-', '_' or '.'");
        return std::nullopt;
    }
    if (seat < 0 || seat >= kSeats) {
        setError(error, "there is no such seat");
        return std::nullopt;
    }
    // The seat is checked inside the change so that the check is repeated on each fresh record. If
    // two players go for one seat, the later write conflicts, and its second read finds the seat
    // taken.
    bool taken = changeGame(name, error, [&](LobbyGame& g) {
        if (!g.seatFree(seat)) {
            setError(error, g.seats[seat] == 'O' ? "that seat is taken by " + g.players[seat]
                                                 : "that seat is not open to online players");
            return false;
        }
        g.players[seat] = player;
        return true;
    });
    if (!taken) return std::nullopt;
    SeatTicket ticket{name, seat, newSecret()};
    // Done only once the record names the new player, so a refused join leaves the present
    // holder's anchor alone.
    link_.remove(kAnchorsBucket, anchorKey(name, seat));
    if (link_.create(kAnchorsBucket, anchorKey(name, seat), SeatKeyChain(ticket.secret).anchor()) != KvWrite::Done) {
        setError(error, "the server did not keep the seat's anchor");
        return std::nullopt;
    }
    return ticket;
}

// The ticket's secret is never compared directly: its anchor is worked out again and matched with
// the stored one. Without a stored anchor no ticket holds the seat.
bool Lobby::holds(const SeatTicket& t) {
    if (!validGameName(t.game)) return false;
    auto stored = link_.get(kAnchorsBucket, anchorKey(t.game, t.seat));
    return stored && sameInConstantTime(stored->value, SeatKeyChain(t.secret).anchor());
}

bool Lobby::leave(const SeatTicket& t, std::string* error) {
    if (t.seat < 0 || t.seat >= kSeats || !holds(t)) {
        setError(error, "that seat is not yours to leave");
        return false;
    }
    bool left = changeGame(t.game, error, [&](LobbyGame& g) {
        // Only an 'O' seat loses its player's name; for another kind the record is written back as
        // it was.
        if (g.seats[t.seat] == 'O') g.players[t.seat].clear();
        return true;
    });
    // When the record could not be changed the anchor stays, so the ticket still holds and leaving
    // can be tried again.
    if (left) link_.remove(kAnchorsBucket, anchorKey(t.game, t.seat));
    return left;
}

bool Lobby::close(const SeatTicket& t, std::string* error) {
    if (t.seat != kHostSeat || !holds(t)) {
        setError(error, "only the game's host can close it");
        return false;
    }
    // The record is read before it is removed, because the stream's name needs its stream id.
    auto closing = game(t.game);
    if (!closing || !link_.remove(kGamesBucket, t.game)) {
        setError(error, "the server did not close the game");
        return false;
    }
    // Starts at kHostSeat so that the host's own anchor goes too.
    for (int s = kHostSeat; s < kSeats; ++s) link_.remove(kAnchorsBucket, anchorKey(t.game, s));
    link_.deleteStream(gameStreamName(*closing));
    return true;
}

// Seats without an anchor are left out of the map, and the host's is not in it; hostAnchor gives
// that one.
std::map<int, std::string> Lobby::seatAnchors(const std::string& game) {
    std::map<int, std::string> out;
    if (!validGameName(game)) return out;
    for (int s = 0; s < kSeats; ++s)
        if (auto e = link_.get(kAnchorsBucket, anchorKey(game, s))) out[s] = e->value;
    return out;
}

std::optional<std::string> Lobby::hostAnchor(const std::string& game) {
    if (!validGameName(game)) return std::nullopt;
    auto e = link_.get(kAnchorsBucket, anchorKey(game, kHostSeat));
    return e ? std::optional<std::string>(e->value) : std::nullopt;
}

}  // namespace tarvoss::net
