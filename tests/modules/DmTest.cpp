// The data object over a small database each test builds, and over the generated "db.mdb".
#include "modules/Dm.h"

#include "TestSupport.h"
#include "platform/Edition.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvik;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs all statements in the text through one sqlite3_exec call. On failure it copies SQLite's
// message before freeing it, using "?" when SQLite gave none, and throws it as std::runtime_error,
// so a bad fixture stops the test during setup.
void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(why);
    }
}

// Rows are inserted out of typeid order, and the column names are spelled in other cases than
// the queries use.
void writeFixture(const QString& path) {
    // sqlite3_open creates the file when it is missing, so this builds a new database at the
    // temporary path.
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        throw std::runtime_error("cannot create fixture");
    }
    // The I10 row holds 12.3456 and the exact halves 0.0625 and 0.1875 to exercise rounding.
    // SB_RegularAngleSteel stays empty, the steel table has rows only at x 57 and 57.5, and the
    // fittings row at x 4 holds NULL.
    execute(db, R"(
        CREATE TABLE OtherSteelParaOfHoriGirder (TYPEID INTEGER, TypeCaption TEXT,
                                                 a REAL, IX REAL, wx REAL, i_X REAL);
        INSERT INTO OtherSteelParaOfHoriGirder VALUES (1, 'I12', 17.8, 436, 72.7, 4.95);
        INSERT INTO OtherSteelParaOfHoriGirder VALUES (0, 'I10', 12.3456, 0.0625, 0.1875, 4);
        CREATE TABLE SlotSteelParaOfHoriGirder (typeid INTEGER, typecaption TEXT, A REAL,
            Ix REAL, Wx REAL, I_x REAL, z0 REAL, Iy REAL, I_y REAL);
        INSERT INTO SlotSteelParaOfHoriGirder VALUES (0, '[5', 6.925, 26, 10.4, 1.94, 1.35, 8.3, 1.1);
        CREATE TABLE SB_RegularAngleSteel (typeid INTEGER, typecaption TEXT, A REAL, Ix REAL,
                                           WxMin REAL, I_x REAL);
        CREATE TABLE AngleIronSpec (typeid INTEGER, typecaption TEXT, x0 REAL, Ix REAL,
                                    i_y0 REAL, A REAL);
        INSERT INTO AngleIronSpec VALUES (1, 'L20×4', 0.64, 0.5, 0.38, 1.459);
        INSERT INTO AngleIronSpec VALUES (0, 'L20×3', 0.6, 0.4, 0.39, 1.132);
        CREATE TABLE ValueOfFyAboutSteel (x REAL, Value REAL);
        INSERT INTO ValueOfFyAboutSteel VALUES (57, 0.823);
        INSERT INTO ValueOfFyAboutSteel VALUES (57.5, 0.5);
        CREATE TABLE ValueOfFyAboutFittings (x INTEGER, Value REAL);
        INSERT INTO ValueOfFyAboutFittings VALUES (3, 0.999);
        INSERT INTO ValueOfFyAboutFittings VALUES (4, NULL);
    )");
    // The handle is closed before the fixture returns, so the file is complete on disk when TDm
    // opens it.
    sqlite3_close(db);
}

// Each test gets a fresh temporary folder and database. m_dm is declared after m_dir, so it is
// destroyed first, and the connection goes away before QTemporaryDir deletes the folder.
class DmFixture : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, so the test body runs against no file.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("db.mdb"));
        writeFixture(m_path);
        // Connect raises Error on failure, and gtest reports that as a failure of the test.
        m_dm.Connect(m_path);
    }

    QTemporaryDir m_dir;
    QString m_path;
    TDm m_dm;
};

// One row of the expected result of FillSectionModels: whether the list opened and its captions in
// order.
struct ModelsCase {
    int kind;
    bool opened;
    QStringList captions;
};

// For kind 0 the rows were inserted as I12 then I10, so the expected I10, I12 shows the ordering
// by typeid. Kind 3 and the negative kind have no table, which gives an unopened, empty list.
TEST_F(DmFixture, SectionModelsComeInTypeidOrderAndKindThreeHasNone) {
    const ModelsCase cases[] = {
        {0, true, {QStringLiteral("I10"), QStringLiteral("I12")}},
        {1, true, {QStringLiteral("[5")}},
        {2, true, {}},  // an empty table still opens
        {3, false, {}}, // the tube has no table
        {-1, false, {}},
    };
    for (const ModelsCase& c : cases) {
        // Each kind is checked on the same connection, so a failed kind must not spoil the next
        // one.
        SectionModelList list = m_dm.FillSectionModels(c.kind);
        EXPECT_EQ(list.opened, c.opened) << "kind " << c.kind;
        EXPECT_EQ(list.captions, c.captions) << "kind " << c.kind;
    }
}

// The values are compared with EXPECT_EQ on doubles, so they must match the three-decimal results
// exactly.
TEST_F(DmFixture, SectionPropsAreRoundedToThreeDecimalsHalvesToEven) {
    double area = 0, inertia = 0, modulus = 0, gyration = 0;
    m_dm.GetSectionProps(0, 0, area, inertia, modulus, gyration);
    EXPECT_EQ(area, 12.346);   // stored 12.3456
    EXPECT_EQ(inertia, 0.062); // stored 0.0625, an exact half: down to the even 62
    EXPECT_EQ(modulus, 0.188); // stored 0.1875, an exact half: up to the even 188
    EXPECT_EQ(gyration, 4.0);

    // Kind 1 reads the channel table, where gyration comes from the I_x column of row typeid 0
    // (1.94).
    m_dm.GetSectionProps(1, 0, area, inertia, modulus, gyration);
    EXPECT_EQ(area, 6.925);
    EXPECT_EQ(gyration, 1.94);
}

// The outputs are preset to 1, 2, 3 and 4 so that any write by GetSectionProps when no row is
// found shows up as a changed value.
TEST_F(DmFixture, SectionPropsWithoutARowLeaveTheFourValues) {
    const struct {
        int kind;
        int typeId;
        const char* why;
    } cases[] = {
        {0, 99, "no such typeid"},
        {2, 0, "an empty table"},
        {3, 0, "the tube kind has no table"},
    };
    // Each case gets fresh sentinels, so a write in one case cannot hide behind the next.
    for (const auto& c : cases) {
        double area = 1, inertia = 2, modulus = 3, gyration = 4;
        m_dm.GetSectionProps(c.kind, c.typeId, area, inertia, modulus, gyration);
        EXPECT_EQ(area, 1) << c.why;
        EXPECT_EQ(inertia, 2) << c.why;
        EXPECT_EQ(modulus, 3) << c.why;
        EXPECT_EQ(gyration, 4) << c.why;
    }
}

// FittingsPhi gives -1 both when no row has that x and when the row's value is NULL.
TEST_F(DmFixture, FittingsPhiIsMinusOneWithoutAUsableRow) {
    EXPECT_EQ(m_dm.FittingsPhi(3), 0.999);
    EXPECT_EQ(m_dm.FittingsPhi(5), -1); // no row
    EXPECT_EQ(m_dm.FittingsPhi(4), -1); // an empty value is no number
}

// QueryFloat signals "no row" with -3; ValidCoefficient then turns -3 into -1.
TEST_F(DmFixture, QueryFloatGivesMinusThreeWithoutARowAndRaisesOnFailure) {
    EXPECT_EQ(m_dm.SteelMemberPhi(57), 0.823);
    EXPECT_EQ(m_dm.LatticePhi(57), 0.823);
    // Printed to three decimals the slenderness 57.4996 reads 57.5; in shortest form it does not.
    EXPECT_EQ(m_dm.LatticePhi(57.4996), 0.5);
    EXPECT_EQ(m_dm.SteelMemberPhi(57.4996), -3);

    // 58 lies between the stored x values 57 and 57.5, so no row matches and the raw result is -3.
    double phi = m_dm.SteelMemberPhi(58);
    EXPECT_EQ(phi, -3);
    // ValidCoefficient changes its argument in place: -3 is not above zero, so it becomes -1.
    TDm::ValidCoefficient(phi);
    EXPECT_EQ(phi, -1);

    // The designation lookups match on typecaption. "L20×4" contains a non-ASCII sign, and it
    // still finds the row with typeid 1 (0.38).
    EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::I_y, QStringLiteral("[5")), 1.1);
    EXPECT_EQ(m_dm.AngleProperty(AngleColumn::i_y0, QStringLiteral("L20×4")), 0.38);

    // A missing table raises Error rather than returning -3, so "no row" and "failed query" stay
    // apart.
    EXPECT_THROW(m_dm.QueryFloat(QStringLiteral("select Value from NoSuchTable")), Error);
    EXPECT_THROW(
        m_dm.QueryFloat(QStringLiteral("select Value from ValueOfFyAboutFittings where x=4"), {}),
        Error)
        << "a value that is no number";
    // kFittingsPhi holds a `?`; passing an empty value list leaves it without a value, which
    // raises Error.
    EXPECT_THROW(m_dm.QueryFloat(QString::fromLatin1(DmSql::kFittingsPhi), {}), Error)
        << "a missing value for the ?";
    // RunQuery reports a statement that does not compile by returning false instead of raising.
    EXPECT_FALSE(m_dm.RunQuery(QStringLiteral("select nonsense from")));
}

// The kept range is open at both ends, 0 < value < 1000. NaN fails every comparison and so becomes
// -1 like 0, -3 and 1000.
TEST(Dm, ValidCoefficientKeepsOnlyValuesAboveZeroAndBelowAThousand) {
    const struct {
        double value;
        double expected;
    } cases[] = {
        {0.5, 0.5}, {999.9, 999.9}, {0, -1}, {-3, -1}, {1000, -1}, {NAN, -1},
    };
    // value is a copy because ValidCoefficient writes into its argument.
    for (const auto& c : cases) {
        double value = c.value;
        TDm::ValidCoefficient(value);
        EXPECT_EQ(value, c.expected) << c.value;
    }
}

// The angle rows were inserted as L20×4 then L20×3, so the result L20×3, L20×4 shows typeid order.
// Query().Active() being false afterwards shows the list leaves no query open.
TEST_F(DmFixture, CaptionListReadsTypeCaptionWhateverItsCaseAndClosesTheQuery) {
    EXPECT_THAT(m_dm.FillCaptionList(QString::fromLatin1(DmSql::kAngleCaptions)),
                ElementsAre(QStringLiteral("L20×3"), QStringLiteral("L20×4")));
    EXPECT_FALSE(m_dm.Query().Active());
    EXPECT_THAT(
        m_dm.FillCaptionList(QStringLiteral("select TYPECAPTION from SlotSteelParaOfHoriGirder")),
        ElementsAre(QStringLiteral("[5")));

    // A query whose column is not typecaption, or whose table is missing, raises Error instead of
    // giving an empty list.
    EXPECT_THROW(m_dm.FillCaptionList(QStringLiteral("select A from AngleIronSpec")), Error);
    EXPECT_THROW(m_dm.FillCaptionList(QStringLiteral("select typecaption from NoSuchTable")),
                 Error);

    // The earlier build has no lattice column form, which was the only one to fill these.
    ScopedEdition early(Edition::Early);
    // With the edition set to Early, the call must raise, and the message test::errorOf takes from
    // it must be this text.
    EXPECT_EQ(
        test::errorOf([&] { m_dm.FillCaptionList(QString::fromLatin1(DmSql::kAngleCaptions)); }),
        QStringLiteral("The earlier build fills no caption lists"));
}

// Where a value used to be appended, the text now holds a `?`; putting the value back gives the
// text the callers sent before.
TEST(DmSql, TextsKeepTheirMeaning) {
    // Each case pairs a DmSql text and the value for its `?` with the full statement text. Doubled
    // spaces and mixed case must match character for character.
    const struct {
        QString text;
        QString value;
        const char* original;
    } cases[] = {
        {DmSql::sectionModels(0),
         {},
         "Select  typecaption from OtherSteelParaOfHoriGirder order by typeid"},
        {DmSql::sectionModels(1),
         {},
         "Select  typecaption from SlotSteelParaOfHoriGirder order by typeid"},
        {DmSql::sectionModels(2),
         {},
         "Select  typecaption from SB_RegularAngleSteel order by typeid"},
        {DmSql::kChannelCaptions,
         {},
         "select typecaption from SlotSteelParaOfHoriGirder order by typeid"},
        {DmSql::kAngleCaptions, {}, "select typecaption from AngleIronSpec order by typeid"},
        {DmSql::sectionProps(0), "7",
         "Select  A,Ix,Wx,I_x from OtherSteelParaOfHoriGirder Where typeid=7"},
        {DmSql::sectionProps(1), "7",
         "Select  A,Ix,Wx,I_x from SlotSteelParaOfHoriGirder  Where typeid=7"},
        {DmSql::sectionProps(2), "7",
         "Select A,Ix,WxMin,I_x from SB_RegularAngleSteel  Where typeid=7"},
        {DmSql::kFittingsPhi, "42", "Select Value from ValueOfFyAboutFittings where x =42"},
        {DmSql::kSteelMemberPhi, "80", "select Value from ValueOfFyAboutSteel where x= 80"},
        {DmSql::kLatticePhi, "57", "select value from ValueOfFyAboutSteel where x=57"},
        {DmSql::channelProperty(ChannelColumn::i_x), "'[10'",
         "select i_x from SlotSteelParaOfHoriGirder where typecaption = '[10'"},
        {DmSql::channelProperty(ChannelColumn::I_y), "'[10'",
         "select I_y from SlotSteelParaOfHoriGirder where typecaption = '[10'"},
        {DmSql::angleProperty(AngleColumn::i_y0), "'L50×5'",
         "select i_y0 from AngleIronSpec where typecaption = 'L50×5'"},
    };
    // QString::replace changes every `?` in the copy, so a text with two placeholders would get
    // the value twice.
    for (const auto& c : cases) {
        QString text = c.text;
        EXPECT_EQ(text.replace(QLatin1Char('?'), c.value), QString::fromUtf8(c.original));
    }
    // Kind 3 has no table, so both builders give an empty text, which is what lets
    // FillSectionModels and GetSectionProps report nothing for it.
    EXPECT_TRUE(DmSql::sectionModels(3).isEmpty());
    EXPECT_TRUE(DmSql::sectionProps(3).isEmpty());
}

// The statement is prepared once here. Two lookups follow, one with a row (3 → 0.999) and one
// without (9 → -1). Preparing the same text again must return the same pointer, so statements are
// kept per text and stay reusable after a lookup.
TEST_F(DmFixture, ALookupReusesThePreparedStatementOfItsText) {
    const QString sql = QString::fromLatin1(DmSql::kFittingsPhi);
    sqlite3_stmt* statement = m_dm.Conn().Prepare(sql);
    EXPECT_EQ(m_dm.FittingsPhi(3), 0.999);
    EXPECT_EQ(m_dm.FittingsPhi(9), -1);
    EXPECT_EQ(m_dm.Conn().Prepare(sql), statement);
}

// --- a missing or broken file ---

struct BrokenFile {
    // Used only in SCOPED_TRACE to tell the cases apart.
    const char* name;
    // An empty but non-null array means the file exists and has zero bytes.
    QByteArray bytes; // null: the file does not exist
};

// Each case is a missing file, a file of non-SQLite bytes, or an empty file. Connect must raise an
// Error naming the path and leave Conn() disconnected. A missing file must not be created, and an
// existing one must keep its bytes.
TEST(DmBrokenFile, LookupsFailAsQueriesDoAndTheFileIsNeverCreated) {
    const BrokenFile cases[] = {
        {"missing", QByteArray()},
        {"not a database", QByteArray("Standard Jet DB\0 this is no SQLite file", 40)},
        {"empty", QByteArray("")},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        // Only the null case skips writing, so "missing" really has no file.
        if (!c.bytes.isNull()) {
            test::writeFile(path, c.bytes);
        }
        TDm dm;
        try {
            dm.Connect(path);
            ADD_FAILURE() << "connecting must fail";
        } catch (const Error& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(path.toStdString()));
        }
        EXPECT_FALSE(dm.Conn().Connected());
        EXPECT_EQ(QFileInfo::exists(path), !c.bytes.isNull());

        // RunQuery, FillSectionModels, GetSectionProps and FittingsPhi absorb the failure with
        // false, an unopened list, untouched outputs (1+2+3+4 = 10) and -1. SteelMemberPhi,
        // ChannelProperty and FillCaptionList raise Error like a failed query.
        EXPECT_FALSE(dm.RunQuery(QString::fromLatin1(DmSql::kIBeamModels)));
        SectionModelList models = dm.FillSectionModels(0);
        EXPECT_FALSE(models.opened);
        EXPECT_TRUE(models.captions.isEmpty());
        double area = 1, inertia = 2, modulus = 3, gyration = 4;
        dm.GetSectionProps(0, 0, area, inertia, modulus, gyration);
        EXPECT_EQ(area + inertia + modulus + gyration, 10);
        EXPECT_EQ(dm.FittingsPhi(80), -1);
        EXPECT_THROW(dm.SteelMemberPhi(80), Error);
        EXPECT_THROW(dm.ChannelProperty(ChannelColumn::A, QStringLiteral("[10")), Error);
        EXPECT_THROW(dm.FillCaptionList(QString::fromLatin1(DmSql::kChannelCaptions)), Error);
        EXPECT_EQ(test::readFile(path), c.bytes);
    }
}

// --- the generated database ---

const QString kGenerated = QStringLiteral(TARVIK_DB_FILE);

// A CSV file of the sources, as rows of column → cell.
std::vector<std::map<std::string, std::string>> readCsv(const char* name) {
    // The path is TARVIK_STEEL_DATA plus the name. The first line is the header, and every later
    // line is split at each comma with no quote handling.
    std::ifstream in(std::string(TARVIK_STEEL_DATA) + "/" + name);
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, ',')) {
            cells.push_back(cell);
        }
        // Only the first line becomes the header. A header-only or unreadable file leaves rows
        // empty and raises below.
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // A row with fewer cells than the header lacks the missing columns as keys, and cells
        // beyond the header are dropped.
        for (size_t i = 0; i < cells.size() && i < header.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        throw std::runtime_error(std::string("cannot read ") + name);
    }
    return rows;
}

// row.at raises std::out_of_range for a missing column, and std::stod raises for text that is no
// number, so a bad source cell fails the test instead of reading as zero.
double number(const std::map<std::string, std::string>& row, const char* column) {
    return std::stod(row.at(column));
}

class DmGenerated : public ::testing::Test {
protected:
    // The generated file is opened in place, not copied. DmReadOnly checks that the lookups do not
    // write to such a file.
    void SetUp() override { m_dm.Connect(kGenerated); }
    TDm m_dm;
};

// Kind 0, typeid 0 is I10. x runs from 0 to 250, so 251 finds no row: SteelMemberPhi gives the raw
// -3 and FittingsPhi gives -1.
TEST_F(DmGenerated, SampleValuesOfTheStandards) {
    double area = 0, inertia = 0, modulus = 0, gyration = 0;
    m_dm.GetSectionProps(0, 0, area, inertia, modulus, gyration); // I10
    EXPECT_EQ(area, 14.33);
    EXPECT_EQ(inertia, 245);
    EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::z0, QStringLiteral("[10")), 1.52);
    EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::Iy, QStringLiteral("[10")), 25.6);
    EXPECT_EQ(m_dm.AngleProperty(AngleColumn::i_y0, QStringLiteral("L50×5")), 0.98);
    EXPECT_EQ(m_dm.SteelMemberPhi(80), 0.687);
    EXPECT_EQ(m_dm.LatticePhi(80), 0.687);
    EXPECT_EQ(m_dm.FittingsPhi(80), 0.687);
    EXPECT_EQ(m_dm.SteelMemberPhi(250), 0.123);
    EXPECT_EQ(m_dm.FittingsPhi(250), 0.123);
    EXPECT_EQ(m_dm.SteelMemberPhi(251), -3);
    EXPECT_EQ(m_dm.FittingsPhi(251), -1);
    // Text comparisons ignore case, as they always did.
    EXPECT_EQ(m_dm.AngleProperty(AngleColumn::i_y0, QStringLiteral("l50×5")), 0.98);
}

// A key count equal to the row count, with min 0 and max rows-1, means the keys are exactly 0 to
// rows-1. For example, 45 I-beams have typeids 0 to 44, each once.
TEST_F(DmGenerated, EveryTableHasItsRowsAndTypeidRunsWithoutGaps) {
    const struct {
        const char* table;
        int rows;
        bool typed;
    } cases[] = {
        {"OtherSteelParaOfHoriGirder", 45, true}, {"SlotSteelParaOfHoriGirder", 41, true},
        {"SB_RegularAngleSteel", 115, true},      {"AngleIronSpec", 115, true},
        {"ValueOfFyAboutSteel", 251, false},      {"ValueOfFyAboutFittings", 251, false},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // QueryFloat returns count(*) as a floating value, which compares equal to the int count.
        EXPECT_EQ(m_dm.QueryFloat(QStringLiteral("select count(*) from ") + table), c.rows)
            << c.table;
        const QString key = c.typed ? QStringLiteral("typeid") : QStringLiteral("x");
        EXPECT_EQ(
            m_dm.QueryFloat(QStringLiteral("select count(distinct %1) from %2").arg(key, table)),
            c.rows)
            << c.table;
        EXPECT_EQ(m_dm.QueryFloat(QStringLiteral("select min(%1) from %2").arg(key, table)), 0)
            << c.table;
        EXPECT_EQ(m_dm.QueryFloat(QStringLiteral("select max(%1) from %2").arg(key, table)),
                  c.rows - 1)
            << c.table;
    }
}

// Each kind's list, position by position, is the standard's order, and each position's
// properties are that row's values.
TEST_F(DmGenerated, SectionTablesHoldTheSourcesRowByRow) {
    // Each entry names the kind, its CSV source, the prefix that turns a designation into a
    // caption ("I" + "10" gives "I10"; equal angles have none) and the CSV column holding the
    // modulus.
    const struct {
        int kind;
        const char* file;
        const char* prefix;
        const char* modulus;
    } kinds[] = {
        {0, "gbt706_2016_i_beams.csv", "I", "Wx"},
        {1, "gbt706_2016_channels.csv", "[", "Wx"},
        {2, "gbt706_2016_equal_angles.csv", "", "Wx"},
    };
    for (const auto& k : kinds) {
        auto rows = readCsv(k.file);
        SectionModelList models = m_dm.FillSectionModels(k.kind);
        ASSERT_TRUE(models.opened);
        ASSERT_EQ(models.captions.size(), static_cast<qsizetype>(rows.size())) << k.file;
        // The typeid passed is the CSV position i, so this also checks that typeid order follows
        // the source's row order.
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            SCOPED_TRACE(k.prefix + row.at("designation"));
            EXPECT_EQ(models.captions[static_cast<qsizetype>(i)].toStdString(),
                      k.prefix + row.at("designation"));
            double area = 0, inertia = 0, modulus = 0, gyration = 0;
            m_dm.GetSectionProps(k.kind, static_cast<int>(i), area, inertia, modulus, gyration);
            EXPECT_EQ(area, number(row, "A"));
            EXPECT_EQ(inertia, number(row, "Ix"));
            EXPECT_EQ(modulus, number(row, k.modulus));
            EXPECT_EQ(gyration, number(row, "ix"));
        }
    }
}

TEST_F(DmGenerated, DesignationLookupsHoldTheSources) {
    // A channel caption is "[" plus the designation. The angle columns x0 and i_y0 are compared
    // with the CSV columns z0 and iy0.
    for (const auto& row : readCsv("gbt706_2016_channels.csv")) {
        const QString caption = QStringLiteral("[") + QString::fromStdString(row.at("designation"));
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::A, caption), number(row, "A"));
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::i_x, caption), number(row, "ix"));
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::z0, caption), number(row, "z0"));
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::Iy, caption), number(row, "Iy"));
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::I_y, caption), number(row, "iy"));
    }
    for (const auto& row : readCsv("gbt706_2016_equal_angles.csv")) {
        const QString caption = QString::fromStdString(row.at("designation"));
        SCOPED_TRACE(row.at("designation"));
        EXPECT_EQ(m_dm.AngleProperty(AngleColumn::x0, caption), number(row, "z0"));
        EXPECT_EQ(m_dm.AngleProperty(AngleColumn::Ix, caption), number(row, "Ix"));
        EXPECT_EQ(m_dm.AngleProperty(AngleColumn::i_y0, caption), number(row, "iy0"));
        EXPECT_EQ(m_dm.AngleProperty(AngleColumn::A, caption), number(row, "A"));
    }
    // Only the first three channel captions are checked, in typeid order.
    EXPECT_THAT(m_dm.FillCaptionList(QString::fromLatin1(DmSql::kChannelCaptions)).mid(0, 3),
                ElementsAre(QStringLiteral("[5"), QStringLiteral("[6.3"), QStringLiteral("[6.5")));
}

// SteelMemberPhi takes the slenderness as a double. FittingsPhi takes an int, so x is truncated
// before the call.
TEST_F(DmGenerated, PhiTablesHoldClassBOfTheSources) {
    for (const auto& row : readCsv("gb50017_2017_phi_q235.csv")) {
        const double x = number(row, "lambda");
        SCOPED_TRACE(x);
        EXPECT_EQ(m_dm.SteelMemberPhi(x), number(row, "phi_b"));
        EXPECT_EQ(m_dm.FittingsPhi(static_cast<int>(x)), number(row, "phi_b"));
    }
}

// A designation is a value the user can edit: whatever it holds, it can only name a model.
TEST_F(DmGenerated, ADesignationHoldingSqlFindsNoRow) {
    // The designations carry quotes, comment marks, semicolons, a union and an empty text. Each
    // must match no caption and give -3.
    const char* designations[] = {
        "[10' or '1'='1",
        "[10' or 1=1 --",
        "[10'; drop table SlotSteelParaOfHoriGirder; --",
        "x' union select 999 --",
        "[10;",
        "'",
        "[10'",
        "",
    };
    for (const char* text : designations) {
        const QString designation = QString::fromUtf8(text);
        EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::A, designation), -3) << text;
        EXPECT_EQ(m_dm.AngleProperty(AngleColumn::A, designation), -3) << text;
    }
    // After those lookups, "[10" still reads 12.74 and the channel table still holds 41 rows, so
    // no designation changed the table.
    EXPECT_EQ(m_dm.ChannelProperty(ChannelColumn::A, QStringLiteral("[10")), 12.74);
    EXPECT_EQ(m_dm.QueryFloat(QStringLiteral("select count(*) from SlotSteelParaOfHoriGirder")),
              41);
}

// Works on a copy of the generated file. Its bytes and modification time are recorded first, and
// every lookup and write attempt must leave both unchanged.
TEST(DmReadOnly, LookupsAndWriteAttemptsLeaveTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    ASSERT_TRUE(QFile::copy(kGenerated, path));
    const QByteArray before = test::readFile(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    TDm dm;
    dm.Connect(path);
    double area = 0, inertia = 0, modulus = 0, gyration = 0;
    // 45 is the I-beam row count, so every kind-0 typeid is read. FittingsPhi runs over x 0 to 44
    // as well.
    for (int i = 0; i < 45; ++i) {
        dm.GetSectionProps(0, i, area, inertia, modulus, gyration);
        dm.FittingsPhi(i);
    }
    dm.SteelMemberPhi(80);
    // The designation holds a delete statement, and it is looked up like any other caption.
    dm.ChannelProperty(ChannelColumn::A, QStringLiteral("[10'; delete from AngleIronSpec; --"));
    dm.FillCaptionList(QString::fromLatin1(DmSql::kAngleCaptions));

    // The lookups refuse statements that write...
    EXPECT_FALSE(dm.RunQuery(QStringLiteral("delete from ValueOfFyAboutSteel")));
    // QueryFloat raises Error for a writing statement, even one that returns a row.
    EXPECT_THROW(dm.QueryFloat(QStringLiteral("delete from ValueOfFyAboutSteel returning x")),
                 Error);
    // ...and the connection itself cannot write.
    for (const char* sql : {"delete from ValueOfFyAboutSteel", "create table Extra (x integer)",
                            "pragma user_version = 7"}) {
        // The statements are prepared on the connection directly, past the lookups. sqlite3_step
        // must answer SQLITE_READONLY, so the connection itself refuses to write.
        sqlite3_stmt* statement = dm.Conn().Prepare(QString::fromLatin1(sql));
        EXPECT_EQ(sqlite3_step(statement), SQLITE_READONLY) << sql;
        // The reset leaves each statement ready again in case the connection reuses it.
        sqlite3_reset(statement);
    }
    EXPECT_EQ(dm.QueryFloat(QStringLiteral("select count(*) from ValueOfFyAboutSteel")), 251);

    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    // Only db.mdb may remain in the folder, so opening the file left no journal or WAL file beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("db.mdb")})
        << "no journal beside the file";
}

} // namespace
