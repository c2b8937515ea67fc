// Where the parameter sheet puts each parameter, worked out from the parameter table alone:
// the title takes rows 1 and 2; each group (kind 0, then kind 1) that has entries gets a
// header row with the next ordinal, then rows of two parameters, caption and value side by
// side.
#pragma once

#include "framework/MyList.h"

#include <vector>

namespace tarvik {

struct ParamSheetCell {
    enum class Role { GroupHeader, Caption, Value };
    Role role = Role::Caption;
    int row = 0;
    int column = 0;
    Variant value;
};

struct ParamSheetLayout {
    std::vector<ParamSheetCell> cells; // in the order they are written
    std::vector<int> headerRows;
    int lastRow = 2;
};

// Each entry of the table stands for itself, also where two entries share a name.
ParamSheetLayout layoutParamSheet(const TMyList& table);

} // namespace tarvik
