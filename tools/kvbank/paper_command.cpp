#include "exam_commands.h"

#include "bank_connection.h"
#include "database.h"
#include "paper_assembly.h"

// A failure leaves as kv::DbError, which kvbank reports as every command's database fault.
int PaperCommand(const QString& file, QTextStream& out, QTextStream&) {
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    for (const PaperPart& part : AssemblePaper(db)) {
        out << part.title << ": " << part.items << " items";
        if (part.items > 0)
            out << ", lsid " << part.firstLsid << "-" << part.lastLsid;
        out << "\n";
    }
    return 0;
}
