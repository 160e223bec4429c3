/*
 * Decides whether a newer release is out and fetches what that needs. DownloadFile gets a URL
 * through libcurl, which LoadedCurl opens at the first download and binds once for the whole
 * program; the body is held in memory up to a limit and only then written with QSaveFile.
 * CheckForUpdate compares the dates of the downloaded tmp.ini and the installed predate.ini, and
 * CheckAfterDownload runs it after a download and logs every Unknown outcome. StartUpdater
 * launches app_upd or else tells the candidate where the release is. HasNetworkConnection asks the
 * system's reachability and falls back to the network interfaces.
 */
#include "update_check.h"

#include "ini_value.h"
#include "library_functions.h"
#include "messages.h"
#include "process_log.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDate>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// The release file is a few lines; a server stalled or pouring out something else is given up
// on within seconds.
constexpr long kConnectTimeoutMs = 5000;
constexpr long kTotalTimeoutMs = 15000;
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 5;
constexpr long kMaxRedirects = 3;
// 1 << 20 is 1048576 bytes; a body that would grow past it is cut off by Collect.
constexpr qsizetype kMaxBodyBytes = 1 << 20;

struct Body {
    QByteArray bytes;
    bool tooLarge = false;
};

// libcurl's write callback, called once per chunk with size * count bytes. A chunk that would take
// the body past kMaxBodyBytes is dropped whole and flagged, so bytes never holds more than the
// limit.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    const auto length = static_cast<qsizetype>(size * count);
    if (body->bytes.size() + length > kMaxBodyBytes) {
        body->tooLarge = true;
        // Returning fewer bytes than were handed over makes curl_easy_perform stop with a write
        // error; Fetch reads tooLarge first, so the size message wins over libcurl's.
        return 0;  // ends the transfer
    }
    body->bytes.append(data, length);
    return size * count;
}

// The calls of libcurl a download makes, bound at the first download.
struct Curl {
    decltype(curl_global_init)* global_init = nullptr;
    decltype(curl_easy_init)* easy_init = nullptr;
    decltype(curl_easy_cleanup)* easy_cleanup = nullptr;
    decltype(curl_easy_setopt)* easy_setopt = nullptr;
    decltype(curl_easy_perform)* easy_perform = nullptr;
    decltype(curl_easy_getinfo)* easy_getinfo = nullptr;
    decltype(curl_easy_strerror)* easy_strerror = nullptr;
    decltype(curl_slist_append)* slist_append = nullptr;
    decltype(curl_slist_free_all)* slist_free_all = nullptr;
    QString failure;  // why libcurl cannot be used, or empty
};

const Curl& LoadedCurl() {
    // A function-local static is built once, even with several threads calling, so the binding and
    // curl_global_init run at most once; a failure is kept too, and every later download returns
    // it without trying the library again.
    static const Curl curl = [] {
        Curl calls;
        // The local LibraryFunctions goes out of scope here, but QLibrary's destructor does not
        // unload the library, so the bound pointers stay usable.
        LibraryFunctions library(QStringLiteral("curl"), 4);
        if (library.bind(calls.global_init, "curl_global_init") &&
            library.bind(calls.easy_init, "curl_easy_init") &&
            library.bind(calls.easy_cleanup, "curl_easy_cleanup") &&
            library.bind(calls.easy_setopt, "curl_easy_setopt") &&
            library.bind(calls.easy_perform, "curl_easy_perform") &&
            library.bind(calls.easy_getinfo, "curl_easy_getinfo") &&
            library.bind(calls.easy_strerror, "curl_easy_strerror") &&
            library.bind(calls.slist_append, "curl_slist_append") &&
            library.bind(calls.slist_free_all, "curl_slist_free_all"))
            calls.global_init(CURL_GLOBAL_DEFAULT);
        else
            calls.failure = library.failure();
        return calls;
    }();
    return curl;
}

// Fetches `url` into `received` once the whole body has arrived with a success status. Empty on
// success, otherwise why not.
QString Fetch(const QString& url, QByteArray& received) {
    const Curl& curl = LoadedCurl();
    if (!curl.failure.isEmpty())
        return curl.failure;

    // The handle and the header list are freed by these deleters on every return below, early ones
    // included.
    const auto easyCleanup = [&curl](CURL* easy) { curl.easy_cleanup(easy); };
    const auto listCleanup = [&curl](curl_slist* list) { curl.slist_free_all(list); };
    const std::unique_ptr<CURL, decltype(easyCleanup)> easy(curl.easy_init(), easyCleanup);
    if (!easy)
        return QStringLiteral("cannot start an HTTP transfer");
    curl_slist* headers = curl.slist_append(nullptr, "Content-Type: text/html");
    headers = curl.slist_append(headers, "Accept: text/html, */*");
    const std::unique_ptr<curl_slist, decltype(listCleanup)> headerList(headers, listCleanup);
    // Non-ASCII characters (a subject's folder may be Chinese) go out percent-encoded as UTF-8.
    const QByteArray address = QUrl(url).toEncoded();
    // libcurl writes its message here during perform, so the buffer must outlive easy_perform; it
    // is zeroed so that an empty buffer means libcurl left no message.
    char error[CURL_ERROR_SIZE] = {};
    Body body;

    CURL* const handle = easy.get();
    curl.easy_setopt(handle, CURLOPT_URL, address.constData());
    curl.easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl.easy_setopt(handle, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl.easy_setopt(handle, CURLOPT_COOKIEFILE, "");  // cookies kept in memory for this call
    curl.easy_setopt(handle, CURLOPT_NOPROXY, "*");
    // A moved release file (say, to https) is still found; a loop of moves is not followed.
    curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // Time-outs by signal would reach other threads of the program.
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &body);

    const CURLcode result = curl.easy_perform(handle);
    // Checked before the result code, because the cut-off also shows up as a libcurl error.
    if (body.tooLarge)
        return QStringLiteral("the answer exceeds %1 bytes").arg(kMaxBodyBytes);
    if (result != CURLE_OK)
        return QString::fromUtf8(*error ? error : curl.easy_strerror(result));
    long status = 0;
    // After followed redirects this is the status of the last response. For a 404 the caller gets
    // "HTTP status 404".
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        return QStringLiteral("HTTP status %1").arg(status);
    // `received` is touched only on success, so on any failure the caller's buffer keeps what it
    // held.
    received = std::move(body.bytes);
    return {};
}

}  // namespace

QString ReleaseFileUrl(const QString& baseUrl, const QString& subjectFolder) {
    // StrictMode rejects malformed addresses; a base with no host, or a scheme other than http or
    // https, also yields no URL.
    const QUrl base(baseUrl, QUrl::StrictMode);
    const bool whole = base.isValid() && !base.host().isEmpty() &&
                       (base.scheme() == u"http" || base.scheme() == u"https");
    if (!whole || subjectFolder.isEmpty())
        return {};
    // A slash is added only when the base lacks one, so a base with or without a trailing slash
    // gives the same "<base>/<folder>/Predate.ini".
    return baseUrl + (baseUrl.endsWith(u'/') ? QString() : QStringLiteral("/")) + subjectFolder +
           QStringLiteral("/Predate.ini");
}

std::optional<QString> ReleaseDate(const QString& iniPath) {
    const std::optional<QString> value = IniValue(iniPath, u"File1", u"Date");
    // The value is returned as written, not reformatted; only its parse as a yyyy-MM-dd date is
    // checked.
    if (!value || !QDate::fromString(*value, u"yyyy-MM-dd").isValid())
        return std::nullopt;
    return value;
}

UpdateState CheckForUpdate(const QString& programFolder) {
    const std::optional<QString> published = ReleaseDate(programFolder + QStringLiteral("tmp.ini"));
    if (!published)
        return UpdateState::Unknown;
    const QString installed = ReleaseDate(programFolder + QStringLiteral("predate.ini"))
                                  .value_or(QDate::currentDate().toString(u"yyyy-MM-dd"));
    // Compared as text: with both strings in yyyy-MM-dd form, a later date sorts later. An equal
    // date is Current.
    return *published > installed ? UpdateState::Due : UpdateState::Current;
}

UpdateState CheckAfterDownload(const QString& url, const QString& failure,
                               const QString& programFolder) {
    const UpdateState state =
        failure.isEmpty() ? CheckForUpdate(programFolder) : UpdateState::Unknown;
    if (state == UpdateState::Unknown)
        ProcessLogQuietly(
            programFolder,
            QStringLiteral("软件升级检查失败：%1: %2")
                .arg(url,
                     failure.isEmpty() ? QStringLiteral("the release file has no date") : failure));
    return state;
}

void StartUpdater(const QString& programFolder, const QString& releaseFileUrl, Messages& messages) {
    const QString updater = programFolder + QStringLiteral("app_upd");
    // Started with no arguments and not waited for; the updater's own outcome is never seen here.
    if (QProcess::startDetached(updater, {}))
        return;
    ProcessLogQuietly(programFolder, QStringLiteral("软件升级失败：cannot start %1").arg(updater));
    // Keeps the URL up to and including its last slash, so "…/<folder>/Predate.ini" gives
    // "…/<folder>/"; a URL with no slash gives an empty folder.
    const QString releaseFolder = releaseFileUrl.left(releaseFileUrl.lastIndexOf(u'/') + 1);
    messages.info(
        QStringLiteral("未找到升级程序，无法自动更新。请到 %1 下载新版本。").arg(releaseFolder));
}

QString DownloadFile(const QString& url, const QString& file) {
    QByteArray body;
    if (const QString failure = Fetch(url, body); !failure.isEmpty())
        return failure;
    // QSaveFile writes to a temporary file and only commit() puts it in place; on any failed step
    // the object is destroyed uncommitted and the old file stays.
    QSaveFile out(file);
    // A short write counts as a failure too, so a partly written body is never committed.
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit())
        return QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
    return {};
}

bool HasNetworkConnection() {
    // The system's own account of reachability, where a backend gives one. Its object belongs to
    // the thread that loads it, so only the application's thread asks it.
    const QCoreApplication* const app = QCoreApplication::instance();
    // QNetworkInformation is loaded only on the application's thread; when no backend offers
    // reachability, loadBackendByFeatures fails and the interface scan decides.
    if (app && QThread::currentThread() == app->thread() &&
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        switch (QNetworkInformation::instance()->reachability()) {
            case QNetworkInformation::Reachability::Online:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Local:
                return true;
            case QNetworkInformation::Reachability::Disconnected:
                return false;
            // An unknown reachability falls through to the interface scan rather than answering
            // false.
            case QNetworkInformation::Reachability::Unknown:
                break;
        }
    }
    // Otherwise: an interface other than loopback that is up and has a routable address.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Any address that is not link-local counts, IPv4 or IPv6; an interface that is up but has
        // only link-local addresses does not.
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (!entry.ip().isLinkLocal())
                return true;
    }
    return false;
}
