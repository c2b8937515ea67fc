// The steel section database "db.mdb": section models and their properties, and the stability
// coefficient φ by slenderness. One data object per process owns the connection and the query.
//
// Every value a lookup needs (a typeid, a slenderness, a designation) is bound to a parameter
// of a fixed query text, never pasted into it: a designation the user typed can only ever match
// a caption or match nothing. The file is opened read-only, so no lookup can change it.
#pragma once

#include "platform/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvik {

// The query texts. A `?` stands where the value used to be appended to the text; the rest is
// the text the modules and forms send.
namespace DmSql {

// The model lists of the rebar support form, by section kind 0, 1, 2.
inline constexpr const char* kIBeamModels =
    "Select  typecaption from OtherSteelParaOfHoriGirder order by typeid";
inline constexpr const char* kChannelModels =
    "Select  typecaption from SlotSteelParaOfHoriGirder order by typeid";
inline constexpr const char* kAngleModels =
    "Select  typecaption from SB_RegularAngleSteel order by typeid";

// Area, moment of inertia, section modulus and radius of gyration of a model, by typeid.
inline constexpr const char* kIBeamProps =
    "Select  A,Ix,Wx,I_x from OtherSteelParaOfHoriGirder Where typeid=?";
inline constexpr const char* kChannelProps =
    "Select  A,Ix,Wx,I_x from SlotSteelParaOfHoriGirder  Where typeid=?";
inline constexpr const char* kAngleProps =
    "Select A,Ix,WxMin,I_x from SB_RegularAngleSteel  Where typeid=?";

// φ by integer slenderness for the columns of the rebar support.
inline constexpr const char* kFittingsPhi = "Select Value from ValueOfFyAboutFittings where x =?";
// φ by slenderness for the member check and for the lattice column.
inline constexpr const char* kSteelMemberPhi = "select Value from ValueOfFyAboutSteel where x= ?";
inline constexpr const char* kLatticePhi = "select value from ValueOfFyAboutSteel where x=?";

// The caption lists of the lattice column form.
inline constexpr const char* kChannelCaptions =
    "select typecaption from SlotSteelParaOfHoriGirder order by typeid";
inline constexpr const char* kAngleCaptions =
    "select typecaption from AngleIronSpec order by typeid";

// The model list query of a section kind; empty for a kind without a table (3, the tube).
QString sectionModels(int kind);
// The property query of a section kind; empty for a kind without a table.
QString sectionProps(int kind);

} // namespace DmSql

// The channel and angle values the lattice column looks up by designation.
enum class ChannelColumn { A, i_x, z0, Iy, I_y };
enum class AngleColumn { x0, Ix, i_y0, A };

namespace DmSql {
// "select <column> from SlotSteelParaOfHoriGirder where typecaption = ?"
QString channelProperty(ChannelColumn column);
// "select <column> from AngleIronSpec where typecaption = ?"
QString angleProperty(AngleColumn column);
} // namespace DmSql

// The connection: the database file opened read-only, and one prepared statement per query
// text, kept for the life of the connection.
class TDmConnection {
public:
    TDmConnection() = default;
    ~TDmConnection();
    TDmConnection(const TDmConnection&) = delete;
    TDmConnection& operator=(const TDmConnection&) = delete;

    bool Connected() const { return m_db != nullptr; }
    const QString& FileName() const { return m_fileName; }

    // The statement of the text, prepared on first use and kept. Raises an Error when there is
    // no connection or the text is not exactly one valid statement.
    sqlite3_stmt* Prepare(const QString& sql);
    QString LastError() const;

private:
    friend class TDm;
    // Opens the existing file read-only (it is never created) and checks that it is a
    // database. Raises an Error naming the file when it is missing or unreadable; the
    // connection is then closed. Only the data object opens and closes, so that its query
    // never holds a statement of a closed connection.
    void Open(const QString& fileName);
    void Close();

    sqlite3* m_db = nullptr;
    QString m_fileName;
    QHash<QString, sqlite3_stmt*> m_statements;
};

// The query: the result of the last lookup, one row at a time, until the next replaces it.
class TDmQuery {
public:
    bool Active() const { return m_statement != nullptr; }
    // True when there is no current row (also when the query is closed).
    bool Eof() const { return m_eof; }
    // Moves to the next row. Raises an Error when reading fails.
    void Next();
    void Close();

    int FieldCount() const;
    // The column of that name, compared without regard to case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // The current row's column as a number: numbers as stored, a text when it is a decimal
    // number. Raises an Error for an empty value, any other text, or no current row.
    double FieldAsFloat(int index) const;
    // The current row's column as text: numbers in their shortest general form.
    QString FieldAsText(int index) const;

private:
    friend class TDm;
    void Open(TDmConnection& connection, sqlite3_stmt* statement);
    void requireRow(int index) const;

    TDmConnection* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_eof = true;
};

// What the rebar support form needs to fill its model list: a form empties its combo box and
// the box's edit text, adds the captions in order and selects the first when there is one.
struct SectionModelList {
    bool opened = false; // the query could be run; false for kind 3 and without a database
    QStringList captions;
};

class TDm {
public:
    TDm() = default;
    TDm(const TDm&) = delete;
    TDm& operator=(const TDm&) = delete;

    TDmConnection& Conn() { return m_conn; }
    TDmQuery& Query() { return m_query; }

    // Opens the database file. Raises an Error naming the file when it cannot be opened; every
    // lookup then behaves as for a failed query.
    void Connect(const QString& fileName);

    // Replaces the query's result with the rows of the text, the values bound to its `?` in
    // order. Any failure is swallowed: the result says whether the query could be run.
    bool RunQuery(const QString& sql, std::initializer_list<Variant> params = {});

    // The model captions of section kind 0 (I-beams), 1 (channels) or 2 (equal angles) in
    // typeid order, so that a list position is the model's typeid.
    SectionModelList FillSectionModels(int kind);

    // Area, moment of inertia, section modulus and radius of gyration of the model, each
    // rounded to 3 decimals (halves to even). Without a row, or when anything fails, the four
    // variables keep their values.
    void GetSectionProps(int kind, int typeId, double& area, double& inertia, double& modulus,
                         double& gyration);

    // φ for the rebar support's columns; -1 when there is no row or the lookup fails.
    double FittingsPhi(int x);

    // The first column of the first row as a number, -3 when there is no row. A failing query
    // raises an Error to the caller.
    double QueryFloat(const QString& sql, std::initializer_list<Variant> params = {});

    // φ of the steel member check; the slenderness is taken in its shortest form.
    double SteelMemberPhi(double slenderness);
    // φ of the lattice column; the slenderness is taken rounded to 3 decimals.
    double LatticePhi(double slenderness);
    // A channel's or an angle's value by its designation (its caption); -3 when no model has
    // that caption, whatever the designation holds.
    double ChannelProperty(ChannelColumn column, const QString& designation);
    double AngleProperty(AngleColumn column, const QString& designation);

    // A coefficient that is not greater than 0 or not less than 1000 cannot be φ: it becomes -1.
    static void ValidCoefficient(double& value);

    // The column "TypeCaption" of every row of the text, in row order; the query is closed
    // afterwards. A failing query raises an Error to the caller.
    QStringList FillCaptionList(const QString& sql);

private:
    // Runs the text; raises an Error when it cannot.
    void open(const QString& sql, std::initializer_list<Variant> params);

    TDmConnection m_conn;
    TDmQuery m_query;
};

// The file name of the database: "db.mdb" in the folder of the plug-in library.
QString DatabaseFileName();

// The process-wide data object; null until CreateDm.
TDm* Dm();
// Makes the process-wide data object (replacing any earlier one) and connects it to the file.
// Raises an Error naming the file when it cannot be opened; the object exists all the same,
// and its lookups behave as for a failed query.
void CreateDm(const QString& fileName);
void DestroyDm();

} // namespace tarvik
