// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordFiles.h"

#include <charconv>
#include <cstdio>

#include "platform/Documents.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Keeps one unfinished record under a fixed name and files finished ones into a numbered folder,
// by renaming or by writing. Numbering takes the last listed name and trimming deletes from the
// front, so both count on docs.list giving names in ascending order. Loading ends in fromText, so
// a failed read and a failed parse reach the caller in the same type.
constexpr const char* kSuffix = ".record";

bool isRecordName(const std::string& name) {
    const std::string suffix = kSuffix;
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Replays are numbered in the order they were kept.
long numberOf(const std::string& name) {
    // from_chars leaves n alone when it finds no leading digits or the number overflows, so -1
    // marks a name without a usable number; "000012.record" stops at the dot and gives 12.
    long n = -1;
    std::from_chars(name.data(), name.data() + name.size(), n);
    return n;
}

// Zero padding makes text order match number order up to 999999.
std::string numbered(long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06ld%s", n, kSuffix);
    return buf;
}

std::vector<std::string> recordsIn(const tv::Documents& docs, const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& name : docs.list(folder))
        if (isRecordName(name) && numberOf(name) >= 0) out.push_back(name);
    return out;
}

// One past the last number, so gaps left by removed replays are not filled; an empty folder starts
// at 000001.record.
std::string nextName(const tv::Documents& docs, const std::string& folder) {
    auto names = recordsIn(docs, folder);
    return folder + "/" + numbered(names.empty() ? 1 : numberOf(names.back()) + 1);
}

LoadedRecord fromText(const std::optional<std::string>& text) {
    if (text) return parseRecord(*text);
    LoadedRecord out;
    out.fail(recordProblem(N_("it cannot be read")));
    return out;
}

void removeOldReplays(const tv::Documents& docs) {
    auto kept = recordsIn(docs, kReplayFolder);
    // Adding on the left avoids the unsigned wrap that size() - kKeptReplays would give with fewer
    // than 20; with 22 replays, indexes 0 and 1 go.
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) docs.remove(std::string(kReplayFolder) + "/" + kept[i]);
}

}  // namespace

bool saveUnfinished(const tv::Documents& docs, const std::string& text) { return docs.write(kUnfinishedRecord, text); }

std::string keepAsReplay(const tv::Documents& docs) {
    if (!docs.exists(kUnfinishedRecord)) return "";
    const std::string name = nextName(docs, kReplayFolder);
    // Trimming comes after the move, so a failed rename costs no old replay.
    if (!docs.rename(kUnfinishedRecord, name)) return "";
    removeOldReplays(docs);
    return name;
}

std::string keepReplay(const tv::Documents& docs, const std::string& text) {
    const std::string name = nextName(docs, kReplayFolder);
    if (!docs.write(name, text)) return "";
    removeOldReplays(docs);
    return name;
}

std::vector<std::string> replayNames(const tv::Documents& docs) {
    std::vector<std::string> out;
    for (const std::string& name : recordsIn(docs, kReplayFolder)) out.push_back(std::string(kReplayFolder) + "/" + name);
    return out;
}

LoadedRecord loadRecord(const tv::Documents& docs, const std::string& name) {
    return fromText(docs.read(name, kMaxRecordBytes));
}

LoadedRecord loadRecordFile(const std::string& path) { return fromText(tv::readRegularFile(path, kMaxRecordBytes)); }

std::shared_ptr<const KnownRecord> readUnfinished(const tv::Documents& docs, std::shared_ptr<const KnownRecord>& known) {
    const std::optional<tv::FileStamp> stamp = docs.stamp(kUnfinishedRecord);
    if (!stamp) return nullptr;
    if (!known || known->stamp != *stamp) {
        // Stamped before it is read: a change while it is read shows as another stamp next time.
        auto read = std::make_shared<KnownRecord>();
        read->stamp = *stamp;
        // A failed read or parse is remembered too, and is not tried again until the stamp
        // changes.
        read->parsed = fromText(docs.read(kUnfinishedRecord, kMaxRecordBytes));
        known = std::move(read);
    }
    return known;
}

void makeRoomForNewRecord(const tv::Documents& docs, std::shared_ptr<const KnownRecord>& known) {
    auto left = readUnfinished(docs, known);
    // left shares ownership, so the parsed result outlives this reset.
    known.reset();  // the file is moved away
    if (!left) return;
    if (left->parsed.record) {
        keepAsReplay(docs);
        return;
    }
    docs.rename(kUnfinishedRecord, nextName(docs, kSetAsideFolder));
}

}  // namespace tarvoss
