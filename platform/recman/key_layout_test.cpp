// The storage layout of the keys: a database written with plain key indexes
// (and the smaller pages of earlier databases) opens unchanged and is given
// record-carrying indexes, also when another station holds the write lock at
// first; every key-order read walks one index without visiting the table; a
// new database has the larger pages.
#include "platform/recman/directory.h"
#include "platform/recman/file_info.h"
#include "platform/recman/recman_test_support.h"
#include "platform/recman/template_format.h"

namespace kr::recman {
namespace {

using testing::docsAlong;
using testing::insert;
using testing::openFile;
using testing::pad;
using testing::Peer;
using testing::reconItem;
using testing::rm;
using testing::Sql;

FileDefinition definitionOf(const std::string& name) {
  FileDefinition def;
  std::string why;
  EXPECT_TRUE(parseTemplate(testing::templateText(name), def, why)) << why;
  return def;
}

// Writes file `id` as the earlier layout stored it: the same table, and per
// key one plain index on the ordered key (and its sequence for duplicates).
// Each record comes with the sequence it has in every key with duplicates.
void writeOldLayoutFile(Sql& sql, std::int64_t id, const std::string& name,
                        const std::vector<std::pair<std::string, std::int64_t>>& records) {
  FileInfo file;
  file.id = id;
  file.name = name;
  file.def = definitionOf(name);
  Statement add(sql.db(), "INSERT INTO rm_file(id, name, definition, counter, records) VALUES(?1, ?2, ?3, ?4, ?5)");
  add.bind(1, id);
  add.bindText(2, name);
  add.bind(3, encodeStat(file.def, 0));
  add.bind(4, static_cast<std::int64_t>(records.size() + 10));
  add.bind(5, static_cast<std::int64_t>(records.size()));
  ASSERT_EQ(add.step(), SQLITE_DONE);
  sql.exec(createTableSql(file));
  for (std::size_t k = 0; k < file.def.keys.size(); ++k) {
    const std::string n = std::to_string(k);
    const bool dup = file.def.keys[k].duplicates;
    sql.exec(std::string(dup ? "CREATE INDEX " : "CREATE UNIQUE INDEX ") + file.table() + "_k" + n + " ON " +
             file.table() + "(k" + n + (dup ? ", s" + n : "") + ")");
  }
  // ?1 position, ?2 record, ?3 sequence, then the ordered keys.
  std::string cols = "pos, ver, data", vals = "?1, 1, ?2";
  for (std::size_t k = 0; k < file.def.keys.size(); ++k) {
    cols += ", k" + std::to_string(k);
    vals += ", ?" + std::to_string(4 + k);
    if (file.def.keys[k].duplicates) {
      cols += ", s" + std::to_string(k);
      vals += ", ?3";
    }
  }
  Statement row(sql.db(), "INSERT INTO " + file.table() + "(" + cols + ") VALUES(" + vals + ")");
  std::int64_t pos = 0;
  for (const auto& [record, seq] : records) {
    row.reset();
    row.bind(1, ++pos);
    row.bind(2, record);
    row.bind(3, seq);
    for (std::size_t k = 0; k < file.def.keys.size(); ++k)
      row.bind(4 + static_cast<int>(k), orderedKeyFromRecord(file.def.keys[k], record));
    ASSERT_EQ(row.step(), SQLITE_DONE);
  }
}

class OldLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A database of the earlier page size, with its catalog as the record
    // manager makes it.
    Sql(dir.file("records.sqlite")).exec("PRAGMA page_size=4096; PRAGMA journal_mode=WAL");
    ASSERT_EQ(createFromTemplate(dir.path(), "SCRATCH", testing::templateText("KRTYPE")), kStatusOk);
    ASSERT_EQ(deleteFile(dir.file("SCRATCH")), kStatusOk);
    closeAll();
    Sql sql(dir.file("records.sqlite"));
    sql.exec("BEGIN");
    // Document 1 was moved to account B after 2 and 3 were there: its
    // sequence puts it behind them although its position is first.
    writeOldLayoutFile(sql, 1, "KRRECON",
                       {{reconItem("1", "4", "010124", "B"), 9},
                        {reconItem("2", "4", "010124", "B"), 2},
                        {reconItem("3", "1", "010124", "B"), 3},
                        {reconItem("4", "4", "010124", "A"), 4}});
    writeOldLayoutFile(sql, 2, "KRACCNT", {{pad("00020000Bank", 55), 0}, {pad("00010000Cash", 55), 0}});
    sql.exec("COMMIT");
  }
  void TearDown() override { closeAll(); }

  testing::ScratchDir dir;
};

TEST_F(OldLayoutTest, OpensUnchangedAndGetsRecordCarryingIndexes) {
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(openFile(2, dir.path(), "KRACCNT"), kStatusOk);
  Sql sql(dir.file("records.sqlite"));
  EXPECT_EQ(sql.indexes("f1"), (std::set<std::string>{"f1_c0", "f1_c1", "f1_c2", "f1_c3"}));
  EXPECT_EQ(sql.indexes("f2"), (std::set<std::string>{"f2_k0", "f2_c0"}));

  // The orders the earlier layout gave, duplicates by their sequence.
  EXPECT_EQ(docsAlong(1, 0), "1234");
  EXPECT_EQ(docsAlong(1, 1), "4231");
  EXPECT_EQ(docsAlong(1, 3), "4321");
  EXPECT_EQ(docsAlong(2, 0), "00");
  EXPECT_EQ(rm(kOpGetLast, 2, 0).data.substr(0, 8), "00020000");

  // Writes go on from the catalog's counters; the unique key still refuses.
  ASSERT_EQ(insert(1, reconItem("5", "4", "010124", "B")), kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "42315");
  EXPECT_EQ(insert(2, pad("00010000Other", 55)), kStatusDuplicateKey);
  auto got = rm(kOpGetEqual, 1, 0, pad("1", 30));
  ASSERT_EQ(got.status, kStatusOk);
  got.data.replace(13, 1, "A");
  ASSERT_EQ(rm(kOpUpdate, 1, 0, got.key, got.data).status, kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "41235");

  // Opened again: nothing more to do, nothing lost; the pages as they were.
  closeAll();
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON", kOpenReadOnly), kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "41235");
  EXPECT_EQ(sql.indexes("f1").size(), 4u);
  EXPECT_EQ(sql.column("PRAGMA page_size"), std::vector<std::string>{"4096"});
}

TEST(PageSizeTest, ANewDatabaseHasTheLargerPages) {
  testing::ScratchDir dir;
  ASSERT_EQ(createFromTemplate(dir.path(), "KRTYPE", testing::templateText("KRTYPE")), kStatusOk);
  closeAll();
  EXPECT_EQ(Sql(dir.file("records.sqlite")).column("PRAGMA page_size"),
            std::vector<std::string>{std::to_string(kPageBytes)});
}

TEST_F(OldLayoutTest, OpenWhileAnotherStationWritesReadsRightAndUpgradesLater) {
  Peer peer;
  ASSERT_TRUE(peer.ready());
  ASSERT_EQ(peer.open(2, dir.path(), "KRACCNT"), kStatusOk);
  ASSERT_EQ(peer.call(kOpBeginTransaction, 2).status, kStatusOk);
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "4231");
  Sql sql(dir.file("records.sqlite"));
  EXPECT_EQ(sql.indexes("f1"), (std::set<std::string>{"f1_k0", "f1_k1", "f1_k2", "f1_k3"}));

  ASSERT_EQ(peer.call(kOpEndTransaction, 2).status, kStatusOk);
  ASSERT_EQ(rm(kOpClose, 1).status, kStatusOk);
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  EXPECT_EQ(sql.indexes("f1"), (std::set<std::string>{"f1_c0", "f1_c1", "f1_c2", "f1_c3"}));
  EXPECT_EQ(docsAlong(1, 1), "4231");
}

TEST(KeyLayoutTest, EveryKeyOrderReadWalksOneIndexOnly) {
  testing::ScratchDir dir;
  ASSERT_EQ(createFromTemplate(dir.path(), "KRRECON", testing::templateText("KRRECON")), kStatusOk);
  ASSERT_EQ(createFromTemplate(dir.path(), "KRACCNT", testing::templateText("KRACCNT")), kStatusOk);
  closeAll();
  Sql sql(dir.file("records.sqlite"));
  for (const auto& [id, name] : {std::pair{1, "KRRECON"}, {2, "KRACCNT"}}) {
    FileInfo file;
    file.id = id;
    file.def = definitionOf(name);
    for (std::size_t k = 0; k < file.def.keys.size(); ++k) {
      for (ReadKind kind : {ReadKind::kFirst, ReadKind::kLast, ReadKind::kGreaterOrEqual, ReadKind::kLessOrEqual,
                            ReadKind::kNext, ReadKind::kPrevious}) {
        for (bool recordsOnly : {false, true}) {
          const std::string read = readSql(file, kind, static_cast<int>(k), recordsOnly);
          std::string plan;
          for (const std::string& step : sql.column("EXPLAIN QUERY PLAN " + read, 3)) plan += step;
          EXPECT_NE(plan.find("USING COVERING INDEX " + file.table() + "_c" + std::to_string(k)), std::string::npos)
              << read << ": " << plan;
          EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << read << ": " << plan;
        }
      }
      // The position of a record reached is a search of one of its key's indexes.
      const std::string lookUp = readSql(file, ReadKind::kPositionAtPlace, static_cast<int>(k));
      std::string plan;
      for (const std::string& step : sql.column("EXPLAIN QUERY PLAN " + lookUp, 3)) plan += step;
      const std::string n = std::to_string(k);
      EXPECT_TRUE(plan.find("INDEX " + file.table() + "_c" + n + " (") != std::string::npos ||
                  plan.find("INDEX " + file.table() + "_k" + n + " (") != std::string::npos)
          << lookUp << ": " << plan;
      EXPECT_EQ(plan.rfind("SEARCH ", 0), 0u) << lookUp << ": " << plan;
    }
  }
}

}  // namespace
}  // namespace kr::recman
