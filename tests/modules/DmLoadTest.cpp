// Loading the plug-in beside a missing, a broken and a good "db.mdb": a file that cannot be
// opened is reported once through the crash reporter, whose log lies in the tmp folder below
// this program's folder, and loading goes on.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

fs::path programFolder() {
    return fs::canonical("/proc/self/exe").parent_path();
}

TEST(DmLibraryLoad, AFileThatCannotBeOpenedIsReportedOnce) {
    enum class Database { Missing, Broken, Good };
    const struct {
        const char* name;
        Database database;
        size_t reports;
    } cases[] = {
        {"missing", Database::Missing, 1},
        {"broken", Database::Broken, 1},
        {"good", Database::Good, 0},
    };
    const fs::path log = programFolder() / "tmp" / "tarvik-error.log";
    fs::create_directories(log.parent_path());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads its own copy of the library, so each copy starts afresh.
        const fs::path folder =
            fs::temp_directory_path() /
            ("tarvik-dm-load-" + std::string(c.name) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path library = folder / "libtarvik.so";
        fs::copy_file(TARVIK_LIBRARY, library);
        const fs::path database = folder / "db.mdb";
        if (c.database == Database::Broken) {
            std::ofstream(database) << "not a database at all";
        } else if (c.database == Database::Good) {
            fs::copy_file(TARVIK_DB_FILE, database);
        }
        fs::remove(log);

        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        const std::string reports = readText(log);
        dlclose(handle);

        EXPECT_EQ(occurrences(reports, "Error report:"), c.reports) << reports;
        if (c.reports > 0) {
            EXPECT_EQ(occurrences(reports, "Operation: Library load"), 1u) << reports;
            EXPECT_EQ(occurrences(reports, database.string()), 1u) << reports;
        }
        EXPECT_EQ(fs::exists(database), c.database != Database::Missing);
        fs::remove_all(folder);
    }
}

} // namespace
