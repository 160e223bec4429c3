/*
 * Parses LSID as a number, and exits with 2 before opening the bank if it is not one. Then prints
 * the item's body from ExamPageBody, or returns 1 when the current paper has no such item.
 */
#include "exam_commands.h"

#include "bank_connection.h"
#include "database.h"
#include "exam_markup.h"

int RenderExamCommand(const QString& file, const QString& lsid, bool handedIn, QTextStream& out,
                      QTextStream& err) {
    bool ok = false;
    const qint64 item = lsid.toLongLong(&ok);
    if (!ok) {
        err << "kvbank: LSID is a number\n";
        return 2;
    }
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    const std::optional<QByteArray> body = ExamPageBody(db, item, handedIn);
    if (!body) {
        err << "kvbank: the current paper has no item " << item << "\n";
        return 1;
    }
    out << *body << "\n";
    return 0;
}
