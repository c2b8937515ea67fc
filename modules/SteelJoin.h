// The calculation item "钢结构连接计算": a welded connection (butt, right-angle fillet, skewed
// fillet or partial-penetration butt weld) against the design strength of the weld, or one
// fastener (ordinary bolt, rivet, anchor bolt) against its capacity.
#pragma once

#include "SteelJoinFastenerCalc.h"
#include "SteelJoinWeldCalc.h"

#include "framework/KxObj.h"

#include <cstdint>

namespace tarvik {

// connectType: the connection family.
inline constexpr uint8_t kJoinWelded = 0;
inline constexpr uint8_t kJoinFastened = 1;

class TSteelJoin : public TKxObj {
    Q_OBJECT
    Q_PROPERTY(uchar connectType MEMBER connectType)
    Q_PROPERTY(int seamType MEMBER seamType)
    Q_PROPERTY(QString seamTypes MEMBER seamTypes)
    Q_PROPERTY(double N MEMBER N)
    Q_PROPERTY(double gamma MEMBER gamma)
    Q_PROPERTY(double lw MEMBER lw)
    Q_PROPERTY(double t MEMBER t)
    Q_PROPERTY(double f MEMBER f)
    Q_PROPERTY(double hf MEMBER hf)
    Q_PROPERTY(int bf MEMBER bf)
    Q_PROPERTY(double rfy MEMBER rfy)
    Q_PROPERTY(QString slopeTypes MEMBER slopeTypes)
    Q_PROPERTY(int slopetype MEMBER slopetype)
    Q_PROPERTY(double s MEMBER s)
    Q_PROPERTY(int componentType MEMBER componentType)
    Q_PROPERTY(QString componentTypes MEMBER componentTypes)
    Q_PROPERTY(double Num MEMBER Num)
    Q_PROPERTY(double d MEMBER d)
    Q_PROPERTY(double de MEMBER de)
    Q_PROPERTY(double TotalThick MEMBER TotalThick)
    Q_PROPERTY(double fv MEMBER fv)
    Q_PROPERTY(double fc MEMBER fc)
    Q_PROPERTY(double fm MEMBER fm)
    Q_PROPERTY(double CutF MEMBER CutF)
    Q_PROPERTY(double pullF MEMBER pullF)
    Q_PROPERTY(double f2 MEMBER f2)
    Q_PROPERTY(double b MEMBER b)
    Q_PROPERTY(QString bfs MEMBER bfs)
    Q_PROPERTY(int FaceType MEMBER FaceType)
    Q_PROPERTY(QString FaceTypes MEMBER FaceTypes)
    Q_PROPERTY(int directionType MEMBER directionType)
    Q_PROPERTY(QString directionTypes MEMBER directionTypes)
    Q_PROPERTY(double rfy1 MEMBER rfy1)

public:
    explicit TSteelJoin(QObject* owner = nullptr);

    // The indices select the calculation; the captions are the form's list texts, kept for
    // the report and the parameter table.
    uint8_t connectType = kJoinWelded; // any value but 0 is fastened
    int seamType = kSeamButt;
    QString seamTypes;
    double N = 0;
    double gamma = 0;
    double lw = 0;
    double t = 0;
    double f = 0;
    double hf = 0;
    int bf = 0;
    double rfy = 0;
    QString slopeTypes;
    int slopetype = kGrooveV;
    double s = 0;
    int componentType = kOrdinaryBolt;
    QString componentTypes;
    double Num = 0;
    double d = 0;
    double de = 0;
    double TotalThick = 0;
    double fv = 0;
    double fc = 0;
    double fm = 0;
    double CutF = 0;
    double pullF = 0;
    double f2 = 0;
    double b = 0;
    QString bfs; // β_f as the form shows it; the report prints this, not the factor it stands for
    int FaceType = kFaceSquare;
    QString FaceTypes;
    int directionType = kForcePerpendicular;
    QString directionTypes;
    double rfy1 = 0;

    WeldInputs weldInputs() const;
    FastenerInputs fastenerInputs() const;

    // The title, the project paragraphs, then the checks of the weld or the fastener. Whatever
    // ends the report early (a value that breaks its rule, a zero divisor among them) travels
    // on to the caller after the progress window is hidden.
    void WriteReport(RichEdit* editor) override;
    bool SaveDefaults() override;
    bool LoadDefaults() override;
    // A value that does not convert ends the reading: what was read stays, the result is false.
    bool ReadFromParamList() override;
    bool WriteToParamList() override;
    bool FillParamTable() override;

    // The section of "update.ini" that holds this item's defaults.
    static QString defaultsSection();
};

} // namespace tarvik
