// SPDX-License-Identifier: GPL-3.0-or-later
// The skirmish setup screen: who plays each colour, the alliances, fog of war, difficulty
// and the map; Start leads into the battle (or first to the random map's options).
#include "screens/GameSetup.h"
#include "screens/RandomMapScreen.h"

#include "game/Game.h"
#include "game/Listeners.h"
#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "maps/MapCatalogue.h"
#include "platform/Translation.h"
#include "screens/MapPreview.h"
#include "screens/SetupScreen.h"

namespace tarvoss {

namespace {

using ScreenPtr = std::weak_ptr<GameSetupScreen>;

// The map number that makes tapStart open the random map's options instead of the battle. It is a
// position in the map catalogue, so it must move if the catalogue is reordered.
constexpr int kRandomMap = 7;
// A tap at this value wraps the difficulty back to 1.
constexpr int kMaxDifficulty = 10;

// Layout, in screen points.
constexpr float kTitleY = 46;
// One height for each player row, in the order of kEveryColour. The right column borrows the first
// three for fog, difficulty and map, so moving a row moves its neighbour too.
constexpr float kRowY[4] = {125, 185, 245, 305};
constexpr float kPlayerLabelX = 90, kSymbolX = 213, kKindX = 316, kTeamX = 419;
constexpr float kRightLabelEnd = 705, kRightControlX = 775;  // the right column's labels end at the controls
constexpr float kMapTextX = 645, kMapNameY = 303, kMapDescriptionY = 361;
constexpr float kMapPanelY = 335, kMapPanelW = 380, kMapPanelH = 128;
constexpr float kComputerKindX = 128, kComputerKindY = 372;  // under the player rows, left of the preview
constexpr float kMapNumberX = 778;
constexpr float kOnlineMarkDy = 24;  // the "Online" mark, across the foot of the human icon
constexpr tv::Vec2 kPreviewAt{330, 405}, kPreviewSize{180, 120};  // between the back button and the map card
constexpr tv::Vec2 kStartAt{740, 440}, kBackAt{80, 440};

constexpr double kWarningFadeMs = 1000;
constexpr double kWarningStayMs = 2000;

constexpr tv::Color kLockedInk{220, 0, 0};

// Any kind not named here gets the human icon. "Online" relies on that, and showKind adds the mark
// that tells the two apart.
const char* kindIcon(const std::string& kind) {
    if (kind == "Computer") return "iconComputer.png";
    if (kind == "None") return "iconNone.png";
    return "iconHuman.png";
}

// The cycle is Human, Computer, None and back to Human; an online game puts "Online" between Human
// and Computer. An unknown kind falls through to Human.
std::string nextKind(const std::string& kind, bool online) {
    if (kind == "Human") return online ? "Online" : "Computer";
    if (kind == "Online") return "Computer";
    if (kind == "Computer") return "None";
    return "Human";
}

Team nextTeam(Team team) {
    if (team == Team::None) return Team::A;
    if (team == Team::A) return Team::B;
    return Team::None;
}

// Changes the picture in place, so the object keeps its name, position and tap handler. The
// natural size is set along with the file because the new picture may have other dimensions.
void showPicture(Game& g, tv::Image& img, const std::string& file) {
    img.file = file;
    img.natural = g.pf.display.assets().imageSize(file);
}

// A label of the right column, ending just before its control.
void rightLabel(Game& g, const std::string& text, float y, tv::Group* layer) {
    auto t = g.pf.display.newText(text, 0, y, tv::Font::Stencil, 40, layer);
    t->color = kSetupInk;
    t->x = kRightLabelEnd - t->width() / 2;
}

std::shared_ptr<tv::Text> inkText(Game& g, const std::string& text, float x, float y, tv::Font font, float size,
                                  tv::Group* layer) {
    auto t = g.pf.display.newText(text, x, y, font, size, layer);
    t->color = kSetupInk;
    return t;
}

// Every handler reaches the screen through a weak pointer: once the screen is gone, nothing.
template <class Fn>
void onTap(Game& g, tv::DisplayObject& obj, ScreenPtr screen, Fn fn) {
    attachTap(g, obj, [&g, screen, fn](const tv::TapEvent&) {
        // The locked pointer keeps the screen state alive for the whole call, even when fn takes
        // the screen down, as the Start and Back handlers do.
        if (auto s = screen.lock()) fn(g, *s);
        return true;
    });
}

// ---- the controls ----

void showTeam(Game& g, PlayerRowView& row) {
    // The team is read from g.battle, which holds the real setting; the row stores just the view
    // and the lock. Call this after every change to either one.
    row.teamText->setText(teamText(g.battle.colour(row.colour).team));
    row.teamText->color = row.locked ? kLockedInk : kSetupInk;
}

// An online seat shows the human's icon marked "Online".
void showKind(Game& g, GameSetupScreen& s, std::size_t i) {
    const std::string& player = g.battle.colour(s.rows[i].colour).player;
    showPicture(g, *s.rows[i].kind, kindIcon(player));
    // The marks are created for an online game alone, so in a local game this pointer is null.
    if (s.onlineMarks[i]) s.onlineMarks[i]->isVisible = player == "Online";
}

void tapKind(Game& g, GameSetupScreen& s, std::size_t i) {
    std::string& player = g.battle.colour(s.rows[i].colour).player;
    // s.players counts the seats that are not "None". Computer to None takes one away and None to
    // Human adds one; the other steps leave the count as it is. Both tests need the old kind, so
    // they come before the assignment. refusal relies on this count.
    if (player == "Computer") --s.players;
    if (player == "None") ++s.players;
    player = nextKind(player, s.online);
    showKind(g, s, i);
}

void tapTeam(Game& g, PlayerRowView& row) {
    // A locked row has its team from the map, so taps on it do nothing.
    if (row.locked) return;
    Team& team = g.battle.colour(row.colour).team;
    team = nextTeam(team);
    showTeam(g, row);
}

void showFog(Game& g, GameSetupScreen& s) {
    showPicture(g, *s.fogSwitch, g.battle.FogOfWarFlag == 1 ? "buttonOn.png" : "buttonOff.png");
}

void showDifficulty(Game& g, GameSetupScreen& s) {
    int d = g.battle.diffStatus;
    s.difficultyText->setText(std::to_string(d));
    s.difficultyText->fontSize = d >= 10 ? 30 : 40;  // two digits at the box's size would overflow it
}

void tapDifficulty(Game& g, GameSetupScreen& s) {
    int& d = g.battle.diffStatus;
    // Counts 1 to 10 and wraps: 4 becomes 5, 10 becomes 1. A value below 1 also restarts at 1.
    d = d >= kMaxDifficulty || d < 1 ? 1 : d + 1;
    showDifficulty(g, s);
}

// A map's alliance changes replace only the colours it names; the others keep the player's choice.
void applyMapAlliances(Game& g, GameSetupScreen& s, const SkirmishMapInfo& map) {
    // The alliance text is read by row number, so it needs one character for each row, in the
    // order of kEveryColour. An "A" in the first place puts the first row's colour in team A.
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        char c = map.alliances[i];
        // A dot skips the row before its lock is touched, so a lock set by an earlier map holds
        // until a map names that colour again.
        if (c == '.') continue;
        PlayerRowView& row = s.rows[i];
        g.battle.colour(row.colour).team = teamLettered(c).value_or(Team::None);  // the table holds - A B
        // A map that unlocks still sets the team, but leaves the player free to change it by
        // tapping.
        row.locked = !map.unlocks;
        showTeam(g, row);
    }
}

// This draws the map's details and nothing more; tapMap applies the alliances. Opening the screen
// on map 1 therefore leaves the teams as resetSettings set them.
void showMap(Game& g, GameSetupScreen& s) {
    const SkirmishMapInfo& map = skirmishMapInfo(g.battle.mapSelected);
    s.mapName->setText(tv::tr(map.name));
    s.mapDescription->setText(tv::tr(map.description));
    if (s.mapNumber) s.mapNumber->setText(std::to_string(g.battle.mapSelected) + " / " + std::to_string(kSkirmishMaps));
    // The old preview must go before the new one is made, or the previews would pile up on the
    // layer.
    if (s.mapPreview) s.mapPreview->removeSelf();
    s.mapPreview = s.layer ? addMapPreview(g, *s.layer, g.battle.mapSelected, kPreviewAt, kPreviewSize) : nullptr;
}

void tapMap(Game& g, GameSetupScreen& s) {
    int& m = g.battle.mapSelected;
    // m refers to g.battle.mapSelected itself, so showMap below already sees the new number. After
    // the last map, or from a value below 1, it goes to 1.
    m = m >= kSkirmishMaps || m < 1 ? 1 : m + 1;
    showMap(g, s);
    applyMapAlliances(g, s, skirmishMapInfo(m));
}

// One choice for every computer colour of the battle: the rules' computer or the Veteran.
void showComputerKind(Game& g, GameSetupScreen& s) {
    // Red stands for all colours here: resetSettings and tapComputerKind give every colour the
    // same value.
    const bool veteran = g.battle.colour(Colour::Red).computer == "Veteran";
    s.computerKind->setText(tv::tr(veteran ? N_("Computer: Veteran") : N_("Computer: Standard")));
}

void tapComputerKind(Game& g, GameSetupScreen& s) {
    const std::string next = g.battle.colour(Colour::Red).computer == "Veteran" ? "Standard" : "Veteran";
    // Human and empty seats get the value too, so a seat switched to Computer later already has
    // the chosen kind.
    for (Colour colour : kEveryColour) g.battle.colour(colour).computer = next;
    showComputerKind(g, s);
}

// ---- the checks and leaving ----

bool anyHuman(const Game& g) {
    // "Online" does not count as human, so a game of online and computer seats alone is refused.
    for (Colour colour : kEveryColour)
        if (g.battle.colour(colour).player == "Human") return true;
    return false;
}

// The settings that cannot make a game, or nothing when they can.
const char* refusal(const Game& g, const GameSetupScreen& s) {
    // The player count is checked first: with every seat on "None" the message asks for more
    // players, though a human is missing as well. Two computers and no human pass this line and
    // fail the next.
    if (s.players < 2) return N_("    Add more players!");
    if (!anyHuman(g)) return N_("Need a human player!");
    return nullptr;
}

void showWarning(Game& g, GameSetupScreen& s, tv::Group& layer, const char* text) {
    s.warning = g.pf.display.newGroup(&layer);
    s.warning->name = "warning";
    // The label is made before its panel because the panel takes its width from it: a label 400
    // wide gives a panel of 460. The panel then lies on top, so the label is brought to the front
    // afterwards.
    auto label = g.pf.display.newText(tv::tr(text), g.app.centreX, g.app.centreY, tv::Font::Calibri, 40, s.warning.get());
    label->color = {255, 255, 255};
    label->name = "warningText";
    auto panel = g.pf.display.newRoundedRect(g.app.centreX, g.app.centreY, label->width() + 60, 90, 18,
                                             s.warning.get());
    panel->fill = {90, 90, 90};
    panel->stroke = {40, 40, 40};
    panel->strokeWidth = 2;
    label->toFront();
    s.warning->alpha = 0;

    // The fade and the delay can outlast the screen, so they hold the warning weakly and do
    // nothing once it is gone.
    std::weak_ptr<tv::Group> shown = s.warning;
    tv::TweenSpec fadeIn;
    fadeIn.time = kWarningFadeMs;
    fadeIn.alpha = 1;
    fadeIn.onComplete = [&g, shown] {
        // The delay starts when the fade in ends, so the warning leaves about three seconds after
        // the tap: 1000 ms of fading and 2000 ms of standing. Start is ignored during that time.
        g.pf.clock.performWithDelay(kWarningStayMs, [shown] {
            auto w = shown.lock();
            if (!w || !w->parent()) return;
            // The screen state is reached through the layer's user value, which must be looked up
            // before removeSelf takes the warning off its parent. The pointer form of any_cast
            // gives null if something else is stored there.
            auto* owner = std::any_cast<std::shared_ptr<GameSetupScreen>>(&w->parent()->user);
            w->removeSelf();
            // Clearing the pointer lets Start work again. The comparison makes sure that the
            // warning cleared is the one just removed.
            if (owner && (*owner)->warning == w) (*owner)->warning = nullptr;
        });
    };
    g.pf.clock.to(s.warning, std::move(fadeIn));
}

// Back always leaves, whatever the settings and even while a warning is shown: the checks are
// about starting a game, and a player who only wants out must never be held on the screen.
void tapBack(Game& g, GameSetupScreen& s, const std::shared_ptr<tv::Group>& layer) {
    if (s.online) {
        // The callback is copied into the closure, so it can still run after the screen state that
        // held it is gone.
        leaveSetupScreen(g, layer, [&g, back = s.onlineBack] { back(g); });
        return;
    }
    leaveSetupScreen(g, layer, [&g] { mainMenu(g); });
}

void tapStart(Game& g, GameSetupScreen& s, const std::shared_ptr<tv::Group>& layer) {
    if (s.warning) return;  // Start waits until the warning is gone
    if (const char* why = refusal(g, s)) {
        showWarning(g, s, *layer, why);
        return;
    }
    // The online branch comes after the checks, so the lobby receives settings that passed them,
    // but before the local choice between battle and random map options.
    if (s.online) {
        leaveSetupScreen(g, layer, [&g, start = s.onlineStart] { start(g); });
        return;
    }
    leaveSetupScreen(g, layer, [&g] {
        if (g.battle.mapSelected == kRandomMap) randomMapOptions(g);
        else addGameScreen(g);
    });
}

// ---- building ----

void resetSettings(Game& g) {
    static const std::string kHuman = "Human";
    // Runs on each opening of the screen, so choices from an earlier visit are dropped. It has to
    // come before the rows and options are built, since they show what g.battle holds.
    for (Colour colour : kEveryColour) {
        ColourState& c = g.battle.colour(colour);
        c.player = kHuman;
        c.team = Team::None;
        c.computer = "Standard";
    }
    g.battle.FogOfWarFlag = 1;
    g.battle.diffStatus = 1;
    g.battle.mapSelected = 1;
}

void addPlayerRow(Game& g, tv::Group& layer, const std::shared_ptr<GameSetupScreen>& s, std::size_t i) {
    PlayerRowView& row = s->rows[i];
    // The index ties the row, its colour and its height together, and applyMapAlliances depends on
    // the same order.
    row.colour = kEveryColour[i];
    const std::string name = colourText(row.colour);
    float y = kRowY[i];
    inkText(g, tv::tr("Player %1", {std::to_string(i + 1)}), kPlayerLabelX, y, tv::Font::Stencil, 40, &layer);
    g.pf.display.newImage(name + "Symbol.png", kSymbolX, y, &layer);

    row.kind = g.pf.display.newImage(kindIcon(g.battle.colour(row.colour).player), kKindX, y, &layer);
    row.kind->name = "kind" + name;
    row.teamBox = g.pf.display.newImage("iconSquare.png", kTeamX, y, &layer);
    row.teamBox->name = "team" + name;
    row.teamText = inkText(g, "-", kTeamX, y, tv::Font::Stencil, 40, &layer);
    row.teamText->name = "team" + name + "Text";
    showTeam(g, row);

    ScreenPtr screen = s;
    if (s->online) {
        s->onlineMarks[i] = inkText(g, tv::tr("Online"), kKindX, y + kOnlineMarkDy, tv::Font::Calibri, 18, &layer);
        s->onlineMarks[i]->color = kLightYellow;
        s->onlineMarks[i]->name = "online" + name;
        // Sets the mark's visibility at once; otherwise a new "Online" mark would show on a seat
        // that is still Human.
        showKind(g, *s, i);
    }
    // The handler keeps the index and not a reference to the row, because the screen is looked up
    // afresh at each tap.
    onTap(g, *row.kind, screen, [i](Game& g, GameSetupScreen& s) { tapKind(g, s, i); });
    onTap(g, *row.teamBox, screen, [i](Game& g, GameSetupScreen& s) { tapTeam(g, s.rows[i]); });
}

void addOptions(Game& g, tv::Group& layer, const std::shared_ptr<GameSetupScreen>& s) {
    ScreenPtr screen = s;
    rightLabel(g, tv::tr("Fog Of War:"), kRowY[0], &layer);
    s->fogSwitch = g.pf.display.newImage("buttonOn.png", kRightControlX, kRowY[0], &layer);
    s->fogSwitch->name = "fogSwitch";
    showFog(g, *s);
    onTap(g, *s->fogSwitch, screen, [](Game& g, GameSetupScreen& s) {
        // The flag is a number, and anything other than 1 counts as off, so a tap turns it to 1.
        g.battle.FogOfWarFlag = g.battle.FogOfWarFlag == 1 ? 0 : 1;
        showFog(g, s);
    });

    rightLabel(g, tv::tr("Difficulty:"), kRowY[1], &layer);
    s->difficultyBox = g.pf.display.newImage("iconSquare.png", kRightControlX, kRowY[1], &layer);
    s->difficultyBox->name = "difficulty";
    s->difficultyText = inkText(g, "1", kRightControlX, kRowY[1], tv::Font::Stencil, 40, &layer);
    s->difficultyText->name = "difficultyText";
    showDifficulty(g, *s);
    onTap(g, *s->difficultyBox, screen, tapDifficulty);

    rightLabel(g, tv::tr("Select Map:"), kRowY[2], &layer);
    // Made before the map's name and description so that it lies beneath them.
    auto card = g.pf.display.newRoundedRect(kMapTextX, kMapPanelY, kMapPanelW, kMapPanelH, 14, &layer);
    card->fill = {0, 0, 0};
    card->fillAlpha = 0.4f;
    s->mapName = inkText(g, "", kMapTextX, kMapNameY, tv::Font::Calibri, 35, &layer);
    s->mapName->color = kLightYellow;  // light, to show that it can be tapped
    s->mapName->name = "mapName";
    s->mapDescription = inkText(g, "", kMapTextX, kMapDescriptionY, tv::Font::Calibri, 20, &layer);
    s->mapDescription->color = {245, 245, 235};
    s->mapDescription->name = "mapDescription";
    s->mapNumber = inkText(g, "", kMapNumberX, kRowY[2], tv::Font::Stencil, 30, &layer);
    s->mapNumber->name = "mapNumber";
    // Must be set before showMap, which draws no preview while the layer is null. A plain pointer
    // is enough, because the state is attached to this layer.
    s->layer = &layer;
    showMap(g, *s);
    onTap(g, *s->mapName, screen, tapMap);

    s->computerKind = inkText(g, "", kComputerKindX, kComputerKindY, tv::Font::Calibri, 26, &layer);
    s->computerKind->color = kLightYellow;
    s->computerKind->name = "computerKind";
    showComputerKind(g, *s);
    onTap(g, *s->computerKind, screen, tapComputerKind);
}

void addButtons(Game& g, const std::shared_ptr<tv::Group>& layer, const std::shared_ptr<GameSetupScreen>& s) {
    ScreenPtr screen = s;
    // The closures sit on buttons inside this layer, so a strong pointer in them would make the
    // layer keep itself alive.
    std::weak_ptr<tv::Group> weakLayer = layer;
    s->startButton = g.pf.display.newImage("buttonStartGame.png", kStartAt.x, kStartAt.y, layer.get());
    s->startButton->name = "startButton";
    s->backButton = g.pf.display.newImage("GoBackButton.png", kBackAt.x, kBackAt.y, layer.get());
    s->backButton->name = "backButton";
    for (bool start : {true, false}) {
        tv::Image& button = start ? *s->startButton : *s->backButton;
        // start is captured by value, so each button remembers which of the two actions it stands
        // for.
        onTap(g, button, screen, [weakLayer, start](Game& g, GameSetupScreen& s) {
            if (auto l = weakLayer.lock()) start ? tapStart(g, s, l) : tapBack(g, s, l);
        });
    }
}

}  // namespace

namespace {

void buildSetup(Game& g, std::function<void(Game&)> onlineStart, std::function<void(Game&)> onlineBack) {
    resetSettings(g);
    g.app.screen = "gameSetup";
    auto layer = g.pf.display.newGroup();
    layer->name = "gameSetupGroup";
    auto s = newScreenState<GameSetupScreen>(*layer);
    // Read before the move below, which may leave onlineStart empty. addPlayerRow needs the flag
    // to decide whether to make the "Online" marks.
    s->online = onlineStart != nullptr;
    s->onlineStart = std::move(onlineStart);
    s->onlineBack = std::move(onlineBack);

    g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY, layer.get());
    inkText(g, tv::tr("Skirmish Setup"), g.app.centreX, kTitleY, tv::Font::Stencil, 70, layer.get());
    for (std::size_t i = 0; i < s->rows.size(); ++i) addPlayerRow(g, *layer, s, i);
    addOptions(g, *layer, s);
    addButtons(g, layer, s);
}

}  // namespace

// Two empty functions mean a local game: Start leads to the battle and Back to the main menu.
void gameSetup(Game& g) { buildSetup(g, nullptr, nullptr); }

// start must not be empty, because its presence is what turns the online mode on. Without it the
// screen acts as a local one and back is not called.
void onlineGameSetup(Game& g, std::function<void(Game&)> start, std::function<void(Game&)> back) {
    buildSetup(g, std::move(start), std::move(back));
}

}  // namespace tarvoss
