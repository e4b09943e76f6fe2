// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/BattleRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "battle/model/BattleState.h"
#include "platform/Input.h"
#include "platform/Translation.h"
#include "battle/model/EntryLines.h"

namespace tarvoss {

namespace {

// Turns a battle record into text and back. Writing puts down the header, lets an EntryWriter add
// the entries and ends with a check line hashed over all of it. Reading settles the format number
// and the check line first, then hands the remaining lines to a Reader, which takes the header in
// its fixed order and then the entries one by one. The Reader carries the place reached and the
// last step from line to line, so the header must be read before the entries. The writer's header
// lines and the Reader's must keep the same order and spelling.
constexpr const char* kMagic = "tarvoss-record";
// In the order of StartPhase: headerText picks the name by the enum's value, and the Reader casts
// the position found back to the enum.
constexpr const char* kPhaseNames[] = {"input", "timers", "tweens", "frame"};

std::string hex64(std::uint64_t v) {
    // Sixteen digits and the closing zero byte. Leading zeros are kept, so 255 gives
    // 00000000000000ff, the length isHash asks for.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::uint64_t fnv64(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    // Bytes are taken as unsigned, so those above 127 hash alike whether plain char is signed or
    // not. The product wraps modulo 2^64.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The number must fill the whole text and fit T: "12x", " 12" and "+12" are refused. *out may have
// changed even then ("12x" leaves 12 in it).
template <class T>
bool whole(const std::string& s, T* out, int base = 10) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out, base);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool isHash(const std::string& s) {
    std::uint64_t v = 0;
    return s.size() == 16 && whole(s, &v, 16);
}

// One letter for each of the four colours; a letter may repeat.
bool lettersOf(const std::string& s, const std::string& allowed) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [&](char c) { return allowed.find(c) != std::string::npos; });
}

std::string randomMapText(const RandomMapOptions& o) {
    std::string out;
    for (const auto& row : randomMapRows()) out += (out.empty() ? "" : "|") + optionText(o, row.row);
    return out;
}

// The seven values, each one its row allows.
std::optional<RandomMapOptions> randomMapFrom(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|')) parts.push_back(part);
    const auto& rows = randomMapRows();
    // Tested before parts is indexed by row below.
    if (parts.size() != rows.size()) return std::nullopt;
    RandomMapOptions o;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& allowed = rows[i].values;
        // A value outside the row's list is refused here; the stepping below gives up after as
        // many steps as the row has values.
        if (std::find(allowed.begin(), allowed.end(), parts[i]) == allowed.end()) return std::nullopt;
        // Step the row until it shows the value: the one place that knows each row's field.
        for (std::size_t n = 0; optionText(o, rows[i].row) != parts[i] && n < allowed.size(); ++n)
            stepOption(o, rows[i].row);
    }
    return o;
}

class Reader {
public:
    explicit Reader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Nothing when the record is whole.
    std::optional<RecordProblem> run(BattleRecord& r) {
        if (!header(r)) return error_;
        // The first entry counts its steps from the start step, so this waits for the header.
        lastStep_ = r.startStep;
        // Running out of lines is no failure: a record without an end line is accepted, and
        // finished() tells the difference.
        for (; at_ < lines_.size(); ++at_)
            if (!entry(r)) return error_;
        return std::nullopt;
    }

private:
    // The damaged part is named by the record's own word for it, the same in every language.
    bool fail(const std::string& part) {
        error_ = recordProblem(N_("its line %1 is damaged (%2)"), {std::to_string(at_ + 1), part});
        return false;
    }

    // The next header line: its key and its values.
    bool next(const char* key, std::size_t values, std::vector<std::string>* w) {
        if (at_ >= lines_.size()) return fail(key);
        *w = wordsOf(lines_[at_]);
        // The exact count lets callers use w[1] to w[values] without a further test.
        if (w->empty() || (*w)[0] != key || w->size() != values + 1) return fail(key);
        ++at_;
        return true;
    }

    // A failure leaves r partly filled; parseRecord then drops it.
    bool header(BattleRecord& r) {
        std::vector<std::string> w;
        at_ = 1;  // the first line, the format, has been read
        if (!next("game", 1, &w)) return false;
        r.gameVersion = w[1];
        if (!next("battle", 2, &w)) return false;
        BattleSettings& s = r.settings;
        s.mission = w[1] == "mission";
        // The upper limit depends on the kind: "battle skirmish 9" passes, "battle mission 9" does
        // not.
        if ((w[1] != "skirmish" && !s.mission) || !whole(w[2], &s.number) || s.number < 1 ||
            s.number > (s.mission ? 8 : 12))
            return fail("battle");
        if (!next("players", 1, &w) || !lettersOf(w[1], "HCVN") || w[1] == "NNNN") return fail("players");
        s.players = w[1];
        if (!next("teams", 1, &w) || !lettersOf(w[1], "-AB")) return fail("teams");
        s.teams = w[1];
        if (!next("fog", 1, &w) || !whole(w[1], &s.fog) || s.fog < 0 || s.fog > 1) return fail("fog");
        if (!next("difficulty", 1, &w) || !whole(w[1], &s.difficulty) || s.difficulty < 1 || s.difficulty > 10)
            return fail("difficulty");
        // Not read through next(), which would split the values at spaces; at_ is therefore moved
        // on by hand below.
        if (at_ >= lines_.size() || lines_[at_].rfind("randommap ", 0) != 0) return fail("randommap");
        auto options = randomMapFrom(lines_[at_].substr(10));
        if (!options) return fail("randommap");
        s.randomMap = *options;
        ++at_;
        if (!next("random", 4, &w)) return false;
        for (int i = 0; i < 4; ++i)
            if (!isHash(w[i + 1]) || !whole(w[i + 1], &r.random[i], 16)) return fail("random");
        // kMaxRecordSteps is 36,288,000, so a start up to 3,628,800,000 passes, which keeps the
        // sums in stepOf far from the 64-bit limit.
        if (!next("start", 2, &w) || !whole(w[1], &r.startStep) || r.startStep < 0 || r.startStep > kMaxRecordSteps * 100)
            return fail("start");
        auto phase = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), w[2]);
        if (phase == std::end(kPhaseNames)) return fail("start");
        r.startPhase = static_cast<StartPhase>(phase - std::begin(kPhaseNames));
        // Step 0 can be opened in the input phase alone: "start 0 input" passes, "start 0 timers"
        // fails.
        if (r.startPhase != StartPhase::Input && r.startStep < 1) return fail("start");
        return true;
    }

    // Format 1 gives each line's step, later formats the steps since the line before.
    bool stepOf(const BattleRecord& r, const std::string& text, std::int64_t* step) {
        if (!whole(text, step)) return false;
        if (r.format > 1) {
            // Tested before the addition, so that a huge number cannot overflow it. With lastStep_
            // at 1234, "16" becomes 1250.
            if (*step < 0 || *step > kMaxRecordSteps) return false;
            *step += lastStep_;
        }
        // Two lines may share a step but none goes back, and the length is measured from the start
        // step.
        return *step >= lastStep_ && *step - r.startStep <= kMaxRecordSteps;
    }

    bool entry(BattleRecord& r) {
        const std::string& line = lines_[at_];
        std::size_t space = line.find(' ');
        RecordEntry e;
        if (space == std::string::npos || !stepOf(r, line.substr(0, space), &e.step)) return fail("step");
        // The entry before was the end, so one more line is damage.
        if (r.finished()) return fail("end");
        const std::string rest = line.substr(space + 1);
        auto w = wordsOf(rest);
        if (w.size() == 4 && w[0] == "handover") {
            e.kind = RecordEntry::Kind::HandOver;
            if (!whole(w[1], &e.round) || e.round < 0) return fail("handover");
            const std::optional<Colour> colour = colourNamed(w[2]);
            if (!colour) return fail("handover");
            e.colour = *colour;
            if (!isHash(w[3])) return fail("handover");
            e.hash = w[3];
        } else if (w.size() == 2 && w[0] == "end") {
            e.kind = RecordEntry::Kind::End;
            if (!isHash(w[1])) return fail("end");
            e.hash = w[1];
        } else if (r.format > 1 && w.size() >= 2 && w[0] == "touch" &&
                   (w[1].rfind("moves", 0) == 0 || w[1].rfind("stroke", 0) == 0)) {
            auto moves = readTouchLine(w, e.step, r.format);
            if (!moves || moves->back().step - r.startStep > kMaxRecordSteps) return fail("moves");
            // A touch line covers several steps; the next line counts from its last move, not from
            // its first.
            lastStep_ = moves->back().step;
            r.entries.insert(r.entries.end(), std::make_move_iterator(moves->begin()),
                             std::make_move_iterator(moves->end()));
            return true;
        } else if (tv::Input::isEventLine(rest)) {
            e.event = rest;
        } else {
            return fail("event");
        }
        lastStep_ = e.step;
        r.entries.push_back(std::move(e));
        return true;
    }

    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    std::int64_t lastStep_ = 0;  // of the line before
    RecordProblem error_;
};

}  // namespace

int BattleRecord::handOvers() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const RecordEntry& e) { return e.kind == RecordEntry::Kind::HandOver; }));
}

std::string headerText(const BattleRecord& r) {
    const BattleSettings& s = r.settings;
    // Writes the current format number whatever r.format says, so a record read from format 1 is
    // headed 3 when written again.
    std::string out = std::string(kMagic) + " " + std::to_string(kRecordFormat) + "\n";
    out += "game " + r.gameVersion + "\n";
    out += std::string("battle ") + (s.mission ? "mission " : "skirmish ") + std::to_string(s.number) + "\n";
    out += "players " + s.players + "\nteams " + s.teams + "\n";
    out += "fog " + std::to_string(s.fog) + "\ndifficulty " + std::to_string(s.difficulty) + "\n";
    out += "randommap " + randomMapText(s.randomMap) + "\n";
    out += "random";
    for (auto word : r.random) out += " " + hex64(word);
    out += "\nstart " + std::to_string(r.startStep) + " " + kPhaseNames[static_cast<int>(r.startPhase)] + "\n";
    return out;
}

std::string checkLine(const std::string& body) { return "check " + hex64(fnv64(body)) + "\n"; }

std::string recordText(const BattleRecord& r) {
    std::string body = headerText(r);
    EntryWriter writer(r.startStep);
    for (const RecordEntry& e : r.entries) writer.entry(body, e);
    // Closed before the check line is made, so that the check covers whatever the writer still
    // adds.
    writer.close(body);
    return body + checkLine(body);
}

ParsedRecord parseRecord(const std::string& text) {
    ParsedRecord out;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Tested before lines[0] is used; a text that is not empty gives at least one line, if only a
    // blank one.
    if (text.empty()) {
        out.fail(recordProblem(N_("it is empty")));
        return out;
    }
    auto first = wordsOf(lines[0]);
    int format = 0;
    if (first.size() != 2 || first[0] != kMagic || !whole(first[1], &format)) {
        out.fail(recordProblem(N_("it is not a battle record")));
        return out;
    }
    // Judged before the check line, so a record from a newer format is called that and not
    // damaged.
    if (format < kOldestRecordFormat || format > kRecordFormat) {
        out.fail(recordProblem(N_("it was written in record format %1; this game reads format %2"),
                               {first[1], std::to_string(kRecordFormat)}));
        return out;
    }
    std::size_t cut = text.rfind("\ncheck ");
    if (cut == std::string::npos || text.back() != '\n' || lines.back().rfind("check ", 0) != 0) {
        out.fail(recordProblem(N_("it is incomplete (it stops before its check line)")));
        return out;
    }
    // The body keeps its last newline, because recordText hashed it too.
    const std::string body = text.substr(0, cut + 1);
    if (checkLine(body) != text.substr(cut + 1)) {
        out.fail(recordProblem(N_("it has been changed or damaged (its check does not match)")));
        return out;
    }
    // The Reader would take the check line for an entry and fail on its step.
    lines.pop_back();
    BattleRecord r;
    r.format = format;
    if (auto problem = Reader(std::move(lines)).run(r)) {
        out.fail(*problem);
    } else {
        out.record = std::move(r);
    }
    return out;
}

RecordProblem recordProblem(const char* text, std::initializer_list<std::string> values) {
    return {tv::tr(text, values), tv::asWritten(text, values)};
}

}  // namespace tarvoss
