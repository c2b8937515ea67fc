#include "ParamSheetLayout.h"

#include <QStringList>

namespace tarvik {

ParamSheetLayout layoutParamSheet(const TMyList& table) {
    static const QStringList kOrdinals = {
        QStringLiteral("一、"),   QStringLiteral("二、"),   QStringLiteral("三、"),
        QStringLiteral("四、"),   QStringLiteral("五、"),   QStringLiteral("六、"),
        QStringLiteral("七、"),   QStringLiteral("八、"),   QStringLiteral("九、"),
        QStringLiteral("十、"),   QStringLiteral("十一、"), QStringLiteral("十二、"),
        QStringLiteral("十三、"), QStringLiteral("十四、"), QStringLiteral("十五、"),
    };
    using Role = ParamSheetCell::Role;
    ParamSheetLayout layout;
    int row = 2;
    int ordinal = 0;
    for (int group : {0, 1}) {
        int inGroup = 0;
        for (int i = 0; i < table.Count(); ++i) {
            const TMyrecord& record = table.Items(i);
            if (record.kind != group) {
                continue;
            }
            if (inGroup == 0) {
                ++row;
                layout.headerRows.push_back(row);
                layout.cells.push_back(
                    {Role::GroupHeader, row, 1,
                     Variant(kOrdinals.value(ordinal++) + QStringLiteral("基本参数"))});
            }
            const bool left = inGroup % 2 == 0;
            if (left) {
                ++row;
            }
            const int column = left ? 1 : 3;
            layout.cells.push_back({Role::Caption, row, column, Variant(record.caption)});
            layout.cells.push_back({Role::Value, row, column + 1, record.value});
            ++inGroup;
        }
    }
    layout.lastRow = row;
    return layout;
}

} // namespace tarvik
