/*
 * Opens the program's bank, first finishing any interrupted restore of the file.
 */
#include "dm_sqlite.h"

#include "backup_restore.h"

TDm_Sqlite* Dm_Sqlite = nullptr;

// programFolder must end with a separator; nothing is inserted between the two.
QString BankPath(const QString& programFolder) {
    return programFolder + QStringLiteral("data/Kv_Data.db3");
}

TDm_Sqlite::TDm_Sqlite(const QString& programFolder)
    : programFolder_(programFolder), path_(BankPath(programFolder)) {
    RecoverInterruptedRestore(path_);
    db_.open(path_, QByteArray(kBankKey));
}
