/*
 * Ties the lattice column item to its stored parameters, its parameter table and its report.
 * WriteReport takes a snapshot of the inputs and writes the opening and the picture. Then, for the
 * y axis and after it the x axis, it looks up the channel or angle values by designation, runs
 * CalculateLatticeAxis with the stability-table φ, and writes that section. A designation the
 * tables lack raises MissingDesignation, and WriteReport catches it together with
 * UnusableValueError; any other failure gets a fail line and is rethrown. Parameters are written
 * and read through two member-pointer tables placed around the integer and text fields, so both
 * directions keep one key order.
 */
#include "Lattice.h"

#include "Dm.h"
#include "LatticeReport.h"

#include "framework/Defaults.h"
#include "framework/ParamRead.h"
#include "framework/ProgressWindow.h"
#include "framework/ReportWriter.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace tarvik {
namespace {

// The steel tables' answer when no model has the designation.
constexpr double kNoRow = -3;

// Raised by a lookup whose designation the steel tables do not hold: every value of that limb
// would be -3, and a column computed from them could pass.
struct MissingDesignation {
    // The catch in WriteReport uses both fields to name the limb and the designation in its fail
    // line.
    LimbKind kind;
    QString designation;
};

// The data object is fetched again for every lookup. Without one, the Error passes through
// WriteReport's catch-all, which writes a stopped line and rethrows it.
TDm& database() {
    TDm* dm = Dm();
    if (!dm) {
        throw Error(QStringLiteral(
            "The steel section database is not loaded, so the lattice column cannot be checked"));
    }
    return *dm;
}

// Compares with exactly -3, the value ChannelProperty and AngleProperty give when no caption
// matches. Any other value, including another negative, is returned as it is.
double found(double value, LimbKind kind, const QString& designation) {
    if (value == kNoRow) {
        throw MissingDesignation{kind, designation};
    }
    return value;
}

// The values an axis reads of its channel or angle, in the order it reads them.
RolledLimb lookupLimb(LatticeAxis axis, const TLattice& item) {
    RolledLimb limb;
    auto channel = [&](ChannelColumn column) {
        return found(database().ChannelProperty(column, item.ctstr), LimbKind::Channel, item.ctstr);
    };
    auto angle = [&](AngleColumn column) {
        return found(database().AngleProperty(column, item.jtstr), LimbKind::Angle, item.jtstr);
    };
    // Two channels read A and i_x for y, and z0, Iy, I_y and A for x. Four angles are read only
    // for x, because CalculateLatticeAxis gives no result for their y axis. Three tubes read
    // nothing, since their values come from d and t. All lookups of a call share one designation,
    // so a missing one throws at the first.
    if (item.bt == kTwoChannels && axis == LatticeAxis::Y) {
        limb.A0 = channel(ChannelColumn::A);
        limb.i_y = channel(ChannelColumn::i_x);
    } else if (item.bt == kTwoChannels) {
        limb.z0 = channel(ChannelColumn::z0);
        limb.I1 = channel(ChannelColumn::Iy);
        limb.i1 = channel(ChannelColumn::I_y);
        limb.A0 = channel(ChannelColumn::A);
    } else if (item.bt == kFourAngles && axis == LatticeAxis::X) {
        limb.z0 = angle(AngleColumn::x0);
        limb.I1 = angle(AngleColumn::Ix);
        limb.A0 = angle(AngleColumn::A);
        limb.i1 = angle(AngleColumn::i_y0);
    }
    return limb;
}

// The slenderness arrives as long double and is narrowed to double; LatticePhi then takes it
// rounded to 3 decimals.
double latticePhi(long double n) { return database().LatticePhi(static_cast<double>(n)); }

void writeAxis(RichEdit* editor, LatticeAxis axis, const TLattice& item, const LatticeInputs& in) {
    WriteLatticeHeading(editor, axis);
    // Everything of the section is known before its first line is written.
    const RolledLimb limb = lookupLimb(axis, item);
    const std::optional<AxisResult> result = CalculateLatticeAxis(axis, in, limb, &latticePhi);
    // Four angles name jtstr. Every other arrangement, tubes included, passes ctstr.
    WriteLatticeSection(editor, axis, in, in.bt == kFourAngles ? item.jtstr : item.ctstr, result);
}

// The real parameters in the order of the parameter list, after the integers and texts; the
// keys "q" and "n" are written in lower case.
struct RealParam {
    const char* key;
    double TLattice::*field;
};
// Both tables give the order of keys in the stored parameter list. WriteToParamList and
// ReadFromParamList both walk them, so a reordering changes both together.
constexpr RealParam kLeadingReals[] = {
    {"q", &TLattice::Q}, {"n", &TLattice::N}, {"lox", &TLattice::lox}, {"loy", &TLattice::loy},
    {"l", &TLattice::l},
};
constexpr RealParam kTrailingReals[] = {
    {"d", &TLattice::d},     {"t", &TLattice::t},   {"b", &TLattice::b},
    {"l01", &TLattice::l01}, {"A1", &TLattice::A1}, {"ta", &TLattice::ta},
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

TLattice::TLattice(QObject* owner) : TKxObj(owner) {}

QString TLattice::defaultsSection() { return QStringLiteral("lattice information"); }

// Copies only what the calculation reads. Q, l, ct, jt and the caption texts stay behind, and the
// designations are taken straight from the item during lookup.
LatticeInputs TLattice::inputs() const {
    LatticeInputs in;
    in.N = N;
    in.lox = lox;
    in.loy = loy;
    in.bt = bt;
    in.zt = zt;
    in.d = d;
    in.t = t;
    in.b = b;
    in.l01 = l01;
    in.A1 = A1;
    in.ta = ta;
    return in;
}

void TLattice::WriteReport(RichEdit* editor) {
    TKxObj::WriteReport(editor);
    // The base part of the report is written even when there is no editor.
    if (!editor) {
        return;
    }
    TFmJdt& progress = ensureFmJdt();
    const LatticeInputs in = inputs();
    try {
        WriteLatticeOpening(editor, in);
        WriteLatticePicture(editor, PicPath(), bt, zt);
        // The progress steps add up to 100: 20 after the picture and 40 for each axis.
        progress.Advance(20, true);
        writeAxis(editor, LatticeAxis::Y, *this, in);
        progress.Advance(40, true);
        writeAxis(editor, LatticeAxis::X, *this, in);
        progress.Advance(40, false);
    } catch (const MissingDesignation& missing) {
        // The bar jumps to 100, and the report ends with a fail line; nothing is rethrown.
        progress.Advance(100, false);
        AddLine(editor, LatticeMissingDesignationText(missing.kind, missing.designation), 2,
                kStyleFail);
    } catch (const UnusableValueError& unusable) {
        // Like a designation the tables lack, an input no column can have is the user's to
        // mend: the report says so and ends.
        progress.Advance(100, false);
        AddLine(editor, LatticeUnusableValueText(unusable), 2, kStyleFail);
    } catch (...) {
        progress.Advance(100, false);
        // A report that stopped must not read as finished, let alone as passed.
        try {
            AddLine(editor, LatticeStoppedText(exceptionMessage(std::current_exception())), 2,
                    kStyleFail);
        } catch (...) {
        }
        throw;
    }
}

// The item's own section is saved before the base's, and LoadDefaults reads them in the reverse
// order.
bool TLattice::SaveDefaults() {
    SaveItemDefaults(*this, defaultsSection());
    TKxObj::SaveDefaults();
    return true;
}

bool TLattice::LoadDefaults() {
    TKxObj::LoadDefaults();
    LoadItemDefaults(*this, defaultsSection());
    return true;
}

// Key order: the leading reals, then bt, zt, ct, the four texts and jt, then the trailing reals.
// ReadFromParamList reads in this same order.
bool TLattice::WriteToParamList() {
    TKxObj::WriteToParamList();
    TMyList& list = ParamList();
    for (const RealParam& param : kLeadingReals) {
        list.Add(text(param.key), this->*param.field);
    }
    list.Add(QStringLiteral("bt"), bt);
    list.Add(QStringLiteral("zt"), zt);
    list.Add(QStringLiteral("ct"), ct);
    list.Add(QStringLiteral("btstr"), btstr);
    list.Add(QStringLiteral("ztstr"), ztstr);
    list.Add(QStringLiteral("ctstr"), ctstr);
    list.Add(QStringLiteral("jtstr"), jtstr);
    list.Add(QStringLiteral("jt"), jt);
    for (const RealParam& param : kTrailingReals) {
        list.Add(text(param.key), this->*param.field);
    }
    return true;
}

bool TLattice::ReadFromParamList() {
    TKxObj::ReadFromParamList();
    // Field by field: a value that does not convert stops the reading, and what was read
    // before it stays.
    const TMyList& list = ParamList();
    for (const RealParam& param : kLeadingReals) {
        this->*param.field = readFloatParam(list, text(param.key));
    }
    // An integer outside the known arrangements is stored as read. CalculateLatticeAxis later
    // blocks it as bt.
    bt = readIntParam(list, QStringLiteral("bt"));
    zt = readIntParam(list, QStringLiteral("zt"));
    ct = readIntParam(list, QStringLiteral("ct"));
    btstr = readTextParam(list, QStringLiteral("btstr"));
    ztstr = readTextParam(list, QStringLiteral("ztstr"));
    ctstr = readTextParam(list, QStringLiteral("ctstr"));
    jtstr = readTextParam(list, QStringLiteral("jtstr"));
    jt = readIntParam(list, QStringLiteral("jt"));
    for (const RealParam& param : kTrailingReals) {
        this->*param.field = readFloatParam(list, text(param.key));
    }
    return true;
}

// Any exception, from the base or from an Add, becomes false, and the rows added before it stay in
// the table.
bool TLattice::FillParamTable() {
    try {
        TKxObj::FillParamTable();
        TMyList& table = ParamTable();
        // The keys match the lower-case keys of the parameter list. Q and l have no row.
        table.Add(QStringLiteral("n"), N, QStringLiteral("格构柱的轴向力设计值N(kN)"));
        table.Add(QStringLiteral("lox"), lox, QStringLiteral("格构柱计算长度lox(m)"));
        table.Add(QStringLiteral("loy"), loy, QStringLiteral("格构柱计算长度loy(m)"));
        table.Add(QStringLiteral("btstr"), btstr, QStringLiteral("格构柱类型"));
        table.Add(QStringLiteral("ztstr"), ztstr, QStringLiteral("缀件类型"));
        // Only the limb inputs of the chosen arrangement are shown; an unknown bt shows none.
        switch (bt) {
        case kTwoChannels:
            table.Add(QStringLiteral("ctstr"), ctstr, QStringLiteral("槽钢类型"));
            break;
        case kThreeTubes:
            table.Add(QStringLiteral("d"), d, QStringLiteral("钢管直径(mm)"));
            table.Add(QStringLiteral("t"), t, QStringLiteral("钢管壁厚(mm)"));
            break;
        case kFourAngles:
            table.Add(QStringLiteral("jtstr"), jtstr, QStringLiteral("角钢类型"));
            break;
        default:
            break;
        }
        table.Add(QStringLiteral("b"), b, QStringLiteral("柱截面平行于y轴方向的宽度b(cm)"));
        // zt picks the row for l01 or A1. A zt that is neither shows no row.
        if (zt == kBattenPlates) {
            table.Add(QStringLiteral("l01"), l01, QStringLiteral("缀板净距l$01$(cm)"));
        } else if (zt == kLacingBars) {
            table.Add(QStringLiteral("A1"), A1,
                      QStringLiteral("格构柱截面中垂直于x轴的各斜缀条毛截面面积之和A$1$(cm#2#)"));
        }
        if (bt == kThreeTubes) {
            table.Add(QStringLiteral("ta"), ta, QStringLiteral("构件截面内缀条所在截面与x轴的夹角θ"));
        }
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace tarvik
