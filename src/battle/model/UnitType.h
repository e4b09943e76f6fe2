// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit's type: its row of the unit table and, for a tower, the form it stands in. It reads
// and prints as the type name the record has always carried ("Tank01", "Tank11_ini",
// "Tank11_done", "Base"), while the rules ask its row for traits without comparing names.
#include <iosfwd>
#include <string>
#include <string_view>

namespace tarvoss {

struct UnitSpec;

// A tower is bought mobile ("_ini"), stands deployed under its own name, and leaves a spent
// record ("_done") behind when it deploys. Every other type only ever stands.
enum class UnitForm : unsigned char { Standing, Mobile, Spent };

class UnitType {
public:
    UnitType() = default;
    UnitType(const UnitSpec& row, UnitForm form) : row_(&row), form_(form) {}
    // From a type name; a name the table does not know gives no row (and an empty name).
    UnitType(std::string_view name);  // NOLINT: a type reads as its name
    UnitType(const char* name) : UnitType(std::string_view(name)) {}  // NOLINT

    const UnitSpec* row() const { return row_; }
    UnitForm form() const { return form_; }
    bool known() const { return row_ != nullptr; }
    std::string_view name() const;
    std::string str() const { return std::string(name()); }
    operator std::string_view() const { return name(); }  // NOLINT

    friend bool operator==(const UnitType& a, std::string_view name) { return a.name() == name; }

private:
    const UnitSpec* row_ = nullptr;
    UnitForm form_ = UnitForm::Standing;
};

std::ostream& operator<<(std::ostream& os, const UnitType& t);

}  // namespace tarvoss
