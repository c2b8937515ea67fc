/*
 * Binds the steel strength and stability item to the framework's parameter list, parameter table,
 * defaults and report. Tables of member pointers tie each key to its real field, so the list is
 * written and read in one loop, and the table shows only the rows that fit the bearing type.
 * WriteReport copies the fields into SteelStableInputs. It then hands them, with a φ lookup
 * through the section database, to the report writer while the progress window advances. Defaults
 * are saved and loaded under the section that defaultsSection names: this item's values are saved
 * before the base's and loaded after them.
 */
#include "SteelStable.h"

#include "Dm.h"
#include "SteelStableReport.h"

#include "framework/Defaults.h"
#include "framework/ParamRead.h"
#include "framework/ProgressWindow.h"
#include "framework/ReportWriter.h"
#include "platform/Error.h"

namespace tarvik {
namespace {

// The real parameters in the order of the parameter list. The keys "S", "num" and "fb" find
// the fields s, Num and Fb because keys are compared without regard to case.
struct RealParam {
    // Matched against list keys without regard to case, as the comment above says.
    const char* key;
    // The real field the key reads and writes, through this->*field.
    double TSteelStable::*field;
};
// WriteToParamList adds the keys in this order and ReadFromParamList reads them in the same order,
// so a real added here is written and read with no other change. BearTypes and BearType stay
// outside the table because they are not reals.
constexpr RealParam kRealParams[] = {
    {"Mx", &TSteelStable::Mx},   {"My", &TSteelStable::My},     {"V", &TSteelStable::V},
    {"Wnx", &TSteelStable::Wnx}, {"Wny", &TSteelStable::Wny},   {"Wx", &TSteelStable::Wx},
    {"Wy", &TSteelStable::Wy},   {"Rx", &TSteelStable::Rx},     {"Ry", &TSteelStable::Ry},
    {"S", &TSteelStable::s},     {"I", &TSteelStable::I},       {"tw", &TSteelStable::tw},
    {"f1", &TSteelStable::f1},   {"fv1", &TSteelStable::fv1},   {"N", &TSteelStable::N},
    {"An", &TSteelStable::An},   {"A", &TSteelStable::A},       {"num", &TSteelStable::Num},
    {"num1", &TSteelStable::num1}, {"f2", &TSteelStable::f2},   {"L2", &TSteelStable::L2},
    {"r2", &TSteelStable::r2},   {"fb", &TSteelStable::Fb},     {"Fyb", &TSteelStable::Fyb},
    {"Rmd", &TSteelStable::Rmd},
};

// Rows of the parameter table: caption and key.
struct TableRow {
    const char* caption;
    const char* key;
    // The field whose current value the row shows beside its caption.
    double TSteelStable::*field;
};
// Shown only when BearType is kBearBending, in this order.
constexpr TableRow kBendingRows[] = {
    {"绕x轴的弯矩Mx(kN.m)", "Mx", &TSteelStable::Mx},
    {"绕y轴的弯矩My(kN.m)", "My", &TSteelStable::My},
    {"计算截面沿腹板平面作用的剪力V(kN)", "V", &TSteelStable::V},
    {"对x轴的净截面抵抗矩Wnx(mm#3#)", "Wnx", &TSteelStable::Wnx},
    {"对y轴的净截面抵抗矩Wny(mm#3#)", "Wny", &TSteelStable::Wny},
    {"对x轴的毛截面抵抗矩Wx(mm#3#)", "Wx", &TSteelStable::Wx},
    {"对y轴的毛截面抵抗矩Wy(mm#3#)", "Wy", &TSteelStable::Wy},
    {"对x轴的截面发展系数γ$x$", "Rx", &TSteelStable::Rx},
    {"对y轴的截面发展系数γ$y$", "Ry", &TSteelStable::Ry},
    {"毛截面对中和轴的面积矩S(mm#3#)", "S", &TSteelStable::s},
    {"毛截面惯性矩I(mm#4#)", "I", &TSteelStable::I},
    {"腹板厚度tw(mm)", "tw", &TSteelStable::tw},
    {"受弯构件的整体稳定性系数φ$b$", "Fyb", &TSteelStable::Fyb},
    {"钢材的抗弯强度设计值f(N/mm#2#)", "f1", &TSteelStable::f1},
    {"钢材的抗剪强度设计值fv(N/mm#2#)", "fv1", &TSteelStable::fv1},
};
// Rows of an axially loaded member before and after its strength.
constexpr TableRow kAxialRows[] = {
    {"构件的轴心压力或轴心拉力N(kN)", "N", &TSteelStable::N},
    {"构件净截面面积An(mm#2#)", "An", &TSteelStable::An},
    {"构件毛截面面积A(mm#2#)", "A", &TSteelStable::A},
    {"构件一端连接的高强螺栓数目n", "num", &TSteelStable::Num},
    {"计算截面上高强螺栓数目n$1$", "num1", &TSteelStable::num1},
};
// Shown for every other bearing type, after the row of f2.
constexpr TableRow kSlendernessRows[] = {
    {"构件的计算长度(mm)", "L2", &TSteelStable::L2},
    {"构件的回转半径(mm)", "r2", &TSteelStable::r2},
    {"构件的允许长细比", "Rmd", &TSteelStable::Rmd},
};

// Keys and captions are UTF-8 literals; this turns each into a QString.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Passed to the report as its PhiLookup. Dm() is checked at each call, so a lookup made while the
// database is not loaded raises an Error. WriteReport lets that Error travel to its caller.
double lookupSteelMemberPhi(double lambdaR) {
    TDm* dm = Dm();
    if (!dm) {
        throw Error(QStringLiteral("The steel section database is not loaded, so φ cannot be looked up"));
    }
    return dm->SteelMemberPhi(lambdaR);
}

} // namespace

TSteelStable::TSteelStable(QObject* owner) : TKxObj(owner) {
    setCaption(QStringLiteral("钢结构的强度和稳定性计算"));
}

QString TSteelStable::defaultsSection() { return QStringLiteral("SteelStable"); }

// Copies every field the checks read. BearTypes and Fb are not copied, because SteelStableInputs
// has no field for them.
SteelStableInputs TSteelStable::inputs() const {
    SteelStableInputs in;
    in.BearType = BearType;
    in.Mx = Mx;
    in.My = My;
    in.V = V;
    in.Wnx = Wnx;
    in.Wny = Wny;
    in.Wx = Wx;
    in.Wy = Wy;
    in.Rx = Rx;
    in.Ry = Ry;
    in.s = s;
    in.I = I;
    in.tw = tw;
    in.Fyb = Fyb;
    in.f1 = f1;
    in.fv1 = fv1;
    in.N = N;
    in.An = An;
    in.A = A;
    in.Num = Num;
    in.num1 = num1;
    in.f2 = f2;
    in.L2 = L2;
    in.r2 = r2;
    in.Rmd = Rmd;
    return in;
}

// The base writes its part even without an editor; only this item's checks need one.
void TSteelStable::WriteReport(RichEdit* editor) {
    TKxObj::WriteReport(editor);
    if (!editor) {
        return;
    }
    // Progress goes to 50 before the checks and by 50 more after them. On any exception it is
    // moved to 100 before the exception is rethrown, so an aborted report leaves the window in the
    // same end state as a finished one.
    TFmJdt& progress = ensureFmJdt();
    try {
        AddLine(editor, QStringLiteral("一、构件受力类别："), 1, kStyleChapter);
        progress.Advance(50, true);
        writeSteelStableChecks(editor, PicPath(), inputs(), lookupSteelMemberPhi);
        progress.Advance(50, false);
    } catch (...) {
        progress.Advance(100, false);
        throw;
    }
    progress.Advance(100, false);
}

// This item's properties are saved before the base's.
bool TSteelStable::SaveDefaults() {
    SaveItemDefaults(*this, defaultsSection());
    TKxObj::SaveDefaults();
    return true;
}

bool TSteelStable::LoadDefaults() {
    TKxObj::LoadDefaults();
    // A stored value that does not convert only ends the reading (ReadFromParamList).
    LoadItemDefaults(*this, defaultsSection());
    return true;
}

// Any std::exception from the base or from the list makes the result false. Entries added before
// it are not removed here.
bool TSteelStable::WriteToParamList() {
    try {
        TKxObj::WriteToParamList();
        TMyList& list = ParamList();
        list.Add(QStringLiteral("BearTypes"), BearTypes);
        list.Add(QStringLiteral("BearType"), BearType);
        for (const RealParam& param : kRealParams) {
            list.Add(text(param.key), this->*param.field);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The base's reading is outside the try, so what it raises travels on. Only an Error from reading
// this item's own keys turns into false.
bool TSteelStable::ReadFromParamList() {
    TKxObj::ReadFromParamList();
    const TMyList& list = ParamList();
    try {
        BearTypes = readTextParam(list, QStringLiteral("BearTypes"));
        BearType = readIntParam(list, QStringLiteral("BearType"));
        for (const RealParam& param : kRealParams) {
            this->*param.field = readFloatParam(list, text(param.key));
        }
    } catch (const Error&) {
        return false;
    }
    return true;
}

// BearTypes comes first. A member in bending gets the bending rows. Any other BearType, -1
// included, gets the axial rows, then f2, then the slenderness rows. The caption of f2 names
// tensile strength only for kBearTension and compressive strength otherwise.
bool TSteelStable::FillParamTable() {
    try {
        TKxObj::FillParamTable();
        TMyList& table = ParamTable();
        auto add = [&](const TableRow& row) {
            table.Add(text(row.key), this->*row.field, text(row.caption));
        };
        table.Add(QStringLiteral("BearTypes"), BearTypes, QStringLiteral("构件受力类别"));
        if (BearType == kBearBending) {
            for (const TableRow& row : kBendingRows) {
                add(row);
            }
        } else {
            for (const TableRow& row : kAxialRows) {
                add(row);
            }
            table.Add(QStringLiteral("f2"), f2,
                      BearType == kBearTension ? QStringLiteral("钢材的抗拉强度设计值f(N/mm#2#)")
                                               : QStringLiteral("钢材的抗压强度设计值f(N/mm#2#)"));
            for (const TableRow& row : kSlendernessRows) {
                add(row);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace tarvik
