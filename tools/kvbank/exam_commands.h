#pragma once

#include <QString>
#include <QTextStream>

// The exam commands of kvbank; each returns the process's exit code.

// paper FILE: assembles a new paper into the bank and prints its items per exam part.
int PaperCommand(const QString& file, QTextStream& out, QTextStream& err);
// render-exam FILE LSID [--handed-in]: prints the page body of the current paper's item LSID as
// the exam window builds it, before or after hand-in.
int RenderExamCommand(const QString& file, const QString& lsid, bool handedIn, QTextStream& out,
                      QTextStream& err);
// hand-in FILE: scores the current paper as the hand-in does and prints the score table.
int HandInCommand(const QString& file, QTextStream& out, QTextStream& err);
