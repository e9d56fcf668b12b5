/*
 * Builds a small SQLite talks catalogue for tests: the fixed rows of kTalks go into tablename and
 * the ids of kFeaturedIds into famousid, through one chain of statements that stops at the first
 * failure and reports it as a test failure.
 */
#include "tests/talkcatalogue.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/sqlitedb.h"

namespace testsupport {

namespace {

// One row of tablename; the fields follow the column order of the INSERT below, so a field added
// here needs its place there too.
struct STestTalk {
    int id;
    int category;
    int seconds;
    const char* event;
    const char* title;
    const char* titleChinese;
    const char* speaker;
    const char* speakerChinese;
    const char* media;
    const char* talkSummary;
    const char* speakerSummary;
};

const STestTalk kTalks[] = {
    {131, 99, 57, "TALK2023", "Learning a language at any age", "任何年龄都能学语言", "Chen Wei", "陈伟",
     "ChenWei_2023.mp4", "He started to study English at fifty.", "语言老师。"},
    {137, 1, 131, "TALK2018", "How small robots learn to walk", "小型机器人如何学会走路", "Lena Okafor",
     "莉娜·奥卡福", "LenaOkafor_2018.mp4", "A robot learns to walk by falling.", "机器人工程师。"},
    {126, 5, 121, "TALK2021", "Small shops, big ideas", "小商店，大想法", "Grace Mbeki", "格蕾丝·姆贝基",
     "GraceMbeki_2021.mp4", "母亲的小店是她的第一所商学院。", "Economist of small family shops."},
    {108, 4, 198, "TALK2017", "Why we don*t sleep enough", "我们为什么睡不够", "Peter Lindqvist",
     "彼得·林德奎斯特", "PeterLindqvist_2017.mp4", "Most of us don*t sleep enough.", "睡眠研究者。"},
    {113, 6, 502, "TALK2022", "What our grandparents* kitchens teach us", "祖父母的厨房教会我们什么", "Yuki Mori",
     "森由纪", "YukiMori_2022.mp4", "祖父母那一代人几乎不浪费食物。", "Food writer."},
    {119, 3, 1033, "TALK2015", "A chair that fits everyone*s back", "适合每个人后背的椅子", "Hiro Tanabe",
     "田边浩", "HiroTanabe_2015.mp4", "Ten years on one chair.", "家具设计师。"},
    {145, 4, 1195, "TALK2019", "What a drop of seawater knows", "一滴海水知道什么", "Amara Singh", "阿玛拉·辛格",
     "AmaraSingh_2019.mp4", "A drop of seawater.", "海洋生物学家。"},
    {160, 6, 1320, "TALK2014", "Clean water for every village", "让每个村庄都有干净的水", "Tomas Herrera",
     "托马斯·埃雷拉", "TomasHerrera_2014.mp4", "A cheap filter of sand and clay.", "土木工程师。"},
};

// Kept as strings to match the TEXT column of famousid; each names an id of kTalks.
const char* const kFeaturedIds[] = {"137", "108", "145", "160"};

} // namespace

bool WriteTestTalksDatabase(const std::string& path)
{
    // An old file is removed first, since the CREATE TABLE statements would fail on tables already
    // there.
    std::filesystem::remove(path);
    CSqliteDb db;
    // Each step runs only while every step before it succeeded, so LastError below names the first
    // failure.
    bool written = db.Open(FromFsPath(path), CSqliteDb::ReadWriteCreate) &&
                   db.Exec("CREATE TABLE tablename(id INTEGER PRIMARY KEY, categoryid INTEGER NOT NULL, "
                           "duration INTEGER NOT NULL, event TEXT NOT NULL, title TEXT NOT NULL, "
                           "titlechn TEXT NOT NULL, speaker TEXT NOT NULL, speakerchn TEXT NOT NULL, "
                           "vedioname TEXT NOT NULL, wordfrq INTEGER NOT NULL DEFAULT 0, "
                           "talksummary TEXT NOT NULL, speakersummary TEXT NOT NULL)") &&
                   db.Exec("CREATE TABLE famousid(strfamousid TEXT)");
    for (const STestTalk& talk : kTalks) {
        // Eleven placeholders for twelve columns: wordfrq is written as the literal 0.
        written = written && db.Exec("INSERT INTO tablename VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                                     {talk.id, talk.category, talk.seconds, talk.event, talk.title,
                                      talk.titleChinese, talk.speaker, talk.speakerChinese, talk.media,
                                      talk.talkSummary, talk.speakerSummary});
    }
    for (const char* id : kFeaturedIds)
        written = written && db.Exec("INSERT INTO famousid VALUES(?)", {id});
    // EXPECT_TRUE marks the test failed without ending it; the returned false lets the caller
    // stop.
    EXPECT_TRUE(written) << path << ": " << db.LastError().GetString();
    return written;
}

} // namespace testsupport
