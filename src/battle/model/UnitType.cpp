// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/UnitType.h"

#include <ostream>

#include "battle/model/Catalogue.h"

namespace tarvoss {

namespace {

// Which form of a row a name spells: "Tank11" stands, "Tank11_ini" is mobile, "Tank11_done"
// spent; only a tower has the other two.
bool spells(const UnitSpec& row, std::string_view name, UnitForm& form) {
    if (name == row.type) form = UnitForm::Standing;
    else if (name == row.createdAs) form = UnitForm::Mobile;
    else if (!row.spentAs.empty() && name == row.spentAs) form = UnitForm::Spent;
    else return false;
    return true;
}

}  // namespace

UnitType::UnitType(std::string_view name) {
    for (const UnitSpec& row : unitCatalogue()) {
        if (spells(row, name, form_)) {
            row_ = &row;
            return;
        }
    }
    form_ = UnitForm::Standing;
}

std::string_view UnitType::name() const {
    if (!row_) return {};
    switch (form_) {
        case UnitForm::Mobile: return row_->createdAs;
        case UnitForm::Spent: return row_->spentAs;
        case UnitForm::Standing: break;
    }
    return row_->type;
}

std::ostream& operator<<(std::ostream& os, const UnitType& t) { return os << t.name(); }

}  // namespace tarvoss
