// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where records live in the data folder: the battle in progress in one file, the finished
// ones in a folder of the last few.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/BattleRecord.h"
#include "game/RecordState.h"

namespace tv {
class Documents;
}

namespace tarvoss {

inline constexpr const char* kUnfinishedRecord = "battle.record";
inline constexpr const char* kReplayFolder = "replays";
inline constexpr const char* kSetAsideFolder = "unreadable";  // records that could not be read are kept here
inline constexpr std::size_t kKeptReplays = 20;
inline constexpr std::size_t kMaxRecordBytes = 64u << 20;

bool saveUnfinished(const tv::Documents& docs, const std::string& text);
// Moves the unfinished record among the replays (the oldest beyond the last 20 are removed).
// Returns its new name, empty when there was none or it could not be moved.
std::string keepAsReplay(const tv::Documents& docs);
// Writes a record among the replays, as keepAsReplay moves one there.
std::string keepReplay(const tv::Documents& docs, const std::string& text);
// The replays, oldest first, as names under the data folder ("replays/000012.record").
std::vector<std::string> replayNames(const tv::Documents& docs);

// A record that can be read, or why it can't.
using LoadedRecord = ParsedRecord;
LoadedRecord loadRecord(const tv::Documents& docs, const std::string& name);
LoadedRecord loadRecordFile(const std::string& path);

// The unfinished battle's record, or nothing when there is none. `known` keeps what the file
// gave when last read; while its size, times and inode stay the same it is not read again (a
// save renames a fresh file over the record, so it never keeps the old inode).
std::shared_ptr<const KnownRecord> readUnfinished(const tv::Documents& docs, std::shared_ptr<const KnownRecord>& known);

// A new battle is about to be kept: an unfinished one left behind joins the replays, and
// one that can't be read is moved aside whole, never deleted.
void makeRoomForNewRecord(const tv::Documents& docs, std::shared_ptr<const KnownRecord>& known);

}  // namespace tarvoss
