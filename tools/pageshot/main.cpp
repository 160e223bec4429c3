// pageshot: renders a page body in the program's browser view and saves a picture of it, for
// the pictures in docs/ and for looking at pages while writing them.
//
//   pageshot OUT.png BODY.html [--exam] [--size WIDTHxHEIGHT] [--click ID]...
//
// --click clicks the page element with that id once the page has loaded (an option, the
// show-answer button), so that the picture shows the page as a candidate uses it.

#include "page_document.h"
#include "web_browser_view.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

int main(int argc, char* argv[]) {
    // Chromium refuses its sandbox under root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PreparePageEngine();
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    QTextStream err(stderr);

    const bool exam = args.removeAll(QStringLiteral("--exam")) > 0;
    QSize size(1000, 700);
    if (const qsizetype at = args.indexOf(QStringLiteral("--size"));
        at >= 0 && at + 1 < args.size()) {
        const QStringList wh = args[at + 1].split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
        args.remove(at, 2);
    }
    QStringList clicks;
    for (qsizetype at;
         (at = args.indexOf(QStringLiteral("--click"))) >= 0 && at + 1 < args.size();) {
        clicks << args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 2 || !size.isValid()) {
        err << "usage: pageshot OUT.png BODY.html [--exam] [--size WIDTHxHEIGHT] [--click ID]...\n";
        return 2;
    }
    QFile bodyFile(args[1]);
    if (!bodyFile.open(QIODevice::ReadOnly)) {
        err << "pageshot: cannot read " << args[1] << "\n";
        return 1;
    }

    WebBrowserView view;
    // No window hosts the page here: its answer and action links must not navigate away.
    view.setNavigationHandler({[](const QString&) { return true; }, {}});
    view.resize(size);
    view.show();
    const QString body = QString::fromUtf8(bodyFile.readAll());
    if (exam)
        LoadExamPage(&view, body);
    else
        LoadPage(&view, body);
    for (const QString& id : clicks)
        view.runScript(QStringLiteral("document.getElementById('%1').click()").arg(id));

    // Give the compositor a moment to paint the loaded page.
    QTimer::singleShot(1500, &app, [&] {
        if (!view.grab().save(args[0])) {
            err << "pageshot: cannot write " << args[0] << "\n";
            QApplication::exit(1);
            return;
        }
        QApplication::quit();
    });
    return QApplication::exec();
}
