#pragma once

#include "database.h"

#include <QString>

// The key the bank file is encrypted with.
inline constexpr char kBankKey[] = "marbleSTONE#5813~QxZ";

// The bank inside a program folder: folder + "data/Kv_Data.db3".
QString BankPath(const QString& programFolder);

// Owns the one connection to the question bank for the whole run.
class BankConnection {
public:
    // Opens programFolder + "data/Kv_Data.db3" with the bank key, after putting right what an
    // interrupted restore left; throws kv::DbError naming the file and the reason when it cannot.
    // Never creates a missing bank.
    explicit BankConnection(const QString& programFolder);

    kv::Database& db() { return db_; }
    QString databasePath() const { return path_; }
    QString programFolder() const { return programFolder_; }

    // A restore closes the connection, swaps the file and reconnects; a restored older backup
    // gets the program's own tables on the way.
    void close() { db_.close(); }
    void reopen();

private:
    QString programFolder_;
    QString path_;
    kv::Database db_;
};
