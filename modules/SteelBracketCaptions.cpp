/*
 * Gives section kind captions from a fixed list and rolled model captions from the database query;
 * both single-caption lookups return empty past their list's end.
 */
#include "SteelBracketCaptions.h"

#include "Dm.h"

namespace tarvik {

QStringList SectionKindCaptions() {
    return {QStringLiteral("工字钢"), QStringLiteral("槽钢"), QStringLiteral("等边角钢"),
            QStringLiteral("钢管")};
}

QString SectionKindCaption(int kind) {
    return SectionKindCaptions().value(kind);
}

QStringList SectionModelCaptions(int kind) {
    TDm* dm = Dm();
    return dm ? dm->FillSectionModels(kind).captions : QStringList{};
}

QString SectionModelCaption(int kind, int typeId) {
    return SectionModelCaptions(kind).value(typeId);
}

} // namespace tarvik
