// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of text as the player types it: a name, a server's address, a chat line. Its keys come
// through the input's front (see Input::addFrontListener), so a line typed during a battle
// never reaches the battle or its record.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "platform/Input.h"

namespace tarvoss {

class TypedLine {
public:
    explicit TypedLine(std::size_t maxCharacters) : max_(maxCharacters) {}
    // Control characters are left out, and whatever would go past the limit.
    void type(std::string_view utf8);
    void erase();  // the last character, however many bytes it takes
    void clear() { text_.clear(); }
    void set(std::string_view text) {
        const std::string copy(text);  // it may be this line's own text
        clear();
        type(copy);
    }
    const std::string& text() const { return text_; }
    std::size_t characters() const;

private:
    std::size_t max_;
    std::string text_;
};

// What a key or typed text does to a line being typed.
enum class TypedKey { None, Changed, Enter, Cancel };

// Takes every key but "quit" (which passes on) and all text while the line is open; the
// release of a key whose press it took goes with it. Sets *taken when the event stops here.
TypedKey typeInto(TypedLine& line, std::set<std::string>& heldKeys, const tv::InputEvent& ev, bool* taken);

}  // namespace tarvoss
