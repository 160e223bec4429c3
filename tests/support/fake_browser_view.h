#pragma once

#include "browser_view.h"

#include <QHash>
#include <QList>
#include <QStringList>

// A browser view for plain tests: keeps the loaded documents, answers attribute reads from a
// table the test fills, records every read and write, and lets a test raise a navigation.
class FakeBrowserView : public BrowserView {
public:
    void loadDocument(QByteArray html) override { documents.append(std::move(html)); }
    QString attribute(const QString& id, const QString& name) override {
        reads << id + QLatin1Char('.') + name;
        return attributes.value(id + QLatin1Char('.') + name);
    }
    void setAttribute(const QString& id, const QString& name, const QString& value) override {
        writes << id + QLatin1Char('.') + name + QLatin1Char('=') + value;
        attributes.insert(id + QLatin1Char('.') + name, value);
    }
    void runScript(const QString& script) override { scripts << script; }
    bool busy() const override { return false; }

    // As the engine does: ask the host, and run its action afterwards for a cancelled navigation,
    // with every value the page holds.
    bool raiseNavigation(const QString& url) {
        const NavigationHandler& h = navigationHandler();
        const bool cancelled = h.cancels && h.cancels(url);
        if (!cancelled || !h.act)
            return cancelled;
        LinkValues held;
        const QString value = QStringLiteral(".value");
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            if (it.key().endsWith(value))
                held.insert(it.key().chopped(value.size()), it.value());
        h.act(url, held);
        return cancelled;
    }

    QList<QByteArray> documents;
    QHash<QString, QString> attributes;  // "id.name" -> value
    QStringList reads, writes, scripts;
};
