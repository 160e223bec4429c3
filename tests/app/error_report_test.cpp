/*
 * Checks that an exception escaping an event handler is caught by KorvaniApplication, reported
 * through its message presenter, and that the event loop goes on with later work.
 */
#include "application.h"
#include "database.h"
#include "recording_presenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

// A handler that fails the way database work fails.
class Failing : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw kv::DbError(QStringLiteral("数据库错误：disk I/O error"));
        return QObject::event(e);
    }
};

TEST(ErrorReport, AnExceptionLeavingAHandlerIsShownAndTheProgramGoesOn) {
    RecordingPresenter messages;
    // Routes the application's reports to the recorder; reset to null at the end so no later test
    // reports into a destroyed recorder.
    static_cast<KorvaniApplication*>(QCoreApplication::instance())->setMessages(&messages.messages);
    Failing failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    // Two passes, so the zero timer gets its turn after the throwing event; later being true shows
    // the loop kept running.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("info: 数据库错误：disk I/O error")});
    EXPECT_TRUE(later);
    static_cast<KorvaniApplication*>(QCoreApplication::instance())->setMessages(nullptr);
}

}  // namespace
