// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/LobbyScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "game/Game.h"
#include "game/Listeners.h"
#include "game/Widgets.h"
#include "maps/MapCatalogue.h"
#include "net/EventEnvelope.h"
#include "online/LobbySeats.h"
#include "online/OnlinePlayer.h"
#include "platform/Translation.h"
#include "screens/ChatPanel.h"
#include "screens/GameSetup.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "screens/SetupScreen.h"
#include "screens/TypedLine.h"

namespace tarvoss {

namespace {

// Runs the online lobby: it connects to a server, lists the open games, lets the player create,
// join or leave one, and starts the battle once every seat is taken. Calls to the server run as
// background jobs; each returns an answer that watch collects between frames, and that answer
// alone changes the session and the screen. The LobbySession holds the connection, list and
// tickets and outlives the screen, whose LobbyView belongs to its layer and is looked up again
// when needed. A connection must exist before games can be listed, and a player holds one game at
// a time.
constexpr double kListEveryMs = 2000;  // the open games are looked at again this often
constexpr std::size_t kRowsShown = 5;
constexpr std::size_t kMaxAddressCharacters = 80;

// Layout, in screen points.
constexpr float kTitleY = 38, kNameY = 92, kServerY = 134, kStatusY = 172, kGameY = 212, kFirstRowY = 252;
constexpr float kRowGap = 24, kLabelEnd = 150, kFieldLeft = 160, kRowLeft = 40;
constexpr float kRowPitch = kRowGap + 6;  // from one row of games to the next
constexpr float kMoreRight = 830;         // where "Games 1 to 5 of 8" ends
constexpr tv::Vec2 kNameField{250, 30}, kAddressField{300, 30}, kGameField{220, 30};
constexpr tv::Vec2 kSmallButton{110, 30}, kSeatButton{70, 22};
constexpr float kOwnServerX = 500, kAddressX = 160, kConnectX = 780;
constexpr float kCreateX = 470, kLeaveX = 600, kTurnLimitX = 760;
// tapTurnLimit steps through these in order. 0 stands for no limit, and is also where an unknown
// value starts again.
constexpr int kTurnLimitMinutes[] = {0, 1, 2, 5};  // a game's choices of time for a turn
constexpr float kSeatsLeft = 560;
constexpr tv::Vec2 kBackAt{60, kTitleY};
constexpr tv::Color kErrorInk{255, 150, 130}, kStatusInk{235, 235, 225};

constexpr tv::TextBacking kRowBacking{.shown = true, .fill = {16, 20, 12}, .alpha = 0.6f, .padX = 6, .padY = 2, .cornerRadius = 5};

const char* const kDefaultAddress = "nats://127.0.0.1:4222";

// Null before the first lobby screen and after endLobbySession. The pointer is borrowed from
// g.screens, so it must be fetched again after anything that may end the session.
LobbySession* sessionOf(Game& g) { return g.screens ? g.screens->lobby.get() : nullptr; }

// ---- the screen's display ----

// A line typed into a box: tapped, it takes the keys until Enter keeps it or Escape puts back
// what it held before.
struct LobbyField {
    std::shared_ptr<tv::RectShape> box;
    std::shared_ptr<tv::Text> text;
    // The limit here is a placeholder: addField puts in a line with the field's own limit.
    TypedLine line{net::kMaxChatCharacters};
    std::string before;
    bool editing = false;
    std::set<std::string> held;
    // The listener that takes the keys while editing; 0 when the field is not being edited.
    tv::ListenerId front = 0;
    // Called by stopEditing when the text is kept, not when it is put back. May be empty, as it is
    // for the address.
    std::function<void(Game&, const std::string&)> done;
};

struct LobbyView {
    tv::Group* layer = nullptr;  // the view's owner: it hangs on the layer
    LobbyField name, address, gameName;
    std::shared_ptr<tv::Text> status;
    std::shared_ptr<tv::Group> rows;
    std::shared_ptr<tv::Group> leave;  // the Leave button, shown while this player is in a game
    std::shared_ptr<tv::Text> turnLimit;  // the time for a turn in the game to be created
    std::shared_ptr<tv::RectShape> listArea;  // behind the rows: a drag there moves the list
    std::size_t dragFrom = 0;                 // the first row when the drag began
    // The rows' content as one string. showRows compares it to decide whether they have to be
    // built again.
    std::string shownRows;  // what the rows were built from
    tv::ListenerId keys = 0, wheel = 0;
};

// Finds the view through the stage, not through a stored pointer, so a callback that comes after
// the screen is gone gets null instead of a dead view. The pointer form of any_cast gives null
// when the group holds some other type.
LobbyView* viewOf(Game& g) {
    for (const auto& child : g.pf.display.stage().children())
        if (child->name == "lobbyGroup")
            if (auto* v = std::any_cast<std::shared_ptr<LobbyView>>(&child->user)) return v->get();
    return nullptr;
}

void showField(LobbyField& f) {
    f.text->setText(f.line.text() + (f.editing ? "_" : ""));
    // x is the middle of the text, so it is worked out again at each change to keep the left edge
    // 8 points inside the box. The name box has its middle at 285 and is 250 wide: a text 100 wide
    // goes to 285 - 125 + 8 + 50 = 218 and starts at 168.
    f.text->x = f.box->x - f.box->w / 2 + 8 + f.text->width() / 2;
    f.box->stroke = f.editing ? tv::Color{255, 255, 160} : tv::Color{200, 200, 190};
}

// Ends the typing and gives the keys back. editing is cleared first, so a call that comes back
// here through done returns at once. Does nothing for a field that is not being edited, which lets
// callers run it over all three fields.
void stopEditing(Game& g, LobbyField& f, bool keep) {
    if (!f.editing) return;
    f.editing = false;
    g.pf.input.removeListener(f.front);
    f.front = 0;
    g.pf.input.setTyping(false);
    if (!keep) f.line.set(f.before);
    showField(f);
    // done gets a copy and is called last, when the field is settled, because it may write to the
    // same field, as lobbySetName does.
    const std::string typed = f.line.text();
    if (keep && f.done) f.done(g, typed);
}

void startEditing(Game& g, LobbyField& f) {
    if (f.editing) return;
    // One field types at a time. The others keep what was typed, as if Enter had been pressed, so
    // their done may run here before this field starts.
    if (LobbyView* v = viewOf(g))
        for (LobbyField* other : {&v->name, &v->address, &v->gameName}) stopEditing(g, *other, true);
    closeChatLine(g);
    f.editing = true;
    f.before = f.line.text();
    g.pf.input.setTyping(true);
    f.front = g.pf.input.addFrontListener([&g, &f](const tv::InputEvent& ev) {
        // Touches pass through, so buttons and other fields still work while a line is being
        // typed.
        if (ev.kind == tv::InputEvent::Kind::Touch) return false;
        bool taken = false;
        switch (typeInto(f.line, f.held, ev, &taken)) {
            case TypedKey::Enter: stopEditing(g, f, true); break;
            case TypedKey::Cancel: stopEditing(g, f, false); break;
            case TypedKey::Changed: showField(f); break;
            case TypedKey::None: break;
        }
        return taken;
    });
    showField(f);
}

// left is the box's left edge, while the panel is placed by its middle: left 160 and width 250
// give x 285. The tap handler holds f by reference, so the field must live as long as its box;
// both belong to the same layer.
void addField(Game& g, tv::Group& layer, LobbyField& f, const std::string& name, float left, float y, tv::Vec2 size,
              std::size_t limit, const std::string& text) {
    f.box = addPanel(g, layer, {left + size.x / 2, y}, size);
    f.box->name = name;
    f.text = g.pf.display.newText("", 0, y, tv::Font::Calibri, 20, &layer);
    f.text->color = {255, 255, 255};
    f.text->name = name + "Text";
    f.line = TypedLine(limit);
    f.line.set(text);
    showField(f);
    attachTap(g, *f.box, [&g, &f](const tv::TapEvent&) {
        startEditing(g, f);
        return true;
    });
}

void rightLabel(Game& g, tv::Group& layer, const std::string& text, float y) {
    auto t = g.pf.display.newText(text, 0, y, tv::Font::Stencil, 26, &layer);
    t->color = kSetupInk;
    // Labels end at one edge whatever their language's length: a text 80 wide gets its middle at
    // 110 and ends at 150.
    t->x = kLabelEnd - t->width() / 2;
}

std::shared_ptr<tv::RectShape> addButton(Game& g, tv::Group& layer, const std::string& name, const std::string& caption,
                                         tv::Vec2 at, tv::Vec2 size, std::function<void(Game&)> fn) {
    return addCaptionButton(g, layer, name, caption, at, size, [&g, fn = std::move(fn)] { fn(g); });
}

// Takes a real seat, 0 up to net::kSeats - 1, as an index. The host's ticket carries kHostSeat
// instead and must be sorted out before, as fillStatus does.
Colour seatColour(int seat) { return kEveryColour[static_cast<std::size_t>(seat)]; }
std::string seatWord(int seat) { return tv::tr(colourText(seatColour(seat))); }

std::string turnLimitWords(int minutes) {
    return minutes == 0 ? tv::tr("No time limit") : tv::tr("%1 min a turn", {std::to_string(minutes)});
}

std::string rowText(const net::LobbyGame& game) {
    std::string row = game.name + "   " +
                      tv::tr("map %1, %2", {std::to_string(game.map), tv::tr(skirmishMapInfo(game.map).name)}) + "   " +
                      tv::tr("host %1", {game.host}) + "   " + tv::tr("%1 free", {std::to_string(game.freeSeats())});
    // A limit is named when it is a whole number of minutes: 120 seconds adds the words for 2
    // minutes, while 0 or 90 adds nothing.
    if (game.turnLimitSeconds >= 60 && game.turnLimitSeconds % 60 == 0) row += "   " + turnLimitWords(game.turnLimitSeconds / 60);
    return row;
}

void showTurnLimit(Game& g) {
    LobbyView* v = viewOf(g);
    LobbySession* s = sessionOf(g);
    if (v && s) v->turnLimit->setText(turnLimitWords(s->turnLimitMinutes));
}

void tapTurnLimit(Game& g) {
    LobbySession* s = sessionOf(g);
    if (!s) return;
    // Goes round the table: 0, 1, 2, 5 and back to 0. A value that is not in the table also goes
    // to 0, and the end test keeps at[1] from reading past the last entry.
    const int* at = std::find(std::begin(kTurnLimitMinutes), std::end(kTurnLimitMinutes), s->turnLimitMinutes);
    s->turnLimitMinutes = (at == std::end(kTurnLimitMinutes) || at + 1 == std::end(kTurnLimitMinutes)) ? kTurnLimitMinutes[0] : at[1];
    showTurnLimit(g);
}

// The rows are rebuilt only when what they show has changed, so a tap is never lost to a
// refresh in the middle of it.
std::size_t lastFirstRow(const LobbySession& s) {
    // The test comes first because the sizes are unsigned and a short list would wrap around. With
    // 8 games the answer is 3, which shows games 4 to 8; with 5 or fewer it is 0.
    return s.games.size() > kRowsShown ? s.games.size() - kRowsShown : 0;
}

// The one place the first row shown is set: within the list as it stands.
void showFromRow(LobbySession& s, long first) {
    // The clamp is done on signed numbers, so a scroll above the top gives 0 instead of a huge
    // index. With 8 games, a request for row 6 gives 3 and one for -1 gives 0.
    s.firstRow = static_cast<std::size_t>(std::clamp<long>(first, 0, static_cast<long>(lastFirstRow(s))));
}

// Only when the list is longer than the screen's rows: which of them are shown.
void showMore(Game& g, LobbyView& v, const LobbySession& s, std::size_t first, std::size_t end) {
    if (s.games.size() <= kRowsShown) return;
    // first counts from 0 and end is one past the last row, so end is already the last game's
    // number as people count: 3 and 8 give "Games 4 to 8 of 8".
    const std::string more = tv::tr("Games %1 to %2 of %3", {std::to_string(first + 1), std::to_string(end),
                                                              std::to_string(s.games.size())});
    const float y = kFirstRowY + kRowsShown * kRowPitch - 8;
    auto t = g.pf.display.newText(more, 0, y, tv::Font::Calibri, 16, v.rows.get());
    t->name = "lobbyMore";
    t->color = kStatusInk;
    t->backing = kRowBacking;
    t->x = kMoreRight - t->width() / 2;
}

void showRows(Game& g, LobbyView& v, LobbySession& s) {
    // The player's own game is part of the key because it changes the rows without the list
    // changing: its row is coloured and the join buttons go.
    std::string key = s.game + "@" + std::to_string(s.firstRow);
    for (const auto& game : s.games) key += "|" + net::encodeLobbyGame(game) + game.name;
    if (v.rows && key == v.shownRows) return;
    v.shownRows = key;
    if (v.rows) v.rows->removeSelf();
    v.rows = g.pf.display.newGroup(v.layer);
    float y = kFirstRowY;
    // Stops at the end of the list, which may have fewer games than there are rows.
    const std::size_t end = std::min(s.firstRow + kRowsShown, s.games.size());
    showMore(g, v, s, s.firstRow, end);
    for (std::size_t i = s.firstRow; i < end; ++i, y += kRowPitch) {
        const net::LobbyGame& game = s.games[i];
        auto t = g.pf.display.newText(rowText(game), 0, y, tv::Font::Calibri, 20, v.rows.get());
        t->color = game.name == s.game ? tv::Color{255, 255, 160} : tv::Color{255, 255, 255};
        t->name = "lobbyRow";
        t->backing = kRowBacking;
        t->x = kRowLeft + t->width() / 2;
        if (!s.game.empty()) continue;  // one game at a time
        // Free seats are packed from the left, so a taken one leaves no gap: the first button has
        // its middle at 595 and the next at 671.
        float x = kSeatsLeft + kSeatButton.x / 2;
        for (int seat = 0; seat < net::kSeats; ++seat) {
            if (!game.seatFree(seat)) continue;
            // Copied for the button, because game refers into s.games, which the next listing
            // replaces.
            const std::string name = game.name;
            addButton(g, *v.rows, "join" + colourText(seatColour(seat)) + "-" + name, seatWord(seat),
                      {x, y}, kSeatButton, [name, seat](Game& g) { lobbyJoin(g, name, seat); });
            x += kSeatButton.x + 6;
        }
    }
}

// Brings the message, the Leave button and the rows in line with the session. Without a screen it
// does nothing, so session code can call it at any time.
void showStatus(Game& g) {
    LobbyView* v = viewOf(g);
    LobbySession* s = sessionOf(g);
    if (!v || !s) return;
    v->status->setText(s->message);
    v->status->color = s->messageIsError ? kErrorInk : kStatusInk;
    v->leave->isVisible = !s->game.empty();
    showRows(g, *v, *s);
}

// The message is kept in the session, so one that comes while no lobby is on screen is shown when
// the screen is next built. Errors are printed as well.
void say(Game& g, const std::string& message, bool error = false) {
    LobbySession* s = sessionOf(g);
    if (!s) return;
    s->message = message;
    s->messageIsError = error;
    if (error) g.print("lobby: " + message);
    showStatus(g);
}

// A game named after its host, in the letters a game's name may hold.
std::string suggestedGameName(const std::string& player) {
    std::string name;
    // Works byte by byte and keeps the length: "Ann Lee.2" becomes "Ann-Lee-2". The cast is needed
    // because isalnum is undefined for a negative char. An empty name gives an empty suggestion.
    for (char c : player) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '-';
    return name;
}

// ---- the session ----

void fillStatus(Game& g, LobbySession& s) {
    OnlineStatus& st = g.app.online;
    st.active = true;
    st.server = s.server;
    st.player = s.player;
    st.game = s.game;
    st.seats.clear();
    for (const auto& t : s.tickets)
        if (t.seat != net::kHostSeat) st.seats.push_back(colourText(seatColour(t.seat)));
    // The status can be held longer than the session, so it must not keep the connection alive.
    // Once the link is gone, connected answers false.
    std::weak_ptr<net::NatsLink> link = s.link;
    st.connected = [link] {
        const auto held = link.lock();
        return held && held->connected();
    };
}

void applyChoices(Game& g, const OnlineChoices& c) {
    for (int i = 0; i < net::kSeats; ++i) {
        ColourState& colour = g.battle.colour(seatColour(i));
        // "Online" matters to the lobby, which tells the server which seats are open; the battle's
        // state gets "Human" for it. The other kinds go through as they are.
        colour.player = c.players[i] == "Online" ? "Human" : c.players[i];
        colour.team = c.teams[i];
        colour.computer = c.computers[i];
    }
    g.battle.FogOfWarFlag = c.fog;
    g.battle.diffStatus = c.difficulty;
    g.battle.mapSelected = c.map;
}

// Takes the screen down and leaves the session as it is. The key and wheel listeners hang on the
// input, not on the layer, so they are removed by hand. Does nothing when no lobby is on screen.
void removeScreen(Game& g) {
    LobbyView* v = viewOf(g);
    if (!v) return;
    // Typing is dropped, not kept, so that no field's done runs while the screen is coming down.
    for (LobbyField* f : {&v->name, &v->address, &v->gameName}) stopEditing(g, *f, false);
    if (v->keys) g.pf.input.removeListener(v->keys);
    if (v->wheel) g.pf.input.removeListener(v->wheel);
    detachTouch(g, *v->listArea);
    // The fields' taps are the counted handlers; the buttons' own go with their objects.
    for (LobbyField* f : {&v->name, &v->address, &v->gameName}) detachTap(g, *f->box);
    auto layer = v->layer->shared_from_this();  // the view goes with its layer, once this is done
    layer->removeSelf();
}

// Every seat is taken: the battle begins over the game's stream. The host's screen opens it
// with the setup's choices; the others take it from the stream.
void beginBattle(Game& g, LobbySession& s, const net::LobbyGame& game) {
    const std::string room = net::gameChatRoom(game);
    online::OnlineBattleSetup setup;
    // A bare pointer: the session must hold the link as long as the battle lives. readyToConnect
    // sees to that by refusing a new connection while s.game is set.
    setup.link = s.link.get();
    setup.lobby = s.lobby;
    setup.game = s.game;
    setup.tickets = s.tickets;
    // Copied into the callback, so opening the battle does not depend on the session's own
    // choices.
    const OnlineChoices choices = s.choices;
    setup.openBattle = [&g, choices](std::string*) {
        applyChoices(g, choices);
        addGameScreen(g);
        return true;
    };
    s.battle = std::make_unique<online::OnlineBattle>(g, std::move(setup));
    std::string error;
    if (!s.battle->start(&error)) {
        // With no battle left in the session, afterListing tries again at the next listing that
        // shows the game full.
        s.battle.reset();
        say(g, error, true);
        return;
    }
    // Takes the place of the lobby's chat. A chat that will not open is printed and does not stop
    // the battle.
    s.chat = std::make_unique<online::ChatChannel>(g, *s.link, s.player, room, s.game);
    if (!s.chat->open(&error)) g.print("chat: " + error);
    say(g, tv::tr("Every seat is taken: the battle opens."));
    showChat(g, ChatPlace::Battle);
}

// Looks for the player's own game in a fresh list. Host and guests each do this for themselves, so
// the list is what tells every one of them that the seats are taken. Once a battle exists the list
// no longer matters.
void afterListing(Game& g, LobbySession& s) {
    if (s.game.empty() || s.battle) return;
    auto game = std::find_if(s.games.begin(), s.games.end(), [&](const net::LobbyGame& l) { return l.name == s.game; });
    if (game == s.games.end()) {
        say(g, tv::tr("The game %1 has been closed.", {s.game}), true);
        // The tickets are forgotten before s.game is cleared, because its name is what they are
        // looked up by.
        online::forgetTickets(g, s.game);
        s.game.clear();
        s.tickets.clear();
        fillStatus(g, s);
        return;
    }
    if (game->freeSeats() == 0) beginBattle(g, s, *game);
}

void openLobbyChat(Game& g, LobbySession& s) {
    s.chat = std::make_unique<online::ChatChannel>(g, *s.link, s.player, "lobby", "lobby");
    std::string error;
    if (!s.chat->open(&error)) g.print("chat: " + error);
}

// Once the battle has opened here, the lobby's screen goes.
void watch(Game& g) {
    LobbySession* s = sessionOf(g);
    if (!s) return;
    // Runs the answers of finished jobs without waiting for the others. This is the one place
    // where the session's jobs hand their results to the screen.
    s->jobs.collect(0);
    s = sessionOf(g);  // a job's answer may have ended it
    if (!s) return;
    if (s->battle) {
        // The lobby stays up while the battle is still waiting. After the removal viewOf gives
        // null, so this happens once. The return below it also ends the regular listing.
        if (s->battle->phase() != online::OnlineBattle::Phase::Waiting && viewOf(g)) removeScreen(g);
        return;
    }
    if (s->lobby && !s->listing && online::wallClockMs() - s->lastListMs >= kListEveryMs) lobbyRefresh(g);
}

// Makes the session on first use, with the name kept from last time. Its step watcher drives
// everything that happens without a tap, and endLobbySession has to take it off again.
LobbySession& ensureSession(Game& g) {
    if (!g.screens->lobby) {
        g.screens->lobby = std::make_shared<LobbySession>();
        g.screens->lobby->player = online::keptPlayerName(g);
        g.screens->lobby->watcher = g.pf.addStepWatcher([&g] { watch(g); });
    }
    return *g.screens->lobby;
}

// What a connection job hands back to the game's thread.
struct Connection {
    // Set when the job also started a server here; null when connecting to an address that was
    // typed.
    std::unique_ptr<net::PrivateServer> server;
    std::shared_ptr<net::NatsLink> link;
    std::shared_ptr<net::Lobby> lobby;  // holding the link
    std::string error;
};

// Runs in the job, so it touches c and not the game. A null link marks failure, with the reason in
// error; when the lobby cannot be opened, both are dropped so that connected has one thing to
// test.
std::shared_ptr<Connection> connectTo(const net::ServerAccess& access, std::shared_ptr<Connection> c) {
    c->link = net::NatsLink::connect(access, &c->error);
    if (!c->link) return c;
    c->lobby = net::lobbyKeeping(c->link);
    if (!c->lobby->open(&c->error)) {
        c->lobby.reset();
        c->link.reset();
    }
    return c;
}

void connected(Game& g, LobbySession& s, const std::shared_ptr<Connection>& c, const std::string& url) {
    s.connecting = false;
    // The old connection is still untouched at this point, so a failed attempt leaves the player
    // where they were.
    if (!c->link) {
        say(g, c->error, true);
        return;
    }
    // Taken down from the user to the used: the chat was built on the link and the lobby holds it,
    // so the link goes last.
    s.chat.reset();
    s.lobby.reset();
    s.link.reset();
    s.ownServer = std::move(c->server);
    // The lobby keeps its connection: a job left running past the session holds both.
    s.link = std::move(c->link);
    s.lobby = std::move(c->lobby);
    s.server = url;
    // The old server's games go at once and the first row with them, so nobody can tap a game that
    // this server does not have.
    s.games.clear();
    s.firstRow = 0;
    fillStatus(g, s);
    openLobbyChat(g, s);
    say(g, tv::tr("Connected to %1 as %2.", {url, s.player}));
    lobbyRefresh(g);
}

// True also sets connecting, so the caller must then start a job whose answer clears it. Creating,
// joining and leaving use the same flag, which keeps these requests to one at a time.
bool readyToConnect(Game& g, LobbySession& s) {
    if (s.connecting) return false;
    if (s.game.size() > 0) {
        say(g, tv::tr("Leave your game first."), true);
        return false;
    }
    if (s.player.empty()) {
        say(g, tv::tr("Type your name first: it is kept for next time."), true);
        return false;
    }
    s.connecting = true;
    return true;
}

// ---- building ----

// The list moves by whole rows: the wheel a row a step (towards the player: later games), a
// drag on it a row for every row's height dragged.
void addListScrolling(Game& g, LobbyView& v) {
    // Starts half a row above the first row's middle and covers five rows: from 252 - 15 = 237
    // down to 387.
    const float top = kFirstRowY - kRowPitch / 2, height = kRowsShown * kRowPitch;
    const float width = tv::Platform::kScreenW;
    v.listArea = g.pf.display.newRect(width / 2, top + height / 2, width, height, v.layer);
    v.listArea->name = "lobbyList";
    v.listArea->fillAlpha = 0;
    v.listArea->strokeWidth = 0;
    attachTouch(g, *v.listArea, [&g](const tv::TouchEvent& ev) {
        LobbyView* view = viewOf(g);
        LobbySession* s = sessionOf(g);
        if (!view || !s) return false;
        // The drag is measured from where it began, not from the last event, so rounding does not
        // add up. Begun at row 2 and dragged up 65 points, it is 2 rows and aims at row 4; if row
        // 3 is already on top, the list moves by 1.
        if (ev.phase == tv::TouchPhase::Began) view->dragFrom = s->firstRow;
        const auto rows = static_cast<int>(std::lround((ev.yStart - ev.y) / kRowPitch));
        lobbyScroll(g, static_cast<int>(view->dragFrom) + rows - static_cast<int>(s->firstRow));
        return true;
    });
    v.wheel = g.pf.input.addWheelListener([&g](const tv::WheelEvent& ev) {
        if (!viewOf(g)) return false;
        lobbyScroll(g, -ev.steps);
        return true;
    });
}

void buildScreen(Game& g, LobbySession& s) {
    g.app.screen = "lobby";
    auto layer = g.pf.display.newGroup();
    layer->name = "lobbyGroup";
    auto view = std::make_shared<LobbyView>();
    // The layer's user value owns the view. It is set before any field or label is built, because
    // showTurnLimit and startEditing find the view through viewOf.
    layer->user = view;
    view->layer = layer.get();
    LobbyView& v = *view;
    g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY, layer.get());
    auto title = g.pf.display.newText(tv::tr("ONLINE"), g.app.centreX, kTitleY, tv::Font::Stencil, 50, layer.get());
    title->color = kSetupInk;
    addButton(g, *layer, "lobbyBack", tv::tr("Back"), kBackAt, {90, 34}, lobbyBack);

    rightLabel(g, *layer, tv::tr("Name:"), kNameY);
    addField(g, *layer, v.name, "nameField", kFieldLeft, kNameY, kNameField, net::kMaxPlayerNameBytes, s.player);
    v.name.done = [](Game& g, const std::string& typed) { lobbySetName(g, typed); };

    rightLabel(g, *layer, tv::tr("Server:"), kServerY);
    const std::string address = g.app.serverLogin.url.empty() ? kDefaultAddress : g.app.serverLogin.url;
    addField(g, *layer, v.address, "addressField", kAddressX, kServerY, kAddressField, kMaxAddressCharacters, address);
    addButton(g, *layer, "ownServerButton", tv::tr("My own"), {kOwnServerX + kSmallButton.x / 2 + 20, kServerY},
              kSmallButton, lobbyHostServer);
    addButton(g, *layer, "connectButton", tv::tr("Connect"), {kConnectX - 40, kServerY}, kSmallButton,
              [](Game& g) {
                  // Reads the line as it stands at the tap, so an address can be used without
                  // pressing Enter first.
                  if (LobbyView* v = viewOf(g)) lobbyConnect(g, v->address.line.text());
              });

    v.status = g.pf.display.newText("", g.app.centreX, kStatusY, tv::Font::Calibri, 20, layer.get());
    v.status->name = "lobbyStatus";
    v.status->backing = kRowBacking;

    rightLabel(g, *layer, tv::tr("Game:"), kGameY);
    addField(g, *layer, v.gameName, "gameNameField", kFieldLeft, kGameY, kGameField, net::kMaxGameNameBytes,
             suggestedGameName(s.player));
    addButton(g, *layer, "createButton", tv::tr("Create"), {kCreateX, kGameY}, kSmallButton, [](Game& g) {
        LobbyView* v = viewOf(g);
        LobbySession* s = sessionOf(g);
        if (!v || !s) return;
        if (!s->lobby) return say(g, tv::tr("Connect to a server first."), true);
        if (!s->game.empty()) return say(g, tv::tr("Leave your game first."), true);
        if (!net::validGameName(v->gameName.line.text()))
            return say(g, tv::tr("A game's name is 1 to 32 letters, digits, dashes or underscores."), true);
        // Copied before removeScreen, which destroys the view and the field with it.
        const std::string name = v->gameName.line.text();
        // The setup's choices come back here; the lobby is built again to show the game.
        removeScreen(g);
        hideChat(g);
        onlineGameSetup(
            g,
            [name](Game& g) {
                // The reverse of applyChoices: the setup screen has left its choices in the
                // battle's state. Here "Online" is kept, for seats() needs it.
                OnlineChoices c;
                for (int i = 0; i < net::kSeats; ++i) {
                    const ColourState& colour = g.battle.colour(seatColour(i));
                    c.players[i] = colour.player;
                    c.teams[i] = colour.team;
                    c.computers[i] = colour.computer;
                }
                c.fog = g.battle.FogOfWarFlag;
                c.difficulty = g.battle.diffStatus;
                c.map = g.battle.mapSelected;
                // The session counts minutes and the game seconds: 2 becomes 120.
                if (LobbySession* s = sessionOf(g)) c.turnLimitSeconds = s->turnLimitMinutes * 60;
                // The screen is built before the game is asked for, so the progress and any
                // refusal have somewhere to show.
                lobbyScreen(g);
                lobbyCreate(g, name, c);
            },
            lobbyScreen);
    });
    // The button has no caption of its own; a separate label lies on it, so showTurnLimit can
    // change the words at each tap.
    addButton(g, *layer, "turnLimitButton", "", {kTurnLimitX, kGameY}, {150, 30}, tapTurnLimit);
    v.turnLimit = addLabel(g, *layer, "", {kTurnLimitX, kGameY}, 18);
    v.turnLimit->name = "turnLimitText";
    showTurnLimit(g);
    // A group of its own, so that one isVisible in showStatus shows or hides the button with its
    // caption.
    v.leave = g.pf.display.newGroup(layer.get());
    addButton(g, *v.leave, "leaveButton", tv::tr("Leave"), {kLeaveX, kGameY}, kSmallButton, lobbyLeave);
    v.keys = g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) {
        // Keys this screen has no use for are passed on by returning false.
        if (ev.phase != "down") return false;
        if (ev.keyName == "up" || ev.keyName == "down") lobbyScroll(g, ev.keyName == "down" ? 1 : -1);
        else if (ev.keyName == "back") lobbyBack(g);
        else return false;
        return true;
    });
    addListScrolling(g, v);
    showStatus(g);
    showChat(g, ChatPlace::Lobby);
    // Connecting and joining need a name, so a new player is put straight into the name field.
    if (s.player.empty()) {
        say(g, tv::tr("Type your name first: it is kept for next time."));
        startEditing(g, v.name);
    }
}

}  // namespace

// One letter for each seat in seat order, which lobbyCreate sends as the game's seats: "Online",
// "Computer", "None", "Human" gives "OCNH". A word that is not one of the first three counts as H.
std::string OnlineChoices::seats() const {
    std::string out;
    for (const std::string& p : players) out += p == "Online" ? 'O' : p == "Computer" ? 'C' : p == "None" ? 'N' : 'H';
    return out;
}

LobbySession* lobbySession(Game& g) { return sessionOf(g); }

void lobbyScreen(Game& g) {
    LobbySession& s = ensureSession(g);
    buildScreen(g, s);
    // A message left in the session wins over the greeting. With no name yet, buildScreen has
    // already asked for one, so that question stays.
    if (!s.message.empty()) showStatus(g);
    else if (!s.player.empty()) say(g, tv::tr("Play on a server of your own, or connect to one."));
}

namespace {

// A player who walks away from a game whose battle has not begun gives up the seat, and a host
// closes the game; so does the host of a battle that is over. A battle under way keeps its
// seats, so that --join can come back to it. The server is asked off the frame by a job that
// outlives the session; its answer is taken between frames, and the secrets stay kept unless
// it says nothing is held any more (or the game ends before any answer comes).
void releaseSeats(Game& g, LobbySession& s) {
    if (s.game.empty() || !s.lobby) return;
    const bool over = s.battle && s.battle->phase() == online::OnlineBattle::Phase::Over;
    if (s.battle && !over) return;
    std::vector<net::SeatTicket> tickets = s.tickets;
    if (over)  // the seats of a battle that is over are nobody's to leave; its host closes it
        std::erase_if(tickets, [](const net::SeatTicket& t) { return t.seat != net::kHostSeat; });
    // A set of jobs of its own, because the session's jobs go with the session. The job holds the
    // lobby, the name and the tickets by value and needs nothing from s.
    auto jobs = std::make_shared<online::BackgroundJobs>(online::BackgroundJobs::AtEnd::LeaveJobBehind);
    jobs->run([&g, lobby = s.lobby, name = s.game, tickets] {
        auto given = std::make_shared<online::SeatsGivenUp>(online::giveUpSeats(*lobby, name, tickets));
        return [&g, given] { online::gaveUpSeats(g, *given); };
    });
    // The id is known only once addStepWatcher has returned, yet the watcher needs it to remove
    // itself, so both share it through this pointer. Removing the watcher after the answer lets go
    // of the jobs as well.
    auto watcher = std::make_shared<std::uint64_t>();
    *watcher = g.pf.addStepWatcher([&g, jobs, watcher] {
        if (jobs->collect(0) > 0) g.pf.removeStepWatcher(*watcher);
    });
}

}  // namespace

// The order matters: the screen and chat go first, the seats are released while the session can
// still be read, and then it is moved out of g.screens, so sessionOf gives null before it is
// destroyed at the end. Can be called when there is no session.
void endLobbySession(Game& g) {
    if (!g.screens || !g.screens->lobby) return;
    removeScreen(g);
    hideChat(g);
    releaseSeats(g, *g.screens->lobby);
    auto s = std::move(g.screens->lobby);
    g.pf.removeStepWatcher(s->watcher);
    // The status is cleared when it is about this session's server; one that names another server
    // is left alone.
    if (g.app.online.server == s->server) g.app.online = {};
}

// Used by the name field and by callers without one. A name that is not valid changes nothing and
// gives false.
bool lobbySetName(Game& g, const std::string& name) {
    LobbySession& s = ensureSession(g);
    if (!net::validPlayerName(name)) {
        say(g, tv::tr("A name is 1 to 24 letters, digits, spaces, dashes, underscores or dots."), true);
        return false;
    }
    if (LobbyView* v = viewOf(g)) {  // the name may come from elsewhere than its field
        // done is taken off for the moment, since stopEditing with keep would otherwise call
        // lobbySetName again from inside itself with the text still in the field.
        v->name.done = nullptr;
        stopEditing(g, v->name, true);
        v->name.line.set(name);
        showField(v->name);
        v->name.done = [](Game& g, const std::string& typed) { lobbySetName(g, typed); };
        // A suggestion goes into an empty field; a game name that is already there is left alone.
        if (v->gameName.line.text().empty()) {
            v->gameName.line.set(suggestedGameName(name));
            showField(v->gameName);
        }
    }
    if (name == s.player) return true;
    online::keepPlayerName(g, name);
    s.player = name;
    // The channel was opened with the old name, so it is opened anew. In a game this is left out,
    // since the game was entered under the old name.
    if (s.link && s.game.empty()) openLobbyChat(g, s);  // the chat speaks with the new name
    fillStatus(g, s);
    say(g, s.link ? tv::tr("Connected to %1 as %2.", {s.server, s.player})
                  : tv::tr("Play on a server of your own, or connect to one."));
    return true;
}

void lobbyHostServer(Game& g) {
    LobbySession& s = ensureSession(g);
    if (s.ownServer && !s.connecting) {  // already running here: connect to it again
        lobbyConnect(g, s.ownServer->url());
        return;
    }
    if (!readyToConnect(g, s)) return;
    say(g, tv::tr("Starting a server of your own..."));
    // Worked out before the job starts, so the job does not read the game's data from another
    // thread.
    const net::PrivateServerOptions options = net::hostedServerOptions(g.pf.documents.dir());
    s.jobs.run([&g, &s, options] {
        auto c = std::make_shared<Connection>();
        c->server = net::PrivateServer::start(options, &c->error);
        // connectTo fills c itself, so its result is not needed. If the server did not start, c
        // has no link and carries the reason, and connected reports it.
        if (c->server) connectTo({c->server->url(), "", "", ""}, c);
        std::string url = c->server ? c->server->url() : "";
        return [&g, &s, c, url] { connected(g, s, c, url); };
    });
}

void lobbyConnect(Game& g, const std::string& url) {
    LobbySession& s = ensureSession(g);
    std::string bad = net::checkServerUrl(url);
    // Checked before readyToConnect, which sets connecting: a return after that call would leave
    // the flag set with no job to clear it.
    if (!bad.empty()) return say(g, bad, true);
    if (!readyToConnect(g, s)) return;
    say(g, tv::tr("Connecting to %1...", {url}));
    const ServerLogin& login = g.app.serverLogin;
    // The command line's credentials go to the server they were given for.
    net::ServerAccess access{url, "", "", ""};
    if (url == login.url || login.url.empty()) access = {url, login.user, login.password, login.credsFile};
    s.jobs.run([&g, &s, access] {
        auto c = connectTo(access, std::make_shared<Connection>());
        return [&g, &s, c, url = access.url] { connected(g, s, c, url); };
    });
}

void lobbyRefresh(Game& g) {
    LobbySession* s = sessionOf(g);
    if (!s || !s->lobby || s->listing) return;
    // Keeps watch and the other callers from starting a second listing while this one is on its
    // way.
    s->listing = true;
    s->lastListMs = online::wallClockMs();
    std::shared_ptr<net::Lobby> lobby = s->lobby;  // the job may outlive the session
    s->jobs.run([&g, s, lobby] {
        auto games = std::make_shared<std::vector<net::LobbyGame>>(lobby->games());
        return [&g, s, games] {
            s->listing = false;
            // Set again at the answer, so the two seconds run from there and a slow server is not
            // asked again at once.
            s->lastListMs = online::wallClockMs();
            s->games = *games;
            showFromRow(*s, static_cast<long>(s->firstRow));  // the list may have grown shorter
            showStatus(g);
            // Last, because it may clear the player's game or begin the battle, and both should
            // start from a screen that shows the new list.
            afterListing(g, *s);
        };
    });
}

void lobbyCreate(Game& g, const std::string& name, const OnlineChoices& choices) {
    LobbySession* s = sessionOf(g);
    if (!s || !s->lobby || !s->game.empty() || s->connecting) return;
    net::LobbyGame game;
    game.name = name;
    game.map = choices.map;
    game.host = s->player;
    game.seats = choices.seats();
    game.turnLimitSeconds = choices.turnLimitSeconds;
    std::shared_ptr<net::Lobby> lobby = s->lobby;  // the job may outlive the session
    s->connecting = true;
    s->jobs.run([&g, s, lobby, game, choices] {
        auto error = std::make_shared<std::string>();
        auto tickets = std::make_shared<std::vector<net::SeatTicket>>(lobby->create(game, error.get()));
        return [&g, s, game, choices, error, tickets] {
            s->connecting = false;
            // No tickets means the server did not make the game. The session still has no game, so
            // the player can try again at once.
            if (tickets->empty()) return say(g, *error, true);
            online::createdGame(g, game, *tickets);
            s->game = game.name;
            s->tickets = *tickets;
            s->hosting = true;
            // Kept for beginBattle, which needs them once the seats are taken, perhaps long after
            // the setup screen has gone.
            s->choices = choices;
            fillStatus(g, *s);
            say(g, tv::tr("Your game %1 is open: the battle begins once every seat is taken.", {game.name}));
            lobbyRefresh(g);
        };
    });
}

void lobbyJoin(Game& g, const std::string& name, int seat) {
    LobbySession* s = sessionOf(g);
    if (!s || !s->lobby || !s->game.empty() || s->connecting) return;
    // Asked here as well as when connecting, because the player's name goes to the server with the
    // seat.
    if (s->player.empty()) return say(g, tv::tr("Type your name first: it is kept for next time."), true);
    std::shared_ptr<net::Lobby> lobby = s->lobby;  // the job may outlive the session
    const std::string player = s->player;
    s->connecting = true;
    s->jobs.run([&g, s, lobby, name, seat, player] {
        auto error = std::make_shared<std::string>();
        auto ticket = std::make_shared<std::optional<net::SeatTicket>>(lobby->join(name, seat, player, error.get()));
        return [&g, s, name, seat, error, ticket] {
            s->connecting = false;
            if (!*ticket) return say(g, tv::tr("Cannot join %1: %2", {name, *error}), true);
            online::joinedGame(g, **ticket);
            s->game = name;
            // A guest holds one ticket, for the seat just taken; lobbyCreate stores whatever
            // tickets the server gave the host.
            s->tickets = {**ticket};
            s->hosting = false;
            fillStatus(g, *s);
            say(g, tv::tr("You play %1 in %2: the battle begins once every seat is taken.", {seatWord(seat), name}));
            lobbyRefresh(g);
        };
    });
}

// For a game that is still waiting for players: once the battle object exists this does nothing.
// The host's tickets close the game and a guest's give up the seat, both through giveUpSeats.
void lobbyLeave(Game& g) {
    LobbySession* s = sessionOf(g);
    if (!s || !s->lobby || s->game.empty() || s->battle || s->connecting) return;
    std::shared_ptr<net::Lobby> lobby = s->lobby;  // the job may outlive the session
    const auto tickets = s->tickets;
    const std::string name = s->game;
    s->connecting = true;
    s->jobs.run([&g, s, lobby, tickets, name] {
        auto given = std::make_shared<online::SeatsGivenUp>(online::giveUpSeats(*lobby, name, tickets));
        return [&g, s, given] {
            s->connecting = false;
            online::gaveUpSeats(g, *given);
            // On failure the game and its tickets stay in the session, so Leave can be tapped
            // again.
            if (!given->done) return say(g, given->error, true);
            s->game.clear();
            s->tickets.clear();
            s->hosting = false;
            fillStatus(g, *s);
            // Taken from the answer, since s->game has just been cleared.
            const std::string& name = given->game;
            say(g, given->closed ? tv::tr("Your game %1 is closed.", {name}) : tv::tr("You have left %1.", {name}));
            lobbyRefresh(g);
        };
    });
}

// The session ends before the menu opens, which also drops the connection and gives up the seat in
// a game that has not begun.
void lobbyBack(Game& g) {
    endLobbySession(g);
    mainMenu(g);
}

// The same words and the same range as showRows puts on screen, read from the session, so it works
// without a view. Empty when there is no session.
std::vector<std::string> lobbyRows(Game& g) {
    std::vector<std::string> out;
    if (LobbySession* s = sessionOf(g))
        for (std::size_t i = s->firstRow; i < std::min(s->firstRow + kRowsShown, s->games.size()); ++i)
            out.push_back(rowText(s->games[i]));
    return out;
}

// Positive rows go to later games, negative to earlier ones. At either end the clamp gives the
// same first row, and showRows then finds its key unchanged and builds nothing.
void lobbyScroll(Game& g, int rows) {
    LobbySession* s = sessionOf(g);
    if (!s || rows == 0) return;
    showFromRow(*s, static_cast<long>(s->firstRow) + rows);
    if (LobbyView* v = viewOf(g)) showRows(g, *v, *s);
}

}  // namespace tarvoss
