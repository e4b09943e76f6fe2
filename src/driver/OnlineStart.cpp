// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/OnlineStart.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "game/Game.h"
#include "driver/BattleStart.h"
#include "net/EventEnvelope.h"
#include "online/LobbySeats.h"
#include "online/OnlinePlayer.h"
#include "screens/ChatPanel.h"

namespace tarvoss {

namespace {

// Carries out the online requests of the command line before play begins. startOnline settles the
// login and the player name, connects to a server and opens its lobby; lobbyActions then leaves,
// creates, joins, watches and lists in that order, going on only while the status is kGoOn. The
// tickets won there stay in the OnlineSession, from which showStatus fills the game's online state
// and playOverStream builds the battle and its chat. A status other than kGoOn is the exit code of
// the program.
constexpr const char* kPasswordVariable = "TARVOSS_NATS_PASSWORD";
const auto& kColours = BattleState::kColours;

int failed(int status, const std::string& message) {
    std::cerr << "tarvoss: " << message << "\n";
    return status;
}

// The name given now is kept; without one, the name kept from before.
std::string playerName(Game& g, const OnlineRequest& n, std::string* error) {
    // A refused name and the lack of a kept one can both come back empty, so the caller has to
    // look at *error to tell them apart.
    if (!n.name.empty()) {
        if (!net::validPlayerName(n.name)) {
            *error = "--name takes 1 to 24 letters, digits, spaces, '-', '_' or '.', not '" + n.name + "'";
            return "";
        }
        online::keepPlayerName(g, n.name);
        return n.name;
    }
    return online::keptPlayerName(g);
}

std::unique_ptr<net::PrivateServer> hostServer(Game& g, const OnlineRequest& n, std::string* error) {
    net::PrivateServerOptions so = net::hostedServerOptions(g.pf.documents.dir());
    std::string listen = n.listen;
    std::size_t colon = listen.rfind(':');
    // Only a text with exactly one colon is split: ":7000" sets the port and leaves the address as
    // it was, while an IPv6 address such as ::1 stays whole.
    if (colon != std::string::npos && listen.find(':') == colon) {
        std::string port = listen.substr(colon + 1);
        char* end = nullptr;
        long value = std::strtol(port.c_str(), &end, 10);
        // *end catches trailing text, as in "70x". An empty port needs its own test, because
        // strtol then stops at the terminator with a value of 0.
        if (port.empty() || *end || value < 0 || value > 65535) {
            *error = "--listen takes ADDR or ADDR:PORT, not '" + n.listen + "'";
            return nullptr;
        }
        so.port = value == 0 ? -1 : static_cast<int>(value);
        listen = listen.substr(0, colon);
    }
    if (!listen.empty()) so.address = listen;
    return net::PrivateServer::start(so, error);
}

void listGames(net::Lobby& lobby) {
    auto games = lobby.games();
    if (games.empty()) std::cout << "no open games\n";
    for (const auto& game : games) {
        std::string free;
        // Two free seats give their colours with a space between; none leaves the text empty,
        // which is printed as "full".
        for (int s = 0; s < net::kSeats; ++s)
            if (game.seatFree(s)) free += std::string(free.empty() ? "" : " ") + kColours[s];
        std::cout << game.name << ": map " << game.map << ", host " << game.host << ", "
                  << game.freeSeats() << " free (" << (free.empty() ? "full" : free) << ")"
                  << (game.turnLimitSeconds > 0 ? ", turns of " + online::turnLimitText(game.turnLimitSeconds) : "") << "\n";
    }
}

int createGame(Game& g, const Options& o, const std::string& name, OnlineSession& s) {
    net::LobbyGame game;
    game.name = o.online.create;
    // Creating a game needs a skirmish map to be set by now, as the optional is read without a
    // test.
    game.map = *o.battle.skirmish;
    game.host = name;
    game.seats = o.battle.players;
    game.turnLimitSeconds = o.online.turnLimitSeconds;
    std::string error;
    s.tickets = s.lobby->create(game, &error);
    // An empty ticket list is how a failed create shows, so nothing is recorded in g before this
    // test.
    if (s.tickets.empty()) return failed(1, error);
    online::createdGame(g, game, s.tickets);
    return kGoOn;
}

int joinGame(Game& g, const OnlineRequest& n, const std::string& name, OnlineSession& s) {
    int seat = online::seatOfColour(n.seat);
    if (seat < 0) return failed(2, "--seat takes Red, Blue, Yellow or Green, not '" + n.seat + "'");
    // Tickets kept from before are tried first, so a returning player gets the old seat back
    // instead of asking for a taken one.
    auto kept = online::keptTickets(g, n.join);
    for (const auto& t : kept) {
        auto game = s.lobby->game(n.join);
        // A kept ticket counts only if it is for the seat asked for, the lobby still shows this
        // name there, and the lobby confirms that it holds. Otherwise the join below is tried.
        if (t.seat == seat && game && game->players[seat] == name && s.lobby->holds(t)) {
            s.tickets = {t};
            // The host coming back takes up its part again: it ends the turns of absent players.
            for (const auto& host : kept)
                if (host.seat == net::kHostSeat && s.lobby->holds(host)) s.tickets.insert(s.tickets.begin(), host);
            // The first ticket is for a colour's seat, so a second one can only be the host's.
            g.print("online: back in " + n.join + " as " + n.seat + (s.tickets.size() > 1 ? ", hosting it" : ""));
            return kGoOn;
        }
    }
    std::string error;
    auto ticket = s.lobby->join(n.join, seat, name, &error);
    if (!ticket) return failed(1, "cannot join " + n.join + ": " + error);
    s.tickets = {*ticket};
    online::joinedGame(g, *ticket);
    return kGoOn;
}

// A spectator holds no seat: it reads the stream, sends nothing, and its input reaches no battle.
int watchGame(Game& g, const OnlineRequest& n, OnlineSession& s) {
    if (!n.as.empty() && online::seatOfColour(n.as) < 0)
        return failed(2, "--as takes Red, Blue, Yellow or Green, not '" + n.as + "'");
    if (!s.lobby->game(n.watch)) return failed(1, "cannot watch " + n.watch + ": there is no game called '" + n.watch + "'");
    g.print("online: watching " + n.watch + (n.as.empty() ? " with the fog off" : " as " + n.as + " sees it"));
    s.tickets.clear();
    // With no tickets showStatus has nowhere to take the game's name from, so it is set here; the
    // chat looks the game up by it later.
    g.app.online.game = n.watch;
    return kGoOn;
}

// Gives up the seats held in the game; the host's ticket closes it for everyone.
int leaveGame(Game& g, const std::string& game, OnlineSession& s) {
    auto kept = online::keptTickets(g, game);
    if (kept.empty()) return failed(1, "you hold no seat in '" + game + "'");
    const online::SeatsGivenUp given = online::giveUpSeats(*s.lobby, game, kept);
    online::gaveUpSeats(g, given);
    // Seats that could not all be given up are reported but do not end the run.
    if (!given.done) g.print("online: " + online::seatsHeldText(given));
    return kGoOn;
}

int lobbyActions(Game& g, const Options& o, const std::string& name, OnlineSession& s) {
    const OnlineRequest& n = o.online;
    int status = kGoOn;
    // Leaving comes first, so one command line can give up a seat and then create or join.
    if (!n.leave.empty()) status = leaveGame(g, n.leave, s);
    if (status == kGoOn && !n.create.empty()) status = createGame(g, o, name, s);
    if (status == kGoOn && !n.join.empty()) status = joinGame(g, n, name, s);
    if (status == kGoOn && !n.watch.empty()) status = watchGame(g, n, s);
    if (status == kGoOn && n.listGames) {
        listGames(*s.lobby);
        // A listing ends the program with status 0, even after another action has succeeded.
        return 0;
    }
    return status;
}

// The dump's view of the session: the game and the colours of the seats held in it.
void showStatus(Game& g, const std::string& url, const std::string& name, OnlineSession& s) {
    OnlineStatus& st = g.app.online;
    st.active = true;
    st.server = url;
    st.player = name;
    st.seats.clear();
    for (const auto& t : s.tickets) {
        st.game = t.game;
        // The host's ticket has no colour, so its seat must not be used as an index into kColours.
        if (t.seat != net::kHostSeat) st.seats.push_back(kColours[t.seat]);
    }
    net::NatsLink* link = s.link.get();
    // The lambda holds a bare pointer to the link. Setting s.game below lets the session's
    // destructor clear this state before the link can go.
    st.connected = [link] { return link->connected(); };
    s.game = &g;
}

// The game created or joined is played over its stream; the host's battle opens with the
// skirmish asked for, every seat played by a human at some screen being a human seat.
int playOverStream(Game& g, const Options& o, OnlineSession& s) {
    const OnlineRequest& n = o.online;
    if (n.create.empty() && n.join.empty() && n.watch.empty()) return kGoOn;
    online::OnlineBattleSetup setup;
    setup.link = s.link.get();
    setup.lobby = s.lobby;
    setup.game = !n.create.empty() ? n.create : !n.join.empty() ? n.join : n.watch;
    setup.tickets = s.tickets;
    setup.watchAs = colourOrNone(n.as);  // a name of none of the four was refused above
    // A script must never wait for ever for players who will not come.
    if (o.headless) setup.openingLimitMs = setup.silentLimitMs;
    BattleRequest request = o.battle;
    // Changes a copy, since the lobby was given the original letters: one H and two O's open as
    // three H's. The lambda carries its own copy too, so it does not depend on this function's
    // locals.
    std::replace(request.players.begin(), request.players.end(), 'O', 'H');
    setup.openBattle = [&g, request](std::string* error) { return startBattle(g, request, error); };
    s.battle = std::make_unique<online::OnlineBattle>(g, std::move(setup));
    std::string error;
    if (!s.battle->start(&error)) return failed(1, error);
    if (auto game = s.lobby->game(g.app.online.game)) {
        s.chat = std::make_unique<online::ChatChannel>(g, *s.link, g.app.online.player, net::gameChatRoom(*game),
                                                       game->name);
        // A chat that will not open costs only a message; the battle has already started and goes
        // on.
        if (s.chat->open(&error)) showChat(g, ChatPlace::Battle);
        else g.print("chat: " + error);
    }
    return kGoOn;
}

}  // namespace

// The body runs before the members are destroyed, so the link still exists while the state
// pointing at it is cleared. The members then go in reverse order, chat and battle first and the
// server last. The Game must outlive the session.
OnlineSession::~OnlineSession() {
    if (game) game->app.online = {};
}

int startOnline(Game& g, const Options& o, OnlineSession& s) {
    const OnlineRequest& n = o.online;
    std::string error;
    // Stored before the early returns, so the login is there for local play too.
    g.app.serverLogin = {n.server, n.user, n.password, n.credsFile};
    // The environment is asked only when a user is given without a password; one from the command
    // line wins.
    if (!n.user.empty() && n.password.empty())
        if (const char* p = std::getenv(kPasswordVariable)) g.app.serverLogin.password = p;
    if (!n.wanted() && n.name.empty()) return kGoOn;  // local play touches nothing of this
    std::string name = playerName(g, n, &error);
    if (!error.empty()) return failed(2, error);
    // With a name alone, it has been kept by now and no server is contacted.
    if (!n.wanted()) return kGoOn;
    // Leaving, watching and listing work without a name.
    if ((!n.create.empty() || !n.join.empty()) && name.empty())
        return failed(2, "online play needs a player name: give --name NAME (it is kept for next time)");
    for (const std::string* game : {&n.create, &n.join, &n.leave, &n.watch})
        if (!game->empty() && !net::validGameName(*game))
            return failed(2, "a game's name is 1 to 32 letters, digits, '-' or '_', not '" + *game + "'");

    const ServerLogin& login = g.app.serverLogin;
    net::ServerAccess access{login.url, login.user, login.password, login.credsFile};
    if (n.hostServer) {
        s.server = hostServer(g, n, &error);
        if (!s.server) return failed(1, error);
        // A hosted server replaces the address given, but the login details stay as they were.
        access.url = s.server->url();
        g.print("online: hosting a server at " + access.url);
    }
    s.link = net::NatsLink::connect(access, &error);
    if (!s.link) return failed(1, error);
    s.lobby = net::lobbyKeeping(s.link);
    if (!s.lobby->open(&error)) return failed(1, error);
    g.print("online: connected to " + access.url + (name.empty() ? "" : " as " + name));
    int status = lobbyActions(g, o, name, s);
    // Runs whatever the status, and before playOverStream, which reads the game and player names
    // from g.app.online to open the chat.
    showStatus(g, access.url, name, s);
    return status == kGoOn ? playOverStream(g, o, s) : status;
}

}  // namespace tarvoss
