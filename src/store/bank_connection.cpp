/*
 * Opens the bank at its fixed place in the program folder, after repairing any interrupted
 * restore. It creates the program's own tables after every open, including a reopen.
 */
#include "bank_connection.h"

#include "backup_restore.h"
#include "logging.h"
#include "own_tables.h"

QString BankPath(const QString& programFolder) {
    return programFolder + QStringLiteral("data/Kv_Data.db3");
}

BankConnection::BankConnection(const QString& programFolder)
    : programFolder_(programFolder), path_(BankPath(programFolder)) {
    RecoverInterruptedRestore(path_);
    db_.open(path_, QByteArray(kBankKey));
    CreateOwnTables(db_);
    qCInfo(lcStore) << "bank open:" << path_;
}

void BankConnection::reopen() {
    db_.reopen();
    CreateOwnTables(db_);
}
