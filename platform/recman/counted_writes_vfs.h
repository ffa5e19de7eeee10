// The database files' writes and syncs go through the same counted door as
// the plain files' (platform/runtime/io), so a test's write fault reaches
// the record manager too: an SQLite VFS over the system's one that sends
// every write and sync through that door first.
#pragma once

namespace kr::recman {

// Makes the counted VFS SQLite's default; once per process, before the first
// database is opened.
void useCountedWritesVfs();

}  // namespace kr::recman
