// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an online battle says on its game's stream, one envelope's content each: the battle's
// opening (the record's header, with the game's turn limit), a player's input event, how far a
// player's screen has got with nothing more to say, the state hash at a hand-over and at the
// end, and the host's word that an absent player's time is up. The envelope carries the step;
// the record's own text is used for the header and the event lines.
#include <optional>
#include <string>

#include "battle/model/BattleRecord.h"

namespace tarvoss::online {

struct StreamMessage {
    enum class Kind { Open, Input, Reached, HandOver, End, TimeUp };
    Kind kind = Kind::Input;
    std::string text;               // Open: the record's header; Input: the event line
    int turnLimitSeconds = 0;       // Open
    int round = 0;                  // HandOver
    Colour colour = Colour::None;   // HandOver; TimeUp: whose turn ends
    std::string hash;    // HandOver, End
};

StreamMessage openMessage(const std::string& header, int turnLimitSeconds);
StreamMessage inputMessage(const std::string& eventLine);
StreamMessage reachedMessage();
StreamMessage timeUpMessage(Colour colour);
// A hand-over or the end, from the record's entry for it.
StreamMessage hashMessage(const RecordEntry& e);

// The content to publish; empty when the message can't travel (a header too large).
std::string messageContent(const StreamMessage& m);
std::optional<StreamMessage> parseMessage(const std::string& content);

// The opening as a record without entries, from an Open message's header; nothing when damaged.
std::optional<BattleRecord> openedRecord(const std::string& header);

}  // namespace tarvoss::online
