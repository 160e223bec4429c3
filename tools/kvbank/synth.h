#pragma once

#include <QString>
#include <QtGlobal>

// Writes a synthetic bank of about `questions` answerable questions to outPath: every section
// kind, realistic text lengths and option counts, a chapter tree and a syllabus. The same seed
// gives the same bank.
void SynthesizeBank(const QString& outPath, int questions, quint64 seed);
