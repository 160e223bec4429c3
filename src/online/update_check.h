#pragma once

#include <QString>

#include <optional>

class Messages;

// Whether a newer release is out: the date the vendor publishes for the subject ("tmp.ini",
// downloaded) against the date of the installed copy ("predate.ini", written by the build), both
// in the program folder.

// The address of the subject's release file: the update base URL, the subject's folder and
// "/Predate.ini". Empty, and then there is no check at all, when the installation sets no base
// URL or one that is not a whole http or https address (a bare name would be looked up as a
// host), or when no subject is known.
QString ReleaseFileUrl(const QString& baseUrl, const QString& subjectFolder);

// The release date of an INI file: key Date of section File1, a date written "yyyy-mm-dd".
// Nothing when the file, the section or the key is missing or the value is no such date.
std::optional<QString> ReleaseDate(const QString& iniPath);

enum class UpdateState {
    Due,      // the published date is later than the installed one
    Current,  // it is not
    Unknown,  // no published date: no release file was ever downloaded, or it carries no date
};
// The published date against the installed one, which is today's when predate.ini carries none.
// A release file that is missing or without a date never reads as a newer release.
UpdateState CheckForUpdate(const QString& programFolder);

// The automatic check's outcome once its download of `url` into tmp.ini has ended (`failure`
// empty on success): a failed download, or a file without a date, is logged and is Unknown.
UpdateState CheckAfterDownload(const QString& url, const QString& failure,
                               const QString& programFolder);

// Starts the updater app_upd from the program folder, without waiting for it. When it cannot be
// started, that is logged and the candidate is told where the new release is to be had: the
// folder of the release file `releaseFileUrl`.
void StartUpdater(const QString& programFolder, const QString& releaseFileUrl, Messages& messages);

// Downloads `url` (a plain GET, following up to three redirects) and, once the whole body has
// arrived with a success status, writes it to `file` in one step (a temporary file renamed over
// it), so that a failed or cut download leaves the previous file whole. Bounded by connect and
// total time-outs; blocking: meant for a worker thread. Empty on success, otherwise why it failed.
QString DownloadFile(const QString& url, const QString& file);

// Whether the system reports a network connection (online, or to a site or the local network
// only). The system's reachability is asked on the application's thread; elsewhere, or when it
// does not know, an interface other than loopback that is up with a routable address counts.
bool HasNetworkConnection();
