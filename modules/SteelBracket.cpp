#include "SteelBracket.h"

#include "Dm.h"
#include "SteelBracketCaptions.h"
#include "SteelBracketReport.h"

#include "framework/Defaults.h"
#include "framework/ParamRead.h"
#include "framework/ProgressWindow.h"
#include "framework/ReportWriter.h"
#include "platform/Edition.h"
#include "platform/Numbers.h"

#include <functional>
#include <initializer_list>
#include <limits>

namespace tarvik {
namespace {

// The module's section of the defaults file.
QString defaultsSection() { return QStringLiteral("SteelBracket information"); }

template <class T> void assignIfChanged(T& field, const T& value) {
    if (field != value) {
        field = value;
    }
}

// φ from the database; a slenderness outside the table's integer range has no row.
double fittingsPhi(int64_t lambda) {
    TDm* dm = Dm();
    if (!dm || lambda < std::numeric_limits<int>::min() || lambda > std::numeric_limits<int>::max()) {
        return -1;
    }
    return dm->FittingsPhi(static_cast<int>(lambda));
}

// The model row of a section kind in the parameter table: a rolled model's caption, or the
// tube's two diameters; a kind outside 0 to 3 has none.
void addSectionRows(TMyList& table, int kind, const QString& modelKey, const QString& model,
                    const QString& innerKey, double inner, const QString& outerKey, double outer) {
    switch (kind) {
    case kSectionIBeam:
        table.Add(modelKey, model, QStringLiteral("工字钢型号"), 0);
        break;
    case kSectionChannel:
        table.Add(modelKey, model, QStringLiteral("槽钢型号"), 0);
        break;
    case kSectionEqualAngle:
        table.Add(modelKey, model, QStringLiteral("等边角钢型号"), 0);
        break;
    case kSectionTube:
        table.Add(innerKey, inner, QStringLiteral("钢管内径(mm)"), 0);
        table.Add(outerKey, outer, QStringLiteral("钢管外径(mm)"), 0);
        break;
    default:
        break;
    }
}

// Every list the main build writes holds a caption after the kind or model it names. A list
// without it (the earlier build writes none), or whose caption is older than a kind or model
// appended after it (the earlier build's entries after a new item's own, as a host restores a
// project or defaults are loaded), would leave a signed document with an empty or a wrong
// section name: the caption is then the one the form shows for the stored kind and model.
QString readCaption(const TMyList& list, const QString& key, std::initializer_list<QString> named,
                    const std::function<QString()>& asTheFormShowsIt) {
    const int stored = list.IndexOf(key);
    for (const QString& name : named) {
        if (list.IndexOf(name) >= stored) {
            return asTheFormShowsIt();
        }
    }
    return readTextParam(list, key);
}

} // namespace

TSteelBracket::TSteelBracket(QObject* owner) : TKxObj(owner) {
    setCaption(QStringLiteral("钢筋支架"));
}

void TSteelBracket::setSc1(int value) { assignIfChanged(m_Sc1, value); }
void TSteelBracket::setSc2(int value) { assignIfChanged(m_Sc2, value); }
void TSteelBracket::setP(double value) { assignIfChanged(m_P, value); }
void TSteelBracket::setL(double value) { assignIfChanged(m_l, value); }
void TSteelBracket::setR4(double value) { assignIfChanged(m_r4, value); }
void TSteelBracket::setR3(double value) { assignIfChanged(m_r3, value); }
void TSteelBracket::setR2(double value) { assignIfChanged(m_r2, value); }
void TSteelBracket::setLoad(double value) { assignIfChanged(m_Load, value); }
void TSteelBracket::setB(double value) { assignIfChanged(m_b, value); }
void TSteelBracket::setQ(double value) { assignIfChanged(m_Q, value); }
void TSteelBracket::setS(double value) { assignIfChanged(m_s, value); }
void TSteelBracket::setR1(double value) { assignIfChanged(m_r1, value); }
void TSteelBracket::setSteelType1(int value) { assignIfChanged(m_SteelType1, value); }
void TSteelBracket::setSteelType2(int value) { assignIfChanged(m_SteelType2, value); }
void TSteelBracket::setH(double value) { assignIfChanged(m_H, value); }

SteelBracketInputs TSteelBracket::inputs() const {
    SteelBracketInputs in;
    in.Sc1 = m_Sc1;
    in.Sc2 = m_Sc2;
    in.P = m_P;
    in.l = m_l;
    in.r4 = m_r4;
    in.r3 = m_r3;
    in.r2 = m_r2;
    in.Load = m_Load;
    in.b = m_b;
    in.Q = m_Q;
    in.s = m_s;
    in.r1 = m_r1;
    in.H = m_H;
    in.beamRolled = SectionProps{m_results.A1, m_results.I1, m_results.W1, m_results.i1};
    in.columnRolled = SectionProps{m_results.A2, m_results.I2, m_results.W2, m_results.i2};
    return in;
}

void TSteelBracket::LookupSection(Member member) {
    TDm* dm = Dm();
    if (!dm) {
        return;
    }
    if (member == Member::Beam) {
        dm->GetSectionProps(m_Sc1, m_SteelType1, m_results.A1, m_results.I1, m_results.W1, m_results.i1);
    } else {
        dm->GetSectionProps(m_Sc2, m_SteelType2, m_results.A2, m_results.I2, m_results.W2, m_results.i2);
    }
}

void TSteelBracket::Calculate() {
    // Looked-up properties are stored before anything else is computed, so that a lookup that
    // finds nothing leaves the member's earlier values in place.
    if (isRolledSection(m_Sc1)) {
        LookupSection(Member::Beam);
    }
    if (isRolledSection(m_Sc2)) {
        LookupSection(Member::Column);
    }
    m_results = CalculateSteelBracket(inputs(), &fittingsPhi);
}

void TSteelBracket::WriteReport(RichEdit* editor) {
    TKxObj::WriteReport(editor);
    if (!editor) {
        return;
    }
    TFmJdt& progress = ensureFmJdt();
    QString failure;
    try {
        Calculate();
        const SteelBracketInputs in = inputs();
        progress.Advance(25, true);
        WriteSteelBracketParameters(editor, PicPath(), in, m_results);
        progress.Advance(30, true);
        WriteSteelBracketBeam(editor, PicPath(), in, m_results);
        progress.Advance(20, true);
        WriteSteelBracketColumn(editor, PicPath(), in, m_results);
        progress.Advance(25, false);
        return;
    } catch (const UnusableValueError& e) {
        failure = SteelBracketUnusableValueText(
            e, MemberSection{m_Sc1, m_SteelType1s, m_SteelType1, m_r2, m_r1},
            MemberSection{m_Sc2, m_SteelType2s, m_SteelType2, m_r4, m_r3});
        if (failure.isEmpty()) {
            failure = SteelBracketStoppedText(e.message());
        }
    } catch (...) {
        failure = SteelBracketStoppedText(exceptionMessage(std::current_exception()));
    }
    progress.Advance(100, false);
    // A report that stopped must not read as finished, let alone as passed.
    try {
        AddLine(editor, failure, 2, kStyleFail);
    } catch (...) {
    }
}

bool TSteelBracket::SaveDefaults() {
    SaveItemDefaults(*this, defaultsSection());
    TKxObj::SaveDefaults();
    return true;
}

bool TSteelBracket::LoadDefaults() {
    TKxObj::LoadDefaults();
    LoadItemDefaults(*this, defaultsSection());
    return true;
}

bool TSteelBracket::WriteToParamList() {
    TKxObj::WriteToParamList();
    TMyList& list = ParamList();
    list.Add(QStringLiteral("Sc1"), m_Sc1);
    list.Add(QStringLiteral("Sc2"), m_Sc2);
    // The earlier build keeps no captions: it neither writes nor reads the four caption keys,
    // and ignores them in a list the main build wrote.
    const bool captions = !isEarlyBuild();
    if (captions) {
        list.Add(QStringLiteral("Sc1s"), m_Sc1s);
        list.Add(QStringLiteral("Sc2s"), m_Sc2s);
    }
    list.Add(QStringLiteral("P"), m_P);
    list.Add(QStringLiteral("l"), m_l);
    list.Add(QStringLiteral("r1"), m_r1);
    list.Add(QStringLiteral("r2"), m_r2);
    list.Add(QStringLiteral("r3"), m_r3);
    list.Add(QStringLiteral("r4"), m_r4);
    list.Add(QStringLiteral("Load"), m_Load);
    list.Add(QStringLiteral("b"), m_b);
    list.Add(QStringLiteral("Q"), m_Q);
    list.Add(QStringLiteral("s"), m_s);
    list.Add(QStringLiteral("H"), m_H);
    list.Add(QStringLiteral("SteelType1"), m_SteelType1);
    list.Add(QStringLiteral("SteelType2"), m_SteelType2);
    if (captions) {
        list.Add(QStringLiteral("SteelType1s"), m_SteelType1s);
        list.Add(QStringLiteral("SteelType2s"), m_SteelType2s);
    }
    return true;
}

bool TSteelBracket::ReadFromParamList() {
    TKxObj::ReadFromParamList();
    // Field by field: a value that does not convert stops the reading, and what was read
    // before it stays.
    const TMyList& list = ParamList();
    m_Sc1 = readIntParam(list, QStringLiteral("Sc1"));
    m_Sc2 = readIntParam(list, QStringLiteral("Sc2"));
    const bool captions = !isEarlyBuild();
    if (captions) {
        m_Sc1s = readCaption(list, QStringLiteral("Sc1s"), {QStringLiteral("Sc1")},
                             [this] { return SectionKindCaption(m_Sc1); });
        m_Sc2s = readCaption(list, QStringLiteral("Sc2s"), {QStringLiteral("Sc2")},
                             [this] { return SectionKindCaption(m_Sc2); });
    }
    m_P = readFloatParam(list, QStringLiteral("P"));
    m_l = readFloatParam(list, QStringLiteral("l"));
    m_r4 = readFloatParam(list, QStringLiteral("r4"));
    m_r3 = readFloatParam(list, QStringLiteral("r3"));
    m_r2 = readFloatParam(list, QStringLiteral("r2"));
    m_Load = readFloatParam(list, QStringLiteral("Load"));
    m_b = readFloatParam(list, QStringLiteral("b"));
    m_Q = readFloatParam(list, QStringLiteral("Q"));
    m_s = readFloatParam(list, QStringLiteral("s"));
    m_r1 = readFloatParam(list, QStringLiteral("r1"));
    m_H = readFloatParam(list, QStringLiteral("H"));
    m_SteelType1 = readIntParam(list, QStringLiteral("SteelType1"));
    m_SteelType2 = readIntParam(list, QStringLiteral("SteelType2"));
    if (captions) {
        m_SteelType1s = readCaption(list, QStringLiteral("SteelType1s"),
                                    {QStringLiteral("Sc1"), QStringLiteral("SteelType1")},
                                    [this] { return SectionModelCaption(m_Sc1, m_SteelType1); });
        m_SteelType2s = readCaption(list, QStringLiteral("SteelType2s"),
                                    {QStringLiteral("Sc2"), QStringLiteral("SteelType2")},
                                    [this] { return SectionModelCaption(m_Sc2, m_SteelType2); });
    }
    return true;
}

bool TSteelBracket::FillParamTable() {
    TKxObj::FillParamTable();
    try {
        TMyList& table = ParamTable();
        table.Add(QStringLiteral("Load"), m_Load, QStringLiteral("施工人员荷载(kN/m#2#)"), 0);
        table.Add(QStringLiteral("Q"), m_Q, QStringLiteral("上层钢筋自重荷载(kN/m#2#)"), 0);
        table.Add(QStringLiteral("b"), m_b, QStringLiteral("支架横梁间距la(m)"), 0);
        table.Add(QStringLiteral("P"), m_P, QStringLiteral("施工设备荷载(kN/m#2#)"), 0);
        table.Add(QStringLiteral("s"), m_s, QStringLiteral("钢材强度设计值f(N/mm#2#)"), 0);
        table.Add(QStringLiteral("Sc1s"), m_Sc1s, QStringLiteral("横梁截面特征"), 0);
        addSectionRows(table, m_Sc1, QStringLiteral("SteelType1s"), m_SteelType1s, QStringLiteral("r1"),
                       m_r1, QStringLiteral("r2"), m_r2);
        table.Add(QStringLiteral("H"), m_H, QStringLiteral("立柱的高度h(m)"), 0);
        table.Add(QStringLiteral("l"), m_l, QStringLiteral("立柱的间距l(m)"), 0);
        table.Add(QStringLiteral("Sc2s"), m_Sc2s, QStringLiteral("立柱截面特征"), 0);
        addSectionRows(table, m_Sc2, QStringLiteral("SteelType2s"), m_SteelType2s, QStringLiteral("r3"),
                       m_r3, QStringLiteral("r4"), m_r4);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace tarvik
