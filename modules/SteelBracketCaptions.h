// The captions under which the rebar support form lists a member's section kinds and rolled
// models. The form fills its lists from here, and an item whose stored list brings no captions
// of its own is named from here too, so that a document names a section exactly as the form
// would have shown it.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvik {

// "工字钢", "槽钢", "等边角钢", "钢管", at the positions of section kinds 0 to 3.
QStringList SectionKindCaptions();
// The caption of kind 0 to 3; empty for any other kind, which the form's list does not hold.
QString SectionKindCaption(int kind);

// The model captions of a rolled kind (0 to 2) in typeid order, so that a position is the
// model's typeid; empty for any other kind, without a database, or when the query fails.
QStringList SectionModelCaptions(int kind);
// The caption of the model at that typeid; empty where SectionModelCaptions holds none.
QString SectionModelCaption(int kind, int typeId);

} // namespace tarvik
