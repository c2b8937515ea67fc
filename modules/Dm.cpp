/*
 * Reads steel section data from a read-only SQLite file for the calculation modules. TDmConnection
 * opens the file, checks that it holds tables, and keeps up to 64 prepared statements keyed by
 * their SQL text. TDmQuery steps one cached statement row by row. TDm holds one connection and one
 * query and runs every lookup through open, which closes the previous query before preparing,
 * binding and stepping to the first row. One TDm lives in g_dm, made by CreateDm, reached through
 * Dm and freed by DestroyDm.
 */
#include "Dm.h"

#include "framework/ReportWriter.h"
#include "output/util/Folders.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace tarvik {
namespace {

// Callers send a handful of query shapes; the bound keeps a caller that builds texts of its
// own from growing the cache without end.
constexpr qsizetype kMaxCachedStatements = 64;

// The number a query text holds after the value was printed into it. Integers print exactly,
// which spares the common case the round trip through the text.
template <typename Print> double asPrinted(double value, Print print) {
    // Finite whole numbers below 1e15 are returned untouched, so 45.0 binds as 45 without
    // printing; any other value is printed with the caller's formatter and parsed back, so the
    // query gets the number the printed text holds.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::floor(value)) {
        return value;
    }
    QString text = print(value);
    std::optional<double> parsed = parseFloat(text);
    // A printed text that parseFloat rejects throws Error naming that text.
    if (!parsed) {
        throw Error(QStringLiteral("The slenderness %1 is not a number").arg(text));
    }
    return *parsed;
}

double roundTo3Decimals(double value) {
    // value·1000 is exact in long double (53 + 10 bits), so a half is recognised as one.
    long double scaled = roundHalfEven(static_cast<long double>(value) * 1000.0L);
    return static_cast<double>(scaled) / 1000.0;
}

// Binds one Variant to the 1-based parameter index. Integers go through toInt, a 32-bit bind. Text
// is bound as UTF-8 with SQLITE_TRANSIENT because the byte array dies at the end of its case. A
// failed bind throws Error carrying the connection's last SQLite message.
void bind(TDmConnection& connection, sqlite3_stmt* statement, int index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Variant::Kind::Empty:
        rc = sqlite3_bind_null(statement, index);
        break;
    case Variant::Kind::Integer:
        rc = sqlite3_bind_int(statement, index, value.toInt());
        break;
    case Variant::Kind::Float:
        rc = sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case Variant::Kind::Text: {
        QByteArray utf8 = value.toText().toUtf8();
        rc = sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) {
        throw Error(QStringLiteral("Cannot bind query value %1: %2")
                        .arg(index)
                        .arg(connection.LastError()));
    }
}

// A plain pointer: a static object's destructor would run at exit beside the library's own
// unload function, and the object must go exactly once.
TDm* g_dm = nullptr;

} // namespace

namespace DmSql {

// Kinds 0, 1 and 2 pick the I-beam, channel and angle queries. Any other kind gives the empty
// text, which FillSectionModels and GetSectionProps take as "nothing to look up".
QString sectionModels(int kind) {
    switch (kind) {
    case 0:
        return QString::fromLatin1(kIBeamModels);
    case 1:
        return QString::fromLatin1(kChannelModels);
    case 2:
        return QString::fromLatin1(kAngleModels);
    default:
        return {};
    }
}

QString sectionProps(int kind) {
    switch (kind) {
    case 0:
        return QString::fromLatin1(kIBeamProps);
    case 1:
        return QString::fromLatin1(kChannelProps);
    case 2:
        return QString::fromLatin1(kAngleProps);
    default:
        return {};
    }
}

// Only the column name is spliced into the text, and it comes from this fixed set; the designation
// stays a bound parameter. A value outside the enum keeps the starting "A".
QString channelProperty(ChannelColumn column) {
    const char* name = "A";
    switch (column) {
    case ChannelColumn::A:
        name = "A";
        break;
    case ChannelColumn::i_x:
        name = "i_x";
        break;
    case ChannelColumn::z0:
        name = "z0";
        break;
    case ChannelColumn::Iy:
        name = "Iy";
        break;
    case ChannelColumn::I_y:
        name = "I_y";
        break;
    }
    return QStringLiteral("select %1 from SlotSteelParaOfHoriGirder where typecaption = ?")
        .arg(QLatin1String(name));
}

QString angleProperty(AngleColumn column) {
    const char* name = "A";
    switch (column) {
    case AngleColumn::x0:
        name = "x0";
        break;
    case AngleColumn::Ix:
        name = "Ix";
        break;
    case AngleColumn::i_y0:
        name = "i_y0";
        break;
    case AngleColumn::A:
        name = "A";
        break;
    }
    return QStringLiteral("select %1 from AngleIronSpec where typecaption = ?")
        .arg(QLatin1String(name));
}

} // namespace DmSql

// --- connection ---

TDmConnection::~TDmConnection() {
    // Close finalizes the cached statements before sqlite3_close; SQLite will not release a
    // connection that still has unfinalized statements.
    Close();
}

void TDmConnection::Open(const QString& fileName) {
    Close();
    // The name is stored before the checks, so a later Prepare on a failed connection can name the
    // file.
    m_fileName = fileName;
    if (!QFileInfo::exists(fileName)) {
        throw Error(QStringLiteral("The steel section database %1 is missing").arg(fileName));
    }
    sqlite3* db = nullptr;
    // Open failures do not throw here: rc is checked in the steps below, and a handle SQLite
    // returns with a failure still supplies the message.
    int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READONLY,
                             nullptr);
    long long tables = 0;
    if (rc == SQLITE_OK) {
        // Nothing writes the file while the plug-in runs: holding the shared lock spares each
        // lookup taking it again and re-reading the file header, two thirds of its cost.
        rc = sqlite3_exec(db, "pragma locking_mode = exclusive", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // Opening reads nothing yet; reading the schema shows whether this is a database. An
        // empty file passes for an empty database, which is no more use than a missing one.
        rc = sqlite3_exec(
            db, "select count(*) from sqlite_schema where type = 'table'",
            [](void* count, int, char** values, char**) {
                *static_cast<long long*>(count) = values[0] ? std::atoll(values[0]) : 0;
                return 0;
            },
            &tables, nullptr);
    }
    QString why;
    if (rc != SQLITE_OK) {
        // With no handle, only the result code can be described.
        why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else if (tables == 0) {
        why = QStringLiteral("it holds no tables");
    }
    if (!why.isEmpty()) {
        // On any failure the handle is closed and m_db stays null, since Close ran first, so the
        // connection is left unopened rather than half-open.
        sqlite3_close(db);
        throw Error(
            QStringLiteral("The steel section database %1 cannot be read: %2").arg(fileName, why));
    }
    m_db = db;
}

void TDmConnection::Close() {
    for (sqlite3_stmt* statement : std::as_const(m_statements)) {
        sqlite3_finalize(statement);
    }
    m_statements.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Returns a statement that stays owned by the cache; callers reset it and never finalize it.
sqlite3_stmt* TDmConnection::Prepare(const QString& sql) {
    if (!m_db) {
        throw Error(QStringLiteral("There is no connection to the steel section database %1")
                        .arg(m_fileName.isEmpty() ? QStringLiteral("db.mdb") : m_fileName));
    }
    if (sqlite3_stmt* cached = m_statements.value(sql)) {
        return cached;
    }
    QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, utf8.constData(), static_cast<int>(utf8.size()),
                                SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (rc != SQLITE_OK) {
        throw Error(QStringLiteral("Query \"%1\": %2").arg(sql, LastError()));
    }
    // A null statement comes from text with no SQL in it, and a non-blank tail means a second
    // statement follows; either one throws.
    if (!statement || !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        throw Error(QStringLiteral("Query \"%1\" must be exactly one statement").arg(sql));
    }
    // When the cache is full, every entry is finalized and the cache starts again. TDm::open
    // closes its query before calling Prepare, so no open query is left holding a finalized
    // statement.
    if (m_statements.size() >= kMaxCachedStatements) {
        for (sqlite3_stmt* old : std::as_const(m_statements)) {
            sqlite3_finalize(old);
        }
        m_statements.clear();
    }
    m_statements.insert(sql, statement);
    return statement;
}

QString TDmConnection::LastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection");
}

// --- query ---

void TDmQuery::Open(TDmConnection& connection, sqlite3_stmt* statement) {
    Close();
    m_connection = &connection;
    m_statement = statement;
    m_eof = false;
    try {
        // Steps to the first row at once, so Eof answers right after opening; a failed step resets
        // the statement and rethrows.
        Next();
    } catch (...) {
        Close();
        throw;
    }
}

void TDmQuery::Next() {
    if (!m_statement || m_eof) {
        return;
    }
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        return;
    }
    // Eof is set on both SQLITE_DONE and errors, so a failed step is never stepped again.
    m_eof = true;
    if (rc != SQLITE_DONE) {
        QString why = m_connection->LastError();
        QString sql = QString::fromUtf8(sqlite3_sql(m_statement));
        throw Error(QStringLiteral("Query \"%1\": %2").arg(sql, why));
    }
}

void TDmQuery::Close() {
    if (m_statement) {
        // The statement stays prepared in the connection's cache for the next lookup.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    m_statement = nullptr;
    m_eof = true;
}

int TDmQuery::FieldCount() const {
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

// Matching ignores case, and a closed query has no columns; either way a missing name gives -1.
int TDmQuery::FieldIndex(const QString& name) const {
    for (int i = 0; i < FieldCount(); ++i) {
        if (QString::fromUtf8(sqlite3_column_name(m_statement, i))
                .compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void TDmQuery::requireRow(int index) const {
    if (m_eof) {
        throw Error(QStringLiteral("The query has no current row"));
    }
    if (index < 0 || index >= FieldCount()) {
        // The message counts columns from 1: index 2 reports "no column 3".
        throw Error(QStringLiteral("The query has no column %1").arg(index + 1));
    }
}

double TDmQuery::FieldAsFloat(int index) const {
    requireRow(index);
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_NULL:
        throw Error(QStringLiteral("The column %1 is empty")
                        .arg(QString::fromUtf8(sqlite3_column_name(m_statement, index))));
    default:
        break;
    }
    // Text and blob cells are parsed from their text form, so a cell holding "12.5" reads as 12.5.
    QString text = FieldAsText(index);
    std::optional<double> value = parseFloat(text);
    if (!value) {
        throw Error(QStringLiteral("The column %1 holds \"%2\", which is not a number")
                        .arg(QString::fromUtf8(sqlite3_column_name(m_statement, index)), text));
    }
    return *value;
}

QString TDmQuery::FieldAsText(int index) const {
    requireRow(index);
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return formatGeneral(sqlite3_column_double(m_statement, index));
    case SQLITE_NULL:
        return {};
    default: {
        // The byte count is passed, so the cell's bytes need not end in a zero.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
    }
    }
}

// --- data object ---

void TDm::Connect(const QString& fileName) {
    // The query is reset first, because reopening the connection finalizes every cached statement,
    // including the one the query holds.
    m_query.Close();
    m_conn.Open(fileName);
}

void TDm::open(const QString& sql, std::initializer_list<Variant> params) {
    m_query.Close();
    sqlite3_stmt* statement = m_conn.Prepare(sql);
    // Only statements that do not write, return columns and take exactly as many parameters as
    // were given are run; each mismatch throws before anything is bound.
    if (!sqlite3_stmt_readonly(statement)) {
        throw Error(QStringLiteral("Query \"%1\" would change the database").arg(sql));
    }
    if (sqlite3_column_count(statement) == 0) {
        throw Error(QStringLiteral("Query \"%1\" returns no columns").arg(sql));
    }
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size())) {
        throw Error(QStringLiteral("Query \"%1\" takes %2 values, not %3")
                        .arg(sql)
                        .arg(sqlite3_bind_parameter_count(statement))
                        .arg(params.size()));
    }
    int index = 1;
    try {
        for (const Variant& value : params) {
            bind(m_conn, statement, index++, value);
        }
    } catch (...) {
        // Bindings made before the failing value are cleared, so the cached statement goes back to
        // the cache without them.
        sqlite3_clear_bindings(statement);
        throw;
    }
    m_query.Open(m_conn, statement);
}

// Turns any failure of open into false, with the query closed, for the lookups that answer with an
// empty result instead of an error.
bool TDm::RunQuery(const QString& sql, std::initializer_list<Variant> params) {
    try {
        open(sql, params);
        return true;
    } catch (...) {
        m_query.Close();
        return false;
    }
}

SectionModelList TDm::FillSectionModels(int kind) {
    SectionModelList list;
    QString sql = DmSql::sectionModels(kind);
    if (sql.isEmpty() || !RunQuery(sql)) {
        return list;
    }
    try {
        for (; !m_query.Eof(); m_query.Next()) {
            list.captions.append(m_query.FieldAsText(0));
        }
        // opened tells an empty result set apart from a failed query; a failure part way through
        // also leaves it false, with no captions.
        list.opened = true;
    } catch (...) {
        // A read that fails half way is a failed query: the list stays empty.
        list.captions.clear();
        m_query.Close();
    }
    return list;
}

void TDm::GetSectionProps(int kind, int typeId, double& area, double& inertia, double& modulus,
                          double& gyration) {
    QString sql = DmSql::sectionProps(kind);
    // With no query for the kind, a failed query or no matching row, the four outputs keep the
    // caller's values.
    if (sql.isEmpty() || !RunQuery(sql, {typeId}) || m_query.Eof()) {
        return;
    }
    try {
        double values[4];
        for (int i = 0; i < 4; ++i) {
            values[i] = roundTo3Decimals(m_query.FieldAsFloat(i));
        }
        // The outputs are assigned only after all four columns were read and rounded, so a failing
        // column changes none of them.
        area = values[0];
        inertia = values[1];
        modulus = values[2];
        gyration = values[3];
    } catch (...) {
        // A row that cannot be read changes none of the four.
    }
}

double TDm::FittingsPhi(int x) {
    try {
        if (RunQuery(QString::fromLatin1(DmSql::kFittingsPhi), {x}) && !m_query.Eof()) {
            return m_query.FieldAsFloat(0);
        }
    } catch (...) {
    }
    // -1 stands for "no value": a failed query, no row, or a first column that is not a number.
    return -1;
}

double TDm::QueryFloat(const QString& sql, std::initializer_list<Variant> params) {
    open(sql, params);
    if (m_query.Eof()) {
        // -3 stands for "no row". Preparing, binding and reading failures still throw, and the
        // query is left open on its row.
        return -3;
    }
    return m_query.FieldAsFloat(0);
}

double TDm::SteelMemberPhi(double slenderness) {
    // The two lookups print the slenderness differently, with formatGeneral here and FloatText(3,
    // ...) in LatticePhi, so each binds what its own formatter's text holds.
    double x = asPrinted(slenderness, [](double value) { return formatGeneral(value); });
    return QueryFloat(QString::fromLatin1(DmSql::kSteelMemberPhi), {x});
}

double TDm::LatticePhi(double slenderness) {
    double x = asPrinted(slenderness, [](double value) { return FloatText(3, value); });
    return QueryFloat(QString::fromLatin1(DmSql::kLatticePhi), {x});
}

double TDm::ChannelProperty(ChannelColumn column, const QString& designation) {
    return QueryFloat(DmSql::channelProperty(column), {designation});
}

double TDm::AngleProperty(AngleColumn column, const QString& designation) {
    return QueryFloat(DmSql::angleProperty(column), {designation});
}

void TDm::ValidCoefficient(double& value) {
    // The negated comparisons also send NaN to -1. Only values strictly between 0 and 1000 are
    // kept: 0 and 1000 become -1, and 999.9 stays.
    if (!(value > 0) || !(value < 1000)) {
        value = -1;
    }
}

QStringList TDm::FillCaptionList(const QString& sql) {
    // It served the lattice column's form only, which the earlier build does not have.
    if (isEarlyBuild()) {
        throw Error(QStringLiteral("The earlier build fills no caption lists"));
    }
    open(sql, {});
    QStringList captions;
    try {
        // The column is found by name, in any case, rather than by position, so the query may list
        // other columns before it.
        int column = m_query.FieldIndex(QStringLiteral("TypeCaption"));
        if (column < 0) {
            throw Error(QStringLiteral("Query \"%1\" has no column TypeCaption").arg(sql));
        }
        for (; !m_query.Eof(); m_query.Next()) {
            captions.append(m_query.FieldAsText(column));
        }
    } catch (...) {
        m_query.Close();
        throw;
    }
    // The query is closed on both paths, so its statement is reset before it goes back to the
    // cache.
    m_query.Close();
    return captions;
}

QString DatabaseFileName() {
    return LibraryFolder() + QStringLiteral("db.mdb");
}

TDm* Dm() {
    return g_dm;
}

void CreateDm(const QString& fileName) {
    // If Connect throws, g_dm still points at the new object without a connection, and its later
    // queries throw "There is no connection".
    delete g_dm;
    g_dm = new TDm;
    g_dm->Connect(fileName);
}

void DestroyDm() {
    delete g_dm;
    // Resetting the pointer makes a second DestroyDm harmless and makes Dm return null afterwards.
    g_dm = nullptr;
}

} // namespace tarvik
