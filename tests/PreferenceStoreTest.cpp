// The preference store holds the player's whole progress: what is saved must come back,
// the version before it must survive, and a damaged file must never be thrown away.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/PreferenceStore.h"
#include "tests/InChild.h"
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
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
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

    // The temporary file cannot be written whole (a full disk, here a file size limit): the
    // store file stays as it was.
    SaveTwice();
    {
        FilePreferenceStore store(folder.string());
        store.SetString("save", std::string(4096, 'x'));
        log.Clear();
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        bool saved = store.Save();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(log.HasError(store.filePath() + ".tmp-")) << log.All();
    }
    FilePreferenceStore reopened(folder.string());
    EXPECT_EQ(reopened.GetString("save"), "second");
    EXPECT_EQ(reopened.PreviousString("save"), "first");
}

// Someone who can write into the folder plants links at the names of temporary files,
// pointing at a file the game must never touch (as root, a system file). Saves go on
// without following any of them, and the next opening removes the links, not their target.
TEST_F(FileStoreTest, ASaveNeverWritesThroughALinkPlantedAtATemporaryName) {
    fs::create_directories(folder);
    fs::path decoy = root / "decoy";
    Overwrite(decoy, "precious");
    std::string file = (folder / "prefs.json").string();
    std::vector<std::string> planted = {file + ".tmp", file + ".prev.tmp"};
    std::string pid = std::to_string(::getpid());
    for (int n = 0; n <= 5; ++n) {
        planted.push_back(file + ".tmp-" + pid + "-" + std::to_string(n));
        planted.push_back(file + ".prev.tmp-" + pid + "-l" + std::to_string(n));
    }
    {
        FilePreferenceStore store(folder.string());
        for (const auto& name : planted) fs::create_symlink(decoy, name);
        for (const char* text : {"first", "second", "third"}) {
            store.SetString("save", text);
            ASSERT_TRUE(store.Save()) << log.All();
        }
    }
    EXPECT_EQ(Contents(decoy), "precious");
    for (const auto& name : planted) EXPECT_TRUE(fs::is_symlink(name)) << name;

    FilePreferenceStore reopened(folder.string());
    EXPECT_EQ(reopened.GetString("save"), "third");
    EXPECT_EQ(reopened.PreviousString("save"), "second");
    for (const auto& name : planted) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    EXPECT_EQ(Contents(decoy), "precious");
}

// A second game on the same folder while the first runs: it can read what is there, says
// so, and never writes a byte, so the two cannot tear each other's files.
TEST_F(FileStoreTest, ASecondStoreOnAHeldFolderOnlyReads) {
    SaveTwice();
    auto first = std::make_unique<FilePreferenceStore>(folder.string());
    EXPECT_FALSE(first->readOnly());
    std::string before = Contents(folder / "prefs.json");
    log.Clear();
    {
        FilePreferenceStore second(folder.string());
        EXPECT_TRUE(second.readOnly());
        EXPECT_TRUE(log.HasError("another game")) << log.All();
        EXPECT_EQ(second.GetString("save"), "second");
        second.SetString("save", "from the second game");
        EXPECT_FALSE(second.Save());
        EXPECT_FALSE(second.SaveKeepingPrevious());
        EXPECT_FALSE(second.KeepAside("save", "bytes"));
    }
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) ++files, (void)entry;
    EXPECT_EQ(files, 2u);  // the store file and its previous version, nothing else
    EXPECT_EQ(Contents(folder / "prefs.json"), before);

    // The first one saves as ever; once it is closed the folder is free again.
    first->SetString("save", "third");
    EXPECT_TRUE(first->Save());
    first.reset();
    FilePreferenceStore next(folder.string());
    EXPECT_FALSE(next.readOnly());
    EXPECT_EQ(next.GetString("save"), "third");
}

// A store file of nothing but nested brackets, nearly as large as a store may be: reading it
// must cost no more than its text (it used to build a value per bracket, 2.2 GB for 60 MB,
// and every start ran out of memory before the file was set aside). Run in a child whose
// address space may grow by 1 GB at most; the previous version is then used and the file kept
// aside.
TEST_F(FileStoreTest, NestedBracketsAreRefusedWithoutBuildingThem) {
    SaveTwice();
    {
        std::ofstream out(folder / "prefs.json", std::ios::binary | std::ios::trunc);
        std::string opening(1 << 20, '[');
        for (int i = 0; i < 40; ++i) out << opening;
    }
    auto outcome = InChild::Run([&] {
        if (!InChild::CapAddressSpaceGrowth(std::size_t{1024} << 20)) return 2;
        FilePreferenceStore store(folder.string());
        return store.GetString("save") == "first" ? 0 : 1;
    });
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(SetAsideFiles().size(), 1u);
}

// A named pipe where the store file belongs: opening the store must not wait for a writer
// that never comes. The pipe is set aside like any unreadable store file.
TEST_F(FileStoreTest, ANamedPipeInPlaceOfTheStoreDoesNotHoldTheGameUp) {
    SaveTwice();
    fs::remove(folder / "prefs.json");
    ASSERT_EQ(::mkfifo((folder / "prefs.json").c_str(), 0644), 0);
    auto outcome = InChild::Run([&] {
        FilePreferenceStore store(folder.string());
        return store.GetString("save") == "first" ? 0 : 1;
    });
    EXPECT_TRUE(outcome.finished) << "opening the store waited on the pipe";
    EXPECT_EQ(outcome.exitCode, 0);
    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(aside[0]));
}

// What a save keeps aside goes into a file of its own beside the store, whole, and never
// over another one.
TEST_F(FileStoreTest, KeptAsideTextsGetFilesOfTheirOwn) {
    auto store = std::make_unique<FilePreferenceStore>(folder.string());
    auto first = store->KeepAside("ChefStackSave", "one");
    auto second = store->KeepAside("ChefStackSave", std::string(100000, 'z'));
    // A key that looks like a temporary name still keeps its file when the store next opens.
    auto odd = store->KeepAside("save.tmp-1-2", "odd");
    ASSERT_TRUE(first && second && odd);
    store.reset();
    store = std::make_unique<FilePreferenceStore>(folder.string());
    EXPECT_EQ(Contents(*odd), "odd");
    EXPECT_NE(*first, *second);
    EXPECT_EQ(fs::path(*first).parent_path(), folder);
    EXPECT_EQ(fs::path(*first).filename().string().rfind("prefs.json.ChefStackSave.unreadable-", 0), 0u) << *first;
    EXPECT_EQ(Contents(*first), "one");
    EXPECT_EQ(Contents(*second), std::string(100000, 'z'));
    EXPECT_FALSE(fs::exists(folder / "prefs.json"));  // the store itself is not written
}
