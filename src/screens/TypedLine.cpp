// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/TypedLine.h"

#include "platform/Utf8.h"

namespace tarvoss {

using tv::utf8Continuation;

// Keeps a typed line as UTF-8 and edits it by whole characters, counting code points rather than
// bytes against the limit. typeInto sends text events to type and the erase key to erase, and
// keeps the names of pressed keys in the caller's set until their release.
std::size_t TypedLine::characters() const { return tv::utf8CodePoints(text_); }

void TypedLine::type(std::string_view utf8) {
    std::size_t count = characters();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        while (end < utf8.size() && utf8Continuation(utf8[end])) ++end;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A stray continuation byte at the start is skipped like a control character and uses up
        // none of the limit.
        if (lead >= 0x20 && lead != 0x7f && !utf8Continuation(utf8[i])) {
            // A full line drops the rest: with room for 3, "ab" plus "cde" gives "abc".
            if (count >= max_) return;
            text_.append(utf8.substr(i, end - i));
            ++count;
        }
        i = end;
    }
}

void TypedLine::erase() {
    while (!text_.empty() && utf8Continuation(text_.back())) text_.pop_back();
    // For a two-byte character the loop took the second byte and this takes the lead.
    if (!text_.empty()) text_.pop_back();
}

TypedKey typeInto(TypedLine& line, std::set<std::string>& heldKeys, const tv::InputEvent& ev, bool* taken) {
    *taken = false;
    if (ev.kind == tv::InputEvent::Kind::Text) {
        *taken = true;
        line.type(ev.text);
        return TypedKey::Changed;
    }
    if (ev.kind != tv::InputEvent::Kind::Key || ev.keyName == "quit") return TypedKey::None;
    *taken = true;
    if (ev.keyPhase == "up") {
        heldKeys.erase(ev.keyName);
        return TypedKey::None;
    }
    heldKeys.insert(ev.keyName);
    if (ev.keyName == "enter") return TypedKey::Enter;
    if (ev.keyName == "back") return TypedKey::Cancel;
    if (ev.keyName == "erase") {
        line.erase();
        return TypedKey::Changed;
    }
    return TypedKey::None;  // the game's keys mean nothing here
}

}  // namespace tarvoss
