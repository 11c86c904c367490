/*
 * Builds the Debian package with CPack and inspects the result with dpkg-deb. The fixture packs
 * into a temporary folder and remembers the .deb it finds there; the test then reads its control
 * fields, its file list and its extracted files, and finally starts the extracted binary. Two
 * small parsers turn the tools' text into names that matchers can compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/runtime/ContentFolder.h"
#include "tests/support/HemlineProcess.h"
#include "tests/support/TextFiles.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::ReadText;
using test::RunProgram;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::StartsWith;

// Paths of the regular files in `dpkg-deb --contents` output, without the leading "./".
std::set<std::string> ListedFiles(const std::string& listing) {
    // Relies on the listing's tar-like lines: the first character is the file type, so only lines
    // starting with '-' count and directories or links are skipped. A line ending in "
    // ./usr/bin/hemline" gives "usr/bin/hemline", since the three characters " ./" are cut off.
    std::set<std::string> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t path = line.find(" ./");
        if (line.starts_with('-') && path != std::string::npos) files.insert(line.substr(path + 3));
    }
    return files;
}

// The package names of a Depends field: "a (>= 1), b | c" gives a, b, c.
std::vector<std::string> PackageNames(const std::string& depends) {
    std::vector<std::string> names;
    std::string name;
    bool inVersion = false;
    // The added comma flushes the last name, which has no separator of its own. An empty field
    // therefore yields an empty list, as empty names are not stored.
    for (const char c : depends + ",") {
        if (c == '(') inVersion = true;
        if (c == ')') inVersion = false;
        // The ')' has just cleared the flag, so it needs its own test here or it would become part
        // of the name. Inside the brackets everything is dropped, including any separator.
        if (inVersion || c == ' ' || c == ')') continue;
        if (c == ',' || c == '|') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

// The Debian package of this build, made with CPack once for the whole check: making it takes a
// few seconds, so one test looks at its list, its fields and its unpacked files in turn.
class DebianPackageTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a second TEST_F would pack again. A failed ASSERT
    // here keeps the test body from running without a package.
    void SetUp() override {
        const ProcessResult made = RunProgram(
            HEMLINE_CPACK, {"--config", std::string(HEMLINE_TEST_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path().string()},
            scratch);
        ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
        // Looks at the top level of the folder only; whatever CPack leaves in subfolders is not
        // considered.
        for (const auto& entry : fs::directory_iterator(out.path()))
            if (entry.path().extension() == ".deb") deb = entry.path();
        ASSERT_FALSE(deb.empty()) << made.out;
    }
    std::string Dpkg(const std::vector<std::string>& args) {
        const ProcessResult r = RunProgram("dpkg-deb", args, scratch);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller still gets whatever was printed.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    // Strips the line end that dpkg-deb prints, so that values can be compared exactly.
    std::string Field(const std::string& name) {
        std::string value = Dpkg({"--field", deb.string(), name});
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    test::TempDir out, unpacked, scratch;
    fs::path deb;
};

TEST_F(DebianPackageTest, ShipsTheGameItsContentAndLicencesAndDependsOnRuntimePackagesOnly) {
    // The architecture comes from the package itself, so the check holds on whatever machine
    // builds it.
    EXPECT_EQ(deb.filename().string(), std::string("hemline_") + HEMLINE_VERSION + "_" + Field("Architecture") + ".deb");
    EXPECT_EQ(Field("Package"), "hemline");
    EXPECT_EQ(Field("Version"), HEMLINE_VERSION);
    EXPECT_EQ(Field("Section"), "games");

    const std::vector<std::string> depends = PackageNames(Field("Depends"));
    // Prefixes, because library package names carry version suffixes that differ between
    // distributions.
    for (const char* linked : {"libsdl2-", "libepoxy", "libsqlite3-", "libspdlog", "librecast", "libstdc++", "libc6"})
        EXPECT_THAT(depends, Contains(StartsWith(linked))) << Field("Depends");
    // Libraries opened at run time leave no link entry in the binary, so a scan of its linked
    // libraries would not bring these two in.
    EXPECT_THAT(depends, IsSupersetOf({"libegl1", "libgles2"})) << "opened at run time by libepoxy";
    EXPECT_THAT(depends, Each(AllOf(Not(HasSubstr("-dev")), Not(HasSubstr("gtest")), Not(HasSubstr("gmock")),
                                    Not(HasSubstr("benchmark")))));

    const std::set<std::string> files = ListedFiles(Dpkg({"--contents", deb.string()}));
    std::set<std::string> expected{"usr/bin/hemline",
                                   "usr/share/hemline/fonts/DejaVuSans.ttf",
                                   "usr/share/applications/hemline.desktop",
                                   "usr/share/icons/hicolor/scalable/apps/hemline.svg",
                                   "usr/share/doc/hemline/copyright"};
    // The data files are taken from the content folder, so a newly added one is expected in the
    // package without a change here. The names are compared, not the contents.
    for (const auto& entry : fs::directory_iterator(ContentFolder::Get() / ContentFolder::kDataFolder))
        expected.insert("usr/share/hemline/data/" + entry.path().filename().string());
    EXPECT_THAT(files, IsSupersetOf(expected));
    // The superset check above lets extra files through; this loop limits where they may lie and
    // what they may be.
    for (const std::string& file : files) {
        EXPECT_TRUE(file == "usr/bin/hemline" || file.starts_with("usr/share/")) << file;
        EXPECT_FALSE(file.ends_with(".cpp") || file.ends_with(".h")) << file << ": no sources in the package";
    }

    Dpkg({"--extract", deb.string(), unpacked.path().string()});
    const std::string copyright = ReadText(unpacked / "usr/share/doc/hemline/copyright");
    EXPECT_THAT(copyright, HasSubstr("the Hemline developers"));
    EXPECT_THAT(copyright, HasSubstr("Bitstream Vera")) << "the font's licence";
    const std::string desktop = ReadText(unpacked / "usr/share/applications/hemline.desktop");
    // The line breaks inside the patterns make them match whole lines: "Exec=hemline --mute" or
    // "TryExec=hemline" would not do.
    EXPECT_THAT(desktop, AllOf(StartsWith("[Desktop Entry]\n"), HasSubstr("\nExec=hemline\n"), HasSubstr("\nIcon=hemline\n")));
    EXPECT_THAT(ReadText(unpacked / "usr/share/icons/hicolor/scalable/apps/hemline.svg"), HasSubstr("<svg "));

    // The unpacked binary starts from the package's own files.
    const ProcessResult run = RunProgram((unpacked / "usr/bin/hemline").string(),
                                         {"--headless", "--frames", "2", "--data-dir", (scratch / "data").string()},
                                         scratch, {"HEMLINE_CONTENT="});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Exit code 0 alone would let a warning pass, so standard error must be empty too.
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace hl
