// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ChatPanel.h"

#include <algorithm>

#include "game/Game.h"
#include "game/Widgets.h"
#include "platform/Translation.h"
#include "screens/Overlays.h"
#include "screens/Screens.h"

namespace tarvoss {

namespace {

constexpr std::size_t kLinesShown = 4;
constexpr float kLineSize = 17, kLineGap = 21;
constexpr tv::Color kLineInk{245, 245, 235}, kGameInk{255, 230, 140};

// Where the panel goes: in a battle beside the side bar and clear of the units' bottom row, in
// the lobby along the bottom of the screen.
struct ChatLayout {
    float left;
    float entryY;      // the line typed; the lines shown stand above it
    tv::Vec2 button;   // the button's centre
    const char* openKey;
};
constexpr tv::Vec2 kButtonSize{74, 28};
constexpr ChatLayout kBattleLayout{82, 462, {810, 20}, "t"};
constexpr ChatLayout kLobbyLayout{24, 462, {810, 462}, "enter"};

const ChatLayout& layout(const ChatPanel& c) { return c.place == ChatPlace::Battle ? kBattleLayout : kLobbyLayout; }

ChatPanel& panel(Game& g) { return g.screens->chat; }

void leftAt(tv::Text& t, float left) { t.x = left + t.width() / 2; }

void back(tv::Text& t, float alpha) {
    t.backing = tv::TextBacking{.shown = true, .fill = {16, 20, 12}, .alpha = alpha, .padX = 6, .padY = 2, .cornerRadius = 5};
}

void showEntry(ChatPanel& c) {
    c.entry->isVisible = c.open;
    c.buttonLabel->setText(c.open ? tv::tr("SEND") : tv::tr("CHAT"));
    if (!c.open) return;
    const std::size_t n = c.typed.characters();
    std::string counter = n > net::kMaxChatCharacters - 40
                              ? "  (" + std::to_string(net::kMaxChatCharacters - n) + ")" : "";
    c.entry->setText(tv::tr("Say: ") + c.typed.text() + "_" + counter);
    leftAt(*c.entry, layout(c).left);
    // A long line keeps its end in sight: the start slides off the left.
    const float room = layout(c).button.x - kButtonSize.x / 2 - 8 - layout(c).left;
    if (c.entry->width() > room) c.entry->x -= c.entry->width() - room;
}

float alphaFor(const ChatPanel& c, int age) {
    if (c.open || age < kChatLineSteps) return 1;
    return std::max(0.0f, 1.0f - static_cast<float>(age - kChatLineSteps) / kChatFadeSteps);
}

// The newest line stands just above the typed one, the older ones above it.
void layOutLines(ChatPanel& c) {
    float y = layout(c).entryY - kLineGap;
    for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it, y -= kLineGap) {
        it->text->y = y;
        leftAt(*it->text, layout(c).left);
    }
}

// The board's new lines come on screen, and the lines are laid out again when one comes or
// goes; every step each line ages, fades, and goes.
void refresh(Game& g) {
    ChatPanel& c = panel(g);
    if (!c.group) return;
    const ChatBoard& board = g.app.online.chat;
    const std::uint64_t newest = c.lines.empty() ? 0 : c.lines.back().number;
    bool changed = false;
    for (const ChatBoard::Line& line : board.lines) {
        if (line.number <= newest) continue;
        const std::string text = line.player.empty() ? line.text : line.player + ": " + line.text;
        auto t = g.pf.display.newText(text, 0, 0, tv::Font::Calibri, kLineSize, c.group.get());
        t->color = line.player.empty() ? kGameInk : kLineInk;
        t->name = "chatLine";
        back(*t, 0.6f);
        c.lines.push_back({line.number, t, 0});
        changed = true;
    }
    while (c.lines.size() > kLinesShown) {
        c.lines.front().text->removeSelf();
        c.lines.pop_front();
        changed = true;
    }
    if (changed) layOutLines(c);
    for (ChatPanel::Shown& line : c.lines) {
        ++line.age;
        line.text->alpha = alphaFor(c, line.age);
        line.text->isVisible = line.text->alpha > 0;
    }
    raiseOverlays(g);
}

bool onButton(const ChatPanel& c, const tv::InputEvent& ev) {
    return c.button && c.button->isShown() && c.button->hitTest({ev.x, ev.y});
}

// A touch that begins on the button is the chat's to its end: a tap there opens the line, or
// sends it. Touches elsewhere go on to the screen beneath.
bool onTouch(Game& g, ChatPanel& c, const tv::InputEvent& ev) {
    if (ev.phase == tv::TouchPhase::Began && onButton(c, ev)) {
        c.heldFinger = ev.finger;
        return true;
    }
    if (ev.finger != c.heldFinger) return false;
    if (ev.phase == tv::TouchPhase::Ended || ev.phase == tv::TouchPhase::Cancelled) {
        c.heldFinger = -1;
        if (ev.phase == tv::TouchPhase::Ended && onButton(c, ev)) c.open ? sendChatLine(g) : openChatLine(g);
    }
    return true;
}

bool onFront(Game& g, const tv::InputEvent& ev) {
    ChatPanel& c = panel(g);
    if (ev.kind == tv::InputEvent::Kind::Touch) return onTouch(g, c, ev);
    if (ev.kind == tv::InputEvent::Kind::Key && ev.keyPhase == "up" && c.heldKeys.erase(ev.keyName)) return true;
    if (!c.open) {
        if (ev.kind != tv::InputEvent::Kind::Key || ev.keyName != layout(c).openKey || ev.keyPhase != "down")
            return false;
        c.heldKeys.insert(ev.keyName);
        openChatLine(g);
        return true;
    }
    bool taken = false;
    switch (typeInto(c.typed, c.heldKeys, ev, &taken)) {
        case TypedKey::Enter: sendChatLine(g); break;
        case TypedKey::Cancel: closeChatLine(g); break;
        case TypedKey::Changed: showEntry(c); break;
        case TypedKey::None: break;
    }
    return taken;
}

}  // namespace

void showChat(Game& g, ChatPlace place) {
    hideChat(g);
    ChatPanel& c = panel(g);
    c.place = place;
    c.group = g.pf.display.newGroup();
    c.group->name = "chatPanel";
    const ChatLayout& l = layout(c);
    c.button = addPanel(g, *c.group, l.button, kButtonSize);
    c.button->name = "chatButton";
    c.button->fill = tv::Color{40, 52, 30};
    c.buttonLabel = addLabel(g, *c.group, tv::tr("CHAT"), l.button, 17);
    c.entry = g.pf.display.newText("", 0, l.entryY, tv::Font::Calibri, kLineSize + 1, c.group.get());
    c.entry->color = {255, 255, 255};
    c.entry->name = "chatEntry";
    back(*c.entry, 0.85f);
    showEntry(c);
    c.front = g.pf.input.addFrontListener([&g](const tv::InputEvent& ev) { return onFront(g, ev); });
    c.watcher = g.pf.addStepWatcher([&g] { refresh(g); });
    refresh(g);
}

void hideChat(Game& g) {
    ChatPanel& c = panel(g);
    if (c.front) g.pf.input.removeListener(c.front);
    if (c.watcher) g.pf.removeStepWatcher(c.watcher);
    if (c.group) c.group->removeSelf();
    if (c.open) g.pf.input.setTyping(false);
    c = ChatPanel{};
}

void openChatLine(Game& g) {
    ChatPanel& c = panel(g);
    if (!c.group || c.open) return;
    c.open = true;
    c.typed.clear();
    g.pf.input.setTyping(true);
    showEntry(c);
    refresh(g);
}

void closeChatLine(Game& g) {
    ChatPanel& c = panel(g);
    if (!c.open) return;
    c.open = false;
    g.pf.input.setTyping(false);
    showEntry(c);
    for (auto& line : c.lines) line.age = std::min(line.age, kChatLineSteps);  // read just now: they fade from here
    refresh(g);
}

void sendChatLine(Game& g) {
    ChatPanel& c = panel(g);
    const std::string text = c.typed.text();
    closeChatLine(g);
    if (text.empty()) return;
    ChatBoard& board = g.app.online.chat;
    const std::string why = board.send ? board.send(text) : "not connected to a server";
    if (!why.empty()) {
        g.print("chat: not sent: " + why);
        board.post("", tv::tr("Not sent: ") + why);
    }
}

}  // namespace tarvoss
