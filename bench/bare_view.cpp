// The floors: what Qt WebEngine alone costs, with nothing of the program.
//   bare_view load FILE   a hidden view made at start (as the program's collection view is); then
//                         a new view, shown and given the document FILE. Prints "shown <µs>" at
//                         its load's end and, a second later, "peak-kib <n>" and "pss-kib <n>" for the process tree
//   bare_view window      shows a window holding an empty view; with KORVANI_STARTUP_TRACE set it
//   writes
//                         "painted <ns>" to standard error once the window is painted

#include "first_paint.h"
#include "process_tree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("window")) {
        // A window holding the view, as the splash holds its picture.
        QWidget window;
        window.resize(523, 285);
        auto* view = new QWebEngineView(&window);
        view->resize(window.size());
        TraceFirstPaint(&window, "painted");
        window.show();
        return QApplication::exec();
    }
    if (args.size() != 2 || args[0] != QLatin1String("load")) {
        std::fputs("usage: bare_view load FILE | window\n", stderr);
        return 2;
    }
    QWebEngineView hidden;
    QWidget window;
    window.resize(1050, 712);
    window.show();
    QTest::qWait(800);

    QElapsedTimer clock;
    clock.start();
    auto* view = new QWebEngineView(&window);
    view->resize(window.size());
    view->show();
    bool done = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&] { done = true; });
    view->load(QUrl::fromLocalFile(args[1]));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("shown %lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000));
    std::fflush(stdout);
    QTest::qWait(1000);
    std::printf("peak-kib %lld\npss-kib %lld\n", ProcessTreePeakKiB(), ProcessTreePssKiB());
    return 0;
}
