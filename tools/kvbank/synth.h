#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Writes a synthetic bank of about `questions` answerable questions to outPath: every section
// kind, realistic text lengths and option counts, a chapter tree and a syllabus. The same seed
// gives the same bank. Each size in `sizedSections` adds, in a chapter of its own ahead of the
// others, a single-choice section of exactly that many questions, so that pages of a known size can
// be measured.
void SynthesizeBank(const QString& outPath, int questions, quint64 seed,
                    const QList<int>& sizedSections = {});
