// The calculation item "钢结构的强度和稳定性计算": one steel member in tension, in
// compression or in bending, checked for strength, shear and stability by its bearing type.
// Every section value is entered; only φ of a compression member comes from the database.
#pragma once

#include "SteelStableCalc.h"

#include "framework/KxObj.h"

namespace tarvik {

class TSteelStable : public TKxObj {
    Q_OBJECT
    Q_PROPERTY(QString BearTypes MEMBER BearTypes)
    Q_PROPERTY(int BearType MEMBER BearType)
    Q_PROPERTY(double Mx MEMBER Mx)
    Q_PROPERTY(double My MEMBER My)
    Q_PROPERTY(double V MEMBER V)
    Q_PROPERTY(double Wnx MEMBER Wnx)
    Q_PROPERTY(double Wny MEMBER Wny)
    Q_PROPERTY(double Wx MEMBER Wx)
    Q_PROPERTY(double Wy MEMBER Wy)
    Q_PROPERTY(double Rx MEMBER Rx)
    Q_PROPERTY(double Ry MEMBER Ry)
    Q_PROPERTY(double s MEMBER s)
    Q_PROPERTY(double I MEMBER I)
    Q_PROPERTY(double tw MEMBER tw)
    Q_PROPERTY(double Fyb MEMBER Fyb)
    Q_PROPERTY(double f1 MEMBER f1)
    Q_PROPERTY(double fv1 MEMBER fv1)
    Q_PROPERTY(double N MEMBER N)
    Q_PROPERTY(double An MEMBER An)
    Q_PROPERTY(double A MEMBER A)
    Q_PROPERTY(double Num MEMBER Num)
    Q_PROPERTY(double num1 MEMBER num1)
    Q_PROPERTY(double f2 MEMBER f2)
    Q_PROPERTY(double L2 MEMBER L2)
    Q_PROPERTY(double r2 MEMBER r2)
    Q_PROPERTY(double Fb MEMBER Fb)
    Q_PROPERTY(double Rmd MEMBER Rmd)

public:
    explicit TSteelStable(QObject* owner = nullptr);

    QString BearTypes;  // the bearing type's caption as the form shows it
    int BearType = 0;   // kBearTension, kBearCompression, kBearBending; -1 none chosen
    double Mx = 0;
    double My = 0;
    double V = 0;
    double Wnx = 0;
    double Wny = 0;
    double Wx = 0;
    double Wy = 0;
    double Rx = 0;
    double Ry = 0;
    double s = 0;
    double I = 0;
    double tw = 0;
    double Fyb = 0;
    double f1 = 0;
    double fv1 = 0;
    double N = 0;
    double An = 0;
    double A = 0;
    double Num = 0;
    double num1 = 0;
    double f2 = 0;
    double L2 = 0;
    double r2 = 0;
    double Fb = 0; // yield strength; kept with the item, but no check uses it
    double Rmd = 0;

    SteelStableInputs inputs() const;

    // The title, the project paragraphs, then the checks of the bearing type. Whatever ends
    // the report early (a value that breaks its rule, a zero divisor among them, a database
    // that cannot be read) travels on to the caller after the progress window is hidden.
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
