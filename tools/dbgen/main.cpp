// Builds the steel section database "db.mdb" (SQLite) from the CSV tables under data/steel.
//
//   tarvik-dbgen <steel data folder> <output file>
//
// The file is written beside the output under a temporary name and renamed over it at the
// end, so a reader never meets a half-written database and a failed run leaves the old one.
#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A CSV file of the data folder: a header line and rows of plain comma-separated cells (the
// sources hold no quoted cells, so a quote is refused rather than half-understood).
class Table {
public:
    explicit Table(const fs::path& path) : m_path(path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw Failure("cannot read " + path.string());
        }
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty()) {
                continue;
            }
            if (line.find('"') != std::string::npos) {
                throw Failure(where(lineNumber) + "quoted cells are not supported");
            }
            std::vector<std::string> cells = split(line);
            if (m_columns.empty()) {
                for (size_t i = 0; i < cells.size(); ++i) {
                    m_columns[cells[i]] = i;
                }
                m_width = cells.size();
                continue;
            }
            if (cells.size() != m_width) {
                throw Failure(where(lineNumber) + "expected " + std::to_string(m_width) +
                              " cells, found " + std::to_string(cells.size()));
            }
            m_rows.push_back(std::move(cells));
            m_lineNumbers.push_back(lineNumber);
        }
        if (m_rows.empty()) {
            throw Failure(path.string() + ": no rows");
        }
    }

    size_t rowCount() const { return m_rows.size(); }

    const std::string& text(size_t row, const std::string& column) const {
        auto found = m_columns.find(column);
        if (found == m_columns.end()) {
            throw Failure(m_path.string() + ": no column \"" + column + "\"");
        }
        const std::string& cell = m_rows[row][found->second];
        if (cell.empty()) {
            throw Failure(where(m_lineNumbers[row]) + "column \"" + column + "\" is empty");
        }
        return cell;
    }

    double number(size_t row, const std::string& column) const {
        const std::string& cell = text(row, column);
        double value = 0;
        auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (ec != std::errc() || end != cell.data() + cell.size()) {
            throw Failure(where(m_lineNumbers[row]) + "column \"" + column + "\": \"" + cell +
                          "\" is not a number");
        }
        return value;
    }

private:
    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream stream(line);
        while (std::getline(stream, cell, ',')) {
            cells.push_back(cell);
        }
        if (line.back() == ',') {
            cells.emplace_back();
        }
        return cells;
    }

    std::string where(int lineNumber) const {
        return m_path.string() + ":" + std::to_string(lineNumber) + ": ";
    }

    fs::path m_path;
    std::map<std::string, size_t> m_columns;
    size_t m_width = 0;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<int> m_lineNumbers;
};

class Database {
public:
    explicit Database(const fs::path& path) {
        int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            sqlite3_close(m_db);
            throw Failure("cannot create " + path.string() + ": " + why);
        }
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string why = message ? message : "unknown error";
            sqlite3_free(message);
            throw Failure(why + " in: " + sql);
        }
    }

    // Inserts one row; the values are bound, captions as text and everything else as numbers.
    class Insert {
    public:
        Insert(Database& db, const std::string& sql) : m_db(db.m_db) {
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
                throw Failure(std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
            }
        }
        ~Insert() { sqlite3_finalize(m_statement); }
        Insert(const Insert&) = delete;
        Insert& operator=(const Insert&) = delete;

        Insert& integer(int index, long long value) {
            check(sqlite3_bind_int64(m_statement, index, value));
            return *this;
        }
        Insert& real(int index, double value) {
            check(sqlite3_bind_double(m_statement, index, value));
            return *this;
        }
        Insert& text(int index, const std::string& value) {
            check(sqlite3_bind_text(m_statement, index, value.c_str(),
                                    static_cast<int>(value.size()), SQLITE_TRANSIENT));
            return *this;
        }
        void run() {
            if (sqlite3_step(m_statement) != SQLITE_DONE) {
                throw Failure(sqlite3_errmsg(m_db));
            }
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }

    private:
        void check(int rc) {
            if (rc != SQLITE_OK) {
                throw Failure(sqlite3_errmsg(m_db));
            }
        }
        sqlite3* m_db;
        sqlite3_stmt* m_statement = nullptr;
    };

private:
    sqlite3* m_db = nullptr;
};

// A section table: the forms send a model's list position as its typeid, so typeid is the row
// number in the standard's order, and each caption names one row. Captions compare without
// regard to case, as text comparisons in the queries always did ("l50×5" finds "L50×5").
struct SectionTable {
    std::string name;
    std::string captionPrefix;
    // Database column ← CSV column, in the database's column order after typeid, typecaption.
    std::vector<std::pair<std::string, std::string>> columns;
};

void writeSections(Database& db, const Table& source, const SectionTable& table) {
    std::string create =
        "CREATE TABLE " + table.name +
        " (typeid INTEGER PRIMARY KEY NOT NULL, typecaption TEXT NOT NULL UNIQUE COLLATE NOCASE";
    std::string insert = "INSERT INTO " + table.name + " VALUES (?, ?";
    for (const auto& column : table.columns) {
        create += ", " + column.first + " REAL NOT NULL";
        insert += ", ?";
    }
    db.execute(create + ")");
    Database::Insert row(db, insert + ")");
    std::set<std::string> captions;
    for (size_t i = 0; i < source.rowCount(); ++i) {
        std::string caption = table.captionPrefix + source.text(i, "designation");
        if (!captions.insert(caption).second) {
            throw Failure(table.name + ": the designation " + caption + " appears twice");
        }
        row.integer(1, static_cast<long long>(i)).text(2, caption);
        int index = 3;
        for (const auto& column : table.columns) {
            row.real(index++, source.number(i, column.second));
        }
        row.run();
    }
}

// φ of class b by slenderness 0, 1, …, 250; both tables hold the same values.
void writeStability(Database& db, const Table& source) {
    db.execute(
        "CREATE TABLE ValueOfFyAboutSteel (x REAL PRIMARY KEY NOT NULL, Value REAL NOT NULL)");
    db.execute("CREATE TABLE ValueOfFyAboutFittings (x INTEGER PRIMARY KEY NOT NULL, Value REAL "
               "NOT NULL)");
    Database::Insert steel(db, "INSERT INTO ValueOfFyAboutSteel VALUES (?, ?)");
    Database::Insert fittings(db, "INSERT INTO ValueOfFyAboutFittings VALUES (?, ?)");
    for (size_t i = 0; i < source.rowCount(); ++i) {
        double x = source.number(i, "lambda");
        double phi = source.number(i, "phi_b");
        if (x != static_cast<double>(i)) {
            throw Failure("the slenderness must run 0, 1, 2, … without gaps; row " +
                          std::to_string(i) + " holds " + source.text(i, "lambda"));
        }
        if (!(phi > 0 && phi <= 1)) {
            throw Failure("φ at slenderness " + source.text(i, "lambda") + " is out of (0, 1]");
        }
        steel.real(1, x).real(2, phi).run();
        fittings.integer(1, static_cast<long long>(i)).real(2, phi).run();
    }
    if (source.rowCount() != 251) {
        throw Failure("the φ table must cover the slenderness 0 … 250");
    }
}

void generate(const fs::path& dataFolder, const fs::path& output) {
    Table iBeams(dataFolder / "gbt706_2016_i_beams.csv");
    Table channels(dataFolder / "gbt706_2016_channels.csv");
    Table angles(dataFolder / "gbt706_2016_equal_angles.csv");
    Table phi(dataFolder / "gb50017_2017_phi_q235.csv");

    Database db(output);
    db.execute("BEGIN");
    writeSections(db, iBeams,
                  {"OtherSteelParaOfHoriGirder",
                   "I",
                   {{"A", "A"}, {"Ix", "Ix"}, {"Wx", "Wx"}, {"I_x", "ix"}}});
    writeSections(db, channels,
                  {"SlotSteelParaOfHoriGirder",
                   "[",
                   {{"A", "A"},
                    {"Ix", "Ix"},
                    {"Wx", "Wx"},
                    {"I_x", "ix"},
                    {"z0", "z0"},
                    {"Iy", "Iy"},
                    {"I_y", "iy"}}});
    writeSections(
        db, angles,
        {"SB_RegularAngleSteel", "", {{"A", "A"}, {"Ix", "Ix"}, {"WxMin", "Wx"}, {"I_x", "ix"}}});
    writeSections(db, angles,
                  {"AngleIronSpec", "", {{"x0", "z0"}, {"Ix", "Ix"}, {"i_y0", "iy0"}, {"A", "A"}}});
    writeStability(db, phi);
    db.execute("COMMIT");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <steel data folder> <output file>\n", argv[0]);
        return 2;
    }
    const fs::path output = argv[2];
    fs::path temporary = output;
    temporary += ".tmp" + std::to_string(::getpid());
    try {
        if (output.has_parent_path()) {
            fs::create_directories(output.parent_path());
        }
        fs::remove(temporary);
        generate(argv[1], temporary);
        fs::rename(temporary, output);
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        std::fprintf(stderr, "tarvik-dbgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
