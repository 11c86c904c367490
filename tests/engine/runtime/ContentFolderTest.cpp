/*
 * Checks how the content folder is chosen: which places are candidates, which of them wins, and
 * what the error says when none does. The lookup cases compare lists of paths without needing
 * folders on disk, while the find and select tests build real folders under a temporary root. A
 * folder given by command line or variable is the only candidate; otherwise the installed copy
 * comes before the source tree. Selection is state of the whole process, so the tests that change
 * it restore it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/runtime/ContentFolder.h"
#include "tests/support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using Place = ContentFolder::Place;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The expected places are in search order, and the comparison covers both the path and the label
// that says where it came from.
struct LookupCase {
    const char* name;
    ContentFolder::Setting setting;
    std::vector<Place> places;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ContentFolderLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ContentFolderLookupTest, LooksInThesePlacesInOrder) {
    EXPECT_EQ(ContentFolder::PlacesFor(GetParam().setting), GetParam().places);
}

// The fields are command line folder, variable, executable, build folder and source content. The
// executable lies directly in the build folder, which is what makes the source tree a candidate.
const ContentFolder::Setting kBuilt{"", "", "/src/build/debug/hemline", "/src/build/debug", "/src/content"};

// Takes the setting by value and returns the changed copy, so kBuilt stays the common starting
// point for the cases.
ContentFolder::Setting With(ContentFolder::Setting setting, const fs::path& commandLine, const std::string& variable) {
    setting.commandLine = commandLine;
    setting.variable = variable;
    return setting;
}

ContentFolder::Setting RunFrom(ContentFolder::Setting setting, const fs::path& executable, const fs::path& buildDir) {
    setting.executable = executable;
    setting.buildDir = buildDir;
    return setting;
}

// The installed place is share/hemline beside the folder that holds the binary: /usr/bin/hemline
// leads to /usr/share/hemline. The source tree is added only if the binary's folder equals the
// build folder, so a trailing slash must not matter and a subfolder must not count. When both are
// given, the command line beats the variable. An empty executable path gives no place at all.
INSTANTIATE_TEST_SUITE_P(
    Settings, ContentFolderLookupTest,
    ::testing::Values(
        LookupCase{"BuiltBinaryTriesTheInstalledCopyThenTheSourceTree", kBuilt,
                   {{"/src/build/share/hemline", "installed"}, {"/src/content", "source tree"}}},
        LookupCase{"BuildDirWithATrailingSlashStillCounts", RunFrom(kBuilt, "/src/build/debug/hemline", "/src/build/debug/"),
                   {{"/src/build/share/hemline", "installed"}, {"/src/content", "source tree"}}},
        LookupCase{"InstalledBinaryNeverReadsTheSourceTree", RunFrom(kBuilt, "/usr/bin/hemline", "/src/build/debug"),
                   {{"/usr/share/hemline", "installed"}}},
        LookupCase{"BinaryCopiedBelowItsBuildDirIsNotInPlace",
                   RunFrom(kBuilt, "/src/build/debug/stage/bin/hemline", "/src/build/debug"),
                   {{"/src/build/debug/stage/share/hemline", "installed"}}},
        LookupCase{"CommandLineFolderIsTheOnlyPlace", With(kBuilt, "/home/ada/looks", "/elsewhere"),
                   {{"/home/ada/looks", "--content-dir"}}},
        LookupCase{"VariableIsTheOnlyPlaceWithoutACommandLineFolder", With(kBuilt, "", "/home/ada/looks"),
                   {{"/home/ada/looks", "HEMLINE_CONTENT"}}},
        LookupCase{"GivenFoldersAreNormalised", With(kBuilt, "/home/ada/./looks/../looks", ""),
                   {{"/home/ada/looks", "--content-dir"}}},
        LookupCase{"UnknownBinaryPathLeavesNowhereToLook", RunFrom(kBuilt, "", "/src/build/debug"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentFolderTest, RelativeFoldersAreTakenFromTheWorkingDirectory) {
    const auto places = ContentFolder::PlacesFor(With(kBuilt, "looks", ""));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].path, (fs::current_path() / "looks").lexically_normal());
}

// A tree of candidate folders on disk: an installed prefix beside a build folder and a source tree.
class ContentFolderFindTest : public ::testing::Test {
protected:
    fs::path Make(const std::string& relative) {
        fs::create_directories(root / relative);
        return root / relative;
    }
    // The executable is in its build folder, so both the installed place and the source tree are
    // candidates, in that order.
    ContentFolder::Setting Setting() const {
        return {"", "", root / "prefix/bin/hemline", root / "prefix/bin", root / "src/content"};
    }
    test::TempDir root;
};

TEST_F(ContentFolderFindTest, AFolderCountsWhenItHoldsData) {
    EXPECT_FALSE(ContentFolder::Holds(root / "nothing"));
    EXPECT_FALSE(ContentFolder::Holds(Make("empty")));
    // An entry named data is not enough; it has to be a folder.
    std::ofstream(Make("file") / "data") << "not a folder";
    EXPECT_FALSE(ContentFolder::Holds(root / "file"));
    EXPECT_TRUE(ContentFolder::Holds(Make("real/data").parent_path()));
}

TEST_F(ContentFolderFindTest, TheFirstPlaceHoldingContentWins) {
    // Creating data creates its parents too, so this one call makes src/content a folder that
    // counts.
    Make("src/content/data");
    EXPECT_EQ(ContentFolder::Find(Setting()), root / "src/content") << "only the source tree holds content";
    Make("prefix/share/hemline/data");
    EXPECT_EQ(ContentFolder::Find(Setting()), root / "prefix/share/hemline") << "the installed copy comes first";
}

TEST_F(ContentFolderFindTest, AGivenFolderWithoutContentFailsRatherThanFallingBack) {
    // The installed copy is valid here, so a silent fallback would succeed and hide the mistyped
    // folder.
    Make("prefix/share/hemline/data");
    const auto given = With(Setting(), root / "typo", "");
    try {
        ContentFolder::Find(given);
        FAIL() << "expected ContentFolderMissing";
    } catch (const ContentFolderMissing& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr((root / "typo").string() + " (--content-dir)"));
        // The message must list only the place that was searched, not the installed copy that was
        // ignored.
        EXPECT_THAT(message, Not(HasSubstr("share/hemline")));
    }
}

TEST_F(ContentFolderFindTest, NothingFoundNamesEveryPlaceOnOneLine) {
    try {
        ContentFolder::Find(Setting());
        FAIL() << "expected ContentFolderMissing";
    } catch (const ContentFolderMissing& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr((root / "prefix/share/hemline").string() + " (installed)"));
        EXPECT_THAT(message, HasSubstr((root / "src/content").string() + " (source tree)"));
        EXPECT_THAT(message, HasSubstr("--content-dir"));
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 0);
    }
    // With no executable and no given folder the list of places is empty, and that must throw as
    // well rather than return an empty path.
    EXPECT_THROW(ContentFolder::Find(RunFrom(Setting(), "", "")), ContentFolderMissing);
}

// Select changes the process's folder; put back the one the other tests read.
class ContentFolderSelectTest : public ContentFolderFindTest {
protected:
    void TearDown() override { ContentFolder::Select({}); }
};

TEST_F(ContentFolderSelectTest, SelectedFolderIsWhereDataFilesAreRead) {
    const fs::path mine = Make("mine/data").parent_path();
    ContentFolder::Select(mine);
    EXPECT_EQ(ContentFolder::Get(), mine);
    EXPECT_EQ(ContentFolder::DataFile("levels.json"), mine / "data/levels.json");
    // The folder must be checked before it is stored, otherwise a failed call would replace the
    // working selection.
    EXPECT_THROW(ContentFolder::Select(root / "missing"), ContentFolderMissing);
    EXPECT_EQ(ContentFolder::Get(), mine) << "a failed selection keeps the folder in use";
}

TEST(ContentFolderProcessTest, TheTestBinaryRunInPlaceReadsTheSourceTree) {
    const auto setting = ContentFolder::Setting::OfThisProcess({});
    ASSERT_FALSE(setting.executable.empty());
    // A set variable would be the only place searched, so the source tree could not be the answer.
    if (!setting.variable.empty()) GTEST_SKIP() << "HEMLINE_CONTENT is set";
    // This also depends on there being no content in the installed place, since that is tried
    // first.
    EXPECT_EQ(ContentFolder::Find(setting), fs::path(setting.sourceContent));
    EXPECT_TRUE(fs::exists(ContentFolder::Get() / ContentFolder::kFontsFolder / "DejaVuSans.ttf"));
}

}  // namespace
}  // namespace hl
