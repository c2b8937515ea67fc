// The calculation item "格构柱计算": a lattice column of two channels, three tubes or four
// angles under an axial force, checked for overall stability about both axes. Channels and
// angles are found in the steel tables by their designation; φ comes from the stability table.
#pragma once

#include "LatticeCalc.h"

#include "framework/KxObj.h"

namespace tarvik {

class TLattice : public TKxObj {
    Q_OBJECT
    Q_PROPERTY(double Q MEMBER Q)
    Q_PROPERTY(double N MEMBER N)
    Q_PROPERTY(double lox MEMBER lox)
    Q_PROPERTY(double loy MEMBER loy)
    Q_PROPERTY(double l MEMBER l)
    Q_PROPERTY(int bt MEMBER bt)
    Q_PROPERTY(QString btstr MEMBER btstr)
    Q_PROPERTY(int zt MEMBER zt)
    Q_PROPERTY(QString ztstr MEMBER ztstr)
    Q_PROPERTY(int ct MEMBER ct)
    Q_PROPERTY(QString ctstr MEMBER ctstr)
    Q_PROPERTY(int jt MEMBER jt)
    Q_PROPERTY(QString jtstr MEMBER jtstr)
    Q_PROPERTY(double d MEMBER d)
    Q_PROPERTY(double t MEMBER t)
    Q_PROPERTY(double b MEMBER b)
    Q_PROPERTY(double l01 MEMBER l01)
    Q_PROPERTY(double A1 MEMBER A1)
    Q_PROPERTY(double ta MEMBER ta)

public:
    // Keeps the base caption.
    explicit TLattice(QObject* owner = nullptr);

    double Q = 0;     // kept and stored; no check uses it
    double N = 50;    // axial design force, kN
    double lox = 1;   // effective length about x, m
    double loy = 1;   // effective length about y, m
    double l = 0;     // kept and stored; no check uses it
    int bt = kTwoChannels;
    QString btstr;    // the arrangement's caption as the form shows it
    int zt = kLacingBars;
    QString ztstr;    // the connecting elements' caption
    int ct = 0;       // position of the channel in the form's list
    QString ctstr;    // the channel's designation, its caption in the steel tables
    int jt = 0;       // position of the angle in the form's list
    QString jtstr;    // the angle's designation
    double d = 100;   // tube outer diameter, mm
    double t = 3.8;   // tube wall, mm
    double b = 100;   // width of the section parallel to y, cm
    double l01 = 100; // clear distance between batten plates, cm
    double A1 = 100;  // gross areas of the inclined lacing bars perpendicular to x, cm²
    double ta = 30;   // θ between the plane of the lacing bars and x, degrees

    LatticeInputs inputs() const;

    // The title and project paragraphs, the arrangement with its picture, then the y and the x
    // axis, each computed before its first line. An axis that cannot be computed ends with a
    // fail line naming the input; a channel or angle the steel tables do not hold, or an input
    // that no axis can be computed from, ends the report with a fail line naming it. Anything else that stops the report (no database, a
    // picture that cannot be read) ends it with a fail line and travels on to the caller.
    void WriteReport(RichEdit* editor) override;
    bool SaveDefaults() override;
    bool LoadDefaults() override;
    // Raises an Error naming the key whose stored value does not convert; the fields read
    // before it keep their new values.
    bool ReadFromParamList() override;
    bool WriteToParamList() override;
    // False when filling failed.
    bool FillParamTable() override;

    // The section of "update.ini" that holds this item's defaults.
    static QString defaultsSection();
};

} // namespace tarvik
