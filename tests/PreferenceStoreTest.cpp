// The preference store holds the player's whole progress: what is saved must come back,
// the version before it must survive, and a damaged file must never be thrown away.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/PreferenceStore.h"
#include "tests/LogCapture.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Overwrite(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh folder per test, and the log lines written meanwhile.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("chefstack-prefs-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(root);
        folder = root / "nested" / "store";
    }
    void TearDown() override { fs::remove_all(root); }

    // Two saves: the file holds "second", its previous version "first".
    void SaveTwice() {
        FilePreferenceStore store(folder.string());
        store.SetString("save", "first");
        ASSERT_TRUE(store.Save());
        store.SetString("save", "second");
        ASSERT_TRUE(store.Save());
    }

    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0) found.push_back(entry.path());
        return found;
    }

    fs::path root;
    fs::path folder;
    LogCapture log;   // the store's complaints
};

}  // namespace

TEST(MemoryPreferenceStore, KeepsTextsAndIntegersApart) {
    MemoryPreferenceStore store;
    store.SetString("name", "Chef");
    store.SetInt("ShowAds", 3);
    EXPECT_EQ(store.GetString("name"), "Chef");
    EXPECT_EQ(store.GetInt("ShowAds"), 3);
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("ShowAds", "none"), "none");
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    store.DeleteKey("name");
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_TRUE(store.HasKey("ShowAds"));
}

TEST(MemoryPreferenceStore, PreviousStringIsTheSaveBeforeTheLast) {
    MemoryPreferenceStore store;
    store.SetString("save", "first");
    store.Save();
    EXPECT_FALSE(store.PreviousString("save"));
    store.SetString("save", "second");
    store.Save();
    store.SetString("save", "unsaved");
    EXPECT_EQ(store.PreviousString("save"), "first");
    EXPECT_EQ(store.saveCount, 2);
}

TEST(PreferenceStoreText, RoundTripsAndRefusesAnythingElseUntouched) {
    MemoryPreferenceStore store;
    store.SetString("save", "{\"cash\": 1.5}\n\"quoted\"");
    store.SetInt("low", INT_MIN);
    store.SetInt("high", INT_MAX);
    std::string text = store.Serialize();

    MemoryPreferenceStore copy;
    ASSERT_TRUE(copy.Deserialize(text));
    EXPECT_EQ(copy.GetString("save"), store.GetString("save"));
    EXPECT_EQ(copy.GetInt("low"), INT_MIN);
    EXPECT_EQ(copy.GetInt("high"), INT_MAX);
    EXPECT_EQ(copy.Serialize(), text);

    for (const char* bad : {"", "[]", "{", "{\"k\": 1}", "{\"k\": {}}", "{\"k\": {\"text\": 1}}",
                            "{\"k\": {\"int\": 1.5}}", "{\"k\": {\"int\": true}}", "{\"k\": {\"int\": 3000000000}}",
                            "{\"k\": {\"int\": -3000000000}}", "{\"k\": {\"txt\": \"a\"}}",
                            "{\"k\": {\"text\": \"a\", \"int\": 1}}", "{\"k\": {\"int\": 1}} {}"}) {
        EXPECT_FALSE(copy.Deserialize(bad)) << bad;
        EXPECT_EQ(copy.Serialize(), text) << bad;
    }
}

TEST_F(FileStoreTest, WhatIsSavedOpensAgainWithTheVersionBeforeIt) {
    {
        FilePreferenceStore store(folder.string());
        store.SetString("save", "first");
        store.SetInt("ShowAds", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.PreviousString("save"));
        store.SetString("save", "second");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.PreviousString("save"), "first");
    }
    FilePreferenceStore reopened(folder.string());
    EXPECT_EQ(reopened.GetString("save"), "second");
    EXPECT_EQ(reopened.GetInt("ShowAds"), 2);
    EXPECT_EQ(reopened.PreviousString("save"), "first");
    EXPECT_FALSE(fs::exists(reopened.filePath() + ".tmp"));
    EXPECT_FALSE(fs::exists(reopened.filePath() + ".prev.tmp"));
    EXPECT_EQ(log.Count("error"), 0) << log.All();
}

TEST_F(FileStoreTest, MissingFileFallsBackToThePreviousVersion) {
    SaveTwice();
    fs::remove(folder / "prefs.json");
    FilePreferenceStore store(folder.string());
    EXPECT_EQ(store.GetString("save"), "first");
}

TEST_F(FileStoreTest, DamagedFileIsKeptAsideAndThePreviousVersionUsed) {
    const std::string damages[] = {"{\"save\": {\"text\": \"sec", "{\"save\": \"second\"}", std::string("\0\1", 2)};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        fs::remove_all(root);
        SaveTwice();
        Overwrite(folder / "prefs.json", damage);
        log.Clear();

        FilePreferenceStore store(folder.string());
        EXPECT_EQ(store.GetString("save"), "first");
        auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Contents(aside[0]), damage);
        EXPECT_TRUE(log.HasError(aside[0].string())) << log.All();

        // Saving again leaves the damaged bytes where they were kept.
        store.SetString("save", "third");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(FilePreferenceStore(folder.string()).GetString("save"), "third");
        EXPECT_EQ(Contents(aside[0]), damage);
    }
}

TEST_F(FileStoreTest, HugeFileIsRefusedAndKeptAside) {
    fs::create_directories(folder);
    Overwrite(folder / "prefs.json", "");
    fs::resize_file(folder / "prefs.json", 65u * 1024u * 1024u);  // sparse: costs no disk

    FilePreferenceStore store(folder.string());
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_TRUE(log.HasError("64 MiB")) << log.All();
}

TEST_F(FileStoreTest, FailedSaveSaysWhereAndKeepsTheOldFile) {
    // A folder that cannot exist: one of its parents is a plain file.
    fs::create_directories(root);
    Overwrite(root / "plain", "x");
    FilePreferenceStore nowhere((root / "plain" / "store").string());
    nowhere.SetString("save", "lost");
    log.Clear();
    EXPECT_FALSE(nowhere.Save());
    EXPECT_TRUE(log.HasError((root / "plain" / "store").string())) << log.All();

    // The temporary file cannot be written: the store file stays as it was.
    SaveTwice();
    FilePreferenceStore store(folder.string());
    fs::create_directory(store.filePath() + ".tmp");
    store.SetString("save", "third");
    log.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasError(store.filePath() + ".tmp")) << log.All();
    FilePreferenceStore reopened(folder.string());
    EXPECT_EQ(reopened.GetString("save"), "second");
    EXPECT_EQ(reopened.PreviousString("save"), "first");
}
