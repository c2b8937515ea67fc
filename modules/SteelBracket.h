// The rebar support item ("钢筋支架"): welded steel stands of cross beams on columns that
// carry the upper reinforcement layer of a thick slab. Its parameters are published properties
// whose names are also their keys in the parameter list and the defaults file.
#pragma once

#include "SteelBracketCalc.h"

#include "framework/KxObj.h"

namespace tarvik {

class TSteelBracket : public TKxObj {
    Q_OBJECT
    Q_PROPERTY(int Sc1 READ Sc1 WRITE setSc1)
    Q_PROPERTY(int Sc2 READ Sc2 WRITE setSc2)
    Q_PROPERTY(QString Sc1s READ Sc1s WRITE setSc1s)
    Q_PROPERTY(QString Sc2s READ Sc2s WRITE setSc2s)
    Q_PROPERTY(double P READ P WRITE setP)
    Q_PROPERTY(double l READ l WRITE setL)
    Q_PROPERTY(double r4 READ r4 WRITE setR4)
    Q_PROPERTY(double r3 READ r3 WRITE setR3)
    Q_PROPERTY(double r2 READ r2 WRITE setR2)
    Q_PROPERTY(double Load READ Load WRITE setLoad)
    Q_PROPERTY(double b READ b WRITE setB)
    Q_PROPERTY(double Q READ Q WRITE setQ)
    Q_PROPERTY(double s READ s WRITE setS)
    Q_PROPERTY(double r1 READ r1 WRITE setR1)
    Q_PROPERTY(int SteelType1 READ SteelType1 WRITE setSteelType1)
    Q_PROPERTY(int SteelType2 READ SteelType2 WRITE setSteelType2)
    Q_PROPERTY(QString SteelType1s READ SteelType1s WRITE setSteelType1s)
    Q_PROPERTY(QString SteelType2s READ SteelType2s WRITE setSteelType2s)
    Q_PROPERTY(double H READ H WRITE setH)
    // The results of the last Calculate.
    Q_PROPERTY(double q1k READ q1k)
    Q_PROPERTY(double qPk READ qPk)
    Q_PROPERTY(double qLk READ qLk)
    Q_PROPERTY(double W1 READ W1)
    Q_PROPERTY(double W2 READ W2)
    Q_PROPERTY(double A1 READ A1)
    Q_PROPERTY(double A2 READ A2)
    Q_PROPERTY(double I1 READ I1)
    Q_PROPERTY(double I2 READ I2)
    Q_PROPERTY(double i1 READ i1)
    Q_PROPERTY(double i2 READ i2)
    Q_PROPERTY(double q1 READ q1)
    Q_PROPERTY(double q2 READ q2)
    Q_PROPERTY(double M1 READ M1)
    Q_PROPERTY(double M2 READ M2)
    Q_PROPERTY(double q1v READ q1v)
    Q_PROPERTY(double q2v READ q2v)
    Q_PROPERTY(double vmax READ vmax)
    Q_PROPERTY(double Nmax READ Nmax)
    Q_PROPERTY(double sigma READ sigma)
    Q_PROPERTY(double sigmaC READ sigmaC)
    Q_PROPERTY(double Mmax READ Mmax)
    Q_PROPERTY(double E READ E)
    Q_PROPERTY(double phi READ phi)

public:
    explicit TSteelBracket(QObject* owner = nullptr);

    enum class Member { Beam, Column };

    int Sc1() const { return m_Sc1; }
    void setSc1(int value);
    int Sc2() const { return m_Sc2; }
    void setSc2(int value);
    const QString& Sc1s() const { return m_Sc1s; }
    void setSc1s(const QString& value) { m_Sc1s = value; }
    const QString& Sc2s() const { return m_Sc2s; }
    void setSc2s(const QString& value) { m_Sc2s = value; }
    double P() const { return m_P; }
    void setP(double value);
    double l() const { return m_l; }
    void setL(double value);
    double r4() const { return m_r4; }
    void setR4(double value);
    double r3() const { return m_r3; }
    void setR3(double value);
    double r2() const { return m_r2; }
    void setR2(double value);
    double Load() const { return m_Load; }
    void setLoad(double value);
    double b() const { return m_b; }
    void setB(double value);
    double Q() const { return m_Q; }
    void setQ(double value);
    double s() const { return m_s; }
    void setS(double value);
    double r1() const { return m_r1; }
    void setR1(double value);
    int SteelType1() const { return m_SteelType1; }
    void setSteelType1(int value);
    int SteelType2() const { return m_SteelType2; }
    void setSteelType2(int value);
    const QString& SteelType1s() const { return m_SteelType1s; }
    void setSteelType1s(const QString& value) { m_SteelType1s = value; }
    const QString& SteelType2s() const { return m_SteelType2s; }
    void setSteelType2s(const QString& value) { m_SteelType2s = value; }
    double H() const { return m_H; }
    void setH(double value);

    const SteelBracketResults& Results() const { return m_results; }
    double q1k() const { return m_results.q1k; }
    double qPk() const { return m_results.qPk; }
    double qLk() const { return m_results.qLk; }
    double W1() const { return m_results.W1; }
    double W2() const { return m_results.W2; }
    double A1() const { return m_results.A1; }
    double A2() const { return m_results.A2; }
    double I1() const { return m_results.I1; }
    double I2() const { return m_results.I2; }
    double i1() const { return m_results.i1; }
    double i2() const { return m_results.i2; }
    double q1() const { return m_results.q1; }
    double q2() const { return m_results.q2; }
    double M1() const { return m_results.M1; }
    double M2() const { return m_results.M2; }
    double q1v() const { return m_results.q1v; }
    double q2v() const { return m_results.q2v; }
    double vmax() const { return m_results.vmax; }
    double Nmax() const { return m_results.Nmax; }
    double sigma() const { return m_results.sigma; }
    double sigmaC() const { return m_results.sigmaC; }
    double Mmax() const { return m_results.Mmax; }
    double E() const { return m_results.E; }
    double phi() const { return m_results.phi; }

    // Runs Calculate and writes the report after the base's title and project paragraphs.
    // Whatever fails from the calculation on is not raised: the report ends where it stopped,
    // with a line in the fail style that says why, and the progress window closes.
    void WriteReport(RichEdit* editor) override;
    bool SaveDefaults() override;
    bool LoadDefaults() override;
    // Raises an Error naming the key whose stored value does not convert; the fields read
    // before it keep their new values.
    bool ReadFromParamList() override;
    bool WriteToParamList() override;
    // False when filling failed.
    bool FillParamTable() override;

    // Computes every result from the parameters, looking rolled sections and φ up in the
    // database. Raises an UnusableValueError naming the parameter or section value that cannot
    // describe a real support (a ZeroDivisorError for one that is zero).
    void Calculate();
    // The member's rolled-section properties from the database; left as they are when the
    // database has no row for the model (or no database is open).
    void LookupSection(Member member);

private:
    // The parameters, and the rolled sections as the last lookups left them.
    SteelBracketInputs inputs() const;

    int m_Sc1 = kSectionIBeam;
    int m_Sc2 = kSectionIBeam;
    QString m_Sc1s;
    QString m_Sc2s;
    double m_P = 1.0;
    double m_l = 1.2;
    double m_r4 = 60;
    double m_r3 = 50;
    double m_r2 = 60;
    double m_Load = 1.0;
    double m_b = 1.0;
    double m_Q = 1.0;
    double m_s = 205;
    double m_r1 = 50;
    int m_SteelType1 = 0;
    int m_SteelType2 = 0;
    QString m_SteelType1s;
    QString m_SteelType2s;
    double m_H = 1.5;

    SteelBracketResults m_results;
};

} // namespace tarvik
