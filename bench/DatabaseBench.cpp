// Saving and loading a Sizing of 100,000 directories with every statistic, on a SQLite file
// and on a throwaway PostgreSQL server (started like the tests start theirs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StoredSizing.h"
#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"
#include "tests/support/PostgresCluster.h"

using namespace orvalis;

namespace {

// Save and Load also report this as the items of one iteration, so the rate shown is directories
// per second.
constexpr int kDirectories = 100000;

// A Sizing as a run leaves it: 100,000 directories ten to a parent, every figure and date set,
// an owner and a permission entry per directory, and every statistic list filled.
struct TBigSizing {
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;

  TBigSizing() {
    Output.Reset();
    std::vector<TSizingNode*> nodes;
    // nodes[i] is the node of directory i, which lets a child find its parent by number.
    nodes.reserve(kDirectories);
    for (int i = 0; i < kDirectories; ++i) {
      auto d = std::make_unique<TDirInfo>();
      d->Owner = "user" + std::to_string(i % 50);
      // Counting from 1 keeps the figures below above zero; odd values of x also give a fraction,
      // as 4096.5 for the first directory.
      const double x = i + 1;
      for (double* f : {&d->DirFiles, &d->DirSize, &d->DirCount, &d->ActDirSize, &d->CompDirSize, &d->DirCrtActSize,
                        &d->CurrDirFiles, &d->CurrDirSize, &d->CurrActDirSize, &d->ClusterCount, &d->Act4KBDirSize,
                        &d->Act64KBDirSize})
        *f = x * 4096.5;
      // The remainders keep every date valid: months 1 to 12, days 1 to 28, which each month has,
      // and hours 0 to 23. For i = 30 that is 3 July, 6:00.
      d->LastModDate = d->LastCrtDate = d->LastAccDate = EncodeDateTime(2026, 1 + i % 12, 1 + i % 28, i % 24, 0, 0);
      d->CurrLastModDate = d->LastModDate;
      d->Permissions.Add(d->Owner, {d->Owner, 0x80000000u | 0x1F01FF, 0x3, 0});
      // Directories 1 to 10 go under 0, and 11 to 20 under 1. The parent's number is always below
      // i, so its node already exists.
      TSizingNode* parent = i == 0 ? nullptr : nodes[static_cast<size_t>((i - 1) / 10)];
      // The address is used again for the children, so nodes must stay in place while the tree
      // grows. d is empty after the move.
      nodes.push_back(&Tree.AddNode(parent, std::move(d))
                           .SetName(i == 0 ? "/srv/projects/" : "directory number " + std::to_string(i)));
    }
    Tree.Renumber();
    Output.TotalDirectories = kDirectories;
    Output.RunDateTime = EncodeDateTime(2026, 12, 14, 2, 0, 0);
    for (int i = 0; i < 500; ++i) {
      Output.FileExtentStats.Add("ext" + std::to_string(i), i * 10.0, i);
      Output.FileTypeStats.Add("type " + std::to_string(i), i * 20.0, i);
      Output.FileOwnerStats.Add("owner " + std::to_string(i), i * 30.0, i);
    }
    for (int i = 0; i < 10; ++i) {
      Output.Top10FileSizeStats.Add("big" + std::to_string(i), {"/srv/projects/big" + std::to_string(i), 1e9, 1, 1, 1});
      Output.Top10FileOldDateStats.Add("old" + std::to_string(i),
                                       {"/srv/projects/old" + std::to_string(i), 1, 1, 1, 1});
    }
  }
};

// Built at the first call and shared by all the benchmarks. Save and Load call it before their
// loops, so building it is not timed.
TBigSizing& Sizing() {
  static TBigSizing sizing;
  return sizing;
}

std::string SqliteFile() {
  static const std::string file = (std::filesystem::temp_directory_path() / "orvalis-bench.sqlite").string();
  return file;
}

// A fresh database at the location; the location itself for SQLite, a new database on the
// server for PostgreSQL.
std::string FreshLocation(TDbEngine engine) {
  if (engine == TDbEngine::SQLite) {
    // A missing file is no error for remove, as on a first run.
    std::filesystem::remove(SqliteFile());
    return SqliteFile();
  }
  return test::TPostgresCluster::Shared()->NewDatabase();
}

void Save(benchmark::State& state, TDbEngine engine) {
  // Must come before FreshLocation, which uses the shared server without testing for null.
  if (engine == TDbEngine::PostgreSQL && !test::TPostgresCluster::Shared()) {
    state.SkipWithError(test::TPostgresCluster::Reason().c_str());
    return;
  }
  TBigSizing& sizing = Sizing();
  for (auto _ : state) {
    // Making the empty database and its schema is kept out of the time.
    state.PauseTiming();
    auto db = OpenConnection(FreshLocation(engine), true);
    CreateSchema(*db);
    state.ResumeTiming();
    // db is destroyed at the end of the body with the clock running, so whatever that costs counts
    // towards the save.
    benchmark::DoNotOptimize(SaveSizingToDB(*db, sizing.Output, sizing.Tree, "bench", -1));
  }
  state.SetItemsProcessed(state.iterations() * kDirectories);
}

void Load(benchmark::State& state, TDbEngine engine) {
  if (engine == TDbEngine::PostgreSQL && !test::TPostgresCluster::Shared()) {
    state.SkipWithError(test::TPostgresCluster::Reason().c_str());
    return;
  }
  TBigSizing& sizing = Sizing();
  auto db = OpenConnection(FreshLocation(engine), true);
  CreateSchema(*db);
  // Saved once, outside the timed loop; every iteration reads the same Sizing back.
  const int32_t key = SaveSizingToDB(*db, sizing.Output, sizing.Tree, "bench", -1);
  for (auto _ : state) {
    // New objects for each iteration, so nothing is loaded over earlier data; creating and
    // destroying them is part of the time.
    TInputObject input;
    TOutputObject output(input);
    TSizingTree tree;
    ApplyStoredSizing(ReadStoredSizing(*db, key), output, tree);
    benchmark::DoNotOptimize(tree.First());
  }
  state.SetItemsProcessed(state.iterations() * kDirectories);
}

void BM_SaveSqlite(benchmark::State& state) { Save(state, TDbEngine::SQLite); }
void BM_LoadSqlite(benchmark::State& state) { Load(state, TDbEngine::SQLite); }
void BM_SavePostgres(benchmark::State& state) { Save(state, TDbEngine::PostgreSQL); }
void BM_LoadPostgres(benchmark::State& state) { Load(state, TDbEngine::PostgreSQL); }

}  // namespace

// A fixed count replaces the library's own search for one, which keeps runs over so many rows
// short.
BENCHMARK(BM_SaveSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePostgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPostgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
