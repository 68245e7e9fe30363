// The test kit, `ostravellium_testing`, which the tests and the benchmarks
// link and the program never does, by file: temporary folders, a fresh
// database and a fresh application state (here, `fresh_app_state`), the
// statement runner and row readers (`sql`), faults injected through real
// triggers (`failing_writes`), the error and JSON text readers, note and
// block builders and the rows a note change leaves (`note_builders`,
// `note_rows`), lock contention (`lock_holders`), fixed instants
// (`fixed_time`), the generated vaults of the benchmarks and of the tests that
// hold a lookup to its plain computation (`sample_vault`), the drivers of the
// real programs (`serve_process`, `desktop_driver`, `loopback_socket`,
// `recording_launcher`) and what another process holds in memory
// (`process_memory`), the benchmarks' timing (`bench_timing`), stand-ins for
// outside servers (`loopback_http_server`, `fake_model_server`,
// `loopback_tls_listener`), the waits for other processes and threads
// (`waiting`: one deadline, never a fixed pause), the commands' fixture over
// the real dispatcher (`command_test_fixture`), and the readers that hold the
// command table to the page's command map (`page_command_map`,
// `command_body_args`, over `source_mask`).
//
// A fresh database in a temporary folder: the real SQLite file with its
// schema, removed with the folder at the end of the test.
#pragma once

#include <filesystem>
#include <memory>

#include "database/database.h"
#include "testing/temp_dir.h"

namespace testing_support {

// The database of the data folder `dir`, opened as the program opens it;
// throws when it cannot be opened.
std::shared_ptr<db::Database> open_database(const std::filesystem::path& dir);

// A new database in its own temporary folder; the folder lives as long as this.
struct FreshDatabase {
  TempDir dir;
  std::shared_ptr<db::Database> db = open_database(dir.path());

  db::Database& operator*() { return *db; }
  db::Database* operator->() { return db.get(); }
};

}  // namespace testing_support
