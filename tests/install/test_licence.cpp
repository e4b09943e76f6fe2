// SPDX-License-Identifier: GPL-3.0-or-later
// The licence: the GPL's text in LICENSE, and the SPDX line at the top of every source file,
// so that a file added later keeps it too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TARVOSS_SOURCE_DIR;
const std::string kLine = "SPDX-License-Identifier: GPL-3.0-or-later";

// The comment the file's language writes the line in; empty for a file that is no source.
std::string markFor(const fs::path& file, const std::string& firstLine) {
    const std::string ext = file.extension().string(), name = file.filename().string();
    if (ext == ".cpp" || ext == ".h") return "// " + kLine;
    if (ext == ".cmake" || ext == ".sh" || ext == ".py" || name == "CMakeLists.txt") return "# " + kLine;
    if (firstLine.rfind("#!", 0) == 0) return "# " + kLine;
    return "";
}

TEST(Licence, EverySourceFileStartsWithItsSpdxLine) {
    int checked = 0;
    for (const char* top : {"src", "tests", "tools", "bench", "cmake"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / top)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string first, second;
            std::getline(in, first);
            std::getline(in, second);
            const std::string mark = markFor(entry.path(), first);
            if (mark.empty()) continue;
            const std::string& expected = first.rfind("#!", 0) == 0 ? second : first;
            EXPECT_EQ(expected, mark) << fs::relative(entry.path(), kSource).string();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(Licence, TheGplTextAndTheMetainfoSayTheSame) {
    std::ifstream licence(kSource / "LICENSE");
    std::string text((std::istreambuf_iterator<char>(licence)), {});
    EXPECT_NE(text.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);
    EXPECT_NE(text.find("Version 3, 29 June 2007"), std::string::npos);
    std::ifstream metainfo(kSource / "dist" / "io.github.tarvoss.Tarvoss.metainfo.xml.in");
    std::string meta((std::istreambuf_iterator<char>(metainfo)), {});
    EXPECT_NE(meta.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
    EXPECT_NE(meta.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos);
}

}  // namespace
