#pragma once

namespace kv {
class Database;
}

// Tables the program keeps in the bank beside the ones every bank carries. A bank written by an
// older program lacks them; they are created when the bank opens, so that it keeps working and
// restores of older backups stay valid. A failure to create them is logged and leaves the bank
// usable: what needs them then reports its own failure.
void CreateOwnTables(kv::Database& db);
