// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "battle/model/BattleState.h"
#include "maps/MapCatalogue.h"
#include "net/LobbyGame.h"

namespace tarvoss {

namespace {

// Turns the words of the command line into a filled set of options, or into one message saying why
// they are refused. parseCommandLine hands the words to a Parser, which reads them left to right,
// letting an option take the word after it as its value, and then checks the options against one
// another. Those cross-checks wait until the last word is read, so options may come in any order.
// The first complaint is the one reported. The usage text at the end is written by hand, separate
// from the parser.
std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and is refused. An empty text and a
    // number too big for long long are refused through ec. A minus sign is read, so the callers'
    // own ranges have to turn negatives away.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Exactly four letters, each found in allowed; case counts and a letter may repeat. With "HCVNO",
// "HCNN" passes, "HCN" fails on its length and "hcnn" on its first letter. Code that later indexes
// the text by colour relies on that length.
bool lettersFrom(const std::string& text, const std::string& allowed) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (allowed.find(c) == std::string::npos) return false;
    return true;
}

// Options that only mean something beside another one. Given without it they would be
// silently ignored, so they are refused, saying why. An option that depends on another goes here.
struct DependentOption {
    // Both names are looked up among the words as typed, so they must be spelled here just as on
    // the command line, dashes included.
    const char* option;
    const char* needs;
    // Ends the message after a colon, as in "--json has no effect without --simulate: only a
    // simulation prints a summary", so it starts in lower case and has no full stop.
    const char* why;
};

// Read from top to bottom: when two options both lack their partner, the higher row is the one
// reported. The --players row has an exception for missions, made in veteranInMission.
constexpr DependentOption kDependentOptions[] = {
    {"--players", "--skirmish", "who plays each colour is chosen only for a skirmish; a mission sets its own sides"},
    {"--teams", "--skirmish", "alliances are chosen only for a skirmish; a mission sets its own"},
    {"--fog", "--skirmish", "fog of war is chosen only for a skirmish; a mission always has it"},
    {"--difficulty", "--skirmish", "difficulty is chosen only for a skirmish; a mission sets its own"},
    {"--json", "--simulate", "only a simulation prints a summary"},
    {"--max-rounds", "--simulate", "only a simulation stops after a number of rounds"},
    {"--listen", "--host-server", "only the private server listens where it is told"},
    {"--password", "--user", "a password goes with a user"},
    {"--seat", "--join", "a seat is taken in a game one joins"},
    {"--as", "--watch", "only a spectator sees the battle as a colour"},
};

// Three parts a, b and c give "a, b and c", two give "a and b", one stays as it is, and an empty
// list gives an empty text.
std::string joinedWithAnd(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}

// The colours whose alliance a skirmish map fixes, where the asked-for teams differ from it;
// empty when every asked-for alliance can take effect.
std::string teamsTheMapOverrides(int mapSelected, const std::string& teams) {
    const SkirmishMapInfo& map = skirmishMapInfo(mapSelected);
    // Such a map lets the player change its alliances, so no request is overridden.
    // setSkirmishSides applies the same rule when the battle starts; the two must agree, or a
    // request would be accepted here and then dropped there.
    if (map.unlocks) return "";
    std::vector<std::string> fixed;
    bool differs = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char held = map.alliances[i];
        if (held == '.') continue;
        // A fixed colour is listed even when the request agrees with it, so that the message shows
        // everything the map holds and a request that fits can be written from it.
        fixed.push_back(std::string(BattleState::kColours[i]) + "'s alliance at " + held);
        // With alliances "A.B.", the request "AAAA" differs at the third colour, and the message
        // then names the first and the third. The request "A-B-" differs nowhere, so the result is
        // empty.
        differs = differs || teams[i] != held;
    }
    if (!differs) return "";
    return "map " + std::to_string(mapSelected) + " (" + map.name + ") fixes " + joinedWithAnd(fixed);
}

// Good for one run: run() sets only the position back, while the options, the error and the set of
// typed words keep what they have gathered.
class Parser {
public:
    // Keeps a reference to the words, not a copy, so the vector must outlive the parser.
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine run() {
        // The position is a member because argument() moves it past a value. For "--seed 7
        // --json", option() is called for the first and third words only. An error ends the loop.
        for (i_ = 0; i_ < args_.size() && result_.error.empty(); ++i_) option(args_[i_]);
        // Only a line read to its end is checked; after an early stop, the partner an option needs
        // might still stand among the unread words.
        if (result_.error.empty()) checkCombination();
        return result_;
    }

private:
    void fail(const std::string& message) {
        // The first message stays. The checks can therefore run on after a failure without
        // returning, and their order decides which complaint is shown when several apply.
        if (result_.error.empty()) result_.error = message;
    }

    std::optional<std::string> argument(const std::string& flag) {
        if (i_ + 1 >= args_.size()) {
            fail(flag + " needs a value");
            return std::nullopt;
        }
        // The next word is taken as it stands, even if it begins with a dash: "--teams ----" and
        // "--script -" depend on this. It also means that "--name --json" makes "--json" the name
        // and does not switch JSON on.
        return args_[++i_];
    }

    // Both bounds are included. The callers cast the result to a narrower type, so a new call
    // needs bounds that fit the type of its field.
    std::optional<long long> number(const std::string& flag, long long lo, long long hi) {
        auto text = argument(flag);
        if (!text) return std::nullopt;
        auto value = wholeNumber(*text);
        if (!value || *value < lo || *value > hi) {
            fail(flag + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", not '" + *text + "'");
            return std::nullopt;
        }
        return value;
    }

    void option(const std::string& arg) {
        // Noted as typed; values never get here, since argument() steps over them. The checks ask
        // this set where a field can't tell a typed value from its default.
        given_.insert(arg);
        Options& o = result_.options;
        BattleRequest& b = o.battle;
        // Flags only set fields and reading goes on, so a bad option after --help is still
        // refused. When options repeat or contradict each other the later one wins: "--fullscreen
        // --windowed" ends up windowed, with windowModeGiven set.
        if (arg == "--headless") o.headless = true;
        else if (arg == "--console") o.console = true;
        else if (arg == "--fullscreen") o.fullscreen = o.windowModeGiven = true;
        else if (arg == "--windowed") o.fullscreen = false, o.windowModeGiven = true;
        else if (arg == "--nosound") o.noSound = true;
        else if (arg == "--nomusic") o.noMusic = true;
        else if (arg == "--simulate") o.simulate = true;
        else if (arg == "--json") o.json = true;
        else if (arg == "--continue") o.continueBattle = true;
        else if (arg == "--verify") o.verify = true;
        else if (arg == "--replay") { if (auto v = argument(arg)) o.replay = *v; }
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--data-dir") { if (auto v = argument(arg)) o.dataDir = *v; }
        else if (arg == "--assets") { if (auto v = argument(arg)) o.assetsDir = *v; }
        else if (arg == "--script") { if (auto v = argument(arg)) o.script = *v; }
        else if (arg == "--screenshot") { if (auto v = argument(arg)) o.screenshot = *v; }
        else if (arg == "--frame-times") { if (auto v = argument(arg)) o.frameTimes = *v; }
        else if (arg == "--seed") { if (auto v = number(arg, 0, 4294967295LL)) o.seed = static_cast<std::uint64_t>(*v); }
        else if (arg == "--skirmish") { if (auto v = number(arg, 1, 12)) b.skirmish = static_cast<int>(*v); }
        else if (arg == "--mission") { if (auto v = number(arg, 1, 8)) b.mission = static_cast<int>(*v); }
        else if (arg == "--fog") { if (auto v = number(arg, 0, 1)) b.fog = static_cast<int>(*v); }
        else if (arg == "--difficulty") { if (auto v = number(arg, 1, 10)) b.difficulty = static_cast<int>(*v); }
        else if (arg == "--max-rounds") { if (auto v = number(arg, 1, 100000)) o.maxRounds = static_cast<int>(*v); }
        else if (arg == "--computer-speed") { if (auto v = number(arg, 1, 64)) o.computerSpeed = static_cast<int>(*v); }
        else if (onlineOption(arg)) {}
        else if (arg == "--screen-size") { if (auto v = argument(arg)) screenSize(*v); }
        else if (arg == "--renderer") {
            if (auto v = argument(arg)) {
                // "automatic" can't be asked for by name, which lets checkCombination take any
                // other value as a sign that the option was typed.
                if (*v != "software" && *v != "accelerated") fail("--renderer takes software or accelerated, not '" + *v + "'");
                else o.renderer = *v;
            }
        }
        else if (arg == "--lang") {
            if (auto v = argument(arg)) {
                auto l = tv::languageOfLocale(*v);
                // The language found must lead back to the very text given, so a longer locale
                // name is refused even where it maps to a language.
                if (!l || *v != tv::languageCode(*l)) fail("--lang takes en, de or fr, not '" + *v + "'");
                else o.language = l;
            }
        } else if (arg == "--players") {
            if (auto v = argument(arg)) {
                // O is let through here whether or not a game is being created: --create may still
                // follow, so checkOnline decides.
                if (!lettersFrom(*v, "HCVNO"))
                    fail("--players takes four letters H, C, V or N, or O with --create (Red Blue Yellow Green), not '" +
                         *v + "'");
                else {
                    b.players = *v;
                    // Tells a typed "HCNN" from the same default. When a mission starts, its sides
                    // are left alone unless this is set.
                    b.playersGiven = true;
                }
            }
        } else if (arg == "--teams") {
            if (auto v = argument(arg)) {
                if (!lettersFrom(*v, "-AB")) fail("--teams takes four of '-', 'A' or 'B' (Red Blue Yellow Green), not '" + *v + "'");
                else b.teams = *v;
            }
        } else {
            // A stray word that no option took as its value ends here too.
            fail("unknown option '" + arg + "'");
        }
    }

    // The result says whether the word is an online option, not whether its value was good; a
    // missing value has already been reported through fail(). False lets the chain in option() go
    // on to its later branches.
    bool onlineOption(const std::string& arg) {
        OnlineRequest& n = result_.options.online;
        // Points at the field that takes the option's text, or at nothing for a flag, --turn-limit
        // or an option that isn't online.
        std::string* text = arg == "--server" ? &n.server : arg == "--user" ? &n.user
                          : arg == "--password" ? &n.password : arg == "--creds" ? &n.credsFile
                          : arg == "--listen" ? &n.listen : arg == "--name" ? &n.name
                          : arg == "--create" ? &n.create : arg == "--join" ? &n.join
                          : arg == "--seat" ? &n.seat : arg == "--leave" ? &n.leave
                          : arg == "--watch" ? &n.watch : arg == "--as" ? &n.as : nullptr;
        if (text) {
            if (auto v = argument(arg)) *text = *v;
        } else if (arg == "--host-server") {
            n.hostServer = true;
        } else if (arg == "--list-games") {
            n.listGames = true;
        } else if (arg == "--autoplay") {
            n.autoplay = true;
        } else if (arg == "--turn-limit") {
            if (auto v = argument(arg)) turnLimit(*v);
        } else {
            return false;
        }
        return true;
    }

    // Minutes, as the game offers them, or seconds ("20s") for tests and scripts.
    void turnLimit(const std::string& text) {
        OnlineRequest& n = result_.options.online;
        const bool seconds = !text.empty() && text.back() == 's';
        // "20s" loses its last letter and gives 20. A lone "s" leaves an empty text, which is no
        // number and so is refused.
        auto value = wholeNumber(seconds ? text.substr(0, text.size() - 1) : text);
        // Seconds start at 1, so "0s" is refused and no limit is written as a plain 0. Minutes are
        // stored as seconds: "5" becomes 300, while "3" is refused because only the listed minutes
        // count.
        if (seconds && value && *value >= 1 && *value <= net::kMaxTurnLimitSeconds)
            n.turnLimitSeconds = static_cast<int>(*value);
        else if (!seconds && value && (*value == 0 || *value == 1 || *value == 2 || *value == 5))
            n.turnLimitSeconds = static_cast<int>(*value) * 60;
        else
            fail("--turn-limit takes 0, 1, 2 or 5 (minutes), or seconds up to " +
                 std::to_string(net::kMaxTurnLimitSeconds) + " as in 20s, not '" + text + "'");
    }

    void checkOnline() {
        const Options& o = result_.options;
        const OnlineRequest& n = o.online;
        // An empty text counts as not given, here and in the checks below.
        bool lobbyAction = !n.create.empty() || !n.join.empty() || !n.leave.empty() || n.listGames || !n.watch.empty();
        if (lobbyAction && !n.wanted())
            fail("--create, --join, --watch, --leave and --list-games need --server or --host-server");
        if (!n.watch.empty() && (!n.create.empty() || !n.join.empty()))
            fail("--watch can't be used with --create or --join");
        if (!n.server.empty() && n.hostServer) fail("--server and --host-server can't be used together");
        if (!n.user.empty() && !n.credsFile.empty()) fail("--user and --creds can't be used together");
        if (!n.create.empty() && !n.join.empty()) fail("--create and --join can't be used together");
        if (!n.create.empty() && !o.battle.skirmish) fail("--create needs --skirmish MAP and --players");
        // The reverse, --seat without --join, is caught by the table of dependent options.
        if (!n.join.empty() && n.seat.empty()) fail("--join needs --seat COLOUR");
        // The typed words are asked because 0 is both the default and a valid choice, so the field
        // can't show that the option was used.
        if (given_.count("--turn-limit") && n.create.empty()) fail("--turn-limit is chosen with --create");
        if (o.battle.players.find('O') != std::string::npos && n.create.empty())
            fail("--players: O (a seat for an online player) needs --create");
        if (n.wanted() && o.simulate) fail("--simulate plays on this machine only");
        if (n.autoplay && n.create.empty() && n.join.empty())
            fail("--autoplay plays the seats of a game created or joined: give --create or --join");
    }

    // WxH in pixels, up to an 8K screen.
    void screenSize(const std::string& text) {
        constexpr long long kMin = 16, kMaxW = 7680, kMaxH = 4320;
        std::size_t x = text.find('x');
        // Without an x the first part is the whole text and the height stays empty, so "1920" is
        // refused. In "800x600x2" the height would be "600x2", which is no whole number.
        auto w = wholeNumber(text.substr(0, x)), h = x == std::string::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
        if (!w || !h || *w < kMin || *h < kMin || *w > kMaxW || *h > kMaxH) {
            fail("--screen-size takes WIDTHxHEIGHT in pixels (such as 1920x1080), from 16x16 to 7680x4320, not '" +
                 text + "'");
            return;
        }
        result_.options.screenW = static_cast<int>(*w);
        result_.options.screenH = static_cast<int>(*h);
    }

    void checkCombination() {
        // Runs first, so its complaints come before those below.
        checkOnline();
        const Options& o = result_.options;
        if (o.battle.skirmish && o.battle.mission) fail("--skirmish and --mission can't be used together");
        if (o.simulate && !o.battle.skirmish && !o.battle.mission) fail("--simulate needs --skirmish or --mission");
        // For a skirmish only: with a mission, "NNNN" is refused further down by the --players row
        // of the table, since it hands no colour to the Veteran.
        if (o.battle.players == "NNNN" && o.battle.skirmish) fail("--players: at least one colour must play");
        const bool opensBattle = o.battle.skirmish || o.battle.mission;
        if ((o.continueBattle || !o.replay.empty()) && (opensBattle || o.simulate))
            fail("--continue and --replay open a battle of their own: not with --skirmish, --mission or --simulate");
        if (o.continueBattle && !o.replay.empty()) fail("--continue and --replay can't be used together");
        if (o.verify && (o.replay.empty() || !o.headless)) fail("--verify goes with --headless --replay FILE");
        for (const DependentOption& d : kDependentOptions)
            if (given_.count(d.option) && !given_.count(d.needs) && !veteranInMission(d.option))
                fail(std::string(d.option) + " has no effect without " + d.needs + ": " + d.why);
        if (o.renderer != "automatic" && (o.headless || o.simulate))
            fail("--renderer has no effect with --headless or --simulate: they open no window (screenshots are "
                 "always drawn by the software renderer)");
        if (!o.frameTimes.empty() && (o.headless || o.simulate))
            fail("--frame-times has no effect with --headless or --simulate: they draw no frames in a window");
        // Only typed teams are compared. The default "----" would otherwise clash with any map
        // that fixes a colour to A or B, and such a map could not be opened without --teams.
        if (given_.count("--teams") && o.battle.skirmish) {
            std::string overridden = teamsTheMapOverrides(*o.battle.skirmish, o.battle.teams);
            if (!overridden.empty())
                fail("--teams '" + o.battle.teams + "' cannot take effect: " + overridden);
        }
    }

    // With --mission, --players only hands colours to the Veteran: V for those it plays, N for
    // the colours the mission keeps as they are.
    bool veteranInMission(const std::string& option) const {
        // "VNNN" passes. "NNNN" hands nothing over and "HVNN" asks for a human, which a mission
        // can't grant, so both fall back to the table's refusal.
        const BattleRequest& b = result_.options.battle;
        return option == "--players" && b.mission && b.players.find('V') != std::string::npos &&
               lettersFrom(b.players, "VN");
    }

    const std::vector<std::string>& args_;
    std::set<std::string> given_;
    std::size_t i_ = 0;
    ParsedCommandLine result_;
};

}  // namespace

// The words must come without the program's name, as the first one is already read as an option.
// No words at all give the defaults and no error. After an error the options hold only what was
// read until then, so look at the error first.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) { return Parser(args).run(); }

// Defaults and ranges are typed out here, apart from the fields of Options and the bounds in
// option(); a change there has to be repeated in this text.
std::string usageText() {
    return "Usage: tarvoss [options]\n"
           "\n"
           "  --headless              run without a window or sound (for scripts, tests, screenshots)\n"
           "  --fullscreen            fill the display for this run (F11 toggles in the game)\n"
           "  --windowed              open in a window for this run (the options keep the usual choice)\n"
           "  --screen-size WxH       pixels of headless screenshots and of the window as it opens\n"
           "                          (default 854x480; the screen is laid out in 854 x 480 points)\n"
           "  --renderer software|accelerated\n"
           "                          draw the window with the processor, or with the graphics card\n"
           "                          (default: the card where there is a real one)\n"
           "  --frame-times FILE      write how long each frame in the window takes to FILE (a summary\n"
           "                          ends it, and --console prints it at exit)\n"
           "  --nosound, --nomusic    silence the effects or the music for this run (saved volumes stay)\n"
           "  --data-dir DIR          where the saved values live (default $XDG_DATA_HOME/tarvoss)\n"
           "  --assets DIR            where the pictures and sounds are\n"
           "  --seed N                seed of the random source, for a repeatable run\n"
           "  --console               print the debug console to standard error\n"
           "  --script FILE|-         run driver commands from FILE, or from standard input\n"
           "  --screenshot FILE.png   render the screen to FILE.png when the script has run, then quit\n"
           "  --skirmish MAP          open skirmish map 1..12 directly\n"
           "    --players HCNH        who plays Red Blue Yellow Green: Human, Computer, Veteran computer, None\n"
           "                          (with --mission, only V and N: V hands that colour to the Veteran)\n"
           "    --teams -AB-          alliances of Red Blue Yellow Green: '-' none, A or B\n"
           "    --fog 0|1             fog of war (default 1)\n"
           "    --difficulty 1..10    strength of the computer players (default 1)\n"
           "  --mission N             start campaign mission 1..8 directly\n"
           "  --simulate              with --skirmish or --mission: play the battle headless to the end,\n"
           "                          every human colour played by the computer\n"
           "    --max-rounds N        stop a simulation after N rounds (default 200)\n"
           "    --json                print the simulation summary as JSON\n"
           "  --computer-speed N      game steps per frame while a computer's turn runs (default 8)\n"
           "  --continue              resume the unfinished battle\n"
           "  --replay FILE           play a battle's record (keys: space pauses, 1 2 4 8 set the speed, f the fog)\n"
           "    --verify              with --headless: check every hash of the record; exit 0 if all match, 1 if not\n"
           "  --server nats://HOST:PORT   play online through a NATS server with JetStream\n"
           "                              (a cluster: its nodes' addresses, separated by commas)\n"
           "    --user NAME --password P  the server's user (the password may come from TARVOSS_NATS_PASSWORD)\n"
           "    --creds FILE          or the server's credentials file\n"
           "  --host-server           run a private nats-server for this game (loopback only)\n"
           "    --listen ADDR[:PORT]  where the private server listens (default 127.0.0.1:4222; port 0: any)\n"
           "  --name NAME             the player name online (kept between runs)\n"
           "  --create GAME           host a game online, with --skirmish MAP and --players (O: an online seat)\n"
           "    --turn-limit 0|1|2|5  with --create: minutes a player has for a turn (0: no limit)\n"
           "  --join GAME --seat COLOUR   take a free online seat, or come back to one's own\n"
           "  --watch GAME [--as COLOUR]  watch a game, read-only, with the fog off or as one colour sees it\n"
           "  --leave GAME            give up one's seats in GAME (its host closes it)\n"
           "  --autoplay              the Standard computer plays this screen's online seats through their\n"
           "                          controls; headless without a script: until the battle's end\n"
           "  --list-games            print the open games and exit\n"
           "  --lang en|de|fr         play in English, German or French this run (default: as chosen\n"
           "                          in the options, else as the environment's LANGUAGE or LANG says)\n"
           "  --help, -h              print this text and exit\n"
           "  --version               print the version and exit\n"
           "\n"
           "Driver commands (one per line, '#' starts a comment):\n"
           "  wait MS | tap NAME | tapat X Y | touch PHASE X Y | drag X1 Y1 X2 Y2 | dragunit ID DX DY\n"
           "  key NAME | screenshot FILE | dump FILE|- | hash | quit\n";
}

}  // namespace tarvoss
