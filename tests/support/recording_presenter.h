#pragma once

#include "messages.h"

#include <QStringList>

// Records every message instead of showing it; confirmations take the scripted answers in turn
// (1 when none are left).
class RecordingPresenter : public MessagePresenter {
public:
    void info(const QString& text) override { shown << QStringLiteral("info: ") + text; }
    int okCancel(const QString& text) override {
        shown << QStringLiteral("ask: ") + text;
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
    int choose(const QString& text, const QString& alternative) override {
        shown << QStringLiteral("choose: %1 | %2").arg(text, alternative);
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
    void plain(const QString& text, const QString& caption) override {
        shown << (caption.isEmpty() ? QStringLiteral("plain: ")
                                    : QStringLiteral("plain %1: ").arg(caption)) +
                     text;
    }

    QStringList shown;
    QList<int> answers;
    // What windows are given to show their messages through.
    Messages messages{*this};
};
