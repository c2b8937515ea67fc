/*
 * Holds the inputs of a steel connection check, moves them to and from the parameter list and the
 * stored defaults, fills the parameter table and writes the report. kParams pairs each parameter
 * key with a pointer to the member it belongs to, and valueOf and readInto visit that pointer's
 * type, so writing and reading share one table and one order. connectType chooses the family:
 * weldInputs or fastenerInputs copies the matching fields into a plain struct for the weld or
 * fastener chapter. FillParamTable lists only the rows the chosen seam or fastener kind uses.
 */
#include "SteelJoin.h"

#include "SteelJoinFastenerReport.h"
#include "SteelJoinWeldReport.h"

#include "framework/Defaults.h"
#include "framework/ParamRead.h"
#include "framework/ProgressWindow.h"
#include "framework/ReportWriter.h"
#include "platform/Edition.h"
#include "platform/Error.h"

#include <type_traits>
#include <variant>

namespace tarvik {
namespace {

// The parameters in the order of the parameter list, each with the field it is read into.
using Field = std::variant<uint8_t TSteelJoin::*, int TSteelJoin::*, double TSteelJoin::*,
                           QString TSteelJoin::*>;
// One table entry: key is the name in the parameter list, and field points at the member that key
// is read into or written from.
struct Param {
    const char* key;
    Field field;
};
// A member left out of this table is never written to or read from the parameter list. A new
// entry's member type must be one of the four Field alternatives, or the table does not compile.
const Param kParams[] = {
    {"connectType", &TSteelJoin::connectType},
    {"seamType", &TSteelJoin::seamType},
    {"seamTypes", &TSteelJoin::seamTypes},
    {"N", &TSteelJoin::N},
    {"gamma", &TSteelJoin::gamma},
    {"lw", &TSteelJoin::lw},
    {"t", &TSteelJoin::t},
    {"f", &TSteelJoin::f},
    {"hf", &TSteelJoin::hf},
    {"bf", &TSteelJoin::bf},
    {"bfs", &TSteelJoin::bfs},
    {"rfy", &TSteelJoin::rfy},
    {"slopeTypes", &TSteelJoin::slopeTypes},
    {"slopetype", &TSteelJoin::slopetype},
    {"s", &TSteelJoin::s},
    {"componentType", &TSteelJoin::componentType},
    {"componentTypes", &TSteelJoin::componentTypes},
    {"Num", &TSteelJoin::Num},
    {"d", &TSteelJoin::d},
    {"de", &TSteelJoin::de},
    {"TotalThick", &TSteelJoin::TotalThick},
    {"fv", &TSteelJoin::fv},
    {"fc", &TSteelJoin::fc},
    {"fm", &TSteelJoin::fm},
    {"CutF", &TSteelJoin::CutF},
    {"pullF", &TSteelJoin::pullF},
    {"f2", &TSteelJoin::f2},
    {"b", &TSteelJoin::b},
    {"FaceType", &TSteelJoin::FaceType},
    {"FaceTypes", &TSteelJoin::FaceTypes},
    {"directionType", &TSteelJoin::directionType},
    {"directionTypes", &TSteelJoin::directionTypes},
    {"rfy1", &TSteelJoin::rfy1},
};

// The keys and captions are UTF-8 literals, so they go through fromUtf8; the Chinese captions need
// this to reach the table intact.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Writes out the member the field points at. A uint8_t is widened to a 32-bit integer before it
// becomes a Variant, and readInto narrows it back; every other type is passed as it is.
Variant valueOf(const TSteelJoin& item, const Field& field) {
    return std::visit(
        [&](auto member) -> Variant {
            const auto& value = item.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, uint8_t>) {
                return Variant(static_cast<int32_t>(value));
            } else {
                return Variant(value);
            }
        },
        field);
}

// Picks the reader by the member's type: text for QString, float for double, and the integer
// reader for int and uint8_t. For the byte, a stored 257 comes back as 1, which makes connectType
// fastened.
void readInto(TSteelJoin& item, const Field& field, const TMyList& list, const QString& key) {
    std::visit(
        [&](auto member) {
            auto& value = item.*member;
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, QString>) {
                value = readTextParam(list, key);
            } else if constexpr (std::is_same_v<Type, double>) {
                value = readFloatParam(list, key);
            } else {
                // The family is a byte: it keeps the low eight bits of the stored integer.
                value = static_cast<Type>(readIntParam(list, key));
            }
        },
        field);
}

} // namespace

TSteelJoin::TSteelJoin(QObject* owner) : TKxObj(owner) {
    setCaption(QStringLiteral("钢结构连接计算"));
}

// SaveDefaults and LoadDefaults both use this section name, so a change here leaves earlier saved
// defaults unread.
QString TSteelJoin::defaultsSection() {
    return QStringLiteral("SteelJoin");
}

// Only the indices and numbers are copied. The captions stay on the item, and bfs, the β_f text,
// reaches writeWeldChecks as its own argument.
WeldInputs TSteelJoin::weldInputs() const {
    WeldInputs in;
    in.seamType = seamType;
    in.FaceType = FaceType;
    in.directionType = directionType;
    in.slopetype = slopetype;
    in.bf = bf;
    in.N = N;
    in.gamma = gamma;
    in.lw = lw;
    in.t = t;
    in.f = f;
    in.f2 = f2;
    in.hf = hf;
    in.rfy = rfy;
    in.b = b;
    in.s = s;
    in.rfy1 = rfy1;
    return in;
}

// The caption componentTypes is not copied; WriteReport prints it itself under the first heading.
FastenerInputs TSteelJoin::fastenerInputs() const {
    FastenerInputs in;
    in.componentType = componentType;
    in.Num = Num;
    in.d = d;
    in.de = de;
    in.TotalThick = TotalThick;
    in.fv = fv;
    in.fc = fc;
    in.fm = fm;
    in.CutF = CutF;
    in.pullF = pullF;
    return in;
}

// The base class writes its part first, even with a null editor; only the connection chapters need
// the editor.
void TSteelJoin::WriteReport(RichEdit* editor) {
    TKxObj::WriteReport(editor);
    if (!editor) {
        return;
    }
    TFmJdt& progress = ensureFmJdt();
    try {
        // Any connectType other than kJoinWelded, including values above 1, takes the fastener
        // branch.
        if (connectType == kJoinWelded) {
            AddLine(editor, QStringLiteral("一、焊缝类别："), 1, kStyleChapter);
            progress.Advance(30, true);
            writeWeldChecks(editor, PicPath(), weldInputs(), bfs);
        } else {
            AddLine(editor, QStringLiteral("一、连接件类别："), 1, kStyleChapter);
            AddLine(editor, componentTypes + QStringLiteral("。"), 2, kStyleBody);
            progress.Advance(30, true);
            writeFastenerChecks(editor, PicPath(), fastenerInputs());
        }
        progress.Advance(70, false);
    } catch (...) {
        progress.Advance(10, false);
        throw;
    }
    progress.Advance(10, false);
}

// The item's own values are saved before the base's, and the result is true whatever either call
// did.
bool TSteelJoin::SaveDefaults() {
    SaveItemDefaults(*this, defaultsSection());
    TKxObj::SaveDefaults();
    return true;
}

// Loading runs in the opposite order to SaveDefaults, base first. It returns true even when
// LoadItemDefaults stopped early.
bool TSteelJoin::LoadDefaults() {
    TKxObj::LoadDefaults();
    // A stored value that does not convert only ends the reading (ReadFromParamList).
    LoadItemDefaults(*this, defaultsSection());
    return true;
}

// The base's parameters come first, then the table's in table order. On a failure outside the
// earlier build, the entries already added stay in the list and false is returned.
bool TSteelJoin::WriteToParamList() {
    try {
        TKxObj::WriteToParamList();
        for (const Param& param : kParams) {
            ParamList().Add(text(param.key), valueOf(*this, param.field));
        }
    } catch (const std::exception&) {
        if (isEarlyBuild()) {
            // The earlier build passes the error on, to the host interface's error boundary.
            throw;
        }
        return false;
    }
    return true;
}

// The base read is outside the try, so its exceptions reach the caller. Only this item's reads are
// turned into false.
bool TSteelJoin::ReadFromParamList() {
    TKxObj::ReadFromParamList();
    try {
        for (const Param& param : kParams) {
            readInto(*this, param.field, ParamList(), text(param.key));
        }
    } catch (const Error&) {
        return false;
    }
    return true;
}

// With an anchor bolt, the table gets connectType, componentTypes, de, fm and pullF, five rows. A
// rivet gets every fastener row except de, and its d carries the hole-diameter caption.
bool TSteelJoin::FillParamTable() {
    try {
        TKxObj::FillParamTable();
        TMyList& table = ParamTable();
        // Each row is key, value and caption. The captions carry the same $…$ and #…# marks as the
        // report's formula lines.
        auto row = [&](const char* key, const Variant& value, const char* caption) {
            table.Add(text(key), value, text(caption));
        };
        // Only kJoinFastened lists fastener rows; any other nonzero connectType leaves the table
        // with the base's rows alone.
        if (connectType == kJoinWelded) {
            const bool butt = seamType == kSeamButt;
            const bool filletKind = seamType >= kSeamFillet && seamType <= kSeamPartialButt;
            row("connectType", text("焊缝连接"), "连接类型");
            row("seamTypes", seamTypes, "焊缝连接类别");
            // A seamType that is neither butt nor in the fillet range stops after the two family
            // rows and still returns true.
            if (!butt && !filletKind) {
                return true;
            }
            if (butt) {
                row("FaceTypes", FaceTypes, "对接焊缝类别");
            } else {
                row("directionTypes", directionTypes, "作用力与焊缝的方向");
            }
            row("lw", lw, "对接焊缝或角焊缝的计算长度l$w$(mm)");
            // The caption of f depends on the seam. An inclined butt seam calls it the shear
            // strength, a fillet kind the fillet strength, and a square butt seam gets no f row.
            if (butt && FaceType == kFaceInclined) {
                row("f", f, "焊缝的抗剪强度设计值(N/mm#2#)");
            } else if (filletKind) {
                row("f", f, "角焊缝的强度设计值f(N/mm#2#)");
            }
            if (filletKind) {
                row("hf", hf, "较小的焊脚尺寸h$f$(mm)");
            }
            if (seamType == kSeamSkewedFillet) {
                row("rfy", rfy, "斜角角焊缝两焊脚边的夹角α(度)");
            } else if (seamType == kSeamPartialButt) {
                row("slopeTypes", slopeTypes, "不焊缝对接焊缝的坡口类型");
            }
            row("N", N, "构件的轴心拉力或轴心压力N(kN)");
            // The angle θ is listed only where the force meets the seam at an angle: an inclined
            // butt face, or a fillet kind loaded at an angle.
            if ((butt && FaceType == kFaceInclined) ||
                (filletKind && directionType == kForceAtAngle)) {
                row("gamma", gamma, "力与焊缝的夹角θ(度)");
            }
            if (butt) {
                row("t", t, "连接件的最小厚度或T形接头中的腹板厚度t(mm)");
                row("f2", f2, "焊缝的抗拉或抗压强度设计值(N/mm#2#)");
            }
            // β_f is listed for right-angle and skewed fillets only when some force acts across
            // the seam.
            if ((seamType == kSeamFillet || seamType == kSeamSkewedFillet) &&
                (directionType == kForcePerpendicular || directionType == kForceAtAngle)) {
                row("bfs", bfs, "正面角焊缝的强度设计值增大系数β$f$");
            }
            if (seamType == kSeamSkewedFillet) {
                row("b", b, "根部间隙b(mm)");
            }
            if (seamType == kSeamPartialButt) {
                row("s", s, "坡口根部至焊缝表面的最短距离s(mm)");
                if (slopetype == kGrooveV) {
                    row("rfy1", rfy1, "对接焊缝两焊脚边的夹角α(度)");
                }
            }
        } else if (connectType == kJoinFastened) {
            const bool anchor = componentType == kAnchorBolt;
            row("connectType", text("普通螺栓,锚固,铆钉连接"), "连接类型");
            row("componentTypes", componentTypes, "连接构件");
            if (!anchor) {
                row("Num", Num, "构件受剪面数目");
            }
            if (componentType == kOrdinaryBolt) {
                row("d", d, "杆件的直径d(mm)");
            } else if (componentType == kRivet) {
                row("d", d, "铆钉孔直径d$0$(mm)");
            }
            if (componentType != kRivet) {
                row("de", de, "杆件在螺纹处的有效直径d$e$(mm)");
            }
            if (!anchor) {
                row("TotalThick", TotalThick, "同一受力方向承压构件的较小总厚度(mm)");
                row("fv", fv, "杆件的抗剪强度设计值f$v$(N/mm#2#)");
                row("fc", fc, "杆件的抗压强度设计值f$c$(N/mm#2#)");
            }
            row("fm", fm, "杆件的抗拉强度设计值f$t$(N/mm#2#)");
            if (!anchor) {
                row("CutF", CutF, "杆件所承受的剪力N$v$(kN)");
            }
            row("pullF", pullF, "杆件所承受的拉力N$t$(kN)");
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace tarvik
