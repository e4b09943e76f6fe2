// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordFiles.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "platform/Documents.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr const char* kSuffix = ".record";

bool isRecordName(const std::string& name) {
    const std::string suffix = kSuffix;
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Replays are numbered in the order they were kept.
long numberOf(const std::string& name) {
    long n = -1;
    std::from_chars(name.data(), name.data() + name.size(), n);
    return n;
}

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

std::string nextName(const tv::Documents& docs, const std::string& folder) {
    auto names = recordsIn(docs, folder);
    return folder + "/" + numbered(names.empty() ? 1 : numberOf(names.back()) + 1);
}

LoadedRecord fromText(const std::optional<std::string>& text) {
    LoadedRecord out;
    if (!text) {
        const RecordProblem p = recordProblem(N_("it cannot be read"));
        out.error = p.shown;
        out.errorInEnglish = p.english;
        return out;
    }
    ParsedRecord parsed = parseRecord(*text);
    out.record = std::move(parsed.record);
    out.error = std::move(parsed.error);
    out.errorInEnglish = std::move(parsed.errorInEnglish);
    return out;
}

}  // namespace

bool saveUnfinished(const tv::Documents& docs, const std::string& text) { return docs.write(kUnfinishedRecord, text); }

std::string keepAsReplay(const tv::Documents& docs) {
    if (!docs.exists(kUnfinishedRecord)) return "";
    const std::string name = nextName(docs, kReplayFolder);
    if (!docs.rename(kUnfinishedRecord, name)) return "";
    auto kept = recordsIn(docs, kReplayFolder);
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) docs.remove(std::string(kReplayFolder) + "/" + kept[i]);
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

// Read as the saved values are: a FIFO or a device given as the record is refused at once
// instead of waiting for a writer that may never come.
LoadedRecord loadRecordFile(const std::string& path) {
    const std::filesystem::path file(path);
    return loadRecord(tv::Documents(file.parent_path()), file.filename().string());
}

void makeRoomForNewRecord(const tv::Documents& docs) {
    if (!docs.exists(kUnfinishedRecord)) return;
    if (loadRecord(docs, kUnfinishedRecord).record) {
        keepAsReplay(docs);
        return;
    }
    docs.rename(kUnfinishedRecord, nextName(docs, kSetAsideFolder));
}

}  // namespace tarvoss
